// TqlxDrawText, the text renderer of text objects: it parses the formatting
// tags, measures and wraps memo text at a fixed measuring resolution of 600 dpi
// (so line breaks are the same on every device and at every zoom), answers
// the text's size, cuts off what does not fit a rectangle, and draws the wrapped
// lines on a canvas with alignment, spacing, rotation and clipping.
//
// Units: report units are pixels at 96 dpi (doubles); measuring units are pixels
// at 600 dpi, 6.25 to a report unit; device units are the canvas's pixels.
//
// Calling order: Lock (or a TqlxTextLock); SetFont; SetLayoutOptions;
// SetSpacing; SetGeometry; LayoutText; SetParagraphEnds where the text is a
// continuation; then the queries or DrawLines; Unlock. Every renderer shares
// one global text lock (shared_draw_text.h).
//
// Measuring goes through a TqlxTextMetrics provider: the graphics layer's font
// faces unless another is given (tests give a fixed-advance one). Drawing
// measures the target font through the same provider, which is what the canvas
// itself measures with.
#pragma once

#include "platform/graphics/geometry.h"
#include "platform/graphics/graphics_objects.h"
#include "report/text/html_tags.h"
#include "report/text/split_text.h"
#include "report/text/text_align.h"
#include "report/text/text_metrics.h"
#include "report/text/wide_strings.h"

#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class TCanvas;
class TqlxKeptLayout;

// Paragraph flags kept in the tag slot of each wrapped line.
inline constexpr int pfFirstLine = 1;
inline constexpr int pfLastLine = 2;

class TqlxDrawText {
public:
  static constexpr int MeasureDpi = 600;
  static constexpr int ScreenDpi = 96;
  static constexpr double MeasureFactor = double(MeasureDpi) / ScreenDpi; // 6.25

  // metrics: the measuring provider; none takes the graphics layer's font faces.
  explicit TqlxDrawText(std::unique_ptr<TqlxTextMetrics> metrics = nullptr);
  TqlxDrawText(const TqlxDrawText &) = delete;
  TqlxDrawText &operator=(const TqlxDrawText &) = delete;
  ~TqlxDrawText();

  // Name, style, character set and colour of font, at the height its size in
  // points has at 600 dpi; BaseSize becomes the font's size.
  void SetFont(const TFont &font);
  // Rotation is kept as 0..359 degrees.
  void SetLayoutOptions(bool wordWrap, bool htmlTags, int rotation, bool wysiwyg, bool clipped, bool wordBreak,
                        bool rtlReading);
  // Report units, in this order.
  void SetSpacing(double lineSpacing, double charSpacing, double paragraphGap);
  // layoutRect (report units, unscaled) gives the wrap width and the height the
  // cut-off works with; drawRect (device units) is where lines go and the clip.
  void SetGeometry(const TRect &layoutRect, const TRect &drawRect, double horzScale, double vertScale,
                   double printerScale);
  // Parses and wraps every line into Lines(); lines of any length are laid out.
  // continuesParagraph: the text goes on from a paragraph of another piece, so
  // its first line, which gets no indent, is wrapped at the full width.
  void LayoutText(const TqlxWideStrings &lines, bool continuesParagraph = false);
  // LayoutText, handing what it made over with what it was made from, for a
  // renderer that lays the same text out later (on another thread) to take
  // over; this renderer is left without lines.
  std::unique_ptr<TqlxKeptLayout> LayoutTextToKeep(const TqlxWideStrings &lines, bool continuesParagraph = false);
  // LayoutText, copying kept's lines instead where kept fits (TqlxKeptLayout::Fits).
  void LayoutText(const TqlxWideStrings &lines, bool continuesParagraph, const TqlxKeptLayout *kept);
  // The one line WrappedText would give after LayoutText(lines,
  // continuesParagraph), without its line end, where it follows from one
  // measurement: a single line without tags that needs no wrapping comes out
  // as it is. Nothing for any other text. The renderer's lines are left as
  // they were.
  std::optional<QString> UnwrappedLine(const TqlxWideStrings &lines, bool continuesParagraph);
  // first: the text continues a paragraph (its first line is no paragraph start);
  // last: the text goes on in another piece (its last line is no paragraph end).
  void SetParagraphEnds(bool first, bool last);
  // The text with every recognised tag removed (nothing removed with tags off).
  QString StripTags(const QString &text) const;

  // Draws Lines() into the draw rectangle; nothing without lines. The canvas's
  // font is left at the text's font; its orientation is restored.
  void DrawLines(TCanvas &canvas, int hAlign, int vAlign);

  // Width of the widest line, height of all lines (report units); 0 without lines.
  double TextWidth();
  double TextHeight() const;
  // FontHeight + LineSpacing.
  double LineHeight() const;
  // The measuring font's character height in report units.
  double FontHeight() const;
  // Height left in the layout rectangle under the last whole line that fits;
  // 0 when not one line fits, 0.0001 when the lines fill it exactly.
  double RemainingHeight() const;
  // Height left in the layout rectangle under lineCount lines; below 0 when
  // they overrun it.
  double HeightLeftUnder(int lineCount) const;
  // How many whole lines fit the layout rectangle (whatever the text).
  int FittingLineCount() const;
  // Where wrapped line k starts in the raw text, and its paragraph end and hyphen.
  TqlxLineStart LineStart(int k) const;
  // Removes the lines that do not fit the layout rectangle and returns their raw
  // text, with the formatting open at the cut reopened by tags; continues tells
  // whether the cut falls inside a paragraph. Empty when everything fits.
  QString CutOffOverflow(bool &continues);
  // The raw text laid out (after CutOffOverflow: the part that fits).
  const QString &FittingText() const { return rawText_; }
  // The wrapped lines, each followed by CR LF.
  QString WrappedText() const { return lines_.GetTextStr(); }
  static bool IsPrinterCanvas(const TCanvas &canvas);

