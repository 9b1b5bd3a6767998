// TqlxDrawText drawing: where the lines start for each angle and alignment,
// the Wysiwyg distribution of the difference between the 600-dpi layout and
// the target device, justification, and output by style runs.
#include "report/text/draw_text.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/text_shaping.h"
#include "report/text/layout_rounding.h"
#include "report/text/spread_units.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

using qlx::layout::RoundInt;

struct TqlxDrawText::TDrawContext {
  TCanvas *canvas = nullptr;
  bool printer = false;
  int dpiX = ScreenDpi;
  int dpiY = ScreenDpi;
  double printerScale = 1;
  double sinT = 0;
  double cosT = 1;
  int blockHeight = 0; // H: the height the lines take at the layout's resolution
  int x = 0;
  int y = 0;
  int lineWidth = 0;
  int available = 0;
  TFontData baseFont; // the target font at the base size
};

namespace {

// Puts the canvas font's orientation back however drawing ends.
class TOrientationRestorer {
public:
  explicit TOrientationRestorer(TFont &font) : font_(font), orientation_(font.Orientation()) {}
  ~TOrientationRestorer() { font_.SetOrientation(orientation_); }
  TOrientationRestorer(const TOrientationRestorer &) = delete;
  TOrientationRestorer &operator=(const TOrientationRestorer &) = delete;

private:
  TFont &font_;
  int orientation_;
};

} // namespace

TFontData TqlxDrawText::TargetFont(const TDrawContext &context, const TqlxHTMLTag *look) const {
  TFontData font = context.baseFont;
  if (!look)
    return font;
  font.style = TFontStyles::FromMask(std::uint32_t(look->StyleBits));
  font.color = look->TextColor;
  font.height = context.printer ? -RoundInt(look->PointSize * context.dpiY * context.printerScale / 72)
                                : -RoundInt(look->PointSize * vertScale_ * ScreenDpi / 72);
  return font;
}

void TqlxDrawText::DrawLines(TCanvas &canvas, int hAlign, int vAlign) {
  int n = lines_.Count();
  if (n == 0)
    return;
  std::lock_guard<std::recursive_mutex> guard(measureLock_);
  TOrientationRestorer restorer(*canvas.Font());

  TDrawContext context;
  context.canvas = &canvas;
  context.printer = IsPrinterCanvas(canvas);
  context.dpiX = canvas.DpiX() > 0 ? canvas.DpiX() : ScreenDpi;
  context.dpiY = canvas.DpiY() > 0 ? canvas.DpiY() : ScreenDpi;
  context.printerScale = printerScale_ > 0 ? printerScale_ : 1;
  double radians = rotation_ * std::numbers::pi / 180;
  context.sinT = std::sin(radians);
  context.cosT = std::cos(radians);

  TFontData &base = context.baseFont;
  base = measureFont_;
  base.height = context.printer ? -RoundInt(context.dpiY * baseSize_ * context.printerScale / 72)
                                : -RoundInt(baseSize_ * vertScale_ * ScreenDpi / 72);
  base.orientation = rotation_ * 10;
  canvas.Font()->SetData(base);

  int h = metrics_->CharHeight(base);
  int hm = metrics_->CharHeight(measureFont_);
  int lineGap = RoundInt(lineSpacing_ * vertScale_);
  if (context.printer) {
    double f = MeasureDpi / double(context.dpiY) / context.printerScale;
    context.blockHeight = RoundInt((lineSpacing_ * vertScale_ * f * n + double(hm) * n) / f);
  } else {
    context.blockHeight = RoundInt((lineSpacing_ * MeasureFactor * n + double(hm) * n) / MeasureFactor * vertScale_);
  }
  int surplus = wysiwyg_ ? context.blockHeight - n * (h + lineGap) : 0;

  CalcLineStart(context, vAlign);

  // The steps between lines; a single line has none, so its surplus goes nowhere.
  std::vector<int> steps(std::size_t(n - 1), h + lineGap);
  DistributeSurplus(steps, 0, n - 2, surplus);

  canvas.SetBackgroundMode(bmTransparent);
  int x = context.x;
  int y = context.y;
  for (int k = 0; k < n; ++k) {
    int flags = lines_.GetTag(k);
    int indent = (flags & pfFirstLine) && (hAlign == haLeft || hAlign == haBlock)
                     ? RoundInt(paragraphGap_ * horzScale_)
                     : 0;
    int align = hAlign;
    if ((flags & pfLastLine) && hAlign == haBlock)
      align = rtlReading_ ? haRight : haLeft;
    // The indent goes along the line, whatever its angle.
    DrawLine(context, k, align, context.lineWidth - indent, x + RoundInt(indent * context.cosT),
             y - RoundInt(indent * context.sinT));
    if (k < n - 1) {
      y += RoundInt(steps[std::size_t(k)] * context.cosT);
      x += RoundInt(steps[std::size_t(k)] * context.sinT);
    }
  }
}

