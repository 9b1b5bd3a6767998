// GetBracketedText: the expression between an opening bracket and its matching
// closing bracket, with nesting counted and quoted text skipped.
#pragma once

#include "platform/rtl/types.h"

#include <QString>

// start (0-based) is expected at an opening bracket. The scan counts nested
// open/close pairs and ignores brackets inside single- or double-quoted text (a
// quote of one kind inside a stretch quoted by the other kind is plain text).
// Returns the text between the opening bracket and its matching closing one;
// start is moved to the opening bracket that was matched and end is set to the
// last character of the closing bracket. When start is not at an opening
// bracket (or is outside the text, or a bracket is empty) the result is empty
// and end = start. An unclosed bracket yields the rest of the text and end =
// the last character of the text.
// The 8-bit form steps over each double-byte character of the system code page
// as a whole, so a trail byte that looks like a bracket or quote is not one.
AnsiString GetBracketedText(const AnsiString &text, const AnsiString &openBracket,
                            const AnsiString &closeBracket, int &start, int &end);
QString GetBracketedText(const QString &text, const QString &openBracket, const QString &closeBracket,
                         int &start, int &end);

// Whether a match of GetBracketedText (start and end as it left them, expression
// its result) ends with its closing bracket; an unclosed bracket runs to the end
// of the text instead.
bool IsClosedBracket(int start, int end, const QString &open, const QString &expression, const QString &close);