  // The global text lock shared by every renderer (recursive).
  void Lock();
  void Unlock();

  // State, for callers and tests.
  const TqlxWideStrings &Lines() const { return lines_; }
  const TqlxHTMLTagsList &Tags() const { return tags_; }
  const QString &RawText() const { return rawText_; }
  int BaseSize() const { return baseSize_; }
  int Rotation() const { return rotation_; }
  bool WordWrap() const { return wordWrap_; }
  bool WordBreak() const { return wordBreak_; }
  bool Wysiwyg() const { return wysiwyg_; }
  bool RTLReading() const { return rtlReading_; }
  unsigned TextOptions() const { return options_; }
  bool UseDefaultCharset() const { return useDefaultCharset_; }
  void SetUseDefaultCharset(bool value) { useDefaultCharset_ = value; }
  double LineSpacing() const { return lineSpacing_; }
  double CharSpacing() const { return charSpacing_; }
  double ParagraphGap() const { return paragraphGap_; }
  const TRect &LayoutRect() const { return layoutRect_; }
  const TRect &DrawRect() const { return drawRect_; }
  const TFontData &MeasureFont() const { return measureFont_; }
  TqlxTextMetrics &Metrics() { return *metrics_; }

private:
  struct TDrawContext;
  friend class TqlxKeptLayout;

  // Everything LayoutText reads besides the lines it is given.
  struct TLayoutSettings {
    TFontData measureFont;
    int baseSize = 0;
    bool tagsOn = true;
    int rotation = 0;
    unsigned options = 0;
    bool wordWrap = false;
    bool wordBreak = false;
    bool wysiwyg = true;
    bool rtlReading = false;
    bool useDefaultCharset = false;
    double lineSpacing = 0;
    double charSpacing = 0;
    double paragraphGap = 0;
    TRect layoutRect;
    TRect drawRect;
    double horzScale = 1;
    double vertScale = 1;
    double printerScale = 1;
    friend bool operator==(const TLayoutSettings &, const TLayoutSettings &) = default;
  };
  TLayoutSettings LayoutSettings() const;
  // Only layouts measured by the font faces, which every renderer shares, can
  // pass from one renderer to another.
  bool FaceMetrics() const;

  // Layout (draw_text_layout.cpp).
  // Measuring units: the room of a line, of a paragraph's first line, and the
  // spacing added to every character.
  struct TWrapWidths {
    int width = 0;
    int firstWidth = 0;
    int spacing = 0;
  };
  TWrapWidths WrapWidths() const;
  void WrapLine(const QString &line, int width, int spacing, int firstWidth);
  // Adds the output line text with the records [from, to) of records (and a
  // hyphen record when hyphen) as a new tag line.
  void EmitLine(const QString &text, const std::vector<TqlxHTMLTag> &records, int from, int to, bool hyphen);
  // Single advances of text (one per character, records aligned with it) in font
  // at its size: each record's bold and italic bits, spacing added, sub- and
  // superscripts reduced. Returns their sum.
  long long MeasureAdvances(const TqlxHTMLTag *records, int recordCount, QStringView text, TFontData font, int spacing,
                      std::vector<int> &advances);
  // The form of a line a font of the measuring character set shows.
  QString DeviceText(const QString &line) const;
  // LineHeight kept to at least one measuring pixel where it divides.
  double SafeLineHeight() const;

  // Drawing (draw_text_paint.cpp).
  void CalcLineStart(TDrawContext &context, int vAlign);
  void DrawLine(TDrawContext &context, int lineIndex, int align, int width, int x, int y);
  TFontData TargetFont(const TDrawContext &context, const TqlxHTMLTag *look) const;

  std::unique_ptr<TqlxTextMetrics> metrics_;
  std::recursive_mutex measureLock_;
  TFontData measureFont_;
  int baseSize_ = 0;
  TqlxHTMLTagsList tags_;
  double charSpacing_ = 0;
  double lineSpacing_ = 0;
  double paragraphGap_ = 0;
  unsigned options_ = 0;
  TRect layoutRect_;
  TRect drawRect_;
  QString rawText_;
  double printerScale_ = 1;
  double horzScale_ = 1;
  double vertScale_ = 1;
  int rotation_ = 0;
  bool rtlReading_ = false;
  bool wordBreak_ = false;
  bool wordWrap_ = false;
  bool wysiwyg_ = true;
  bool useDefaultCharset_ = false;
  TqlxWideStrings lines_;
  // Work arrays, grown to the longest line seen and reused.
  std::vector<TqlxHTMLTag> lineRecords_;
  std::vector<int> advances_;
  std::vector<int> targetAdvances_;
  std::vector<double> exactAdvances_;
  std::vector<long long> cumulative_;
  std::vector<int> runExtents_;
  std::vector<int> styleExtents_[4];
};

// A layout one renderer made for another (TqlxDrawText::LayoutTextToKeep).
class TqlxKeptLayout {
public:
  // Whether LayoutText(lines, continuesParagraph) on renderer, as it is set
  // now, would make this very layout.
  bool Fits(const TqlxDrawText &renderer, const TqlxWideStrings &lines, bool continuesParagraph) const;
  // TqlxDrawText::WrappedText of the layout.
  const QString &WrappedText() const { return wrappedText_; }

private:
  friend class TqlxDrawText;
  TqlxDrawText::TLayoutSettings settings_;
  bool faceMetrics_ = false;
  QString wrappedText_;
  std::vector<QString> source_;
  bool continuesParagraph_ = false;
  QString rawText_;
  TqlxWideStrings lines_;
  TqlxHTMLTagsList tags_;
};
