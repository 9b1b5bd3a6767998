// The drawing surface behind a TCanvas: the primitives a canvas issues, each with
// the full state it is drawn in, and the clip stack. Implementations: the Qt
// surface (qt_surface.h) paints with QPainter on an image, a widget or a printer;
// the recording surface (recording_surface.h) keeps the primitives as text lines
// for tests.
//
// Coordinates are device pixels. Rectangles follow the platform: Right and
// Bottom are the first pixels outside. Primitives read like the platform's:
// - Line: from "from" towards "to", the end point itself not drawn.
// - Polyline: consecutive lines, the last point not drawn.
// - Rectangle, RoundRect, Ellipse: outlined with the pen, filled with the brush,
//   inside the rectangle; a clear pen leaves the fill one pixel smaller on the
//   right and bottom; psInsideFrame keeps a wide pen inside the rectangle.
// - FillRect and FrameRect use the brush only; FrameRect draws a one-pixel border.
// - TextOut: (x, y) is the top-left corner of the first character cell; the
//   text goes along the font's orientation; with an opaque background mode the
//   character cells are filled with the background colour first.
#pragma once

#include "platform/graphics/geometry.h"
#include "platform/graphics/graphics_objects.h"

#include <QImage>
#include <QRegion>
#include <QString>
#include <optional>
#include <vector>

// What a device offers.
struct TDeviceCaps {
  int dpiX = ScreenPixelsPerInch;
  int dpiY = ScreenPixelsPerInch;
  bool isPrinter = false;
  int width = 0;  // pixels; 0 when unknown
  int height = 0;
};

enum TBackgroundMode { bmTransparent, bmOpaque };

// The state every primitive is drawn in.
struct TDrawState {
  TPenData pen;
  TBrushData brush;
  TFontData font;
  TBackgroundMode backgroundMode = bmOpaque;
  TColor backgroundColor = clWhite;
};

// Options of extended text output, as the platform numbers them.
inline constexpr unsigned ETO_OPAQUE = 2;     // fill the rectangle with the background colour first
inline constexpr unsigned ETO_CLIPPED = 4;    // clip the text to the rectangle
inline constexpr unsigned ETO_RTLREADING = 128; // right-to-left reading order

struct TTextOutput {
  int x = 0;
  int y = 0;
  QString text;
  // Advance of each UTF-16 unit in device pixels; empty: the font's own advances.
  std::vector<int> dx;
  // The positions x, y and dx round, for a device that places glyphs between
  // pixels: the exact origin and the exact advance of each unit; empty when
  // the caller has only whole pixels.
  std::vector<double> exactDx;
  double exactX = 0;
  double exactY = 0;
  unsigned options = 0;
  TRect rect; // for ETO_OPAQUE and ETO_CLIPPED
};

struct TImageDrawing {
  // Pixels of this colour are left out; clNone draws every pixel.
  TColor transparentColor = clNone;
  // Smooth (halftone) scaling instead of nearest pixels.
  bool halftone = false;
};

class TCanvasSurface {
public:
  TCanvasSurface() = default;
  TCanvasSurface(const TCanvasSurface &) = delete;
  TCanvasSurface &operator=(const TCanvasSurface &) = delete;
  virtual ~TCanvasSurface() = default;

  virtual TDeviceCaps DeviceCaps() const = 0;

  virtual void Line(TPoint from, TPoint to, const TDrawState &state) = 0;
  virtual void Polyline(const std::vector<TPoint> &points, const TDrawState &state) = 0;
  virtual void Polygon(const std::vector<TPoint> &points, const TDrawState &state) = 0;
  virtual void Rectangle(const TRect &rect, const TDrawState &state) = 0;
  virtual void RoundRect(const TRect &rect, int ellipseWidth, int ellipseHeight, const TDrawState &state) = 0;
  virtual void Ellipse(const TRect &rect, const TDrawState &state) = 0;
  virtual void FillRect(const TRect &rect, const TDrawState &state) = 0;
  virtual void FrameRect(const TRect &rect, const TDrawState &state) = 0;
  virtual void TextOut(const TTextOutput &text, const TDrawState &state) = 0;
  // Draws image (or its source part) stretched into dest.
  virtual void DrawImage(const TRect &dest, const QImage &image, const TImageDrawing &how,
                         const TDrawState &state) = 0;
  virtual void SetPixel(int x, int y, TColor color) = 0;
  // CLR_INVALID where the surface has no readable pixel.
  virtual TColor GetPixel(int x, int y) = 0;

  // The clip: the whole device until narrowed. SaveClip pushes the current
  // clip, RestoreClip takes back the last saved one (nothing when none was).
  virtual void SaveClip();
  virtual void RestoreClip();
  // Narrows the clip to its intersection with rect.
  virtual void IntersectClip(const TRect &rect);
  // The clip region; no value when the whole device may be drawn on.
  const std::optional<QRegion> &Clip() const { return clip_; }
  // The bounds of what may be drawn on: the clip's bounds, else the device's.
  TRect ClipBounds() const;
  int SavedClipCount() const { return int(savedClips_.size()); }

  // Finishes pending painting so that the device can be read (the Qt surface
  // ends its painter; drawing again starts a new one).
  virtual void Flush() {}

private:
  std::optional<QRegion> clip_;
  std::vector<std::optional<QRegion>> savedClips_;
};
