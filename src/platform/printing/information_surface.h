// A surface that knows its device but draws nothing, like the platform's
// information context: a printer canvas measures on it outside a print job.
#pragma once

#include "platform/graphics/canvas_surface.h"

class TInformationSurface : public TCanvasSurface {
public:
  explicit TInformationSurface(TDeviceCaps caps) : caps_(caps) {}

  TDeviceCaps DeviceCaps() const override { return caps_; }
  void Line(TPoint, TPoint, const TDrawState &) override {}
  void Polyline(const std::vector<TPoint> &, const TDrawState &) override {}
  void Polygon(const std::vector<TPoint> &, const TDrawState &) override {}
  void Rectangle(const TRect &, const TDrawState &) override {}
  void RoundRect(const TRect &, int, int, const TDrawState &) override {}
  void Ellipse(const TRect &, const TDrawState &) override {}
  void FillRect(const TRect &, const TDrawState &) override {}
  void FrameRect(const TRect &, const TDrawState &) override {}
  void TextOut(const TTextOutput &, const TDrawState &) override {}
  void DrawImage(const TRect &, const QImage &, const TImageDrawing &, const TDrawState &) override {}
  void SetPixel(int, int, TColor) override {}
  TColor GetPixel(int, int) override { return CLR_INVALID; }

private:
  TDeviceCaps caps_;
};
