// The BMP reader (bounded: headers checked against the data before any read or
// allocation) and writer.
#include "platform/graphics/bmp_codec.h"

#include "platform/rtl/exceptions.h"

#include <QHash>
#include <algorithm>
#include <bit>

namespace {

// Turns BMP bytes into an image with its palette, and an image back into BMP bytes. Reading goes
// one way: file header, bitmap header with its masks, palette, then the pixel data as one block,
// which is decoded into an image allocated only after that block was read. These reads share one
// bounded input that counts offsets from where the stream stood, so a BMP may lie inside a longer
// stream. The decoders rely on the limits that the header step has checked. Writing builds the
// complete file in memory and hands it to the stream in a single call.
constexpr quint32 BI_RGB = 0;
constexpr quint32 BI_RLE8 = 1;
constexpr quint32 BI_RLE4 = 2;
constexpr quint32 BI_BITFIELDS = 3;
constexpr int FileHeaderSize = 14;
constexpr int InfoHeaderSize = 40;
// Limits each side on its own, before the product is compared with MaxBitmapPixels. A width of
// 65536 still passes, but then with at most 1024 rows.
constexpr long long MaxDimension = 1 << 16;

[[noreturn]] void Fail(const QString &why) { throw EInvalidGraphic("Bitmap image is not valid: " + why); }

quint16 U16(const uchar *p) { return quint16(p[0] | (p[1] << 8)); }
// Little-endian. Each byte is widened before the shift, because a top byte of 128 or more shifted
// by 24 as an int would reach the sign bit.
quint32 U32(const uchar *p) { return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24); }
qint32 S32(const uchar *p) { return qint32(U32(p)); }

// The bytes of one BMP file in a stream, read only where the stream holds them.
class TBmpInput {
public:
  // The size is what lies behind the current position. A position past the stream's end gives 0,
  // so that every later read of data fails with a message.
  explicit TBmpInput(TStream &stream) : stream_(stream), start_(stream.Position()) {
    size_ = std::max<Int64>(0, stream.Size() - start_);
  }
  Int64 Size() const { return size_; }
  Int64 Start() const { return start_; }

  // count bytes at offset (from the file's start); what names them for the error.
  QByteArray Read(Int64 offset, Int64 count, const QString &what) {
    // Subtracting instead of adding keeps a huge count from overflowing, and offset <= size_ is
    // already known by then. With 100 bytes, offset 90 and count 20 fail because 20 > 10.
    if (offset < 0 || count < 0 || offset > size_ || count > size_ - offset)
      Fail(QStringLiteral("%1 needs %2 bytes at offset %3, but the data has %4 bytes")
               .arg(what)
               .arg(count)
               .arg(offset)
               .arg(size_));
    stream_.SetPosition(start_ + offset);
    // Allocated only after the check above, so the buffer is never larger than the data the stream
    // reports.
    QByteArray bytes(qsizetype(count), '\0');
    stream_.ReadBuffer(bytes.data(), count);
    return bytes;
  }

private:
  TStream &stream_;
  Int64 start_;
  Int64 size_;
};

const uchar *Bytes(const QByteArray &data) { return reinterpret_cast<const uchar *>(data.constData()); }

// One form for both kinds of header. A 12-byte header leaves compression, topDown, sizeImage and
// colorsUsed at these defaults, which makes it uncompressed, bottom-up and with a full palette.
struct THeader {
  int headerSize = 0;
  bool core = false;
  long long width = 0;
  long long height = 0; // rows, positive
  bool topDown = false;
  int planes = 0;
  int bitCount = 0;
  quint32 compression = BI_RGB;
  quint32 sizeImage = 0;
  quint32 colorsUsed = 0;
  quint32 masks[3] = {0, 0, 0};
  int maskBytes = 0; // bit fields stored after a 40-byte header
};

