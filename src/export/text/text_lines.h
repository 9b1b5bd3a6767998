// Cutting a text into lines for a character grid and aligning one line in a
// field of columns, and the bound of a grid; shared by the text and the
// dot-matrix exports.
#pragma once

#include "platform/rtl/types.h"
#include "report/text/text_align.h"

// The text with every tab a blank. On the grid a tab is one character like
// any other (the previews draw it as a blank); written as a tab it would send
// a printer or a viewer on to its next tab stop and shift the rest of the row.
AnsiString TabsAsBlanks(AnsiString text);

// The text cut into lines of at most width characters, at most maxCuts times:
// a line ends at its own CR LF, else before a blank or tab that follows the
// first width characters, else at the last blank or tab or after the last
// hyphen within them, else after width characters; the blank or tab at a cut
// is dropped, and cut lines get CR LF.
// Text left when maxCuts lines were cut is dropped; a rest that fits is kept
// whole. A width of zero or less gives an empty text.
AnsiString WrapTextLines(const AnsiString &text, int width, int maxCuts);

// line padded with blanks to width as align places it (justified as left);
// longer lines stay as they are.
AnsiString AlignTextLine(const AnsiString &line, int width, TqlxHAlign align);

// Raises EInvalidOperation for a page grid of more characters than 8,192
// lines of 8,192: objects (or paper) that reach so far lie beyond any paper a
// printer takes, and the grid would take gigabytes.
void CheckCharacterGridSize(Int64 columns, Int64 rows);