void TqlxDrawText::CalcLineStart(TDrawContext &context, int vAlign) {
  int theta = rotation_;
  int left = drawRect_.Left, top = drawRect_.Top, right = drawRect_.Right, bottom = drawRect_.Bottom;
  int height = context.blockHeight;
  double c = std::abs(context.cosT);
  double s = std::abs(context.sinT);
  int &x = context.x, &y = context.y, &w = context.lineWidth, &a = context.available;
  bool square = theta % 90 == 0;
  if (!square)
    w = RoundInt((right - left - s * height) / c);
  if (theta == 0) {
    x = left, y = top, w = right - left, a = bottom - top;
  } else if (theta < 90) {
    x = left, y = top + RoundInt(s * w), a = height + bottom - y - RoundInt(c * height);
  } else if (theta == 90) {
    x = left, y = bottom, w = bottom - top, a = right - left;
  } else if (theta < 180) {
    x = left + RoundInt(c * w), y = bottom, a = height + bottom - top - RoundInt(c * height + s * w);
  } else if (theta == 180) {
    x = right, y = bottom, w = right - left, a = bottom - top;
  } else if (theta < 270) {
    x = right, y = bottom - RoundInt(s * w), a = height + y - top - RoundInt(c * height);
  } else if (theta == 270) {
    x = right, y = top, w = bottom - top, a = right - left;
  } else {
    x = left + RoundInt(s * height), y = top, a = height + bottom - top - RoundInt(s * w + c * height);
  }

  // Vertical alignment moves the start across the lines.
  double u, v;
  if (square) {
    u = context.cosT, v = context.sinT;
  } else if (theta < 90 || theta > 270) {
    u = 1, v = 0;
  } else {
    u = -1, v = 0;
  }
  int d = a - height;
  if (vAlign == vaBottom) {
    y += RoundInt(u * d);
    x += RoundInt(d * v);
  } else if (vAlign == vaCenter) {
    y += RoundInt(u * d / 2);
    x += RoundInt(v * d / 2);
  }
}

