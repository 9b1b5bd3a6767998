// Text objects: the text rectangle inside gaps and frame, handing the text to
// the renderer, drawing, measuring and splitting across pages.
#include "report/objects/memo_view.h"

#include "platform/graphics/canvas.h"
#include "platform/rtl/conversions.h"
#include "report/data/data_set.h"
#include "report/text/draw_text.h"
#include "report/text/layout_rounding.h"
#include "report/text/shared_draw_text.h"
#include "report/text/split_text.h"

#include <cmath>

using qlx::layout::RoundInt;

namespace {

// The width of a layout without limits, for texts that set their own width.
const TRect UnboundedRect = Rect(0, 0, 10000, 10000);

// Restores a text object's fill colour when it goes out of scope (a highlight
// changes it while the text is laid out).
class TColorGuard {
public:
  // The colour is read here, so the guard must exist before PrepareLayout puts the highlight
  // colour on the object.
  explicit TColorGuard(TqlxView &view) : view_(view), color_(view.Color()) {}
  ~TColorGuard() { view_.SetColor(color_); }
  TColorGuard(const TColorGuard &) = delete;
  TColorGuard &operator=(const TColorGuard &) = delete;

private:
  TqlxView &view_;
  TColor color_;
};

} // namespace

// Sums what the text width must grow by to give the object's width. With gapX_ 2 and only a left
// side of width 3 that is 4 + (3 - 1) / 2 = 5.
double TqlxCustomMemoView::TotalGapWidth() const {
  const TqlxFrame &frame = *Frame();
  double gap = 2 * gapX_;
  if (frame.Typ().Contains(ftLeft))
    gap += (frame.Width() - 1) / 2;
  if (frame.Typ().Contains(ftRight))
    gap += frame.Width() / 2;
  if (frame.DropShadow())
    gap += frame.ShadowWidth();
  return gap;
}

double TqlxCustomMemoView::TotalGapHeight() const {
  const TqlxFrame &frame = *Frame();
  double gap = 2 * gapY_;
  if (frame.Typ().Contains(ftTop))
    gap += (frame.Width() - 1) / 2;
  if (frame.Typ().Contains(ftBottom))
    gap += frame.Width() / 2;
  if (frame.DropShadow())
    gap += frame.ShadowWidth();
  return gap;
}

// Sets textRect_ from the object's canvas rectangle, so the base class has to run first. Each
// inset is rounded to whole pixels on its own.
void TqlxCustomMemoView::PrepareCanvasRect(TCanvas *canvas, double scaleX, double scaleY, double offsetX,
                                           double offsetY) {
  TqlxStretcheable::PrepareCanvasRect(canvas, scaleX, scaleY, offsetX, offsetY);
  const TqlxFrameTypes sides = Frame()->Typ();
  const double w = Frame()->Width();
  const int gx = RoundInt(scaleX * gapX_);
  const int gy = RoundInt(scaleY * gapY_);
  const int dl = sides.Contains(ftLeft) ? RoundInt((scaleX * w - 1) / 2) : 0;
  const int dt = sides.Contains(ftTop) ? RoundInt((scaleY * w - 1) / 2) : 0;
  const int dr = sides.Contains(ftRight) ? RoundInt(scaleX * w / 2) : 0;
  const int db = sides.Contains(ftBottom) ? RoundInt(scaleY * w / 2) : 0;
  // The right and bottom edges lie one past the last pixel, hence the + 1. At scale 1 with x_ 10,
  // x1_ 110, gapX_ 2 and only a left side of width 3, the text runs from 10 + 1 + 2 = 13 to 110 -
  // 0 - 2 + 1 = 109.
  textRect_ = Rect(x_ + dl + gx, y_ + dt + gy, x1_ - dr - gx + 1, y1_ - db - gy + 1);
}

