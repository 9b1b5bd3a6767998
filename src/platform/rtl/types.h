// Basic value types shared by the whole code base: 8-bit text, wide text, date serials.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

// 8-bit text in some code page (the system code page unless said otherwise).
// Text treated as characters is QString; AnsiString is for byte-oriented layers.
using AnsiString = std::string;

// Days since 30 December 1899, the fraction being the time of day.
using TDateTime = double;

using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