// Returns only when size, planes, depth, compression and colour count fit together; anything else
// raises. ReadPalette and the decoders do not check these again, so a new format has to be
// admitted here first.
THeader ReadHeader(TBmpInput &input) {
  THeader h;
  QByteArray sizeField = input.Read(FileHeaderSize, 4, QStringLiteral("the header size"));
  // The clamp keeps a field of 0x80000000 or more from becoming a negative int; the range test
  // below then refuses it.
  h.headerSize = int(std::min<quint32>(U32(Bytes(sizeField)), 0x7FFFFFFF));
  if (h.headerSize != 12 && (h.headerSize < InfoHeaderSize || h.headerSize > 124))
    Fail(QStringLiteral("unknown header size %1").arg(h.headerSize));
  QByteArray header = input.Read(FileHeaderSize, h.headerSize, QStringLiteral("the bitmap header"));
  const uchar *p = Bytes(header);
  if (h.headerSize == 12) {
    h.core = true;
    h.width = U16(p + 4);
    h.height = U16(p + 6);
    h.planes = U16(p + 8);
    h.bitCount = U16(p + 10);
  } else {
    h.width = S32(p + 4);
    // Held in 64 bits because the lowest 32-bit value has no positive counterpart in 32 bits. A
    // stored height of -200 becomes 200 rows with topDown set.
    long long height = S32(p + 8);
    h.topDown = height < 0;
    h.height = height < 0 ? -height : height;
    h.planes = U16(p + 12);
    h.bitCount = U16(p + 14);
    h.compression = U32(p + 16);
    h.sizeImage = U32(p + 20);
    h.colorsUsed = U32(p + 32);
  }
  if (h.width <= 0 || h.height <= 0)
    Fail(QStringLiteral("the size %1 x %2 is empty or negative").arg(h.width).arg(h.height));
  if (h.width > MaxDimension || h.height > MaxDimension || h.width * h.height > MaxBitmapPixels)
    Fail(QStringLiteral("the size %1 x %2 is too large").arg(h.width).arg(h.height));
  if (h.planes != 1)
    Fail(QStringLiteral("%1 colour planes").arg(h.planes));
  static const int validBits[] = {1, 4, 8, 16, 24, 32};
  if (std::find(std::begin(validBits), std::end(validBits), h.bitCount) == std::end(validBits))
    Fail(QStringLiteral("%1 bits per pixel").arg(h.bitCount));
  bool compressionFits = h.compression == BI_RGB || (h.compression == BI_RLE8 && h.bitCount == 8) ||
                         (h.compression == BI_RLE4 && h.bitCount == 4) ||
                         (h.compression == BI_BITFIELDS && (h.bitCount == 16 || h.bitCount == 32));
  if (!compressionFits)
    Fail(QStringLiteral("compression %1 with %2 bits per pixel is not supported").arg(h.compression).arg(h.bitCount));
  if (h.topDown && (h.compression == BI_RLE8 || h.compression == BI_RLE4))
    Fail(QStringLiteral("a compressed bitmap cannot be stored top-down"));
  // Keeps the palette within the range of the indexes and makes the conversion to int in
  // ReadPalette exact. With 4 bits, 16 colours pass and 17 fail. Deeper images skip the test, as
  // their count is not used.
  if (h.bitCount <= 8 && h.colorsUsed > (1u << h.bitCount))
    Fail(QStringLiteral("%1 palette colours for %2 bits per pixel").arg(h.colorsUsed).arg(h.bitCount));

  // The masks for pixels without bit fields: 5-5-5 for 16 bits, one byte per channel for 32. Bit
  // fields replace them below.
  if (h.bitCount == 16) {
    h.masks[0] = 0x7C00, h.masks[1] = 0x03E0, h.masks[2] = 0x001F;
  } else if (h.bitCount == 32) {
    h.masks[0] = 0xFF0000, h.masks[1] = 0x00FF00, h.masks[2] = 0x0000FF;
  }
  if (h.compression == BI_BITFIELDS) {
    const uchar *m = p + 40;
    // Declared outside the branch because m points into its bytes until the masks have been read.
    QByteArray extra;
    // Three masks at offset 40 need a header of 40 + 12 = 52 bytes. With a shorter one they follow
    // the header, and maskBytes moves the earliest place for the pixel data by those 12 bytes.
    if (h.headerSize < 52) {
      h.maskBytes = 12;
      extra = input.Read(FileHeaderSize + h.headerSize, 12, QStringLiteral("the bit fields"));
      m = Bytes(extra);
    }
    for (int i = 0; i < 3; ++i)
      h.masks[i] = U32(m + 4 * i);
  }
  return h;
}

