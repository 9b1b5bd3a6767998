// The float operations the report model shares: whether two positions or sizes
// differ by more than the model's tolerance, and rounding of paper sizes.
#pragma once

// True when a and b differ by more than 0.0001.
bool FloatDiffers(double a, double b);

// value rounded to 8 decimal places, halves to the even neighbour.
double RoundTo8Places(double value);
