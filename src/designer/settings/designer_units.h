// The designer's units (0 centimetres, 1 inches, 2 pixels, 3 characters of the
// dot-matrix grid) and their conversion from and to millimetres.
#pragma once

enum TqlxDesignerUnits { duCM, duInches, duPixels, duChars };

// Characters are whole columns (isX) or lines; other units are not rounded.
double MillimetresToUnits(int units, bool isX, double value);
double UnitsToMillimetres(int units, bool isX, double value);
