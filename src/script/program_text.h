// Program text: the 8-bit form of a script's wide lines that the lexer, the
// grammar walk and the builder read, and the way back to wide text.
//
// Program text is text in the system code page. A character the page cannot
// hold (Greek or Cyrillic under 1252, say) would be lost there, so it is written
// as the marker byte 0x01 followed by the four upper-case hexadecimal digits of
// its UTF-16 unit (each half of a surrogate pair on its own); the character
// U+0001 itself is written the same way, so the form is reversible. Text that
// the page holds entirely comes out exactly as WideToSystem gives it.
//
// A marked character takes five bytes: positions in the program text are byte
// positions, and CharacterPlace gives the column a user counts.
#pragma once

#include "platform/rtl/types.h"

#include <QString>
#include <string_view>

// The program text of wide source text.
AnsiString WideToProgramText(const QString &text);
// Wide text of a piece of program text (a literal, a report-field name, a
// macro argument): marked characters come back as written.
QString ProgramTextToWide(const AnsiString &text);
// The UTF-16 unit of the marked character that starts at the 0-based index at
// of text; -1 when none starts there.
int MarkedUnitAt(std::string_view text, std::size_t at);
// The first byte and the size of a marked character in program text.
inline constexpr unsigned char kProgramTextMarker = 0x01;
inline constexpr int kMarkedCharSize = 5;
// Appends the marked form of one UTF-16 unit to program text; the lexer writes
// a character code of 1 this way, so that no text after it reads as a mark.
void AppendMarkedUnit(AnsiString &text, char16_t unit);
// The place "line:column" in programText with the column counted in
// characters (a marked character as one) rather than in bytes; other texts
// come back as they are.
AnsiString CharacterPlace(const AnsiString &programText, const AnsiString &bytePlace);
