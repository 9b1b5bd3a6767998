// TCanvas: tools, state, and the operations handed to the surface.
#include "platform/graphics/canvas.h"

#include "platform/graphics/graphic.h"
#include "platform/rtl/exceptions.h"

// Holds the tools and state of a canvas and turns drawing calls into calls on its surface. The
// drawing operations run through Paint, which fetches the surface or raises, notifies, hands over
// the gathered state and notifies again. Graphics draw themselves onto the canvas they are given,
// and DrawImage brings their pixels back into the same path. Measuring text needs only the font's
// face, so it works without a surface. Clip calls and reading a pixel go straight to the surface
// and notify nobody.
const TClassInfo &TCanvas::StaticClassInfo() {
  using T = TCanvas;
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TCanvas")
                                     .Property("Brush", &T::Brush, &T::SetBrush)
                                     .Property("Font", &T::Font, &T::SetFont)
                                     .Property("Pen", &T::Pen, &T::SetPen);
  return info;
}

TCanvas::TCanvas()
    : font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
  // Hooked to the brush itself, so that changes made through Brush() reach the background as well
  // as those made by SetBrush.
  brush_->SetOnChange([this](TGraphicsObject *) { BrushChanged(); });
}

TCanvas::TCanvas(std::unique_ptr<TCanvasSurface> surface) : TCanvas() { surface_ = std::move(surface); }

TCanvas::~TCanvas() = default;

// The canvas owns its surface: the previous one is destroyed here, and pointers obtained from
// Surface() end with it.
void TCanvas::SetSurface(std::unique_ptr<TCanvasSurface> surface) { surface_ = std::move(surface); }

// Leaves the canvas without a surface, so drawing raises until SetSurface supplies another.
std::unique_ptr<TCanvasSurface> TCanvas::ReleaseSurface() { return std::move(surface_); }

int TCanvas::DpiX() const { return surface_ ? surface_->DeviceCaps().dpiX : ScreenPixelsPerInch; }

int TCanvas::DpiY() const { return surface_ ? surface_->DeviceCaps().dpiY : ScreenPixelsPerInch; }

bool TCanvas::IsPrinter() const { return surface_ && surface_->DeviceCaps().isPrinter; }

// Overwrites whatever SetBackgroundMode set before, so a caller that wants another mode has to set
// it after changing the brush. A brush that is not solid leaves the background colour as it was.
void TCanvas::BrushChanged() {
  if (brush_->Style() == bsSolid) {
    backgroundMode_ = bmOpaque;
    backgroundColor_ = brush_->Color();
  } else {
    backgroundMode_ = bmTransparent;
  }
}

TCanvasSurface &TCanvas::RequireSurface() {
  if (!surface_)
    throw EInvalidOperation(QStringLiteral("Canvas does not allow drawing"));
  return *surface_;
}

TDrawState TCanvas::State() const {
  TDrawState state;
  state.pen = pen_->Data();
  state.brush = brush_->Data();
  state.font = font_->Data();
  state.backgroundMode = backgroundMode_;
  state.backgroundColor = backgroundColor_;
  return state;
}

void TCanvas::Changing() {
  if (onChanging_)
    onChanging_(this);
}

void TCanvas::Changed() {
  if (onChange_)
    onChange_(this);
}

template <typename F> void TCanvas::Paint(F draw) {
  // Fetched before Changing, so that drawing without a surface raises before any handler has run.
  TCanvasSurface &surface = RequireSurface();
  Changing();
  // The state is gathered after Changing, so tool changes made by that handler already apply to
  // this operation. If draw raises, Changed is not called.
  draw(surface, State());
  Changed();
}

void TCanvas::LineTo(int x, int y) {
  TPoint from = penPos_;
  Paint([&](TCanvasSurface &s, const TDrawState &state) { s.Line(from, Point(x, y), state); });
  // Moved only after the line was drawn; if Paint raises, the pen position stays.
  penPos_ = Point(x, y);
}

void TCanvas::Polyline(const std::vector<TPoint> &points) {
  Paint([&](TCanvasSurface &s, const TDrawState &state) { s.Polyline(points, state); });
}

void TCanvas::Polygon(const std::vector<TPoint> &points) {
  Paint([&](TCanvasSurface &s, const TDrawState &state) { s.Polygon(points, state); });
}

void TCanvas::Rectangle(const TRect &rect) {
  Paint([&](TCanvasSurface &s, const TDrawState &state) { s.Rectangle(rect, state); });
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  Paint([&](TCanvasSurface &s, const TDrawState &state) { s.RoundRect(Rect(x1, y1, x2, y2), x3, y3, state); });
}

void TCanvas::Ellipse(const TRect &rect) {
  Paint([&](TCanvasSurface &s, const TDrawState &state) { s.Ellipse(rect, state); });
}

