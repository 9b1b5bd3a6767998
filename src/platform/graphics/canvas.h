// TCanvas: the platform's drawing object. It holds a font, a pen, a brush, the
// pen position and the background mode, and issues primitives to a drawing
// surface (canvas_surface.h): QPainter on an image, widget or printer, or a
// recording surface in tests. Measuring text needs no surface: it uses the
// font's face at the font's pixel height (font_face.h).
//
// Like the platform's canvas, changing the brush sets the background mode: a
// solid brush makes it opaque in the brush's colour, any other brush
// transparent. Drawing without a surface raises EInvalidOperation "Canvas does
// not allow drawing".
#pragma once

#include "platform/graphics/canvas_surface.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/graphics_objects.h"

#include <QStringView>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TGraphic;

class TCanvas : public TPersistent {
  QLX_CLASS_INFO(TCanvas)
public:
  using TNotifyEvent = std::function<void(TCanvas *sender)>;

  TCanvas();
  explicit TCanvas(std::unique_ptr<TCanvasSurface> surface);
  ~TCanvas() override;

  // Published tools; the setters copy the given object into the canvas's own.
  TFont *Font() const { return font_.get(); }
  void SetFont(TFont *value) { font_->Assign(value); }
  TPen *Pen() const { return pen_.get(); }
  void SetPen(TPen *value) { pen_->Assign(value); }
  TBrush *Brush() const { return brush_.get(); }
  void SetBrush(TBrush *value) { brush_->Assign(value); }

  // The surface drawn on; nullptr for none.
  TCanvasSurface *Surface() const { return surface_.get(); }
  void SetSurface(std::unique_ptr<TCanvasSurface> surface);
  std::unique_ptr<TCanvasSurface> ReleaseSurface();
  bool HandleAllocated() const { return surface_ != nullptr; }

  // The device's resolution (96 without a surface) and whether it is a printer.
  int DpiX() const;
  int DpiY() const;
  bool IsPrinter() const;

  TBackgroundMode BackgroundMode() const { return backgroundMode_; }
  void SetBackgroundMode(TBackgroundMode value) { backgroundMode_ = value; }
  TColor BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(TColor value) { backgroundColor_ = value; }

  TPoint PenPos() const { return penPos_; }
  void SetPenPos(TPoint value) { penPos_ = value; }
  void MoveTo(int x, int y) { penPos_ = Point(x, y); }
  // A line from the pen position to (x, y), which it does not cover; the pen
  // position moves there.
  void LineTo(int x, int y);
  // Lines through the points; the last point is not covered and the pen
  // position stays.
  void Polyline(const std::vector<TPoint> &points);
  void Polygon(const std::vector<TPoint> &points);
  void Rectangle(int x1, int y1, int x2, int y2) { Rectangle(Rect(x1, y1, x2, y2)); }
  void Rectangle(const TRect &rect);
  // Corners rounded by an ellipse of x3 by y3 pixels.
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Ellipse(int x1, int y1, int x2, int y2) { Ellipse(Rect(x1, y1, x2, y2)); }
  void Ellipse(const TRect &rect);
  void FillRect(const TRect &rect);
  void FrameRect(const TRect &rect);

  // Text with the font's colour at (x, y), the top-left corner of its first
  // character cell; the pen position moves to the end of the text.
  void TextOut(int x, int y, const QString &text);
  // Text clipped to rect, which is filled first unless the brush is clear.
  void TextRect(const TRect &rect, int x, int y, const QString &text);
  // The platform's extended text output: options ETO_OPAQUE, ETO_CLIPPED and
  // ETO_RTLREADING with rect (may be nullptr without those two), and dx, when
  // given, holding the advance of each of the text's UTF-16 units.
  void ExtTextOut(int x, int y, unsigned options, const TRect *rect, const QString &text, const int *dx = nullptr);
  // The same with the exact origin and advances that (x, y) and dx round:
  // devices that place glyphs between pixels draw there, others as above.
  void ExtTextOut(int x, int y, unsigned options, const TRect *rect, const QString &text, const int *dx,
                  double exactX, double exactY, const double *exactDx);

  TSize TextExtent(QStringView text) const;
  int TextWidth(QStringView text) const;
  int TextHeight(QStringView text) const;
  // Cumulative extents of every UTF-16 unit of text (TFontFace::Extents); the
  // vector is resized to the text's length.
  void TextExtents(QStringView text, std::vector<int> &cumulative) const;
  const TTextMetrics &TextMetrics() const { return Face().Metrics(); }
  // The face the font realises as (substituted family, em height, metrics).
  const TFontFace &Face() const;

  // Draws graphic at its own size, or stretched into rect; nothing for an
  // empty or missing graphic.
  void Draw(int x, int y, TGraphic *graphic);
  void StretchDraw(const TRect &rect, TGraphic *graphic);
  // Draws an image stretched into dest (graphics use this to draw themselves).
  void DrawImage(const TRect &dest, const QImage &image, const TImageDrawing &how = {});

  // The colour of a pixel (CLR_INVALID where none can be read) and setting one.
  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor color);

  // Bounds of what may be drawn on.
  TRect ClipRect() const;
  // Saves the clip, to be taken back by RestoreClip.
  void SaveClip();
  void RestoreClip();
  void IntersectClipRect(const TRect &rect);

  // The canvas's own lock, for users that share it (text measuring).
  void Lock();
  void Unlock();
  bool TryLock();
  int LockCount() const { return lockCount_; }

  // Called before and after every drawing operation.
  void SetOnChanging(TNotifyEvent handler) { onChanging_ = std::move(handler); }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

protected:
  virtual void Changing();
  virtual void Changed();

private:
  TCanvasSurface &RequireSurface();
  TDrawState State() const;
  void BrushChanged();
  // Runs one drawing operation between Changing and Changed.
  template <typename F> void Paint(F draw);

  std::unique_ptr<TFont> font_;
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
  std::unique_ptr<TCanvasSurface> surface_;
  TPoint penPos_;
  TBackgroundMode backgroundMode_ = bmOpaque;
  TColor backgroundColor_ = clWhite;
  std::recursive_mutex lock_;
  int lockCount_ = 0;
  TNotifyEvent onChanging_;
  TNotifyEvent onChange_;
};

// Saves the canvas's clip and takes it back at the end of the scope.
class TClipSaver {
public:
  explicit TClipSaver(TCanvas &canvas) : canvas_(canvas) { canvas_.SaveClip(); }
  ~TClipSaver() { canvas_.RestoreClip(); }
  TClipSaver(const TClipSaver &) = delete;
  TClipSaver &operator=(const TClipSaver &) = delete;

private:
  TCanvas &canvas_;
};
