// Text measuring through the graphics layer's font faces.
#include "report/text/text_metrics.h"

int TqlxTextMetrics::CharHeight(const TFontData &font) {
  TTextMetrics metrics = Metrics(font);
  return metrics.Height - metrics.InternalLeading;
}

void TqlxFaceTextMetrics::Extents(const TFontData &font, QStringView text, int *cumulative) {
  GetFontFace(font).Extents(text, cumulative);
}

TTextMetrics TqlxFaceTextMetrics::Metrics(const TFontData &font) { return GetFontFace(font).Metrics(); }
