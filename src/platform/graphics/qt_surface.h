// The drawing surface that paints with QPainter: on an image, or on any paint
// device (a widget or a printer that a higher layer supplies), or through a
// painter that the caller has begun.
//
// It keeps the platform's pixel rules where they show: one-pixel lines cover
// their start but not their end point and their dash patterns (18-6 dash, 3-3
// dot, 9-6-3-6 dash-dot, 9-3-3-3-3-3 dash-dot-dot) run pixel by pixel, with the
// gaps in the background colour when the background is opaque; a styled pen
// wider than one pixel draws solid; shapes cover their rectangle without its
// right and bottom edge. Text is shaped and ordered (text_shaping.h) and its
// clusters drawn in cells of the advances given (or the face's own), so drawn
// text always matches what was measured.
#pragma once

#include "platform/graphics/canvas_surface.h"

#include <QPainter>
#include <QRegion>
#include <memory>

class QPaintDevice;

class TQtSurface : public TCanvasSurface {
public:
  // Paints on device, beginning a painter when it first draws and ending it on
  // Flush() and destruction. The device must outlive the surface.
  TQtSurface(QPaintDevice *device, TDeviceCaps caps);
  // Paints through painter, which the caller has begun and keeps; its clip at
  // this time bounds everything drawn.
  TQtSurface(QPainter *painter, TDeviceCaps caps);
  ~TQtSurface() override;

  // The capabilities of a device as Qt reports them (its logical resolution and size).
  static TDeviceCaps CapsOf(const QPaintDevice &device, bool isPrinter);

  TDeviceCaps DeviceCaps() const override { return caps_; }
  void Line(TPoint from, TPoint to, const TDrawState &state) override;
  void Polyline(const std::vector<TPoint> &points, const TDrawState &state) override;
  void Polygon(const std::vector<TPoint> &points, const TDrawState &state) override;
  void Rectangle(const TRect &rect, const TDrawState &state) override;
  void RoundRect(const TRect &rect, int ellipseWidth, int ellipseHeight, const TDrawState &state) override;
  void Ellipse(const TRect &rect, const TDrawState &state) override;
  void FillRect(const TRect &rect, const TDrawState &state) override;
  void FrameRect(const TRect &rect, const TDrawState &state) override;
  void TextOut(const TTextOutput &text, const TDrawState &state) override;
  void DrawImage(const TRect &dest, const QImage &image, const TImageDrawing &how, const TDrawState &state) override;
  void SetPixel(int x, int y, TColor color) override;
  TColor GetPixel(int x, int y) override;
  void RestoreClip() override;
  void IntersectClip(const TRect &rect) override;
  void Flush() override;

private:
  void CompleteCaps();
  QPainter &Painter();
  // Prepares the painter for a primitive in state; false when the pen mode
  // draws nothing (pmNop).
  bool Prepare(const TDrawState &state);
  void CosmeticLine(TPoint from, TPoint to, const TDrawState &state);
  void SetShapePen(const TDrawState &state);
  // Draws a closed shape: the opaque background under a hatch, then the shape.
  template <typename F> void Shape(const TDrawState &state, F draw);
  QImage *Image() const;

  QPaintDevice *device_ = nullptr;
  QPainter *external_ = nullptr;
  std::unique_ptr<QPainter> own_;
  QImage scratch_;
  std::optional<QRegion> baseClip_;
  bool clipDirty_ = true;
  TDeviceCaps caps_;
};

// A surface on an image at 96 dpi (or the given resolution).
std::unique_ptr<TQtSurface> MakeImageSurface(QImage *image, int dpi = ScreenPixelsPerInch);
