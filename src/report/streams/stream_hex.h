// Upper-case hexadecimal coding of stream contents, as templates carry binary
// property data.
#pragma once

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

// The whole stream from its start as upper-case hexadecimal digits; the position
// is left where it was.
AnsiString StreamToHex(TStream &stream);

// Replaces the stream's contents by the bytes the hexadecimal text stands for
// (either case), leaving the position at 0. An odd length or a character that is
// not a hexadecimal digit raises EConvertError before the stream is touched.
void HexToStream(const AnsiString &hex, TStream &stream);
