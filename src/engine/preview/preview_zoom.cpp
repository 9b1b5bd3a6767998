// Zoom modes, zoom floors and the zoom box text.
#include "engine/preview/preview_zoom.h"

#include "platform/rtl/conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Works out zoom factors, with 1.0 standing for 100 percent, from the values passed in, and keeps
// no state between calls. Unusable input gets a fallback, such as the current zoom or no value,
// instead of a bad factor.
double ZoomForMode(TqlxZoomMode mode, double current, QSizeF page, int clientWidth, int clientHeight,
                   int scrollBarWidth) {
  if (mode != zmWholePage && mode != zmPageWidth)
    return current;
  const double w = page.width();
  const double h = page.height();
  const int fitWidth = clientWidth - scrollBarWidth - PreviewFitMargin;
  const int fitHeight = clientHeight - PreviewFitMargin;
  if (w <= 0 || h <= 0 || fitWidth <= 0 || (mode == zmWholePage && fitHeight <= 0))
    return current;
  // The tighter side decides. A page of 800 x 1000 in a 1000 x 800 window compares 1.25 with 0.8,
  // so height limits and the zoom is 774 / 1000 = 0.774.
  if (mode == zmPageWidth || h / clientHeight < w / clientWidth)
    return fitWidth / w;
  return fitHeight / h;
}

// NaN needs its own test, since std::max would hand it back.
double ClampZoom(double value) { return std::isnan(value) ? 1.0 : std::max(value, MinPreviewZoom); }

double LayoutZoomCeiling(double totalHeight, double widestPage) {
  const double extent = std::max(totalHeight, widestPage);
  if (!(extent > 0))
    return std::numeric_limits<double>::max();
  // A hundredth of the int range is kept for what is added to these: each
  // page's rounding, the window's size and the mouse's place on it.
  return std::numeric_limits<int>::max() * 0.99 / extent;
}

double WheelZoom(double current, int delta) {
  if (delta == 0)
    return current;
  return std::max(current + (delta > 0 ? 0.1 : -0.1), 0.3);
}

QString ZoomText(double zoom) { return QString::number(Round(zoom * 100)) + '%'; }

std::optional<double> ParseZoomText(const QString &text) {
  QString number = text;
  const qsizetype percent = number.indexOf('%');
  // Only the first percent sign is blanked; a second one makes the number malformed.
  if (percent >= 0)
    number[percent] = ' ';
  number.remove(' ');
  if (number.isEmpty())
    return std::nullopt;
  number.replace(',', '.');
  bool ok = false;
  const double value = number.toDouble(&ok);
  if (!ok || !std::isfinite(value))
    return std::nullopt;
  return value / 100;
}

int RefreshStepFor(unsigned elapsedMs) {
  if (elapsedMs < 5)
    return 50;
  return elapsedMs < 10 ? 20 : 5;
}
