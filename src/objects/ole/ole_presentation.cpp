// Finding and decoding an embedded object's cached presentation.
#include "objects/ole/ole_presentation.h"

#include "objects/ole/compound_file.h"

#include <QtEndian>

#include <algorithm>

namespace qlx::ole {

namespace {

// A container writes a few bytes of its own before the compound file.
constexpr qsizetype MaxHeaderBytes = 256;

// Turns container bytes into a picture that can be drawn. ReadPresentation locates the compound
// file, opens it and tries its presentation streams in name order. ParseStream reads one stream's
// header through a TReader, then decodes a bitmap with DibImage or keeps the metafile bytes as
// they are. A format that is not shown yields None without an error and the search goes on, while
// an error ends it.
constexpr quint32 ClipboardMetafilePict = 3;
constexpr quint32 ClipboardDib = 8;
constexpr quint32 ClipboardEnhMetafile = 14;

// A forward cursor over little-endian data. It holds a reference, so the byte array must outlive
// the reader.
class TReader {
public:
  explicit TReader(const QByteArray &data) : data_(data) {}
  bool U32(quint32 &value) {
    if (offset_ + 4 > data_.size())
      return false;
    value = qFromLittleEndian<quint32>(reinterpret_cast<const uchar *>(data_.constData()) + offset_);
    offset_ += 4;
    return true;
  }
  bool Skip(quint32 count) {
    if (count > quint64(data_.size() - offset_))
      return false;
    offset_ += count;
    return true;
  }
  QByteArray Take(quint32 count) {
    // mid returns fewer bytes when too few remain, which is why ParseStream compares the size
    // afterwards.
    const QByteArray bytes = data_.mid(offset_, count);
    offset_ += count;
    return bytes;
  }

private:
  const QByteArray &data_;
  qsizetype offset_ = 0;
};

// A DIB as a BMP file, which QImage reads.
QImage DibImage(const QByteArray &dib) {
  if (dib.size() < 40)
    return {};
  const auto *bytes = reinterpret_cast<const uchar *>(dib.constData());
  const quint32 headerSize = qFromLittleEndian<quint32>(bytes);
  const quint16 bitCount = qFromLittleEndian<quint16>(bytes + 14);
  const quint32 compression = qFromLittleEndian<quint32>(bytes + 16);
  quint32 colors = qFromLittleEndian<quint32>(bytes + 32);
  // A count of zero means the full palette at these depths: 8 bits give 256 colours.
  if (colors == 0 && bitCount <= 8)
    colors = 1u << bitCount;
  // Where the pixels start: file header, bitmap header, then 4 bytes per palette colour, so 14 +
  // 40 + 256 * 4 = 1078 for a full 8-bit palette.
  quint32 offset = 14 + std::min<quint32>(headerSize, quint32(dib.size())) + std::min<quint32>(colors, 256) * 4;
  // Three 4-byte colour masks stand between a 40-byte header and the pixels in this case.
  if (compression == 3 && headerSize == 40)
    offset += 12;
  QByteArray file("BM");
  quint32 fields[3] = {qToLittleEndian(quint32(14 + dib.size())), 0, qToLittleEndian(offset)};
  file.append(reinterpret_cast<const char *>(fields), 12);
  file.append(dib);
  return QImage::fromData(file, "BMP");
}

// One presentation stream; None when its format is not one the system shows.
TOlePresentation ParseStream(const QByteArray &stream, QString &error) {
  TReader reader(stream);
  TOlePresentation result;
  quint32 marker = 0, format = 0, deviceSize = 0, skipped = 0, size = 0;
  if (!reader.U32(marker)) {
    error = QStringLiteral("the presentation stream is truncated");
    return {};
  }
  if (marker == 0xFFFFFFFF || marker == 0xFFFFFFFE) {
    if (!reader.U32(format))
      return {};
  } else if (marker != 0) {
    reader.Skip(marker); // a named clipboard format: not shown
    return {};
  }
  quint32 width = 0, height = 0;
  // deviceSize counts its own four bytes, so 4 means that nothing follows. The order of the terms
  // is the order of the fields, and the test before Skip keeps the subtraction from wrapping.
  const bool read = reader.U32(deviceSize) && deviceSize >= 4 && reader.Skip(deviceSize - 4) &&
                    reader.U32(skipped) && reader.U32(skipped) && reader.U32(skipped) && reader.U32(skipped) &&
                    reader.U32(width) && reader.U32(height) && reader.U32(size);
  if (!read || size > quint64(stream.size())) {
    error = QStringLiteral("the presentation stream is truncated");
    return {};
  }
  const QByteArray data = reader.Take(size);
  if (quint32(data.size()) < size) {
    error = QStringLiteral("the presentation stream is truncated");
    return {};
  }
  result.width = int(std::min<quint32>(width, 10000000));
  result.height = int(std::min<quint32>(height, 10000000));
  if (format == ClipboardDib) {
    result.image = DibImage(data);
    if (result.image.isNull()) {
      error = QStringLiteral("the presentation bitmap cannot be read");
      return {};
    }
    result.kind = TOlePresentation::Bitmap;
  } else if (format == ClipboardMetafilePict || format == ClipboardEnhMetafile) {
    result.kind = TOlePresentation::Metafile;
    result.metafile = data;
  }
  return result;
}

} // namespace

TOlePresentation ReadPresentation(const QByteArray &containerBytes, QString &error) {
  // The 8 added bytes let a signature that starts right at MaxHeaderBytes still be found whole.
  const qsizetype start = containerBytes.left(MaxHeaderBytes + 8).indexOf(QByteArray(CompoundFileSignature, 8));
  if (start < 0) {
    error = QStringLiteral("the OLE data holds no compound file");
    return {};
  }
  TCompoundFile file;
  if (!file.Open(containerBytes.mid(start), error))
    return {};
  std::vector<QString> names;
  for (const QString &name : file.StreamNames())
    if (name.startsWith(QStringLiteral("\x02OlePres")))
      names.push_back(name);
  std::sort(names.begin(), names.end());
  for (const QString &name : names) {
    const std::optional<QByteArray> stream = file.ReadStream(name, error);
    if (!stream)
      return {};
    TOlePresentation presentation = ParseStream(*stream, error);
    // error must be empty on entry, because a message left in it would end the search at the first
    // stream.
    if (presentation.kind != TOlePresentation::None || !error.isEmpty())
      return presentation;
  }
  return {};
}

} // namespace qlx::ole