// The file's palette (its own number of colours).
QList<QRgb> ReadPalette(TBmpInput &input, const THeader &h) {
  // A count of 0 stands for the full palette, so 8 bits then give 256 entries.
  int entries = h.colorsUsed ? int(h.colorsUsed) : (1 << h.bitCount);
  QList<QRgb> palette(entries);
  // Entries are stored blue, green, red; the fourth byte outside core files is skipped. 256
  // colours take 768 bytes in a core file and 1024 otherwise.
  int entrySize = h.core ? 3 : 4;
  QByteArray bytes = input.Read(FileHeaderSize + h.headerSize + h.maskBytes, Int64(entries) * entrySize,
                                QStringLiteral("the palette of %1 colours").arg(entries));
  const uchar *p = Bytes(bytes);
  for (int i = 0; i < entries; ++i)
    palette[i] = qRgb(p[i * entrySize + 2], p[i * entrySize + 1], p[i * entrySize]);
  return palette;
}

// One colour channel of a bit-field pixel, scaled to 0..255.
struct TChannel {
  quint32 mask = 0;
  int shift = 0;
  quint32 max = 0;
  explicit TChannel(quint32 m) : mask(m) {
    // A zero mask has no lowest set bit to shift to. It leaves max at 0, and the channel then
    // reads as 0 for every pixel.
    if (m) {
      shift = std::countr_zero(m);
      max = m >> shift;
    }
  }
  int operator()(quint32 pixel) const {
    if (!max)
      return 0;
    // Adding max / 2 rounds to the nearest value. The green mask 0x07E0 has shift 5 and max 63, so
    // a field of 32 gives (8160 + 31) / 63 = 130. The product is 64 bits wide because a wide mask
    // times 255 would not fit 32.
    return int((quint64((pixel & mask) >> shift) * 255 + max / 2) / max);
  }
};

// Needs data to hold stride * height bytes, which is exactly what ReadBmp reads for uncompressed
// images.
void DecodeRows(const THeader &h, const QByteArray &data, long long stride, QImage &image) {
  const uchar *bits = Bytes(data);
  const int w = int(h.width);
  TChannel red(h.masks[0]), green(h.masks[1]), blue(h.masks[2]);
  for (long long row = 0; row < h.height; ++row) {
    const uchar *line = bits + row * stride;
    // Bottom-up files store the lowest row first: of 10 rows, stored row 0 goes to y = 9.
    int y = int(h.topDown ? row : h.height - 1 - row);
    if (h.bitCount <= 8) {
      uchar *out = image.scanLine(y);
      for (int x = 0; x < w; ++x) {
        switch (h.bitCount) {
        case 1:
          // The leftmost pixel is in the highest bit. Pixel 10 is in byte 1, shifted down by 7 - 2
          // = 5.
          out[x] = (line[x >> 3] >> (7 - (x & 7))) & 1;
          break;
        case 4:
          // Even pixels are in the high half of the byte, odd ones in the low half.
          out[x] = (line[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
          break;
        default:
          out[x] = line[x];
        }
      }
      continue;
    }
    auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < w; ++x) {
      if (h.bitCount == 24) {
        out[x] = qRgb(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
      } else {
        quint32 pixel = h.bitCount == 16 ? U16(line + 2 * x) : U32(line + 4 * x);
        out[x] = qRgb(red(pixel), green(pixel), blue(pixel));
      }
    }
  }
}

// Run-length decoding; pixels that the runs place outside the image are dropped.
void DecodeRle(const THeader &h, const QByteArray &data, QImage &image) {
  const uchar *p = Bytes(data);
  const qsizetype n = data.size();
  const bool four = h.compression == BI_RLE4;
  const long long w = h.width, rows = h.height;
  // y counts upwards from the bottom row; ReadHeader refuses compressed top-down files, so put
  // needs no other order. Both are 64-bit, as moves may carry them far outside the image.
  long long x = 0, y = 0;
  auto put = [&](int index) {
    if (x < w && y < rows)
      image.scanLine(int(rows - 1 - y))[x] = uchar(index);
    // Advances for dropped pixels too, so that the position stays in step with the data.
    ++x;
  };
  qsizetype pos = 0;
  // Data that stops without an end mark is accepted. Pixels not reached keep index 0 from the fill
  // in ReadBmp.
  while (pos + 1 < n && y < rows) {
    int count = p[pos], value = p[pos + 1];
    pos += 2;
    if (count > 0) {
      // With 4 bits the two halves of value alternate: count 5 with 0x3A gives 3, 10, 3, 10, 3.
      // Stopping at the right edge only skips pixels that put would drop.
      for (int k = 0; k < count && x < w; ++k)
        put(four ? ((k & 1) ? value & 15 : value >> 4) : value);
      continue;
    }
    // A count of 0 makes the second byte a command: 0 ends the row, 1 ends the image, 2 moves by
    // the next two bytes, and 3 or more is that number of literal pixels.
    if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      break;
    } else if (value == 2) {
      if (pos + 2 > n)
        Fail(QStringLiteral("the run-length data ends inside a move"));
      x += p[pos];
      y += p[pos + 1];
      pos += 2;
    } else {
      qsizetype bytes = four ? (value + 1) / 2 : value;
      if (pos + bytes > n)
        Fail(QStringLiteral("the run-length data ends inside a run of %1 pixels").arg(value));
      for (int k = 0; k < value; ++k)
        put(four ? ((k & 1) ? p[pos + k / 2] & 15 : p[pos + k / 2] >> 4) : p[pos + k]);
      // Literal runs are padded to an even length. Five 4-bit pixels take 3 bytes, so pos moves by
      // 4. If the padding is missing at the end, pos passes n and the loop stops.
      pos += bytes + (bytes & 1);
    }
  }
}

} // namespace

