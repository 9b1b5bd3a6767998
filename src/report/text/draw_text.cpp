// TqlxDrawText: settings, size queries and the cut-off of overflowing lines.
#include "report/text/draw_text.h"

#include "platform/graphics/canvas.h"
#include "report/text/layout_rounding.h"

using qlx::layout::RoundInt;
using qlx::layout::TruncInt;

TqlxDrawText::TqlxDrawText(std::unique_ptr<TqlxTextMetrics> metrics) : metrics_(std::move(metrics)) {
  if (!metrics_)
    metrics_ = std::make_unique<TqlxFaceTextMetrics>();
}

TqlxDrawText::~TqlxDrawText() = default;

void TqlxDrawText::SetFont(const TFont &font) {
  measureFont_.name = font.Name();
  measureFont_.style = font.Style();
  measureFont_.charset = font.Charset();
  measureFont_.color = font.Color();
  baseSize_ = font.Size();
  // A size of 10 points gives 10 * 600 / 72 = 83.3, stored as -83.
  measureFont_.height = -RoundInt(baseSize_ * double(MeasureDpi) / 72);
}

void TqlxDrawText::SetLayoutOptions(bool wordWrap, bool htmlTags, int rotation, bool wysiwyg, bool clipped,
                                    bool wordBreak, bool rtlReading) {
  wordWrap_ = wordWrap;
  tags_.SetTagsOn(htmlTags);
  // Kept as 0..359 so that a negative angle wraps like its positive equal.
  rotation_ = (rotation % 360 + 360) % 360;
  wysiwyg_ = wysiwyg;
  wordBreak_ = wordBreak;
  rtlReading_ = rtlReading;
  options_ = (rtlReading ? ETO_RTLREADING : 0) | (clipped ? ETO_CLIPPED : 0);
}

void TqlxDrawText::SetSpacing(double lineSpacing, double charSpacing, double paragraphGap) {
  lineSpacing_ = lineSpacing;
  charSpacing_ = charSpacing;
  paragraphGap_ = paragraphGap;
}

void TqlxDrawText::SetGeometry(const TRect &layoutRect, const TRect &drawRect, double horzScale, double vertScale,
                               double printerScale) {
  layoutRect_ = layoutRect;
  drawRect_ = drawRect;
  horzScale_ = horzScale;
  vertScale_ = vertScale;
  printerScale_ = printerScale;
}

void TqlxDrawText::SetParagraphEnds(bool first, bool last) {
  int count = lines_.Count();
  if (count == 0)
    return;
  // Both flags may be cleared on the same line when the text has just one.
  if (first)
    lines_.PutTag(0, lines_.GetTag(0) & ~pfFirstLine);
  if (last)
    lines_.PutTag(count - 1, lines_.GetTag(count - 1) & ~pfLastLine);
}

QString TqlxDrawText::StripTags(const QString &text) const { return tags_.StripTags(text); }

bool TqlxDrawText::IsPrinterCanvas(const TCanvas &canvas) { return canvas.IsPrinter(); }

double TqlxDrawText::FontHeight() const {
  return metrics_->CharHeight(measureFont_) / MeasureFactor;
}

double TqlxDrawText::LineHeight() const { return FontHeight() + lineSpacing_; }

// Line spacing may be negative enough to bring LineHeight to 0 or below; the floor of 1 / 6.25 =
// 0.16 report units keeps the division in FittingLineCount valid.
double TqlxDrawText::SafeLineHeight() const { return std::max(LineHeight(), 1 / MeasureFactor); }

double TqlxDrawText::TextHeight() const {
  if (lines_.Count() == 0)
    return 0;
  double height = lines_.Count() * LineHeight();
  // Negative spacing pulls each line up over the one before, but the last line still needs its
  // full font height. Three lines of height 16 with spacing -2 take 3 * 14 + 2 = 44.
  if (lineSpacing_ < 0)
    height -= lineSpacing_;
  return height;
}

