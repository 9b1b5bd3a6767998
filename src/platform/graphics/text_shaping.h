// Text that one glyph per character, placed left to right, cannot show: letters
// of right-to-left scripts, scripts whose letters join or combine (Arabic,
// Indic, combining marks) and text read right to left. ICU's bidirectional
// algorithm orders such text into runs, and HarfBuzz shapes the runs from the
// same font files the faces measure with; a character the face lacks is shaped
// in an installed face that has it. Characters that need no shaping, in
// left-to-right runs, keep the face's own glyphs and design advances, so plain
// text measures the same wherever it stands.
//
// The result is a line of clusters, each one cell of one or more characters (a
// base with its marks, a ligature, a surrogate pair) holding its glyphs. Drawing
// places the cells left to right in visual order, each as wide as the advances
// of its characters say; measuring sums the cells' advances in logical order.
#pragma once

#include <QStringView>
#include <QtGlobal>
#include <vector>

class TFontFace;

// True when text holds a character that needs shaping or bidirectional ordering.
bool NeedsShaping(QStringView text);

struct TShapedGlyph {
  const TFontFace *face = nullptr; // whose RawFont() draws the glyph
  // 0 for a character the face lacks: its FallbackFont() draws the cluster's text.
  quint32 glyph = 0;
  // Origin relative to the cluster's left edge and the baseline, pixels (y down).
  double x = 0;
  double y = 0;
};

struct TShapedCluster {
  int start = 0;  // first UTF-16 unit of the cluster in the text
  int length = 0; // UTF-16 units
  // Width in pixels as the face measures it (a synthesised bold adds one).
  double advance = 0;
  int firstGlyph = 0;
  int glyphCount = 0;
};

struct TShapedText {
  std::vector<TShapedCluster> clusters; // visual order, left to right
  std::vector<TShapedGlyph> glyphs;
};

// Shapes text in face; rightToLeftReading makes right to left the base direction.
// Every UTF-16 unit of text belongs to exactly one cluster.
TShapedText ShapeText(const TFontFace &face, QStringView text, bool rightToLeftReading);

// A line cut into pieces that each lie in one bidirectional run and between two
// neighbouring cuts, in visual order left to right; a piece drawn on its own,
// read in its own direction, reads as it does inside the whole line.
struct TVisualPiece {
  int start = 0; // UTF-16 units
  int length = 0;
  bool rightToLeft = false;
};
std::vector<TVisualPiece> VisualPieces(QStringView text, const std::vector<int> &cuts, bool rightToLeftReading);

// A face at the same em size that has c, for a character face lacks; face itself
// when no installed face has it (or for a blank or control character).
const TFontFace *FallbackFace(const TFontFace &face, char32_t c);

// Frees the shaping engine's faces (with the font faces they were made for).
void ClearShapingFaces();
