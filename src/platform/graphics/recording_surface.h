// A drawing surface that keeps every primitive as one text line, for tests that
// check what a piece of drawing code issues. Lines look like:
//   Line 10,20 -> 30,20 pen(clBlack 1 psSolid)
//   Rectangle 0,0,100,50 pen(clBlack 1 psSolid) brush(clWhite bsSolid)
//   FillRect 0,0,100,50 brush(clRed bsSolid)
//   TextOut 10,20 "Hello" font("Arial" -13 [] clBlack) dx=9,7,3,3,7 options=clipped rect=0,0,50,20
//   (with " exact=10.40,20.00:8.80,..." after dx where exact places differ from whole pixels)
//   DrawImage 0,0,32,16 32x16 transparent=clWhite halftone
//   SaveClip / IntersectClipRect 0,0,50,50 / RestoreClip
// Colours are written by ColorToString. A pen adds its mode when not pmCopy, its
// end cap when not pecRound and its dash pattern when it has one; a clear pen
// or brush is written as pen(psClear) or brush(bsClear). " bk=<colour>" follows
// where an opaque background shows: with a dashed one-pixel pen, a hatched
// brush, or text.
#pragma once

#include "platform/graphics/canvas_surface.h"

#include <QStringList>

class TRecordingSurface : public TCanvasSurface {
public:
  explicit TRecordingSurface(TDeviceCaps caps = {});

  const QStringList &Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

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
  // Nothing is painted here, so there is no pixel to read: CLR_INVALID.
  TColor GetPixel(int x, int y) override;
  void SaveClip() override;
  void RestoreClip() override;
  void IntersectClip(const TRect &rect) override;

private:
  TDeviceCaps caps_;
  QStringList lines_;
};

// The record texts of a pen, a brush and a font ("pen(clBlack 1 psSolid)").
QString DescribePen(const TPenData &pen);
QString DescribeBrush(const TBrushData &brush);
QString DescribeFont(const TFontData &font);
