// Unit conversions of the designer.
#include "designer/settings/designer_units.h"

#include "platform/rtl/conversions.h"
#include "report/objects/bands.h"

namespace {
// 96 / 25.4 rounded to five decimals; used only for characters, in both directions.
constexpr double kPixelsPerMillimetre = 3.77953;
double CharSize(bool isX) { return isX ? qx1CharX : qx1CharY; }
} // namespace

// 25.4 mm gives 2.54 cm, 1 inch or 96 pixels. An unknown unit returns the millimetres unchanged.
double MillimetresToUnits(int units, bool isX, double value) {
  switch (units) {
  case duCM: return value / 10;
  case duInches: return value / 25.4;
  case duPixels: return value * 96 / 25.4;
  case duChars: return double(Round(value * kPixelsPerMillimetre / CharSize(isX)));
  default: return value;
  }
}

double UnitsToMillimetres(int units, bool isX, double value) {
  switch (units) {
  case duCM: return value * 10;
  case duInches: return value * 25.4;
  case duPixels: return value / 96 * 25.4;
  // The count is rounded before scaling, so 2.6 columns convert as 3.
  case duChars: return double(Round(value)) * CharSize(isX) / kPixelsPerMillimetre;
  default: return value;
  }
}