TBmpImage ReadBmp(TStream &stream) {
  TBmpInput input(stream);
  QByteArray fileHeader = input.Read(0, FileHeaderSize, QStringLiteral("the file header"));
  const uchar *f = Bytes(fileHeader);
  if (f[0] != 'B' || f[1] != 'M')
    Fail(QStringLiteral("the data does not start with \"BM\""));
  const Int64 fileSize = U32(f + 2);
  const Int64 dataOffsetField = U32(f + 10);
  THeader h = ReadHeader(input);

  TBmpImage result;
  result.bitCount = h.bitCount;
  // True only for exactly these masks. Any other layout is still decoded through its masks, but
  // reported as false.
  result.rgb565 = h.bitCount == 16 && h.masks[0] == 0xF800 && h.masks[1] == 0x07E0 && h.masks[2] == 0x001F;
  QList<QRgb> palette;
  Int64 headersEnd = FileHeaderSize + h.headerSize + h.maskBytes;
  if (h.bitCount <= 8) {
    palette = ReadPalette(input, h);
    // Must count the entries as ReadPalette does. A full 8-bit palette behind a 40-byte header
    // ends at 14 + 40 + 1024 = 1078.
    headersEnd += Int64(h.colorsUsed ? h.colorsUsed : (1u << h.bitCount)) * (h.core ? 3 : 4);
  }
  // An offset field of 0 is taken as pixel data directly behind the headers.
  Int64 dataOffset = dataOffsetField ? dataOffsetField : headersEnd;
  if (dataOffset < headersEnd)
    Fail(QStringLiteral("the pixel data offset %1 lies inside the headers (which end at %2)").arg(dataOffset).arg(headersEnd));

  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, which take 16
  // bytes.
  const long long stride = (h.width * h.bitCount + 31) / 32 * 4;
  Int64 dataSize;
  if (h.compression == BI_RLE8 || h.compression == BI_RLE4)
    dataSize = h.sizeImage ? Int64(h.sizeImage) : input.Size() - dataOffset;
  else
    dataSize = stride * h.height;
  QByteArray data = input.Read(dataOffset, dataSize, QStringLiteral("the pixel data"));

  result.image = QImage(int(h.width), int(h.height), h.bitCount <= 8 ? QImage::Format_Indexed8 : QImage::Format_RGB32);
  if (result.image.isNull())
    Fail(QStringLiteral("no memory for %1 x %2 pixels").arg(h.width).arg(h.height));
  if (h.bitCount <= 8) {
    // Indexes beyond the file's palette show black.
    QList<QRgb> table = palette;
    // Every index the decoders can store needs an entry in the table, while result.palette keeps
    // the file's own count.
    table.resize(qsizetype(1) << h.bitCount, qRgb(0, 0, 0));
    result.image.setColorTable(table);
    // A new QImage has undefined contents, and run-length data may leave pixels unwritten.
    result.image.fill(0);
    result.palette = palette;
  }
  if (h.compression == BI_RLE8 || h.compression == BI_RLE4)
    DecodeRle(h, data, result.image);
  else
    DecodeRows(h, data, stride, result.image);

  Int64 end = dataOffset + dataSize;
  // The size field counts only if it covers the pixel data and lies within the stream. If the data
  // ends at 1000 of 2000 bytes, a field of 1024 moves the stream to 1024, but a field of 900
  // leaves the end at 1000.
  if (fileSize >= end && fileSize <= input.Size())
    end = fileSize;
  stream.SetPosition(input.Start() + end);
  return result;
}

