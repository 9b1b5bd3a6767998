// Device pixels of positions that may lie far off the page or be damaged (the
// objects of a hostile template): rounded within a range an int holds that
// still lies beyond any page, so rectangles cut to an image or tested against
// a visible area stay right instead of failing on the rounding.
#pragma once

#include "platform/rtl/conversions.h"

#include <algorithm>
#include <cmath>

inline int HeldPixels(double value) { return std::isnan(value) ? 0 : int(Round(std::clamp(value, -1e9, 1e9))); }
