// A text metrics provider with fixed advances, for exact layout expectations:
// a character advances by half the font's em height (a bold one by a further
// tenth), unless the test gives it a ratio of its own; the em height is the
// font height's magnitude. As with the font faces, the second half of a
// surrogate pair and a combining mark add nothing: their character's advance
// is all on its first unit.
#pragma once

#include "report/text/text_metrics.h"

#include <QHash>
#include <cmath>
#include <cstdlib>

class TFixedTextMetrics : public TqlxTextMetrics {
public:
  // Advance of c as a fraction of the em height.
  void SetRatio(QChar c, double ratio) { ratios_[c.unicode()] = ratio; }

  void Extents(const TFontData &font, QStringView text, int *cumulative) override {
    ++extentCalls;
    double em = std::abs(font.height);
    double sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
      cumulative[i] = int(std::nearbyint(sum));
      if (i > 0 && (text[i].isLowSurrogate() || text[i].isMark()))
        continue;
      sum += em * ratios_.value(text[i].unicode(), 0.5);
      if (font.style.Contains(fsBold))
        sum += em / 10;
      cumulative[i] = int(std::nearbyint(sum));
    }
  }

  TTextMetrics Metrics(const TFontData &font) override {
    int em = std::abs(font.height);
    TTextMetrics metrics;
    metrics.Ascent = int(std::nearbyint(em * 0.9));
    metrics.Descent = int(std::nearbyint(em * 0.25));
    metrics.Height = metrics.Ascent + metrics.Descent;
    metrics.InternalLeading = metrics.Height - em;
    return metrics;
  }

  int extentCalls = 0;

private:
  QHash<char16_t, double> ratios_;
};
