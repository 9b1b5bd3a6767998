// The line-style selector: six rows, one per frame style (solid, dash, dot,
// dash-dot, dash-dot-dot, double), 16 pixels apart.
#pragma once

#include <optional>

inline constexpr int LineSelectorWidth = 98, LineSelectorHeight = 106;
inline constexpr int LineStyleCount = 6;

// The row under a point's y; always a style.
int LineSelectorRowAt(int y);
// A release picks a style only within the selector's client area.
std::optional<int> LineSelectorReleaseAt(int x, int y);
