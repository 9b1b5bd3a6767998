// Attribute-value escaping of the report model's XML documents.
#pragma once

#include "platform/rtl/types.h"

#include <string>
#include <string_view>

// Line feed, carriage return, double quote, ampersand, less-than and greater-than
// become decimal references ("&#10;", "&#13;", "&#34;", "&#38;", "&#60;",
// "&#62;"). Every other byte passes unchanged.
AnsiString XMLEscape(std::string_view value);
// The same appended to out.
void AppendXMLEscaped(AnsiString &out, std::string_view value);

// The inverse, left to right: "&#NN;" becomes the byte NN (low 8 bits kept),
// "&quot;", "&amp;", "&lt;" and "&gt;" their characters (case-sensitive);
// anything else is copied, and scanning resumes after each produced byte, so
// "&amp;lt;" gives "&lt;". A "&#" with no ";" after it leaves the rest of the
// value as written. A reference that is not a number raises EConvertError.
AnsiString XMLUnescape(std::string_view value);
// The same into out, whose storage is reused: for callers that unescape many
// values in a row. out must not overlap value; on an error it holds a part.
void XMLUnescapeInto(std::string_view value, AnsiString &out);

// QString::fromUtf8(XMLUnescape(value)) as UTF-16 into out, whose storage is
// reused, for the usual values: every reference plain decimal digits giving an
// ASCII byte, the other bytes well-formed UTF-8 not starting with a byte-order
// mark. False for any other value, which then has to take the general way; out
// holds a part. On success mayBreak is false when out holds no line break (CR,
// LF, U+2028) and no NUL, and may be true for some values without one.
bool XMLUnescapeUtf8Into(std::string_view value, std::u16string &out, bool &mayBreak);
