// What the RTF reader and writer share (with CharsetCodePage of the code
// pages): single-byte decoding and encoding through it, and the names of the
// extra format properties that carry RTF details a QTextDocument has no
// field for.
#pragma once

#include "platform/rtl/code_pages.h"

#include <QChar>
#include <QTextFormat>

namespace qlx::richtext {

// The character of a single byte in codePage (0: the byte as Latin-1).
QChar DecodeByte(unsigned char byte, int codePage);
// The byte of c in codePage (lead byte * 256 + second byte on a double-byte
// page), or -1 when the page has no such character.
int EncodeChar(QChar c, int codePage);

// Default tab stops are this far apart unless a document's \deftab says
// otherwise (720 twips, as rich edit controls and word processors read).
constexpr double DefaultTabStopPixels = 48;

// The font's \fcharset on a character format.
constexpr int CharsetProperty = QTextFormat::UserProperty + 1;
// On an image: the picture's original bytes and kind ("png", "jpeg", "wmf", "emf").
constexpr int PictureBytesProperty = QTextFormat::UserProperty + 2;
constexpr int PictureKindProperty = QTextFormat::UserProperty + 3;
// On a list paragraph: where its bullet hangs, relative to the left indent (pixels).
constexpr int BulletOffsetProperty = QTextFormat::UserProperty + 4;
// On a picture of a kind that is not shown (kind "other"): the control words
// that tell a reader what it is, written back as they came.
constexpr int PictureWordsProperty = QTextFormat::UserProperty + 5;

} // namespace qlx::richtext
