// The report model's float tolerance.
#include "report/model_floats.h"

#include <cmath>

bool FloatDiffers(double a, double b) { return std::fabs(a - b) > 0.0001; }
