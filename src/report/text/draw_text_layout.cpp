// TqlxDrawText layout: tag parsing per input line, measuring at 600 dpi and
// wrapping at blanks, inside words and by hyphenation.
#include "report/text/draw_text.h"

#include "report/text/charset_text.h"
#include "report/text/charsets.h"
#include "report/text/hyphenation.h"
#include "report/text/layout_rounding.h"

#include <QTextBoundaryFinder>
#include <optional>
#include <typeinfo>

using qlx::layout::RoundInt;

namespace {

constexpr std::uint32_t FaceStyleBits = (1u << fsBold) | (1u << fsItalic);

// Where a line broken inside a word may end: never inside a character made
// of several units (a surrogate pair, a letter with its combining marks),
// which would show as two broken halves. The boundaries are found once a
// line first needs them.
class TCharacterEnds {
public:
  explicit TCharacterEnds(const QString &text) : text_(text) {}

  // The last character end in (start, overflow], or the end of the character
  // at start when it alone reaches past overflow.
  int EndBefore(int start, int overflow) {
    if (!finder_)
      finder_.emplace(QTextBoundaryFinder::Grapheme, text_);
    for (int end = overflow; end > start; --end) {
      finder_->setPosition(end);
      if (finder_->isAtBoundary())
        return end;
    }
    finder_->setPosition(start);
    const qsizetype next = finder_->toNextBoundary();
    return next > start ? int(next) : start + 1;
  }

private:
  const QString &text_;
  std::optional<QTextBoundaryFinder> finder_;
};

} // namespace

QString TqlxDrawText::DeviceText(const QString &line) const {
  if (useDefaultCharset_ || measureFont_.charset == DEFAULT_CHARSET)
    return line;
  return ThroughFontCharset(line, measureFont_.charset);
}

long long TqlxDrawText::MeasureAdvances(const TqlxHTMLTag *records, int recordCount, QStringView text, TFontData font,
                                  int spacing, std::vector<int> &advances) {
  int n = int(text.size());
  advances.resize(std::size_t(n));
  bool measured[4] = {false, false, false, false};
  long long total = 0;
  int bits = int(font.style.Mask() & FaceStyleBits);
  for (int i = 0; i < n; ++i) {
    const TqlxHTMLTag *record = i < recordCount ? &records[i] : nullptr;
    if (record)
      bits = int(std::uint32_t(record->StyleBits) & FaceStyleBits);
    std::vector<int> &extents = styleExtents_[bits];
    if (!measured[bits]) {
      // The whole line in this style; a style run takes its advances from it.
      font.style = TFontStyles::FromMask(std::uint32_t(bits));
      extents.resize(std::size_t(n));
      metrics_->Extents(font, text, extents.data());
      measured[bits] = true;
    }
    int advance = extents[std::size_t(i)] - (i > 0 ? extents[std::size_t(i - 1)] : 0) + spacing;
    if (record && record->Reduced)
      advance = RoundInt(advance / 1.5);
    advances[std::size_t(i)] = advance;
    total += advance;
  }
  return total;
}

TqlxDrawText::TLayoutSettings TqlxDrawText::LayoutSettings() const {
  TLayoutSettings settings;
  settings.measureFont = measureFont_;
  settings.baseSize = baseSize_;
  settings.tagsOn = tags_.TagsOn();
  settings.rotation = rotation_;
  settings.options = options_;
  settings.wordWrap = wordWrap_;
  settings.wordBreak = wordBreak_;
  settings.wysiwyg = wysiwyg_;
  settings.rtlReading = rtlReading_;
  settings.useDefaultCharset = useDefaultCharset_;
  settings.lineSpacing = lineSpacing_;
  settings.charSpacing = charSpacing_;
  settings.paragraphGap = paragraphGap_;
  settings.layoutRect = layoutRect_;
  settings.drawRect = drawRect_;
  settings.horzScale = horzScale_;
  settings.vertScale = vertScale_;
  settings.printerScale = printerScale_;
  return settings;
}

bool TqlxDrawText::FaceMetrics() const {
  const TqlxTextMetrics &metrics = *metrics_;
  return typeid(metrics) == typeid(TqlxFaceTextMetrics);
}

