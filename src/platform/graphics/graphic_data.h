// Helpers that the picture classes share: little-endian fields, bounded reads
// of a file inside a stream, the length-prefixed data form in which pictures
// stream some graphics, resizing a raster image's area, the pixels of any graphic.
#pragma once

#include "platform/rtl/streams.h"

#include <QImage>

class TGraphic;
#include <QString>

namespace qlx::graphics {

inline quint16 LittleEndian16(const uchar *p) { return quint16(p[0] | (p[1] << 8)); }
inline quint32 LittleEndian32(const uchar *p) {
  return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
inline void PutLittleEndian16(uchar *p, quint32 value) { p[0] = uchar(value), p[1] = uchar(value >> 8); }
inline void PutLittleEndian32(uchar *p, quint32 value) {
  PutLittleEndian16(p, value), PutLittleEndian16(p + 2, value >> 16);
}

// The bytes of one file that starts at a stream's position. Reads are
// checked against what the stream really holds; a read beyond raises
// EInvalidGraphic with errorPrefix, what is read and where.
class TBoundedInput {
public:
  TBoundedInput(TStream &stream, QString errorPrefix);
  Int64 Start() const { return start_; }
  // The bytes from the start to the stream's end.
  Int64 Size() const { return size_; }
  // count bytes at offset (from the file's start); what names them for the error.
  AnsiString Read(Int64 offset, Int64 count, const QString &what);

private:
  TStream &stream_;
  QString errorPrefix_;
  Int64 start_;
  Int64 size_;
};

// Reads a 32-bit little-endian length and that many bytes. With
// lengthIncludesItself the length counts its own 4 bytes too (and a length of
// 4 or less means no data). EInvalidGraphic naming what when the length is
// negative or runs past the stream's end.
AnsiString ReadSizedData(TStream &stream, const QString &what, bool lengthIncludesItself = false);
// Writes the length (counting itself when asked) and the bytes.
void WriteSizedData(TStream &stream, const AnsiString &bytes, bool lengthIncludesItself = false);

// image's pixels on an area of width x height (what = "A JPEG image" names the
// graphic in errors): pixels that still fit stay, new ones take fill.
// EInvalidGraphic for a negative size or one beyond MaxBitmapPixels.
QImage ResizeImageArea(const QImage &image, int width, int height, QRgb fill, const QString &what);

// The pixels of any graphic at its own size: a bitmap's own, any other
// graphic drawn on an area filled with background (what names it in errors).
QImage GraphicPixels(TGraphic &graphic, QRgb background, const QString &what);

} // namespace qlx::graphics
