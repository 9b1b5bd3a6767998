// TPicture: the held graphic, loading by content, the template data form.
#include "platform/graphics/picture.h"

#include "platform/rtl/binary_property_stream.h"

#include <QFileInfo>

// Owns one graphic and passes each replacement through Hold, which hooks the graphic's change
// event and reports the change. The loading methods create and fill a new graphic first and hand
// it to Hold last, so an error on the way leaves the old graphic in place. For templates, ReadData
// tries ReadGraphic and keeps the raw bytes when that throws; WriteData prefers those bytes to the
// graphic until Changed clears them.
const TClassInfo &TPicture::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TPicture, TPersistent>("TPicture");
  return info;
}

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

// Reached both when Hold swaps the graphic and when the held graphic reports an edit of its own.
// The unread data goes before the handler runs, so a handler that saves the picture writes the
// current graphic.
void TPicture::Changed() {
  unreadData_.clear();
  if (onChange_)
    onChange_(this);
}

// The old graphic is destroyed here, so pointers taken from Graphic() or Bitmap() end with this
// call. The hook replaces any change handler the new graphic had; it may capture this because the
// picture owns the graphic.
void TPicture::Hold(std::unique_ptr<TGraphic> graphic) {
  graphic_ = std::move(graphic);
  if (graphic_)
    graphic_->SetOnChange([this](TGraphic *) { Changed(); });
  Changed();
}

std::unique_ptr<TGraphic> TPicture::NewGraphic(const TGraphicFormat &format) {
  std::unique_ptr<TGraphic> graphic = format.create ? format.create() : nullptr;
  if (!graphic)
    throw EInvalidGraphic(QStringLiteral("Pictures of class %1 cannot be made").arg(format.className));
  return graphic;
}

// Copies by making an object of value's own class through its class info and assigning value to
// it. The copy is complete before Hold destroys the old graphic, so value may be the graphic held
// now.
void TPicture::SetGraphic(TGraphic *value) {
  if (!value) {
    Hold(nullptr);
    return;
  }
  const TClassInfo *info = value->ClassInfo();
  std::unique_ptr<TPersistent> made(info && !info->IsAbstract() ? info->Create(nullptr) : nullptr);
  auto *copy = dynamic_cast<TGraphic *>(made.get());
  if (!copy)
    throw EInvalidGraphic(QStringLiteral("A picture cannot copy a graphic of class %1").arg(value->ClassName()));
  // made and copy point to the same object; ownership passes from the TPersistent pointer to a
  // TGraphic one.
  made.release();
  std::unique_ptr<TGraphic> graphic(copy);
  graphic->Assign(value);
  Hold(std::move(graphic));
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) { Hold(std::move(graphic)); }

TBitmap *TPicture::Bitmap() {
  if (auto *bitmap = dynamic_cast<TBitmap *>(graphic_.get()))
    return bitmap;
  // A graphic of another class is dropped, not converted.
  Hold(std::make_unique<TBitmap>());
  return static_cast<TBitmap *>(graphic_.get());
}

void TPicture::LoadFromFile(const QString &fileName) {
  TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
  const TGraphicFormat *format = FindGraphicFormatByContent(stream);
  if (!format) {
    QString extension = QFileInfo(fileName).suffix();
    format = FindGraphicFormatByExtension(extension);
    if (!format)
      throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
  }
  std::unique_ptr<TGraphic> graphic = NewGraphic(*format);
  graphic->LoadFromStream(stream);
  Hold(std::move(graphic));
}

void TPicture::SaveToFile(const QString &fileName) {
  if (graphic_)
    graphic_->SaveToFile(fileName);
}

// Without a file name there is no extension to fall back on, so content alone decides.
void TPicture::LoadFromStream(TStream &stream) {
  const TGraphicFormat *format = FindGraphicFormatByContent(stream);
  if (!format)
    throw EInvalidGraphic(QStringLiteral("Unknown picture format at stream position %1").arg(stream.Position()));
  std::unique_ptr<TGraphic> graphic = NewGraphic(*format);
  graphic->LoadFromStream(stream);
  Hold(std::move(graphic));
}

void TPicture::SaveToStream(TStream &stream) {
  if (graphic_)
    graphic_->SaveToStream(stream);
}

void TPicture::ReadData(TStream &stream) {
  const Int64 start = stream.Position();
  try {
    ReadGraphic(stream);
  } catch (...) {
    // Everything from start to the end of the stream is kept, so the stream must end with this
    // property's data. With start 0 and size 50, all 50 bytes are kept, the class name included.
    AnsiString data(std::size_t(stream.Size() - start), '\0');
    stream.Seek(start, soBeginning);
    stream.ReadBuffer(data.data(), Int64(data.size()));
    unreadData_ = std::move(data);
    throw;
  }
}

// An icon, for example, begins with the byte 5 and the letters TIcon. A length of 0 empties the
// picture and reads no further.
void TPicture::ReadGraphic(TStream &stream) {
  unsigned char length = 0;
  stream.ReadBuffer(&length, 1);
  AnsiString className(length, '\0');
  stream.ReadBuffer(className.data(), length);
  if (className.empty()) {
    Hold(nullptr);
    return;
  }
  const TGraphicFormat *format = FindGraphicFormatByClass(QString::fromLatin1(className.data(), int(className.size())));
  if (!format)
    throw EInvalidGraphic(QStringLiteral("Unknown picture class %1").arg(QString::fromLatin1(className.c_str())));
  std::unique_ptr<TGraphic> graphic = NewGraphic(*format);
  graphic->ReadData(stream);
  Hold(std::move(graphic));
}

void TPicture::WriteData(TStream &stream) {
  if (!unreadData_.empty()) {
    stream.WriteBuffer(unreadData_.data(), Int64(unreadData_.size()));
    return;
  }
  // The cut to 255 characters keeps the length within its single byte.
  QByteArray className = graphic_ ? graphic_->ClassName().toLatin1().left(255) : QByteArray();
  unsigned char length = static_cast<unsigned char>(className.size());
  stream.WriteBuffer(&length, 1);
  stream.WriteBuffer(className.constData(), length);
  if (graphic_)
    graphic_->WriteData(stream);
}

void TPicture::DefineProperties(TFiler &filer) {
  filer.DefineBinaryProperty(
      QStringLiteral("Data"), [this](TStream &stream) { ReadData(stream); },
      [this](TStream &stream) { WriteData(stream); }, !unreadData_.empty() || (graphic_ && !graphic_->Empty()));
}

void TPicture::Assign(TPersistent *source) {
  if (!source) {
    Hold(nullptr);
    return;
  }
  if (auto *picture = dynamic_cast<TPicture *>(source)) {
    AnsiString unread = picture->unreadData_; // SetGraphic clears it (also when picture is this one)
    SetGraphic(picture->Graphic());
    unreadData_ = std::move(unread);
    return;
  }
  if (auto *graphic = dynamic_cast<TGraphic *>(source)) {
    SetGraphic(graphic);
    return;
  }
  TPersistent::Assign(source);
}
