// The decisions of the rich editor that need no window: the ruler's marker
// positions and what releasing a marker sets (pixels on the ruler, indents
// in points at 4/3 pixels a point), the text an expression is inserted as,
// and the file name a save writes.
#pragma once

#include <QString>

namespace qlx::objects_ui::rich {

// A paragraph's indents in points: the first line's from the left edge, the
// other lines' from the first line's, the right one from the right edge.
struct TIndents {
  int first = 0, left = 0, right = 0;
};

struct TMarkers {
  int first = 0, left = 0, right = 0; // left edges on the ruler
};

TMarkers MarkerPositions(const TIndents &indents, int rulerWidth);
// What releasing a marker whose left edge is at markerLeft sets.
int FirstIndentAt(int markerLeft, int halfWidth);
int LeftIndentAt(int markerLeft, int halfWidth, int firstIndent);
int RightIndentAt(int markerLeft, int halfWidth, int rulerWidth);

// The text that replaces the selection for an expression the expression
// editor gave: empty for none; a single field reference in angle brackets
// loses them; between the object's delimiters.
QString ExpressionText(const QString &expression, const QString &delimiters);

// A saved file always ends in ".rtf", whatever filter was chosen.
QString RtfFileName(const QString &chosen);

} // namespace qlx::objects_ui::rich
