// Conversions between wide and 8-bit text chosen by font character set, and the
// locale of a character set.
#pragma once

#include "platform/rtl/types.h"

#include <QString>

// Font character sets that the conversions single out.
inline constexpr int ANSI_CHARSET = 0;
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int SYMBOL_CHARSET = 2;
inline constexpr int MAC_CHARSET = 77;
inline constexpr int OEM_CHARSET = 255;

// The code page of a character set: DEFAULT_CHARSET -> the system code page,
// MAC_CHARSET -> 2 (CP_MACCP), OEM_CHARSET -> 1 (CP_OEMCP), the others by the
// platform's table (SYMBOL_CHARSET -> 42). An unknown set raises EOSError.
int CharsetToCodePage(int charset);
// The locale identifier of a character set; the thread's locale for sets without one.
int CharsetToLocale(int charset);
// Conversion with codePage, or with the character set's code page when codePage is 0.
QString AnsiToWide(const AnsiString &text, int charset, int codePage = 0);
AnsiString WideToAnsi(const QString &text, int charset, int codePage = 0);
// OEM-code-page text converted to the system code page, byte for byte: every input
// byte gives one output byte ("?" where the system code page lacks the character).
AnsiString OemToAnsiText(const AnsiString &text);
