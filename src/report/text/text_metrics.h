// The measuring interface of text layout: advances and heights of a font
// without a device, and its implementation on the platform's font faces.
//
// Layout asks for the running sums of the advances of whole lines, so a
// provider can answer with one pass over the text; fonts are given as their
// plain values (name, pixel height, style). Underline and strike-out never
// change advances.
#pragma once

#include "platform/graphics/font_face.h"
#include "platform/graphics/graphics_objects.h"

#include <QStringView>

class TqlxTextMetrics {
public:
  TqlxTextMetrics() = default;
  TqlxTextMetrics(const TqlxTextMetrics &) = delete;
  TqlxTextMetrics &operator=(const TqlxTextMetrics &) = delete;
  virtual ~TqlxTextMetrics() = default;

  // Running sums of the advances of text in font, in whole pixels:
  // cumulative[i] is the width of text[0..i]. cumulative holds text.size() entries.
  virtual void Extents(const TFontData &font, QStringView text, int *cumulative) = 0;
  // The font's cell height, ascent, descent and leading in pixels.
  virtual TTextMetrics Metrics(const TFontData &font) = 0;

  // The character (em) height: the cell height without the internal leading.
  int CharHeight(const TFontData &font);
};

// Measures with the substituted faces of the graphics layer (cached there), the
// same faces the canvas draws with.
class TqlxFaceTextMetrics : public TqlxTextMetrics {
public:
  void Extents(const TFontData &font, QStringView text, int *cumulative) override;
  TTextMetrics Metrics(const TFontData &font) override;
};
