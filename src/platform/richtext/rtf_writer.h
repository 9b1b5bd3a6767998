// WriteRtf: the RTF of a QTextDocument or of a range of it, in the style of
// a rich edit control: a font and a colour table, each paragraph with its
// alignment, indents, spacing and bullet, each run with its character
// format; code-page characters as \'hh in the run's font character set
// (ANSI code page 1252 for the others) and every other character as \uN?.
// Pictures are written back with the bytes they were read with.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace qlx::richtext {

// from and to are document positions; to < 0 means the end of the document.
QByteArray WriteRtf(const QTextDocument &document, int from = 0, int to = -1);

} // namespace qlx::richtext
