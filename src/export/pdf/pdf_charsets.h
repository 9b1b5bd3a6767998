// Character sets of PDF text: which code page a font's text bytes are written
// in, and the encoding that tells a reader how to read those bytes. Both come
// from one character set, so bytes and encoding always agree.
#pragma once

#include <QByteArray>
#include <QStringView>
#include <string>

// The character set the writer uses for a font's character set: the default
// set (1) and the OEM set (255) become the set of the system code page, and a
// set the writer has no encoding for becomes the western set (0).
int PdfCharset(int charset);
// The code page of the text bytes of a character set (as PdfCharset gives it).
int PDFCharsetToCodePage(int charset);
// True for the East Asian sets written as Type0 fonts with a predefined CMap.
bool IsPdfCidCharset(int charset);
// The "/Differences [...]" array that maps the upper half of the set's code
// page onto glyph names; empty for sets written with a named encoding.
QByteArray PdfDifferences(int charset);
// When every character of text has a byte code in the code page, appends
// its bytes there (as WideToAnsiCP gives them) as a hexadecimal string,
// "<...>" with capital digits, and is true; otherwise leaves out as it was.
bool AppendPdfHexText(std::string &out, QStringView text, int codePage);