// --- Writing -----------------------------------------------------------------

namespace {

void Put16(QByteArray &out, int value) {
  out.append(char(value & 0xFF));
  out.append(char((value >> 8) & 0xFF));
}

void Put32(QByteArray &out, quint32 value) {
  Put16(out, int(value & 0xFFFF));
  Put16(out, int(value >> 16));
}

QList<QRgb> FixedPalette(int bitCount) {
  QList<QRgb> palette;
  if (bitCount == 1)
    return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  if (bitCount == 4) {
    static const QRgb standard[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
                                    0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    // The table has no alpha. It is added because colours are compared as whole values elsewhere,
    // for instance when WriteBmp matches a palette with a colour table.
    for (QRgb rgb : standard)
      palette << (rgb | 0xFF000000);
    return palette;
  }
  // Six levels in steps of 51 reach 255. The 216 colours and the 40 greys fill all 256 entries.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        palette << qRgb(r * 51, g * 51, b * 51);
  for (int i = 0; i < 40; ++i)
    palette << qRgb(i * 255 / 39, i * 255 / 39, i * 255 / 39);
  return palette;
}

} // namespace

QList<QRgb> ChoosePalette(const QImage &image, int bitCount) {
  const int limit = 1 << bitCount;
  if (image.isNull() || image.width() == 0 || image.height() == 0)
    return FixedPalette(bitCount);
  QList<QRgb> colours;
  QHash<QRgb, bool> seen;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // Forcing alpha makes pixels that differ only in alpha count as one colour.
      QRgb rgb = image.pixel(x, y) | 0xFF000000;
      if (seen.contains(rgb))
        continue;
      // Reached only by a colour not seen before, so an image with exactly 16 colours still keeps
      // its own palette at 4 bits.
      if (colours.size() == limit)
        return FixedPalette(bitCount);
      seen.insert(rgb, true);
      colours << rgb;
    }
  return colours;
}

int NearestPaletteIndex(const QList<QRgb> &palette, QRgb rgb) {
  int best = 0;
  long long bestDistance = -1;
  for (int i = 0; i < palette.size(); ++i) {
    long long dr = qRed(palette[i]) - qRed(rgb), dg = qGreen(palette[i]) - qGreen(rgb),
              db = qBlue(palette[i]) - qBlue(rgb);
    long long distance = dr * dr + dg * dg + db * db;
    // The negative start value lets the first entry in. The strict comparison gives ties to the
    // lowest index; an empty palette returns 0.
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
      if (distance == 0)
        break;
    }
  }
  return best;
}

