// TIcon: kept file bytes and the image shown.
#include "platform/graphics/icon_image.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/icon_codec.h"

// Holds an icon as the file's bytes, which saving writes back, and the image decoded from them,
// which is drawn and gives the size. The two are replaced together, followed by Changed. Loading
// decodes before it touches either, so a failed load leaves the previous icon in place.
const TClassInfo &TIcon::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TIcon, TGraphic>("TIcon");
  return info;
}

TIcon::TIcon() = default;

TIcon::~TIcon() = default;

void TIcon::CheckSize(int width, int height) const {
  if (width != Width() || height != Height())
    throw EInvalidGraphic(QStringLiteral("Cannot change the size of an icon"));
}

void TIcon::SetWidth(int value) { CheckSize(value, Height()); }

void TIcon::SetHeight(int value) { CheckSize(Width(), value); }

void TIcon::Draw(TCanvas &canvas, const TRect &rect) {
  if (!image_.isNull())
    canvas.DrawImage(rect, image_);
}

void TIcon::LoadFromStream(TStream &stream) {
  const Int64 start = stream.Position();
  TIconFile file = ReadIconFile(stream);
  QImage image;
  try {
    image = DecodeIconImage(file, ChooseIconEntry(file.entries));
  } catch (...) {
    // ReadIconFile rewinds only for its own errors; by now it has succeeded and moved the stream
    // on.
    stream.SetPosition(start);
    throw;
  }
  image_ = image;
  data_ = std::move(file.bytes);
  Changed();
}

void TIcon::SaveToStream(TStream &stream) { stream.WriteString(data_); }

void TIcon::Assign(TPersistent *source) {
  // Null must be handled here, as it means emptying the icon.
  if (!source || dynamic_cast<TIcon *>(source)) {
    auto *icon = static_cast<TIcon *>(source);
    image_ = icon ? icon->image_ : QImage();
    data_ = icon ? icon->data_ : AnsiString();
    Changed();
    return;
  }
  TGraphic::Assign(source);
}
