// ReadRtf: reads RTF text into a QTextDocument. The subset read is that of
// rich edit controls and word processors' plain documents: character
// formats (font, size, bold, italic, underline, strike-out, colours, super-
// and subscript), paragraph formats (alignment, indents, spacing), bullets
// and lists, tabs and line breaks, code-page text and Unicode characters.
// The rest degrades and never fails: tables become tab-separated paragraphs,
// PNG and JPEG pictures are shown, WMF and EMF pictures are kept as boxes,
// fields show their result, hidden text and unknown destinations are skipped.
// Malformed input (unbalanced braces, groups nested too deep, binary data
// longer than the text) loads what can be read and reports error lines.
#pragma once

#include <QByteArray>
#include <QStringList>

class QTextCursor;

namespace qlx::richtext {

// True when data starts as an RTF document ("{\rtf", blanks allowed before).
bool LooksLikeRtf(const QByteArray &data);

// Inserts the document in data at the cursor; returns the error lines.
QStringList ReadRtf(const QByteArray &data, QTextCursor &cursor);

} // namespace qlx::richtext