// Hands over font, options and spacing but no rectangle; SetGeometry has to follow before a
// layout. An active highlight replaces the object's own font, which also changes the measured
// size.
void TqlxCustomMemoView::SetRendererLook(TqlxDrawText &renderer) const {
  renderer.SetUseDefaultCharset(useDefaultCharset_);
  renderer.SetFont(highlight_.Active() ? *highlight_.Font() : *Font());
  renderer.SetLayoutOptions(wordWrap_, allowHTMLTags_, rotation_, wysiwyg_, clipped_, wordBreak_, rtlReading_);
  renderer.SetSpacing(lineSpacing_, charSpacing_, paragraphGap_);
}

// Lays the text out without a width limit and takes over the resulting width. This changes the
// object's position and size, so it must come before PrepareCanvasRect.
void TqlxCustomMemoView::AutoFitWidth(TqlxDrawText &renderer) {
  renderer.SetGeometry(UnboundedRect, UnboundedRect, 1, 1, 1);
  renderer.LayoutText(memo_);
  const double oldWidth = Width();
  SetWidth(renderer.TextWidth() + TotalGapWidth());
  // Right alignment keeps the right edge and centring keeps the middle. Growing from 50 to 80 at
  // left 100 gives a left of 70 or 85.
  if (hAlign_ == haRight)
    SetLeft(Left() + oldWidth - Width());
  else if (hAlign_ == haCenter)
    SetLeft(Left() + (oldWidth - Width()) / 2);
  if (Parent())
    Parent()->ArrangeChildren();
}

void TqlxCustomMemoView::PrepareRenderer(TqlxDrawText &renderer, TCanvas *canvas, double scaleX, double scaleY,
                                         double offsetX, double offsetY) {
  PrepareLayout(renderer, canvas, scaleX, scaleY, offsetX, offsetY);
  LayOutPrepared(renderer);
}

// Expects PrepareLayout to have run on the same renderer. The kept layout may be null when nothing
// was laid out ahead.
void TqlxCustomMemoView::LayOutPrepared(TqlxDrawText &renderer) {
  renderer.LayoutText(memo_, firstParaBreak_, keptLayout_.get());
  renderer.SetParagraphEnds(firstParaBreak_, lastParaBreak_);
}

// Leaves the highlight colour on the object, so callers hold a TColorGuard around it. It also
// leaves textRect_ unscaled, whatever scale was passed in.
void TqlxCustomMemoView::PrepareLayout(TqlxDrawText &renderer, TCanvas *canvas, double scaleX, double scaleY,
                                       double offsetX, double offsetY) {
  SetRendererLook(renderer);
  if (highlight_.Active())
    SetColor(highlight_.Color());
  if (!IsDesigning() && autoWidth_)
    AutoFitWidth(renderer);
  PrepareCanvasRect(canvas, scaleX, scaleY, offsetX, offsetY);
  // The drawing rectangle follows scale and offset, while the layout rectangle is taken at scale 1
  // and so stays the same at every zoom.
  const TRect drawRect = textRect_;
  // Unscaled and unshifted, the layout rectangle is the one just computed.
  if (scaleX != 1 || scaleY != 1 || offsetX != 0 || offsetY != 0)
    PrepareCanvasRect(canvas, 1, 1, 0, 0);
  const TRect layoutRect = textRect_;
  // While printing, outputScale_ keeps the value it already has; DrawPiece and PartsLeftHeight
  // reuse it for later pieces.
  if (!IsPrinting())
    outputScale_ = 1;
  renderer.SetGeometry(layoutRect, drawRect, scaleX, scaleY, outputScale_);
}

// The text must be final before the layout, and the layout must come before the base class draws,
// because it can change colour, position and width. Underlines go below the text, which is drawn
// last.
void TqlxCustomMemoView::Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  TqlxDrawText &renderer = Renderer();
  renderer.SetUseDefaultCharset(useDefaultCharset_);
  if (!IsDesigning())
    ExpandPageMacros();
  else if (HasDataField())
    memo_.SetText("[" + DataSet()->UserName() + ".\"" + DataField() + "\"]");
  TColorGuard color(*this);
  TqlxTextLock lock(renderer);
  PrepareRenderer(renderer, canvas, scaleX, scaleY, offsetX, offsetY);
  TqlxStretcheable::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
  if (underlines_ && rotation_ == 0)
    DrawUnderlines(renderer);
  renderer.DrawLines(*canvas, hAlign_, vAlign_);
}

