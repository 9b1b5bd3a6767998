// The two marks of the font list, drawn rather than loaded: a TrueType font
// (two overlapping T's) and a printer font (a small printer). Both are 14 x 12
// on a transparent background.
#pragma once

#include <QPixmap>

QPixmap TrueTypeFontPicture();
QPixmap DeviceFontPicture();
// The mark of a font's type bits (4 TrueType, 2 device); a null picture for the others.
QPixmap FontTypePicture(int typeBits);
