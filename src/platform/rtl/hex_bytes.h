// Bytes as upper-case hexadecimal text and back, with strict checking of the text.
#pragma once

#include "platform/rtl/types.h"

// The value of a hexadecimal digit (either case); -1 for any other character.
int HexDigitValue(char16_t c);
// Two upper-case digits per byte.
AnsiString BytesToHex(const AnsiString &bytes);
// The bytes written as pairs of hexadecimal digits (either case). An odd
// length or a character that is not a hexadecimal digit raises EConvertError
// naming the text and the position (1-based) of the bad digit.
AnsiString HexToBytes(const AnsiString &hex);