void TqlxCustomMemoView::DrawUnderlines(const TqlxDrawText &renderer) {
  const double step = renderer.LineHeight() * scaleY_;
  // A step of zero or less would keep the loop below from ever reaching y1_; written this way, the
  // test also stops a step that is not a number.
  if (!(step > 0))
    return;
  TPen *pen = canvas_->Pen();
  pen->SetColor(Frame()->Color());
  pen->SetWidth(frameWidth_);
  pen->SetStyle(psSolid);
  pen->SetMode(pmCopy);
  // With gapY_ 2, lineSpacing_ 2, scale 1, y_ 10 and a step of 15 the lines fall at 26, 41 and so
  // on, ending before y1_. Only the drawn position is rounded, so rounding errors do not add up.
  for (double y = (gapY_ - lineSpacing_ + 1) * scaleY_ + y_ + step; y < y1_; y += step) {
    canvas_->MoveTo(x_, RoundInt(y));
    canvas_->LineTo(x1_, RoundInt(y));
  }
}

// Measures without resizing the object, though a height measurement may recompute textRect_. The
// result is rounded to a whole number after the gaps are added.
double TqlxCustomMemoView::MeasureText(bool width) {
  TqlxDrawText &renderer = Renderer();
  TqlxTextLock lock(renderer);
  SetRendererLook(renderer);
  TRect rect = UnboundedRect;
  // Height depends on where lines wrap, so it needs the real text rectangle, unless the object
  // fits its own width.
  if (!width && !autoWidth_) {
    PrepareCanvasRect(nullptr, 1, 1, 0, 0);
    rect = textRect_;
  }
  renderer.SetGeometry(rect, rect, 1, 1, 1);
  renderer.LayoutText(memo_);
  return width ? double(Round(renderer.TextWidth() + TotalGapWidth()))
               : double(Round(renderer.TextHeight() + TotalGapHeight()));
}

double TqlxCustomMemoView::CalcHeight() { return MeasureText(false); }

double TqlxCustomMemoView::CalcWidth() { return MeasureText(true); }

// Starts a split and must precede the first DrawPart. The whole text is set aside because each
// piece overwrites memo_.
void TqlxCustomMemoView::InitPart() {
  pendingText_ = memo_.Text();
  split_.reset();
  firstParaBreak_ = false;
  lastParaBreak_ = false;
}

double TqlxCustomMemoView::DrawPart() { return DrawPiece(false); }

double TqlxCustomMemoView::DrawPartAtLeastOneLine() { return DrawPiece(true); }

// Puts the next piece into memo_ and returns the height left over; nothing is painted, as the
// canvas is null. The first call lays out the whole text, later ones take further lines from
// split_. WriteDiff then carries lastParaBreak_ over to the following piece.
double TqlxCustomMemoView::DrawPiece(bool atLeastOneLine) {
  TqlxDrawText &renderer = Renderer();
  TqlxTextLock lock(renderer);
  TColorGuard color(*this);
  if (!split_) {
    memo_.SetText(pendingText_);
    PrepareRenderer(renderer, nullptr, 1, 1, 0, 0);
    // The split is built from the renderer's current lines, so the layout must be done and the
    // lock still held.
    split_ = std::make_unique<TqlxSplitText>(renderer);
    pendingText_.clear();
  } else {
    // Only the lines that fit the object's height now are needed.
    SetRendererLook(renderer);
    PrepareCanvasRect(nullptr, 1, 1, 0, 0);
    renderer.SetGeometry(textRect_, textRect_, 1, 1, outputScale_);
  }
  bool continues = false;
  // When no line fits, one is taken anyway, so that the text still gets shorter.
  const bool overrun = atLeastOneLine && renderer.FittingLineCount() == 0;
  memo_.SetText(split_->Take(overrun ? 1 : renderer.FittingLineCount(), continues));
  if (split_->Finished())
    split_.reset();
  lastParaBreak_ = continues;
  if (overrun)
    return renderer.HeightLeftUnder(1);
  const double remaining = renderer.RemainingHeight();
  // An exact fit is reported as the full height: with Height() 40 and nothing left over, the
  // result is 40.
  return remaining == 0 ? Height() : remaining;
}