bool TqlxKeptLayout::Fits(const TqlxDrawText &renderer, const TqlxWideStrings &lines, bool continuesParagraph) const {
  if (!faceMetrics_ || !renderer.FaceMetrics() || continuesParagraph != continuesParagraph_ ||
      lines.Count() != int(source_.size()) || !(renderer.LayoutSettings() == settings_))
    return false;
  for (int k = 0; k < lines.Count(); ++k)
    if (lines.Get(k) != source_[std::size_t(k)])
      return false;
  return true;
}

std::unique_ptr<TqlxKeptLayout> TqlxDrawText::LayoutTextToKeep(const TqlxWideStrings &lines,
                                                              bool continuesParagraph) {
  std::lock_guard<std::recursive_mutex> guard(measureLock_);
  LayoutText(lines, continuesParagraph);
  auto kept = std::make_unique<TqlxKeptLayout>();
  kept->settings_ = LayoutSettings();
  kept->faceMetrics_ = FaceMetrics();
  kept->source_.reserve(std::size_t(lines.Count()));
  for (int k = 0; k < lines.Count(); ++k)
    kept->source_.push_back(lines.Get(k));
  kept->continuesParagraph_ = continuesParagraph;
  kept->wrappedText_ = WrappedText();
  kept->rawText_ = std::move(rawText_);
  rawText_.clear();
  kept->lines_.Assign(lines_);
  lines_.Clear();
  kept->tags_ = std::move(tags_);
  tags_ = TqlxHTMLTagsList();
  tags_.SetTagsOn(kept->settings_.tagsOn);
  return kept;
}

void TqlxDrawText::LayoutText(const TqlxWideStrings &lines, bool continuesParagraph, const TqlxKeptLayout *kept) {
  std::lock_guard<std::recursive_mutex> guard(measureLock_);
  if (!kept || !kept->Fits(*this, lines, continuesParagraph)) {
    LayoutText(lines, continuesParagraph);
    return;
  }
  rawText_ = kept->rawText_;
  lines_.Assign(kept->lines_);
  tags_ = kept->tags_;
}

TqlxDrawText::TWrapWidths TqlxDrawText::WrapWidths() const {
  bool sideways = (rotation_ >= 90 && rotation_ <= 179) || (rotation_ >= 270 && rotation_ <= 359);
  double wrapWidth = sideways ? layoutRect_.Bottom - layoutRect_.Top : layoutRect_.Right - layoutRect_.Left;
  return {RoundInt(MeasureFactor * wrapWidth), RoundInt(MeasureFactor * (wrapWidth - paragraphGap_)),
          RoundInt(MeasureFactor * charSpacing_)};
}

std::optional<QString> TqlxDrawText::UnwrappedLine(const TqlxWideStrings &lines, bool continuesParagraph) {
  if (lines.Count() != 1)
    return std::nullopt;
  const QString line = lines.Get(0);
  const qsizetype n = line.size();
  // An empty line is laid out as a blank, and tags change what is measured.
  if (n == 0 || (tags_.TagsOn() && line.contains(u'<')))
    return std::nullopt;
  // As WrapLine decides: a single character or a text without wrapping stays
  // whole, any other stays whole when all of it is narrower than its first line.
  if (n >= 2 && wordWrap_) {
    std::lock_guard<std::recursive_mutex> guard(measureLock_);
    const QString device = DeviceText(line);
    if (device.size() != n)
      return std::nullopt;
    const TWrapWidths widths = WrapWidths();
    TFontData font = measureFont_;
    font.style = TFontStyles::FromMask(font.style.Mask() & FaceStyleBits);
    advances_.resize(std::size_t(n));
    metrics_->Extents(font, device, advances_.data());
    const long long total = advances_.back() + n * widths.spacing;
    if (total >= (continuesParagraph ? widths.width : widths.firstWidth))
      return std::nullopt;
  }
  return line;
}

