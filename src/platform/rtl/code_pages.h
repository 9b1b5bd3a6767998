// Conversion between wide text (UTF-16), UTF-8 and 8-bit Windows code pages.
//
// Supported code pages: the Windows ANSI pages 874, 932, 936, 949, 950, 1250-1258,
// the OEM pages 437, 850, 852, 866, Johab 1361, Macintosh Roman 10000, Latin-1 28591,
// UTF-8 65001 and the symbol page 42 (bytes map to U+F000 + byte, as symbol fonts
// expect). The aliases 0 (CP_ACP) and 3 (CP_THREAD_ACP) stand for the system code
// page, 1 (CP_OEMCP) for the OEM code page and 2 (CP_MACCP) for 10000.
//
// Decoding never fails and never over-reads:
// - a byte 0x80-0x9F that the code page leaves undefined becomes the C1 control
//   U+0080-U+009F of the same value (and encodes back to that byte), so such bytes
//   survive a round trip;
// - any other undefined byte, an invalid multibyte sequence and a lead byte cut off
//   at the end become U+FFFD, one per offending byte; decoding resumes at the next byte;
// - invalid UTF-8 becomes U+FFFD.
// Encoding: a character the code page lacks becomes "?", one per character (a
// surrogate pair or an unpaired surrogate included, also for UTF-8); nothing is
// decomposed or approximated.
// Single-byte pages decode byte by byte without composing combining marks.
// An unknown code page raises EConvertError naming the number.
#pragma once

#include "platform/rtl/types.h"

#include <QString>

inline constexpr int CP_ACP = 0;
inline constexpr int CP_OEMCP = 1;
inline constexpr int CP_MACCP = 2;
inline constexpr int CP_THREAD_ACP = 3;
inline constexpr int CP_SYMBOL = 42;
inline constexpr int CP_UTF8 = 65001;

// The system ("ANSI") code page, a setting; 1252 until changed. Raises EConvertError
// for a page that is not supported or not an 8-bit/double-byte page.
int SystemCodePage();
void SetSystemCodePage(int codePage);
// Whether WideToSystem turns every ASCII character into its own byte.
bool SystemCodePageKeepsAscii();
// The OEM code page, a setting; 850 until changed.
int OemCodePage();
void SetOemCodePage(int codePage);
// The locale identifier of the current thread, a setting; 1033 until changed.
int GetThreadLocale();
void SetThreadLocale(int locale);

// True for the code pages listed above and their aliases.
bool IsSupportedCodePage(int codePage);

// The code page of a font's character set (0 ANSI and 1 default take
// ansiCodePage, as does a set not known here); 0 for the symbol character set,
// whose bytes are the font's own glyph numbers.
int CharsetCodePage(int charset, int ansiCodePage);

QString AnsiToWideCP(const AnsiString &text, int codePage);
AnsiString WideToAnsiCP(const QString &text, int codePage);
QString SystemToWide(const AnsiString &text);
AnsiString WideToSystem(const QString &text);
// Whether codePage has a character for c, rather than the "?" that encoding
// writes for one it lacks.
bool CodePageHolds(QChar c, int codePage);

// True when the byte starts a double-byte character in the system code page.
bool IsDBCSLeadByte(unsigned char byte);
// The same in a given code page (false for single-byte and unknown pages).
bool IsDBCSLeadByteEx(int codePage, unsigned char byte);
