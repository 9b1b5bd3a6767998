// The float comparison the report model shares: whether two positions or sizes
// differ by more than the model's tolerance.
#pragma once

// True when a and b differ by more than 0.0001.
bool FloatDiffers(double a, double b);
