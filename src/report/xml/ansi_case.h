// Case-insensitive comparison of 8-bit text under the system code page, for the
// element and attribute names of the XML document model.
#pragma once

#include <string_view>

namespace qlx {

// 256 entries: each byte mapped to its upper-case byte in the system code page.
// Letters above 127 fold only in single-byte code pages and only when the
// upper-case letter exists in the same page; ASCII letters always fold. The
// table is rebuilt when the system code page setting changes.
const unsigned char *SystemUpperTable();

// True when a and b are equal after upper-casing both with SystemUpperTable().
bool AnsiSameBytes(std::string_view a, std::string_view b);

} // namespace qlx
