// The report model's float tolerance.
#include "report/components/model_floats.h"

#include <cmath>

bool FloatDiffers(double a, double b) { return std::fabs(a - b) > 0.0001; }

double RoundTo8Places(double value) {
  // nearbyint rounds halves to even in the default rounding mode and, unlike an
  // integer round, keeps values far beyond the 64-bit range.
  return std::nearbyint(value * 1e8) / 1e8;
}
