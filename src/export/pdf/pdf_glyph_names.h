// The glyph name of a character in a simple font's Differences array.
#pragma once

#include <QByteArray>

// The Adobe Glyph List's name of the character, or "uniXXXX" for one the list
// does not name.
QByteArray PdfGlyphName(char16_t code);
