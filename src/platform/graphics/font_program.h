// What a document format needs of a font beyond drawing with it: its metrics
// in thousandths of the em (as the font's own tables give them), the advance of
// every code of an 8-bit code page, and the font file itself for embedding.
// The face is the one the text renderer draws with (same substitution), so text
// placed by these metrics sits where the renderer put it.
#pragma once

#include "platform/graphics/font_face.h"

#include <QByteArray>
#include <vector>

struct TFontProgramMetrics {
  int Ascent = 0;          // Windows ascent, above the baseline
  int Descent = 0;         // Windows descent, below the baseline (negative)
  int BBoxLeft = 0, BBoxBottom = 0, BBoxRight = 0, BBoxTop = 0;
  double ItalicAngle = 0;  // degrees, negative for a right-leaning face
  int AvgWidth = 0;
  int MaxWidth = 0;
  int Weight = 400;        // weight class
  int InternalLeading = 0; // cell height above the em
  int Height = 0;          // cell height: Ascent - Descent
  int FirstChar = 0;       // the 8-bit codes written for a simple font
  int LastChar = 0;
  bool Symbolic = false;   // the face maps its glyphs as a symbol font
  bool TrueTypeOutlines = false;
};

// The metrics of a face, in thousandths of its em.
TFontProgramMetrics ReadFontProgramMetrics(const TFontFace &face);

// The advances of the byte codes first..last of codePage in thousandths of the
// em: one entry per code. Codes the page leaves undefined get the average width.
std::vector<int> CodePageAdvances(const TFontFace &face, int codePage, int first, int last);

// The whole font file of a face with TrueType outlines, a face of a collection
// extracted into a file of its own; empty for other faces (such as CFF outlines)
// and for unreadable files.
QByteArray TrueTypeFontFile(const TFontMatch &match);

// The whole font file of a face with compact (CFF) outlines, as
// TrueTypeFontFile gives one with TrueType outlines; empty for other faces and
// for unreadable files.
QByteArray CompactOutlinesFontFile(const TFontMatch &match);

// The table of a font file with the given four-character tag; empty when the
// file has none.
QByteArray FontFileTable(const QByteArray &font, const char *tag);