// Before the first piece this measures the whole text, between pieces the height the remaining
// lines need, and after the last piece it is 0.
double TqlxCustomMemoView::PartsLeftHeight() {
  if (!split_)
    return pendingText_.isEmpty() ? 0 : CalcHeight();
  TqlxDrawText &renderer = Renderer();
  TqlxTextLock lock(renderer);
  SetRendererLook(renderer);
  PrepareCanvasRect(nullptr, 1, 1, 0, 0);
  renderer.SetGeometry(textRect_, textRect_, 1, 1, outputScale_);
  // The text rectangle follows the height in whole pixels; a hair more keeps
  // a shortfall of whole pixels from coming out a hair short of the lines.
  return Height() + std::ceil(-renderer.HeightLeftUnder(split_->LinesLeft()) + 1e-6);
}

// Gives the whole text before the first piece, the rest between pieces, and an empty text once the
// split is finished.
QString TqlxCustomMemoView::PendingText() const { return split_ ? split_->Rest() : pendingText_; }

bool TqlxCustomMemoView::HasPendingText() const { return split_ ? !split_->Finished() : !pendingText_.isEmpty(); }

QString TqlxCustomMemoView::WrappedText(bool wrapped) {
  TqlxDrawText &renderer = Renderer();
  TqlxTextLock lock(renderer);
  return WrappedText(wrapped, renderer);
}

// The caller must already have the renderer to itself; the overload above takes the lock for the
// shared one.
QString TqlxCustomMemoView::WrappedText(bool wrapped, TqlxDrawText &renderer) {
  if (wrapped) {
    bool oneLine = false;
    const QString text = WrappedLines(renderer, oneLine);
    // Only the one-line shortcut needs a line end added; text from a layout is returned as it
    // comes.
    return oneLine ? text + QStringLiteral("\r\n") : text;
  }
  TColorGuard color(*this);
  PrepareLayout(renderer, nullptr, 1, 1, 0, 0);
  LayOutPrepared(renderer);
  return renderer.StripTags(memo_.Text());
}

QString TqlxCustomMemoView::WrappedLines(bool &oneLine) {
  TqlxDrawText &renderer = Renderer();
  TqlxTextLock lock(renderer);
  return WrappedLines(renderer, oneLine);
}

// Tries the cheapest source first. PrepareLayout has to run before them, since both shortcuts are
// checked against the renderer's current settings. oneLine becomes true only for the unwrapped
// line.
QString TqlxCustomMemoView::WrappedLines(TqlxDrawText &renderer, bool &oneLine) {
  TColorGuard color(*this);
  PrepareLayout(renderer, nullptr, 1, 1, 0, 0);
  oneLine = false;
  // The lines laid out ahead for this very text are the renderer's lines.
  if (keptLayout_ && keptLayout_->Fits(renderer, memo_, firstParaBreak_))
    return keptLayout_->WrappedText();
  // Most texts of a list are one line that fits: no layout needed for them.
  if (std::optional<QString> line = renderer.UnwrappedLine(memo_, firstParaBreak_)) {
    oneLine = true;
    return *std::move(line);
  }
  LayOutPrepared(renderer);
  return renderer.WrappedText();
}

// Stores a layout for WrappedLines and LayOutPrepared to use later. No lock is taken here, so the
// renderer must belong to the caller.
void TqlxCustomMemoView::LayOutAhead(TqlxDrawText &renderer) {
  // Fitting its width moves the object, which is the exporting thread's to do.
  if (autoWidth_)
    return;
  TColorGuard color(*this);
  PrepareLayout(renderer, nullptr, 1, 1, 0, 0);
  keptLayout_ = renderer.LayoutTextToKeep(memo_, firstParaBreak_);
}
