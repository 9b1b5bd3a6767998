// The length-prefixed graphic data form and image area resizing.
#include "platform/graphics/graphic_data.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/bmp_codec.h"
#include "platform/graphics/qt_surface.h"
#include "platform/rtl/exceptions.h"

#include <QPainter>
#include <algorithm>

namespace qlx::graphics {

// Moves picture data between streams and images, checking claimed lengths and sizes before memory
// is taken for them. A TBoundedInput measures its range once, on construction, and then seeks from
// that start for each read, so reads may come in any order. It keeps a reference to the stream,
// which must outlive it. The image helpers build on one another: GraphicPixels gets its blank area
// from ResizeImageArea and has the graphic draw itself there.
TBoundedInput::TBoundedInput(TStream &stream, QString errorPrefix)
    : stream_(stream), errorPrefix_(std::move(errorPrefix)), start_(stream.Position()) {
  size_ = std::max<Int64>(0, stream.Size() - start_);
}

AnsiString TBoundedInput::Read(Int64 offset, Int64 count, const QString &what) {
  // Subtracting offset from size_ avoids the overflow that offset + count could give. With 100
  // bytes, 10 at offset 90 pass and 11 fail; 0 bytes at offset 100 are allowed.
  if (offset < 0 || count < 0 || offset > size_ || count > size_ - offset)
    throw EInvalidGraphic(errorPrefix_ + QStringLiteral("%1 needs %2 bytes at offset %3, but the data has %4 bytes")
                                             .arg(what)
                                             .arg(count)
                                             .arg(offset)
                                             .arg(size_));
  stream_.SetPosition(start_ + offset);
  AnsiString bytes(std::size_t(count), '\0');
  stream_.ReadBuffer(bytes.data(), count);
  return bytes;
}

AnsiString ReadSizedData(TStream &stream, const QString &what, bool lengthIncludesItself) {
  uchar field[4];
  stream.ReadBuffer(field, 4);
  const qint32 length = qint32(LittleEndian32(field));
  Int64 size = length;
  // A length of 10 means 6 bytes of data. Negative lengths become 0 here, so the size < 0 test
  // below matters only when the length does not count itself.
  if (lengthIncludesItself)
    size = length <= 4 ? 0 : Int64(length) - 4;
  const Int64 available = stream.Size() - stream.Position();
  if (size < 0 || size > available)
    throw EInvalidGraphic(QStringLiteral("%1 is not valid: its length %2 exceeds the %3 bytes that follow")
                              .arg(what)
                              .arg(length)
                              .arg(available));
  AnsiString bytes(std::size_t(size), '\0');
  stream.ReadBuffer(bytes.data(), size);
  return bytes;
}

void WriteSizedData(TStream &stream, const AnsiString &bytes, bool lengthIncludesItself) {
  const quint64 length = quint64(bytes.size()) + (lengthIncludesItself ? 4 : 0);
  // ReadSizedData takes the field as a signed 32-bit number, so a larger length would come back
  // negative. The limit covers the prefix too when it counts itself.
  if (length > 0x7FFFFFFF)
    throw EWriteError(QStringLiteral("A graphic of %1 bytes is too large to be stored").arg(bytes.size()));
  uchar field[4];
  PutLittleEndian32(field, quint32(length));
  stream.WriteBuffer(field, 4);
  stream.WriteString(bytes);
}

QImage ResizeImageArea(const QImage &image, int width, int height, QRgb fill, const QString &what) {
  // The product is taken in 64 bits: 70000 x 70000 would overflow an int and could slip under the
  // limit.
  if (width < 0 || height < 0 || static_cast<long long>(width) * height > MaxBitmapPixels)
    throw EInvalidGraphic(QStringLiteral("%1 of %2 x %3 pixels cannot be made").arg(what).arg(width).arg(height));
  // An empty area is a valid result, returned as a null image before the isNull test below could
  // report it as a lack of memory.
  if (width == 0 || height == 0)
    return QImage();
  QImage resized(width, height, qAlpha(fill) == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  if (resized.isNull())
    throw EInvalidGraphic(QStringLiteral("No memory for %1 of %2 x %3 pixels").arg(what).arg(width).arg(height));
  resized.fill(fill);
  if (!image.isNull()) {
    QPainter painter(&resized);
    // Source mode copies the old pixels with their alpha; the default mode would blend translucent
    // ones with fill.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, image);
  }
  return resized;
}

QImage GraphicPixels(TGraphic &graphic, QRgb background, const QString &what) {
  // A bitmap hands over its own image, so background and what play no part for it.
  if (auto *bitmap = dynamic_cast<TBitmap *>(&graphic))
    return bitmap->Image();
  QImage area = ResizeImageArea(QImage(), graphic.Width(), graphic.Height(), background, what);
  if (!area.isNull()) {
    // The surface draws into area through a pointer, so the canvas is confined to this block and
    // gone before area is returned.
    TCanvas canvas(MakeImageSurface(&area));
    graphic.Draw(canvas, Rect(0, 0, area.width(), area.height()));
  }
  return area;
}

} // namespace qlx::graphics