void TqlxDrawText::DrawLine(TDrawContext &context, int lineIndex, int align, int width, int x, int y) {
  QString text = lines_.Get(lineIndex);
  if (text.isEmpty())
    return;
  QString device = DeviceText(text);
  const std::vector<TqlxHTMLTag> &records = tags_[lineIndex].Items;
  const TqlxHTMLTag *look = records.empty() ? nullptr : &records.front();
  int recordCount = int(records.size());
  int n = int(device.size());

  int measureSpacing = RoundInt(charSpacing_ * MeasureFactor);
  int targetSpacing = RoundInt(charSpacing_ * horzScale_);
  long long g = MeasureAdvances(records.data(), recordCount, device, measureFont_, measureSpacing, advances_);
  long long m = MeasureAdvances(records.data(), recordCount, device, context.baseFont, targetSpacing, targetAdvances_);

  // The line's width as laid out at 600 dpi, brought to the target.
  int u;
  if (!wysiwyg_)
    u = RoundInt(double(m - targetSpacing));
  else if (context.printer)
    u = RoundInt((g - measureSpacing) * context.printerScale * context.dpiX / MeasureDpi);
  else
    u = RoundInt((g - measureSpacing) / MeasureFactor * horzScale_);
  int surplus = RoundInt(double(u + targetSpacing - m));

  int room = width - u;
  if (align == haRight) {
    bool slanted = look && (look->StyleBits & (tsBold | tsItalic)) && rotation_ == 0;
    y -= RoundInt((room + 1) * context.sinT);
    x += RoundInt((room + 1) * context.cosT) - (slanted ? 2 : 1);
  } else if (align == haCenter) {
    y -= RoundInt(room / 2.0 * context.sinT);
    x += RoundInt(room / 2.0 * context.cosT);
  }

  std::vector<int> blanks;
  if (align == haBlock)
    for (int i = 0; i < n; ++i)
      if (text[i] == u' ' || text[i] == u'\u00A0')
        blanks.push_back(i);
  if (!blanks.empty()) {
    // Justified: the whole free width goes to the blanks.
    int fill = RoundInt(double(std::abs(width) + targetSpacing - m));
    int count = int(blanks.size());
    int sign = fill < 0 ? -1 : 1;
    int each = std::abs(fill) / count;
    int extra = std::abs(fill) % count;
    for (int b = 0; b < count; ++b)
      targetAdvances_[std::size_t(blanks[std::size_t(b)])] += sign * (each + (b < extra ? 1 : 0));
  } else {
    DistributeSurplus(targetAdvances_, 0, n - 1, surplus);
  }

  // On screen the glyphs keep the layout's own places to a fraction of a
  // pixel where the device can draw there, instead of whole-pixel advances
  // that bunch letters together: each advance as laid out, brought to the
  // device, and a justified line's free width spread evenly over its blanks.
  const bool exact = wysiwyg_ && !context.printer;
  if (exact) {
    exactAdvances_.resize(std::size_t(n));
    const double toDevice = horzScale_ / MeasureFactor;
    double laid = 0;
    for (int k = 0; k < n; ++k)
      laid += exactAdvances_[std::size_t(k)] = advances_[std::size_t(k)] * toDevice;
    const double fill = blanks.empty() ? 0 : (std::abs(width) + charSpacing_ * horzScale_ - laid) / double(blanks.size());
    for (int blank : blanks)
      exactAdvances_[std::size_t(blank)] += fill;
  }

  // Output by style runs, each at its own size, style and colour. A line read
  // right to left, or holding such text, places its runs as the bidirectional
  // order of the whole line says, cut where a run meets a change of direction;
  // otherwise they follow one another left to right.
  std::vector<int> runCuts;
  for (int i = 1; i < n && i < recordCount; ++i)
    if (!records[std::size_t(i)].SameAsPrevious)
      runCuts.push_back(i);
  std::vector<TVisualPiece> pieces;
  if (!runCuts.empty() && (rtlReading_ || NeedsShaping(device))) {
    pieces = VisualPieces(device, runCuts, rtlReading_);
  } else {
    int from = 0;
    for (int cut : runCuts) {
      pieces.push_back(TVisualPiece{from, cut - from, rtlReading_});
      from = cut;
    }
    pieces.push_back(TVisualPiece{from, n - from, rtlReading_});
  }

  TCanvas &canvas = *context.canvas;
  double exactX = x, exactY = y;
  for (const TVisualPiece &piece : pieces) {
    // The style run the piece lies in begins at the last cut not after it.
    const auto cut = std::upper_bound(runCuts.begin(), runCuts.end(), piece.start);
    const int runStart = cut == runCuts.begin() ? 0 : *std::prev(cut);
    const TqlxHTMLTag *first = runStart < recordCount ? &records[std::size_t(runStart)] : look;
    canvas.Font()->SetData(TargetFont(context, first));
    int shift = first ? RoundInt(first->BaselineShift * first->PointSize * vertScale_) : 0;
    const int runX = x + RoundInt(shift * context.sinT), runY = y + RoundInt(shift * context.cosT);
    const QString run = device.mid(piece.start, piece.length);
    const unsigned options = piece.rightToLeft ? options_ | ETO_RTLREADING : options_ & ~unsigned(ETO_RTLREADING);
    if (exact)
      canvas.ExtTextOut(runX, runY, options, &drawRect_, run, targetAdvances_.data() + piece.start,
                        exactX + shift * context.sinT, exactY + shift * context.cosT,
                        exactAdvances_.data() + piece.start);
    else
      canvas.ExtTextOut(runX, runY, options, &drawRect_, run,
                        wysiwyg_ ? targetAdvances_.data() + piece.start : nullptr);
    long long sum = 0;
    double exactSum = 0;
    for (int k = piece.start; k < piece.start + piece.length; ++k) {
      sum += targetAdvances_[std::size_t(k)];
      if (exact)
        exactSum += exactAdvances_[std::size_t(k)];
    }
    y -= RoundInt(double(sum) * context.sinT);
    x += RoundInt(double(sum) * context.cosT);
    exactY -= exactSum * context.sinT;
    exactX += exactSum * context.cosT;
  }
}
