// TPNGObject: kept bytes, decoded pixels with transparency, lazy encoding.
#include "platform/graphics/png_image.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic_data.h"
#include "platform/graphics/png_codec.h"

// Keeps a picture in two forms, the decoded pixels in image_ and the PNG file in data_. Loading
// fills both; new pixels or a new size clear data_, and Data encodes image_ again when the bytes
// are next asked for, which is how saving gets them.
const TClassInfo &TPNGObject::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TPNGObject, TGraphic>("TPNGObject");
  return info;
}

TPNGObject::TPNGObject() = default;

TPNGObject::~TPNGObject() = default;

namespace {

const QString &PngWhat() {
  static const QString what = QStringLiteral("A PNG image");
  return what;
}

} // namespace

void TPNGObject::SetSize(int width, int height) {
  // Setting the present size changes nothing, so the loaded bytes survive for saving.
  if (width == Width() && height == Height())
    return;
  image_ = qlx::graphics::ResizeImageArea(image_, width, height, qRgba(0, 0, 0, 0), PngWhat());
  data_.clear();
  Changed();
}

void TPNGObject::SetImage(const QImage &image) {
  QImage pixels;
  if (!image.isNull()) {
    pixels = qlx::graphics::ResizeImageArea(image, image.width(), image.height(), qRgba(0, 0, 0, 0), PngWhat());
    // Pixels of an opaque source go back to RGB32, which keeps the format Image() promises.
    if (!image.hasAlphaChannel())
      pixels = pixels.convertToFormat(QImage::Format_RGB32);
  }
  image_ = pixels;
  data_.clear();
  Changed();
}

const AnsiString &TPNGObject::Data() {
  // Once encoded, the bytes are kept until the pixels change, so repeated saving encodes once.
  if (data_.empty() && !image_.isNull())
    data_ = EncodePng(image_);
  return data_;
}

void TPNGObject::Draw(TCanvas &canvas, const TRect &rect) {
  if (!Empty())
    canvas.DrawImage(rect, image_);
}

void TPNGObject::LoadFromStream(TStream &stream) {
  const Int64 start = stream.Position();
  AnsiString bytes = ReadPngFile(stream);
  const Int64 end = stream.Position();
  try {
    // DecodePng throws before the assignment, so the old pixels and bytes stay in place.
    image_ = DecodePng(bytes);
  } catch (...) {
    // ReadPngFile succeeded and left the stream behind IEND, so its own rewind no longer applies.
    stream.SetPosition(start);
    throw;
  }
  stream.SetPosition(end);
  data_ = std::move(bytes);
  Changed();
}

void TPNGObject::SaveToStream(TStream &stream) { stream.WriteString(Data()); }

void TPNGObject::Assign(TPersistent *source) {
  if (!source) {
    SetImage(QImage());
    return;
  }
  if (auto *png = dynamic_cast<TPNGObject *>(source)) {
    // Copies both forms as they are: loaded bytes stay identical, and pixels still waiting are
    // encoded by each object separately.
    image_ = png->image_;
    data_ = png->data_;
    Changed();
    return;
  }
  if (auto *graphic = dynamic_cast<TGraphic *>(source)) {
    SetImage(qlx::graphics::GraphicPixels(*graphic, qRgba(0, 0, 0, 0), PngWhat()));
    return;
  }
  TGraphic::Assign(source);
}
