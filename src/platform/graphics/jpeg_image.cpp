// TJPEGImage: kept bytes, decoded pixels, lazy encoding.
#include "platform/graphics/jpeg_image.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic_data.h"
#include "platform/graphics/jpeg_codec.h"

// Holds a JPEG in two forms, decoded pixels in image_ and file bytes in data_, and converts
// between them when one is needed. Loading fills both. New pixels, a new size or a new quality
// empty data_, which marks the pixels as waiting, and Compress fills it again on the way to Data,
// SaveToStream and WriteData. Empty data_ together with a null image_ is the empty picture.
const TClassInfo &TJPEGImage::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TJPEGImage, TGraphic>("TJPEGImage");
  return info;
}

TJPEGImage::TJPEGImage() = default;

TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::SetSize(int width, int height) {
  if (width == Width() && height == Height())
    return;
  image_ = qlx::graphics::ResizeImageArea(image_, width, height, qRgb(255, 255, 255), QStringLiteral("A JPEG image"));
  data_.clear();
  Changed();
}

void TJPEGImage::SetCompressionQuality(int value) {
  if (value < 1 || value > 100)
    throw EInvalidGraphic(QStringLiteral("JPEG quality %1 is outside 1 to 100").arg(value));
  if (value == quality_)
    return;
  quality_ = value;
  data_.clear();
  Changed();
}

void TJPEGImage::SetGrayscale(bool value) {
  if (value == grayscale_)
    return;
  grayscale_ = value;
  // Kept bytes may still hold colour, so switching grey off decodes it back. Pixels without bytes
  // are greyed in place, and switching off later does not return their colour.
  if (!data_.empty())
    image_ = DecodeJpeg(data_.data(), Int64(data_.size()), grayscale_);
  else if (grayscale_ && !image_.isNull())
    image_ = GrayscaleImage(image_);
  Changed();
}

void TJPEGImage::SetImage(const QImage &image) {
  QImage pixels = qlx::graphics::ResizeImageArea(image, image.width(), image.height(), qRgb(255, 255, 255),
                                                  QStringLiteral("A JPEG image"));
  if (grayscale_ && !pixels.isNull())
    pixels = GrayscaleImage(pixels);
  image_ = pixels;
  data_.clear();
  Changed();
}

void TJPEGImage::Compress() {
  if (data_.empty() && !image_.isNull())
    data_ = EncodeJpeg(image_, quality_, grayscale_);
}

const AnsiString &TJPEGImage::Data() {
  Compress();
  return data_;
}

void TJPEGImage::Draw(TCanvas &canvas, const TRect &rect) {
  if (!Empty())
    canvas.DrawImage(rect, image_);
}

void TJPEGImage::LoadBytes(AnsiString bytes, bool emptyIsNone) {
  // Decoding goes into a local first, so bytes that fail to decode leave the old image and its
  // bytes in place.
  QImage image = emptyIsNone && bytes.empty() ? QImage() : DecodeJpeg(bytes.data(), Int64(bytes.size()), grayscale_);
  image_ = image;
  data_ = std::move(bytes);
  Changed();
}

void TJPEGImage::LoadFromStream(TStream &stream) {
  const Int64 start = stream.Position();
  try {
    LoadBytes(stream.ReadRemaining(), false);
  } catch (...) {
    stream.SetPosition(start);
    throw;
  }
}

void TJPEGImage::SaveToStream(TStream &stream) { stream.WriteString(Data()); }

void TJPEGImage::ReadData(TStream &stream) {
  LoadBytes(qlx::graphics::ReadSizedData(stream, QStringLiteral("JPEG image")), true);
}

void TJPEGImage::WriteData(TStream &stream) { qlx::graphics::WriteSizedData(stream, Data()); }

void TJPEGImage::Assign(TPersistent *source) {
  if (!source) {
    image_ = QImage();
    data_.clear();
    Changed();
    return;
  }
  // Tested before TGraphic, which a JPEG image also is: copying the members keeps the bytes
  // unchanged, while SetImage would drop them and cause a new encoding.
  if (auto *jpeg = dynamic_cast<TJPEGImage *>(source)) {
    image_ = jpeg->image_;
    data_ = jpeg->data_;
    quality_ = jpeg->quality_;
    grayscale_ = jpeg->grayscale_;
    Changed();
    return;
  }
  if (auto *graphic = dynamic_cast<TGraphic *>(source)) {
    SetImage(qlx::graphics::GraphicPixels(*graphic, qRgb(255, 255, 255), QStringLiteral("A JPEG image")));
    return;
  }
  TGraphic::Assign(source);
}