double TqlxDrawText::TextWidth() {
  // Held because the loop below refills runExtents_, a work array that belongs to the renderer and
  // not to this call.
  std::lock_guard<std::recursive_mutex> guard(measureLock_);
  long long widest = 0;
  TFontData font = measureFont_;
  for (int k = 0; k < lines_.Count(); ++k) {
    QString text = lines_.Get(k);
    const TqlxHTMLTags &tags = tags_[k];
    long long width = 0;
    // Each style run measured on its own, in its style, at the base size.
    qsizetype runStart = 0;
    // The index runs one past the last character so that the final run is closed and measured too.
    // Characters beyond the tag records stay in the run before them.
    for (qsizetype i = 1; i <= text.size(); ++i) {
      if (i < text.size() && (i >= tags.Count() || tags.Items[std::size_t(i)].SameAsPrevious))
        continue;
      qsizetype length = i - runStart;
      if (length == 0)
        continue;
      int bits = runStart < tags.Count() ? tags.Items[std::size_t(runStart)].StyleBits : measureFont_.style.Mask();
      // Only bold and italic reach the measuring font; the other style bits are masked out.
      font.style = TFontStyles::FromMask(std::uint32_t(bits) & ((1u << fsBold) | (1u << fsItalic)));
      runExtents_.resize(std::size_t(length));
      metrics_->Extents(font, QStringView(text).mid(runStart, length), runExtents_.data());
      // The extents are running totals, so the last one is the width of the whole run.
      width += runExtents_.back();
      runStart = i;
    }
    // Spacing counts once for every character, the last included: 10 characters at 0.5 add 6.25 *
    // 10 * 0.5 = 31.25, rounded to 31 measuring pixels.
    width += RoundInt(MeasureFactor * text.size() * charSpacing_);
    if (lines_.GetTag(k) & pfFirstLine)
      width += RoundInt(MeasureFactor * paragraphGap_);
    widest = std::max(widest, width);
  }
  return double(widest) / MeasureFactor;
}

int TqlxDrawText::FittingLineCount() const {
  // Bottom counts as part of the rectangle, hence the + 1: Top 0 and Bottom 99 give 100 units,
  // which hold 6 lines of height 16. RemainingHeight then answers 100 - 96 = 4. A rectangle turned
  // upside down gives 0 lines.
  return std::max(0, TruncInt((layoutRect_.Bottom - layoutRect_.Top + 1) / SafeLineHeight()));
}

double TqlxDrawText::RemainingHeight() const {
  int fitting = FittingLineCount();
  if (fitting == 0)
    return 0;
  double rest = HeightLeftUnder(fitting);
  // A plain 0 already means that no line fits, so an exact fill needs a value of its own.
  return rest == 0 ? 0.0001 : rest;
}

double TqlxDrawText::HeightLeftUnder(int lineCount) const {
  return layoutRect_.Bottom - layoutRect_.Top + 1 - lineCount * SafeLineHeight();
}

TqlxLineStart TqlxDrawText::LineStart(int k) const {
  TqlxLineStart start;
  start.EndsParagraph = (lines_.GetTag(k) & pfLastLine) != 0;
  start.HyphenAdded = tags_[k].HyphenAdded;
  // A line without tag records keeps the defaults of TqlxLineStart for its position and look.
  if (!tags_[k].Items.empty()) {
    const TqlxHTMLTag &first = tags_[k].Items.front();
    start.SourcePos = first.SourcePos;
    start.TextColor = first.TextColor;
    start.StyleBits = first.StyleBits;
    start.Reduced = first.Reduced;
    start.BaselineShift = first.BaselineShift;
    start.NoWrap = first.NoWrap;
  }
  return start;
}

QString TqlxDrawText::CutOffOverflow(bool &continues) {
  continues = false;
  int count = lines_.Count();
  if (count == 0)
    return QString();
  int kept = std::min(FittingLineCount(), count);
  // kept is also the index of the first line to remove, and there is no such line when everything
  // fits. A line without records has no source position to cut at, so the layout is then left
  // whole as well.
  if (kept >= tags_.Count() || tags_[kept].Items.empty())
    return QString();

  const TqlxLineStart previous = kept > 0 ? LineStart(kept - 1) : TqlxLineStart();
  // The cut is worked out from the last kept line and the first removed one; with no line kept, a
  // null pointer stands for the former.
  const TqlxTextCut cut =
      CutBeforeLine(rawText_, kept > 0 ? &previous : nullptr, LineStart(kept), tags_.TagsOn(), wordBreak_);
  continues = cut.Continues;
  // Copied before the truncation below, because RestStart is a position in the uncut raw text.
  QString rest = cut.Reopen + rawText_.mid(cut.RestStart);
  rawText_.truncate(cut.End);
  if (cut.Hyphen)
    rawText_ += '-';
  // Lines and tag lines share their indexes, so both lists are shortened to kept; otherwise
  // LineStart and TextWidth would pair a line with the wrong records.
  while (lines_.Count() > kept)
    lines_.Delete(lines_.Count() - 1);
  tags_.Truncate(kept);
  return rest;
}
