// TBitmap: a raster image with a canvas to draw on, stored and loaded as BMP.
// Pixels live in a QImage: indexed (with the palette) as loaded from 1 to 8
// bits, 32-bit RGB otherwise and as soon as the canvas is used. The pixel
// format decides how the bitmap is written; setting an indexed format maps the
// pixels onto a palette at once.
#pragma once

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"

#include <QImage>
#include <QList>
#include <memory>

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };

const TEnumInfo &GetEnumInfo(TPixelFormat);

class TBitmap : public TGraphic {
  QLX_CLASS_INFO(TBitmap)
public:
  TBitmap();
  ~TBitmap() override;

  // A size with a zero side holds no pixels but is kept, so that width and
  // height can be set one after the other.
  int Width() const override { return image_.isNull() ? emptySize_.width() : image_.width(); }
  int Height() const override { return image_.isNull() ? emptySize_.height() : image_.height(); }
  // A new size keeps the pixels that still fit; new pixels are white. A size
  // beyond MaxBitmapPixels (or negative) raises EInvalidGraphic.
  void SetWidth(int value) override { SetSize(value, Height()); }
  void SetHeight(int value) override { SetSize(Width(), value); }
  void SetSize(int width, int height);
  bool Empty() const override { return image_.isNull() || image_.width() == 0 || image_.height() == 0; }

  TPixelFormat PixelFormat() const { return pixelFormat_; }
  void SetPixelFormat(TPixelFormat value);
  // The colours of an indexed format; empty until the bitmap is loaded as or set
  // to one.
  const QList<QRgb> &Palette() const { return palette_; }

  // The canvas that draws on the bitmap (created on first use, 96 dpi).
  TCanvas *Canvas();

  // With tmAuto the colour of the bottom-left pixel; with tmFixed the colour set.
  TColor TransparentColor() const;
  // Sets the colour and tmFixed.
  void SetTransparentColor(TColor value);
  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode value);

  // The pixels (drawing on the canvas is finished first).
  const QImage &Image();
  // Takes the pixels of image (as 32-bit RGB); the pixel format stays.
  void SetImage(const QImage &image);

  void Draw(TCanvas &canvas, const TRect &rect) override;
  void LoadFromStream(TStream &stream) override;
  // Writes a BMP file in the pixel format (pfDevice and pfCustom as 24 bits).
  void SaveToStream(TStream &stream) override;
  // Copies another bitmap (nullptr empties this one).
  void Assign(TPersistent *source) override;
  // The picture data form: a 4-byte length, then the BMP file.
  void ReadData(TStream &stream) override;
  void WriteData(TStream &stream) override;

private:
  void FlushCanvas();
  void MakePaintable();
  void ResetCanvasSurface();

  QImage image_;
  QSize emptySize_{0, 0}; // the size set while image_ is null
  QList<QRgb> palette_;
  TPixelFormat pixelFormat_ = pfDevice;
  TTransparentMode transparentMode_ = tmAuto;
  TColor transparentColor_ = clNone;
  std::unique_ptr<TCanvas> canvas_;
};
