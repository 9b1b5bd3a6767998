// TBitmap: size, pixel formats and palettes, its canvas, BMP streaming.
#include "platform/graphics/bitmap.h"

#include "platform/graphics/bmp_codec.h"
#include "platform/graphics/graphic_data.h"
#include "platform/graphics/qt_surface.h"


namespace {

// Holds a bitmap as one QImage, image_, beside its pixel format and palette, and reads and writes
// it as BMP. A canvas made on demand paints on image_ through a surface, so painting must be
// flushed before image_ is read or replaced, and the surface set anew after a replacement. Formats
// of up to 8 bits reduce the pixels to a palette; a canvas in use needs RGB32, so the palette is
// then applied again on saving. Changes are announced through Changed.
int BitsOf(TPixelFormat format) {
  switch (format) {
  case pf1bit:
    return 1;
  case pf4bit:
    return 4;
  case pf8bit:
    return 8;
  case pf15bit:
  case pf16bit:
    return 16;
  case pf32bit:
    return 32;
  default:
    return 24;
  }
}

bool IsIndexed(TPixelFormat format) { return format == pf1bit || format == pf4bit || format == pf8bit; }

TPixelFormat FormatOf(const TBmpImage &bmp) {
  switch (bmp.bitCount) {
  case 1:
    return pf1bit;
  case 4:
    return pf4bit;
  case 8:
    return pf8bit;
  case 16:
    // Sixteen-bit images come in two layouts; SaveToStream passes the same distinction back to
    // WriteBmp.
    return bmp.rgb565 ? pf16bit : pf15bit;
  case 32:
    return pf32bit;
  default:
    return pf24bit;
  }
}

// The pixels mapped onto palette, as an indexed image.
QImage Quantized(const QImage &image, const QList<QRgb> &palette) {
  QImage result(image.size(), QImage::Format_Indexed8);
  result.setColorTable(palette);
  // Remembers the index found for each colour, so the palette is searched once per distinct colour
  // and not once per pixel.
  QHash<QRgb, int> indexes;
  for (int y = 0; y < image.height(); ++y) {
    uchar *line = result.scanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      QRgb rgb = image.pixel(x, y) | 0xFF000000;
      auto it = indexes.find(rgb);
      if (it == indexes.end())
        it = indexes.insert(rgb, NearestPaletteIndex(palette, rgb));
      line[x] = uchar(it.value());
    }
  }
  return result;
}

} // namespace

const TEnumInfo &GetEnumInfo(TPixelFormat) {
  static const TEnumInfo info("TPixelFormat",
                              {"pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit", "pf16bit", "pf24bit", "pf32bit", "pfCustom"});
  return info;
}

const TClassInfo &TBitmap::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TBitmap, TGraphic>("TBitmap");
  return info;
}

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() = default;

void TBitmap::FlushCanvas() {
  if (canvas_ && canvas_->Surface())
    canvas_->Surface()->Flush();
}

void TBitmap::MakePaintable() {
  // QPainter cannot paint on an indexed image.
  if (!image_.isNull() && image_.format() != QImage::Format_RGB32)
    image_ = image_.convertToFormat(QImage::Format_RGB32);
}

// Called after image_ was replaced: a canvas in use keeps drawing on the new pixels.
void TBitmap::ResetCanvasSurface() {
  if (!canvas_)
    return;
  // The conversion comes first, so that the surface is made over pixels it can paint on.
  MakePaintable();
  canvas_->SetSurface(MakeImageSurface(&image_));
}

TCanvas *TBitmap::Canvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<TCanvas>();
    canvas_->SetOnChange([this](TCanvas *) { Changed(); });
    ResetCanvasSurface();
  }
  return canvas_.get();
}

void TBitmap::SetSize(int width, int height) {
  if (width == Width() && height == Height())
    return;
  FlushCanvas();
  image_ = qlx::graphics::ResizeImageArea(image_, width, height, qRgb(255, 255, 255), QStringLiteral("A bitmap"));
  // A null QImage has no size of its own, so a size such as 40 x 0 is remembered here.
  emptySize_ = image_.isNull() ? QSize(width, height) : QSize(0, 0);
  ResetCanvasSurface();
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  if (value == pixelFormat_)
    return;
  FlushCanvas();
  pixelFormat_ = value;
  if (IsIndexed(value)) {
    palette_ = ChoosePalette(image_, BitsOf(value));
    if (!image_.isNull())
      image_ = Quantized(image_, palette_);
  } else {
    palette_.clear();
    MakePaintable();
  }
  // With a canvas in use this turns indexed pixels back into RGB32; their colours stay reduced,
  // and palette_ is kept for saving.
  ResetCanvasSurface();
  Changed();
}