void WriteBmp(TStream &stream, const QImage &image, int bitCount, const QList<QRgb> &palette, bool rgb565) {
  static const int validBits[] = {1, 4, 8, 16, 24, 32};
  if (std::find(std::begin(validBits), std::end(validBits), bitCount) == std::end(validBits))
    throw EInvalidGraphic(QStringLiteral("Bitmaps cannot be written with %1 bits per pixel").arg(bitCount));
  const bool indexed = bitCount <= 8;
  if (indexed && (palette.isEmpty() || palette.size() > (1 << bitCount)))
    throw EInvalidGraphic(QStringLiteral("A palette of %1 colours does not fit %2 bits per pixel").arg(palette.size()).arg(bitCount));
  const int w = image.width(), h = image.height();
  const long long stride = (static_cast<long long>(w) * bitCount + 31) / 32 * 4;
  const bool bitFields = bitCount == 16 && rgb565;
  // A 4-bit file with 16 colours has its pixels at 14 + 40 + 64 = 118. This sum has to match the
  // header, mask and palette bytes appended below.
  const quint32 offset = FileHeaderSize + InfoHeaderSize + (bitFields ? 12 : 0) + (indexed ? palette.size() * 4 : 0);
  const quint32 imageSize = quint32(stride * h);

  QByteArray out;
  out.reserve(qsizetype(offset + imageSize));
  out.append("BM");
  Put32(out, offset + imageSize);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, InfoHeaderSize);
  Put32(out, quint32(w));
  // A positive height marks the rows as bottom-up, which is why the row loop below runs from the
  // last row to the first.
  Put32(out, quint32(h));
  Put16(out, 1);
  Put16(out, bitCount);
  Put32(out, bitFields ? BI_BITFIELDS : BI_RGB);
  Put32(out, imageSize);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, indexed ? quint32(palette.size()) : 0);
  Put32(out, 0);
  if (bitFields) {
    Put32(out, 0xF800);
    Put32(out, 0x07E0);
    Put32(out, 0x001F);
  }
  if (indexed)
    for (QRgb rgb : palette)
      Put32(out, rgb & 0xFFFFFF);

  // Indexes can be kept only if they mean the same colours in the file, so the image's table must
  // begin with exactly this palette.
  const bool keepIndexes = indexed && image.format() == QImage::Format_Indexed8 &&
                           image.colorTable().mid(0, palette.size()) == palette;
  // Remembers the answer for each colour, so that the search through the palette runs once per
  // distinct colour and not once per pixel.
  QHash<QRgb, int> indexes;
  auto indexOf = [&](int x, int y) {
    // An index beyond a shorter palette cannot be written as it is; such a pixel goes through the
    // colour search instead.
    if (keepIndexes && image.scanLine(y)[x] < palette.size())
      return int(image.scanLine(y)[x]);
    QRgb rgb = image.pixel(x, y) | 0xFF000000;
    auto it = indexes.find(rgb);
    if (it == indexes.end())
      it = indexes.insert(rgb, NearestPaletteIndex(palette, rgb));
    return it.value();
  };
  QByteArray line(qsizetype(stride), '\0');
  for (int row = h - 1; row >= 0; --row) {
    // Needed for each row: pixels of 1 and 4 bits are combined with OR into the bytes, and the
    // padding and the fourth byte of 32-bit pixels are not written at all.
    line.fill('\0');
    auto *p = reinterpret_cast<uchar *>(line.data());
    for (int x = 0; x < w; ++x) {
      if (indexed) {
        int index = indexOf(x, row);
        if (bitCount == 8)
          p[x] = uchar(index);
        else if (bitCount == 4)
          p[x >> 1] |= uchar((index & 15) << ((x & 1) ? 0 : 4));
        else
          p[x >> 3] |= uchar((index & 1) << (7 - (x & 7)));
        continue;
      }
      QRgb rgb = image.pixel(x, row);
      if (bitCount == 16) {
        // Low bits are cut off, not rounded. In 5-6-5 the colour (200, 100, 50) becomes 25, 25, 6,
        // which packs to 0xCB26.
        int value = rgb565 ? ((qRed(rgb) >> 3) << 11) | ((qGreen(rgb) >> 2) << 5) | (qBlue(rgb) >> 3)
                           : ((qRed(rgb) >> 3) << 10) | ((qGreen(rgb) >> 3) << 5) | (qBlue(rgb) >> 3);
        p[2 * x] = uchar(value & 0xFF);
        p[2 * x + 1] = uchar(value >> 8);
      } else {
        int size = bitCount / 8;
        p[size * x] = uchar(qBlue(rgb));
        p[size * x + 1] = uchar(qGreen(rgb));
        p[size * x + 2] = uchar(qRed(rgb));
      }
    }
    out.append(line);
  }
  stream.WriteBuffer(out.constData(), out.size());
}
