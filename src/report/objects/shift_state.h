// Modifier keys and mouse buttons as the integer that script events receive.
#pragma once

#include "platform/forms/control_events.h"

// The set's bits (shift 1, alt 2, ctrl 4, left 8, right 16, middle 32, double 64).
inline int ShiftToInt(TShiftState shift) { return int(shift.Mask() & 0xFF); }
