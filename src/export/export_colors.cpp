// Colours as the web formats write them.
#include "export/export_colors.h"

QByteArray LowerHexColor(TColor color) {
  const TColor rgb = color == clNone ? clWhite : ColorToRGB(color);
  const int red = rgb & 0xFF, green = (rgb >> 8) & 0xFF, blue = (rgb >> 16) & 0xFF;
  return '#' + QByteArray::number((red << 16) | (green << 8) | blue, 16).rightJustified(6, '0');
}