TColor TBitmap::TransparentColor() const {
  if (transparentMode_ == tmFixed)
    return transparentColor_;
  if (image_.isNull() || image_.width() == 0 || image_.height() == 0)
    return clNone;
  // FlushCanvas is not const, so its step is repeated here; without it the pixel read below could
  // be out of date.
  if (canvas_ && canvas_->Surface())
    canvas_->Surface()->Flush();
  // In automatic mode the bottom left pixel decides: (0, 15) in a bitmap 16 pixels high.
  return QColorToColor(QColor(image_.pixel(0, image_.height() - 1)));
}

void TBitmap::SetTransparentColor(TColor value) {
  transparentColor_ = value;
  // Choosing a colour also ends the automatic mode, which would ignore it.
  transparentMode_ = tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
  if (value == transparentMode_)
    return;
  transparentMode_ = value;
  Changed();
}

const QImage &TBitmap::Image() {
  FlushCanvas();
  return image_;
}

void TBitmap::SetImage(const QImage &image) {
  // Widened before multiplying, since 65536 x 65536 overflows an int. The test precedes any
  // change, so a refused image leaves the bitmap as it was.
  if (static_cast<long long>(image.width()) * image.height() > MaxBitmapPixels)
    throw EInvalidGraphic(
        QStringLiteral("A bitmap of %1 x %2 pixels cannot be made").arg(image.width()).arg(image.height()));
  FlushCanvas();
  image_ = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
  if (IsIndexed(pixelFormat_) && !image_.isNull()) {
    palette_ = ChoosePalette(image_, BitsOf(pixelFormat_));
    image_ = Quantized(image_, palette_);
  }
  ResetCanvasSurface();
  Changed();
}

void TBitmap::Draw(TCanvas &canvas, const TRect &rect) {
  if (Empty())
    return;
  TImageDrawing how;
  if (Transparent())
    how.transparentColor = TransparentColor();
  canvas.DrawImage(rect, Image(), how);
}

void TBitmap::LoadFromStream(TStream &stream) {
  // Read into a local first: if ReadBmp throws, the bitmap keeps its old content.
  TBmpImage bmp = ReadBmp(stream);
  FlushCanvas();
  image_ = bmp.image;
  palette_ = bmp.palette;
  pixelFormat_ = FormatOf(bmp);
  ResetCanvasSurface();
  Changed();
}

void TBitmap::SaveToStream(TStream &stream) {
  if (Empty())
    return;
  const QImage &image = Image();
  int bits = BitsOf(pixelFormat_);
  QList<QRgb> palette;
  // The stored palette serves only if it fits the depth, at most 1 << 4 = 16 entries for 4 bits;
  // otherwise one is chosen from the pixels.
  if (bits <= 8)
    palette = !palette_.isEmpty() && palette_.size() <= (1 << bits) ? palette_ : ChoosePalette(image, bits);
  WriteBmp(stream, image, bits, palette, pixelFormat_ == pf16bit);
}

void TBitmap::ReadData(TStream &stream) {
  AnsiString bytes = qlx::graphics::ReadSizedData(stream, QStringLiteral("Bitmap image"));
  // The counterpart of SaveToStream, which writes nothing for an empty bitmap.
  if (bytes.empty()) {
    Assign(nullptr);
    return;
  }
  TMemoryStream data(bytes);
  LoadFromStream(data);
}

void TBitmap::WriteData(TStream &stream) {
  TMemoryStream data;
  SaveToStream(data);
  qlx::graphics::WriteSizedData(stream, data.Bytes());
}

void TBitmap::Assign(TPersistent *source) {
  // A null source takes this branch too and resets every property to its default.
  if (!source || dynamic_cast<TBitmap *>(source)) {
    auto *bitmap = static_cast<TBitmap *>(source);
    FlushCanvas();
    // Image() flushes the source's canvas first; the two QImages then share pixels until one of
    // them changes.
    image_ = bitmap ? bitmap->Image() : QImage();
    palette_ = bitmap ? bitmap->palette_ : QList<QRgb>();
    pixelFormat_ = bitmap ? bitmap->pixelFormat_ : pfDevice;
    transparentMode_ = bitmap ? bitmap->transparentMode_ : tmAuto;
    transparentColor_ = bitmap ? bitmap->transparentColor_ : clNone;
    SetTransparent(bitmap && bitmap->Transparent());
    ResetCanvasSurface();
    Changed();
    return;
  }
  if (auto *graphic = dynamic_cast<TGraphic *>(source)) {
    // Any other graphic is drawn onto a white bitmap of its size.
    SetSize(0, 0);
    // The step through size zero drops the old pixels, so none of them show behind the drawing.
    SetSize(graphic->Width(), graphic->Height());
    if (!Empty())
      graphic->Draw(*Canvas(), Rect(0, 0, Width(), Height()));
    return;
  }
  TGraphic::Assign(source);
}
