// Colours as the web formats write them.
#pragma once

#include "platform/graphics/colors.h"

#include <QByteArray>

// "#" and six lower-case hexadecimal digits (red, green, blue) of the colour
// after system colours are resolved; clNone gives white.
QByteArray LowerHexColor(TColor color);