void TCanvas::FillRect(const TRect &rect) {
  Paint([&](TCanvasSurface &s, const TDrawState &state) { s.FillRect(rect, state); });
}

void TCanvas::FrameRect(const TRect &rect) {
  Paint([&](TCanvasSurface &s, const TDrawState &state) { s.FrameRect(rect, state); });
}

void TCanvas::TextOut(int x, int y, const QString &text) {
  ExtTextOut(x, y, 0, nullptr, text);
  // The advance is measured from the font's face, not reported by the surface. Text 40 pixels wide
  // drawn at x = 10 leaves the pen at 50, with y unchanged.
  penPos_ = Point(x + TextWidth(text), y);
}

void TCanvas::TextRect(const TRect &rect, int x, int y, const QString &text) {
  unsigned options = ETO_CLIPPED;
  if (brush_->Style() != bsClear)
    options |= ETO_OPAQUE;
  ExtTextOut(x, y, options, &rect, text);
}

void TCanvas::ExtTextOut(int x, int y, unsigned options, const TRect *rect, const QString &text, const int *dx) {
  // Passing no exact advances makes the longer form ignore the exact origin too.
  ExtTextOut(x, y, options, rect, text, dx, x, y, nullptr);
}

void TCanvas::ExtTextOut(int x, int y, unsigned options, const TRect *rect, const QString &text, const int *dx,
                         double exactX, double exactY, const double *exactDx) {
  TTextOutput output;
  output.x = x;
  output.y = y;
  output.text = text;
  // Other option bits are dropped, so the surface sees only these three.
  output.options = options & (ETO_OPAQUE | ETO_CLIPPED | ETO_RTLREADING);
  if (rect)
    output.rect = *rect;
  else
    output.options &= ~(ETO_OPAQUE | ETO_CLIPPED);
  if (dx)
    output.dx.assign(dx, dx + text.size());
  if (exactDx) {
    output.exactDx.assign(exactDx, exactDx + text.size());
    output.exactX = exactX;
    output.exactY = exactY;
  }
  Paint([&](TCanvasSurface &s, const TDrawState &state) { s.TextOut(output, state); });
}

const TFontFace &TCanvas::Face() const { return GetFontFace(font_->Data()); }

TSize TCanvas::TextExtent(QStringView text) const {
  const TFontFace &face = Face();
  return TSize{face.TextWidth(text), face.Metrics().Height};
}

int TCanvas::TextWidth(QStringView text) const { return Face().TextWidth(text); }

// The height comes from the font's metrics and does not depend on the text; an empty string has
// the same height.
int TCanvas::TextHeight(QStringView text) const { return TextExtent(text).cy; }

void TCanvas::TextExtents(QStringView text, std::vector<int> &cumulative) const {
  // Sized first because Extents writes through a plain pointer.
  cumulative.resize(std::size_t(text.size()));
  Face().Extents(text, cumulative.data());
}

void TCanvas::Draw(int x, int y, TGraphic *graphic) {
  // A missing or empty graphic returns here without needing a surface and without notifications.
  if (graphic && !graphic->Empty())
    graphic->Draw(*this, Rect(x, y, x + graphic->Width(), y + graphic->Height()));
}

void TCanvas::StretchDraw(const TRect &rect, TGraphic *graphic) {
  if (graphic && !graphic->Empty())
    graphic->Draw(*this, rect);
}

void TCanvas::DrawImage(const TRect &dest, const QImage &image, const TImageDrawing &how) {
  Paint([&](TCanvasSurface &s, const TDrawState &state) { s.DrawImage(dest, image, how, state); });
}

TColor TCanvas::Pixels(int x, int y) { return RequireSurface().GetPixel(x, y); }

void TCanvas::SetPixels(int x, int y, TColor color) {
  Paint([&](TCanvasSurface &s, const TDrawState &) { s.SetPixel(x, y, color); });
}

// Without a surface the result is an empty rectangle, not an error.
TRect TCanvas::ClipRect() const { return surface_ ? surface_->ClipBounds() : TRect{}; }

void TCanvas::SaveClip() { RequireSurface().SaveClip(); }

void TCanvas::RestoreClip() {
  // Unlike SaveClip, this does not raise without a surface: TClipSaver calls it from its
  // destructor, where an exception would end the program.
  if (surface_)
    surface_->RestoreClip();
}

void TCanvas::IntersectClipRect(const TRect &rect) { RequireSurface().IntersectClip(rect); }

void TCanvas::Lock() {
  lock_.lock();
  // Changed only while the lock is held. The mutex is recursive, so nested calls by one thread
  // count up, and each needs its own Unlock.
  ++lockCount_;
}

void TCanvas::Unlock() {
  // Counted down before the release, while this thread still holds the lock. The caller must be
  // the thread that locked.
  --lockCount_;
  lock_.unlock();
}

bool TCanvas::TryLock() {
  if (!lock_.try_lock())
    return false;
  ++lockCount_;
  return true;
}
