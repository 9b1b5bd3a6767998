// Text objects: fixed text, the value of a data-set field, or text whose
// bracketed expressions are replaced by their formatted values at run time.
// They grow with their content, split across pages, flow their overflow into
// another text object, hide repeated values and switch font and fill while a
// highlight condition holds. TqlxDrawText measures, wraps and draws the text.
#pragma once

#include "platform/graphics/geometry.h"
#include "platform/rtl/variant.h"
#include "report/objects/stretcheable.h"
#include "report/text/text_align.h"
#include "report/text/text_format.h"
#include "report/text/wide_strings.h"

#include <QString>
#include <memory>

class IqlxReportHooks;
class TqlxDrawText;
class TqlxExpressionParts;
class TqlxKeptLayout;
class TqlxSplitText;
class TqlxStyleItem;

const TEnumInfo &GetEnumInfo(TqlxHAlign);
const TEnumInfo &GetEnumInfo(TqlxVAlign);

class TqlxCustomMemoView : public TqlxStretcheable {
  QLX_CLASS_INFO(TqlxCustomMemoView)
public:
  explicit TqlxCustomMemoView(TComponent *owner);
  ~TqlxCustomMemoView() override;

  QString ClassDescription() const override;
  // The view's attributes, the text-object values that differ from reference,
  // the text as "u", the paragraph flags; then moves the flags on to the next piece.
  AnsiString WriteDiff(TqlxComponent *reference) override;
  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  void SaveForPrint() override;
  // Fills the text from the data field or by expanding its expressions, then
  // highlight, repeated-value suppression and the flow into FlowTo.
  void FetchData() override;
  void RestoreAfterPrint() override;
  // The text in the system code page; with expressions allowed, every
  // "[TOTALPAGES]" (in any case) replaced by TotalPages.
  QString ComponentText() const override;
  // The same text before it is narrowed to the system code page.
  QString WideComponentText() const;
  // The view's rectangle, then the text rectangle inside gaps and frame.
  void PrepareCanvasRect(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  double CalcHeight() override;
  // Moves the next piece of the pending text into the object and answers the
  // height left free under it (Height when not one line fits). The whole text
  // is laid out at the first piece, at that piece's width; every piece takes
  // its lines from that layout.
  double DrawPart() override;
  double DrawPartAtLeastOneLine() override;
  bool HasPartsLeft() const override { return HasPendingText(); }
  double PartsLeftHeight() override;
  void InitPart() override;
  // The width the text needs, gaps and frame included.
  virtual double CalcWidth();

  // value formatted by format, or by DisplayFormat when format is nullptr.
  QString FormatValue(const Variant &value, const TqlxFormat *format = nullptr) const;
  // Evaluates one bracketed expression with its optional inline format.
  QString CalcAndFormat(const QString &expression);
  // Replaces every "[TOTALPAGES#]" and "[COPYNAME#]" (in any case) by the page
  // count and the copy name; only when expressions are allowed.
  void ExpandPageMacros();
  void ResetSuppressRepeated() { previousText_ = QString(); }
  // Takes fill, font and frame of a style item; nothing for nullptr.
  void ApplyStyleItem(TqlxStyleItem *item);
  // The renderer's wrapped lines, or the plain text without tags.
  QString WrappedText(bool wrapped);
  // The same on a renderer that only the calling thread uses.
  QString WrappedText(bool wrapped, TqlxDrawText &renderer);
  // WrappedText(true), except that a text of one line that needs no layout
  // comes as that very line, without a line end and not copied (oneLine set).
  QString WrappedLines(bool &oneLine);
  QString WrappedLines(TqlxDrawText &renderer, bool &oneLine);
  // Lays the text out as WrappedText does, on a renderer that only the calling
  // thread uses, and keeps the layout for the next WrappedText or Draw that
  // would make the very same one (an export has its pages laid out ahead on
  // other threads). A text that sets its own width is left alone.
  void LayOutAhead(TqlxDrawText &renderer);

  double TotalGapWidth() const;
  double TotalGapHeight() const;
  // The text's rectangle computed by the last PrepareCanvasRect.
  const TRect &TextRect() const { return textRect_; }

  // --- Properties ---------------------------------------------------------------------
  bool AutoWidth() const { return autoWidth_; }
  void SetAutoWidth(bool value) { autoWidth_ = value; }
  bool AllowExpressions() const { return allowExpressions_; }
  void SetAllowExpressions(bool value) { allowExpressions_ = value; }
  bool AllowHTMLTags() const { return allowHTMLTags_; }
  void SetAllowHTMLTags(bool value) { allowHTMLTags_ = value; }
  double CharSpacing() const { return charSpacing_; }
  void SetCharSpacing(double value) { charSpacing_ = value; }
  bool Clipped() const { return clipped_; }
  void SetClipped(bool value) { clipped_ = value; }
  TqlxFormat *DisplayFormat() const { return const_cast<TqlxFormat *>(&displayFormat_); }
  void SetDisplayFormat(TqlxFormat *value) { displayFormat_.Assign(value); }
  const QString &ExpressionDelimiters() const { return expressionDelimiters_; }
  void SetExpressionDelimiters(const QString &value) { expressionDelimiters_ = value; }
  TqlxCustomMemoView *FlowTo() const { return flowTo_; }
  void SetFlowTo(TqlxCustomMemoView *value);
  double GapX() const { return gapX_; }
  void SetGapX(double value) { gapX_ = value; }
  double GapY() const { return gapY_; }
  void SetGapY(double value) { gapY_ = value; }
  TqlxHAlign HAlign() const { return hAlign_; }
  void SetHAlign(TqlxHAlign value) { hAlign_ = value; }
  bool HideZeros() const { return hideZeros_; }
  void SetHideZeros(bool value) { hideZeros_ = value; }
  TqlxHighlight *Highlight() const { return const_cast<TqlxHighlight *>(&highlight_); }
  void SetHighlight(TqlxHighlight *value) { highlight_.Assign(value); }
  double LineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(double value) { lineSpacing_ = value; }
  TqlxWideStrings *Memo() const { return const_cast<TqlxWideStrings *>(&memo_); }
  void SetMemo(TqlxWideStrings *value);
  double ParagraphGap() const { return paragraphGap_; }
  void SetParagraphGap(double value) { paragraphGap_ = value; }
  int Rotation() const { return rotation_; }
  // Keeps value mod 360 (a negative value keeps its sign).
  void SetRotation(int value) { rotation_ = value % 360; }
  bool RTLReading() const { return rtlReading_; }
  void SetRTLReading(bool value) { rtlReading_ = value; }
  const QString &Style() const { return style_; }
  // Inside a report, applies the report's style item of that name (when there is one).
  void SetStyle(const QString &value);
  bool SuppressRepeated() const { return suppressRepeated_; }
  void SetSuppressRepeated(bool value) { suppressRepeated_ = value; }
  bool Underlines() const { return underlines_; }
  void SetUnderlines(bool value) { underlines_ = value; }
  bool UseDefaultCharset() const { return useDefaultCharset_; }
  void SetUseDefaultCharset(bool value) { useDefaultCharset_ = value; }
  bool WordBreak() const { return wordBreak_; }
  void SetWordBreak(bool value) { wordBreak_ = value; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value) { wordWrap_ = value; }
  bool Wysiwyg() const { return wysiwyg_; }
  void SetWysiwyg(bool value) { wysiwyg_ = value; }
  TqlxVAlign VAlign() const { return vAlign_; }
  void SetVAlign(TqlxVAlign value) { vAlign_ = value; }
  bool FirstParaBreak() const { return firstParaBreak_; }
  void SetFirstParaBreak(bool value) { firstParaBreak_ = value; }
  bool LastParaBreak() const { return lastParaBreak_; }
  void SetLastParaBreak(bool value) { lastParaBreak_ = value; }
  bool IsCharSpacingStored() const { return charSpacing_ != 0; }
  bool IsExpressionDelimitersStored() const { return expressionDelimiters_ != QLatin1String("[,]"); }
  bool IsGapXStored() const { return gapX_ != 2; }
  bool IsGapYStored() const { return gapY_ != 1; }
  bool IsHighlightStored() const { return !highlight_.Condition().trimmed().isEmpty(); }
  bool IsLineSpacingStored() const { return lineSpacing_ != 2; }
  bool IsParagraphGapStored() const { return paragraphGap_ != 0; }

  // The script's "Text" (the whole text) and "AnsiText" (the same in the code
  // page of the font's character set).
  QString Text() const { return memo_.Text(); }
  void SetText(const QString &value) { memo_.SetText(value); }
  AnsiString AnsiText() const;
  void SetAnsiText(const AnsiString &value);

  // --- Run-time state ---------------------------------------------------------------
  // The data field's value or the last expression's.
  const Variant &Value() const { return value_; }
  // For an object that sets its text itself (a cross-tab's cell): the value
  // its highlight condition and scripts see as Value.
  void SetValue(const Variant &value) { value_ = value; }
  const Variant &PreviousText() const { return previousText_; }
  // The text still to be placed while the object is split (tags reopened).
  QString PendingText() const;
  bool HasPendingText() const;
  int TotalPages() const { return totalPages_; }
  void SetTotalPages(int value) { totalPages_ = value; }
  int CopyNumber() const { return copyNumber_; }
  void SetCopyNumber(int value) { copyNumber_ = value; }
  // Set by the printing code; 1 whenever the object is not being printed.
  double OutputScale() const { return outputScale_; }
  void SetOutputScale(double value) { outputScale_ = value; }

protected:
  void Notification(TComponent *component, TOperation operation) override;
  // The report's renderer, or the shared one outside a report.
  TqlxDrawText &Renderer() const;
  // Hands font, options, spacing, geometry and text to the renderer and lays
  // the text out; the caller holds the renderer's lock.
  void PrepareRenderer(TqlxDrawText &renderer, TCanvas *canvas, double scaleX, double scaleY, double offsetX,
                       double offsetY);
  // PrepareRenderer up to the layout itself, and the layout.
  void PrepareLayout(TqlxDrawText &renderer, TCanvas *canvas, double scaleX, double scaleY, double offsetX,
                     double offsetY);
  void LayOutPrepared(TqlxDrawText &renderer);

private:
  double DrawPiece(bool atLeastOneLine);
  // Whether texts go through the code page of the font's character set.
  bool NeedsConversion() const;
  // Text as shown: through the code page of the font's character set when it needs conversion.
  QString ShownText(const QString &text) const;
  // The value's text as FormatValue shows it without a format.
  QString ValueText(const Variant &value) const;
  // The field's text, or the value's formatted by DisplayFormat.
  void FetchFieldText(QString &text);
  // Replaces each expression of text by its formatted value.
  void ExpandText(QString &text);
  // The same, one expression after the other, for a text whose parts cannot be
  // known before its values.
  void ExpandTextStepwise(QString &text);
  // CalcAndFormat of an expression whose inline format (nullptr: none) is split
  // off, by the report's hooks (those of this object's report, found once for
  // all the expressions of a text).
  QString CalcAndFormat(const QString &name, const TqlxFormat *inlineFormat, IqlxReportHooks *hooks);
  // HideZeros applies: a non-string value equal to 0.
  bool HidesValue(const Variant &value) const;
  // Whether the highlight's condition holds; a value that is no Boolean raises
  // an error naming this object and the condition.
  bool HighlightHolds(IqlxReportHooks &hooks) const;
  // Font, options and spacing of the renderer.
  void SetRendererLook(TqlxDrawText &renderer) const;
  void AutoFitWidth(TqlxDrawText &renderer);
  void DrawUnderlines(const TqlxDrawText &renderer);
  double MeasureText(bool width);

  bool autoWidth_ = false;
  bool allowExpressions_ = true;
  bool allowHTMLTags_ = false;
  double charSpacing_ = 0;
  bool clipped_ = true;
  // Sub-objects are members, not separate allocations: every text object has them.
  TqlxFormat displayFormat_;
  QString expressionDelimiters_ = QStringLiteral("[,]");
  TqlxCustomMemoView *flowTo_ = nullptr;
  double gapX_ = 2, gapY_ = 1;
  TqlxHAlign hAlign_ = haLeft;
  bool hideZeros_ = false;
  TqlxHighlight highlight_;
  double lineSpacing_ = 2;
  TqlxWideStrings memo_;
  double paragraphGap_ = 0;
  int rotation_ = 0;
  bool rtlReading_ = false;
  QString style_;
  bool suppressRepeated_ = false;
  bool underlines_ = false;
  bool useDefaultCharset_ = false;
  bool wordBreak_ = false;
  bool wordWrap_ = true;
  bool wysiwyg_ = true;
  TqlxVAlign vAlign_ = vaTop;
  bool firstParaBreak_ = false, lastParaBreak_ = false;

  Variant value_;
  Variant previousText_ = Variant::Null();
  // The template's lines while the object prints, put back as they were.
  TqlxWideStrings savedMemo_;
  // The parts of the text last expanded, kept while the text stays the same.
  std::shared_ptr<const TqlxExpressionParts> expressionParts_;
  QString pendingText_;
  // The layout the pieces are taken from, from the first DrawPart after InitPart.
  std::unique_ptr<TqlxSplitText> split_;
  // The layout made by LayOutAhead.
  std::unique_ptr<TqlxKeptLayout> keptLayout_;
  int totalPages_ = 0;
  int copyNumber_ = 0;
  double outputScale_ = 1;
  TRect textRect_;
};

class TqlxMemoView : public TqlxCustomMemoView {
  QLX_CLASS_INFO(TqlxMemoView)
public:
  using TqlxCustomMemoView::TqlxCustomMemoView;
};

// The system text the designer places for page numbers and totals.
class TqlxSysMemoView : public TqlxCustomMemoView {
  QLX_CLASS_INFO(TqlxSysMemoView)
public:
  using TqlxCustomMemoView::TqlxCustomMemoView;
  QString ClassDescription() const override;
};
