// How the script engine compares names: case-insensitively, with the system code
// page's case rules for the characters 128 to 255.
#pragma once

#include "platform/rtl/types.h"

#include <string_view>

// The name in upper case; ASCII letters directly, national characters through
// the system code page (a character without a one-byte upper case stays).
AnsiString UpperName(const AnsiString &name);
// True when both names are equal without regard to case.
bool SameName(std::string_view a, std::string_view b);
// Negative, zero or positive as a sorts before, equal to or after b without
// regard to case.
int CompareNames(const AnsiString &a, const AnsiString &b);