void TqlxDrawText::LayoutText(const TqlxWideStrings &lines, bool continuesParagraph) {
  std::lock_guard<std::recursive_mutex> guard(measureLock_);
  rawText_.clear();
  lines_.Clear();
  tags_.Reset(measureFont_.color, baseSize_, int(measureFont_.style.Mask()));
  if (lines.Count() == 0)
    return;

  const auto [width, firstWidth, spacing] = WrapWidths();
  for (int k = 0; k < lines.Count(); ++k) {
    QString line = lines.Get(k);
    rawText_ += line;
    rawText_ += QStringLiteral("\r\n");
    int before = lines_.Count();
    WrapLine(line, width, spacing, k == 0 && continuesParagraph ? width : firstWidth);
    int added = lines_.Count() - before;
    if (added == 1) {
      lines_.PutTag(before, pfFirstLine | pfLastLine);
    } else if (added > 1) {
      lines_.PutTag(before, pfFirstLine);
      lines_.PutTag(lines_.Count() - 1, pfLastLine);
    }
  }
}

void TqlxDrawText::EmitLine(const QString &text, const std::vector<TqlxHTMLTag> &records, int from, int to,
                            bool hyphen) {
  TqlxHTMLTags tags;
  tags.Items.assign(records.begin() + from, records.begin() + to);
  if (hyphen) {
    // The hyphen looks like the character before it.
    TqlxHTMLTag mark = records[std::size_t(to - 1)];
    mark.SameAsPrevious = true;
    tags.Items.push_back(mark);
    tags.HyphenAdded = true;
  }
  tags_.AddLine(std::move(tags));
  lines_.AddTagged(text, 0);
}

void TqlxDrawText::WrapLine(const QString &line, int width, int spacing, int firstWidth) {
  std::vector<TqlxHTMLTag> &records = lineRecords_;
  records.clear();
  QString text = tags_.ParseLine(line, &records);
  int n = int(text.size());
  if (n < 2 || !wordWrap_) {
    EmitLine(text, records, 0, int(records.size()), false);
    return;
  }

  QString device = DeviceText(text);
  MeasureAdvances(records.data(), int(records.size()), device, measureFont_, spacing, advances_);
  cumulative_.resize(std::size_t(n));
  long long sum = 0;
  for (int i = 0; i < n; ++i)
    cumulative_[std::size_t(i)] = sum += advances_[std::size_t(i)];
  if (cumulative_.back() < firstWidth) {
    EmitLine(text, records, 0, n, false);
    return;
  }

  TCharacterEnds characters(text);
  int start = 0;
  int brk = 0;    // the last usable blank; equal to start when there is none
  long long base = 0; // width before start
  int avail = firstWidth;
  for (int i = 0; i < n; ++i) {
    if (text[i] == ' ' && !records[std::size_t(i)].NoWrap)
      brk = i;
    if (cumulative_[std::size_t(i)] - base <= avail)
      continue;

    // Character i overflows the line that starts at start.
    bool blankBreak = false;
    if (brk != start) {
      int part = wordBreak_ ? HyphenatePart(text, brk + 1, i) : 0;
      if (part > 0) {
        EmitLine(text.mid(start, brk + 1 - start + part) + '-', records, start, brk + 1 + part, true);
        brk += part;
      } else {
        EmitLine(text.mid(start, brk - start), records, start, brk + 1, false);
        blankBreak = true;
      }
    } else {
      int part = i > start && wordBreak_ ? HyphenatePart(text, start, i) : 0;
      if (part > 0) {
        EmitLine(text.mid(start, part) + '-', records, start, start + part, true);
        brk = start + part - 1;
      } else {
        // The line ends before the overflowing character, or after the first
        // one when that alone is too wide.
        int end = characters.EndBefore(start, i);
        EmitLine(text.mid(start, end - start), records, start, end, false);
        brk = end - 1;
      }
    }
    // The next line starts after the break; at a dropped blank its first record
    // takes the blank's place, so a cut there begins at the blank.
    if (blankBreak && brk + 1 < n && records[std::size_t(brk + 1)].SameAsPrevious) {
      bool noWrap = records[std::size_t(brk + 1)].NoWrap;
      records[std::size_t(brk + 1)] = records[std::size_t(brk)];
      records[std::size_t(brk + 1)].NoWrap = noWrap;
    }
    start = brk + 1;
    base = cumulative_[std::size_t(brk)];
    avail = width;
    brk = start;
    i = start - 1;
  }
  if (start < n)
    EmitLine(text.mid(start), records, start, int(records.size()), false);
}
