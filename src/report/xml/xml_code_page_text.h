// Attribute values of text kept as 8-bit bytes (the system code page, or UTF-8
// in documents that say so), without losing the characters the code page lacks.
#pragma once

#include "platform/rtl/types.h"

#include <QString>

#include <string_view>

// XMLEscape (WideToSystem (text)), except that a character of code 256 or more
// that the system code page lacks is written as a decimal reference to its code
// ("&#20108;") where WideToSystem would put "?". A text the code page holds
// whole is written exactly as before.
AnsiString XMLEscapeSystemText(const QString &text);

// The inverse for a document whose bytes are system code page text (utf8 false)
// or UTF-8 (utf8 true): the value read as XMLUnescape reads it, each plain
// decimal reference of 256 or more (a valid character code) giving its
// character, the bytes between decoded. Raises as XMLUnescape does.
QString XMLUnescapeText(std::string_view escaped, bool utf8);
// Whether XMLUnescapeText reads any such reference in escaped (otherwise it
// gives what XMLUnescape and the decoding alone give).
bool HasWideReference(std::string_view escaped);
