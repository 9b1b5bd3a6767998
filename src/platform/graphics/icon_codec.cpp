// The icon directory reader and the decoder of its BMP and PNG images.
#include "platform/graphics/icon_codec.h"

#include "platform/graphics/bmp_codec.h"
#include "platform/graphics/graphic_data.h"
#include "platform/graphics/png_codec.h"
#include "platform/rtl/exceptions.h"

#include <cstring>
#include <cstdlib>

namespace {

// Reads an icon directory with the bytes its images span, chooses one image and decodes it to
// ARGB32. ReadIconFile checks each entry against the available bytes, and DecodeIconImage relies
// on that when it indexes into the kept bytes. Data that starts with the PNG signature goes to the
// PNG decoder. The rest goes to DecodeDib, which reads uncompressed 32-bit pixels itself, hands
// other formats to the BMP reader and then applies the AND mask.
constexpr int DirectoryHeaderSize = 6;
constexpr int DirectoryEntrySize = 16;
constexpr int MaxIconSide = 1024;

[[noreturn]] void IconFail(const QString &why) { throw EInvalidGraphic("Icon image is not valid: " + why); }

using qlx::graphics::LittleEndian16;
using qlx::graphics::LittleEndian32;
using qlx::graphics::PutLittleEndian16;
using qlx::graphics::PutLittleEndian32;

// The header of a device-independent bitmap inside an icon.
struct TDibHeader {
  quint32 headerSize = 0;
  long long width = 0;
  long long height = 0; // of the colour image: half the height the header gives
  int bitCount = 0;
  quint32 compression = 0;
  quint32 paletteEntries = 0;
  int paletteEntrySize = 4;
};

// Brings the 12-byte header with 16-bit sizes and the longer ones with 32-bit sizes into one form.
// On return both sides lie in 1 to MaxIconSide, which keeps the offset arithmetic in DecodeDib far
// from 64-bit overflow.
TDibHeader ReadDibHeader(const uchar *p, quint32 size) {
  TDibHeader h;
  if (size < 4)
    IconFail(QStringLiteral("an image of %1 bytes").arg(size));
  h.headerSize = LittleEndian32(p);
  if (h.headerSize != 12 && (h.headerSize < 40 || h.headerSize > 124))
    IconFail(QStringLiteral("unknown bitmap header size %1").arg(h.headerSize));
  // The fields below are read at fixed offsets, the last ending at byte 36, so this check together
  // with the minimum of 40 keeps those reads inside the image.
  if (h.headerSize > size)
    IconFail(QStringLiteral("the bitmap header of %1 bytes is longer than the image's %2").arg(h.headerSize).arg(size));
  long long doubleHeight;
  if (h.headerSize == 12) {
    h.width = LittleEndian16(p + 4);
    doubleHeight = LittleEndian16(p + 6);
    h.bitCount = LittleEndian16(p + 10);
    h.paletteEntrySize = 3;
  } else {
    h.width = qint32(LittleEndian32(p + 4));
    doubleHeight = qint32(LittleEndian32(p + 8));
    h.bitCount = LittleEndian16(p + 14);
    h.compression = LittleEndian32(p + 16);
    h.paletteEntries = LittleEndian32(p + 32);
  }
  // The stored height counts colour rows plus mask rows, so a 32 x 32 icon says 32 x 64. The
  // signed casts above turn a top-down bitmap's height negative, and it is refused here.
  if (h.width <= 0 || doubleHeight <= 0 || doubleHeight % 2 != 0)
    IconFail(QStringLiteral("the bitmap size %1 x %2 is not an icon's (twice the image height)").arg(h.width).arg(doubleHeight));
  h.height = doubleHeight / 2;
  if (h.width > MaxIconSide || h.height > MaxIconSide)
    IconFail(QStringLiteral("the size %1 x %2 is too large for an icon").arg(h.width).arg(h.height));
  // A count of zero means the full palette of that depth: 4 bits give 1 << 4 = 16 entries.
  if (h.bitCount <= 8 && h.paletteEntries == 0)
    h.paletteEntries = 1u << h.bitCount;
  if (h.bitCount > 8)
    h.paletteEntries = 0;
  return h;
}

// Rows are padded to whole 32-bit units: at 1 bit, 32 pixels take 63 / 32 * 4 = 4 bytes and 33
// pixels take 64 / 32 * 4 = 8.
long long Stride(long long width, int bits) { return (width * bits + 31) / 32 * 4; }

// 32-bit images carry their own alpha channel.
QImage DecodeAlphaPixels(const TDibHeader &h, const uchar *bits) {
  QImage image(int(h.width), int(h.height), QImage::Format_ARGB32);
  for (long long row = 0; row < h.height; ++row) {
    const uchar *line = bits + row * Stride(h.width, 32);
    // The rows are stored bottom-up, so row 0 becomes the last scan line.
    auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(h.height - 1 - row)));
    for (long long x = 0; x < h.width; ++x)
      out[x] = qRgba(line[4 * x + 2], line[4 * x + 1], line[4 * x], line[4 * x + 3]);
  }
  return image;
}

// The colour part read by the BMP reader, given a file header in front of it
// and the colour image's own height.
QImage DecodeColourPixels(const TDibHeader &h, const uchar *dib, quint32 size) {
  // Working on a copy lets the height be patched while the icon's own bytes stay as they were
  // read.
  std::string file(14 + size_t(size), '\0');
  auto *f = reinterpret_cast<uchar *>(file.data());
  f[0] = 'B', f[1] = 'M';
  PutLittleEndian32(f + 2, quint32(file.size()));
  std::memcpy(f + 14, dib, size);
  // The height sits at offset 6 as 16 bits in the short header and at offset 8 as 32 bits in the
  // others. Left doubled, it would make the reader take the mask for colour rows.
  if (h.headerSize == 12)
    PutLittleEndian16(f + 14 + 6, quint32(h.height));
  else {
    PutLittleEndian32(f + 14 + 8, quint32(h.height));
    PutLittleEndian32(f + 14 + 20, 0); // the image size field counted the mask too
  }
  TMemoryStream stream(std::move(file));
  try {
    return ReadBmp(stream).image.convertToFormat(QImage::Format_ARGB32);
  } catch (const EInvalidGraphic &e) {
    // Raised anew so that the message gets the icon prefix.
    IconFail(e.Message());
  }
}

QImage DecodeDib(const uchar *dib, quint32 size) {
  TDibHeader h = ReadDibHeader(dib, size);
  // For 32 x 32 pixels at 4 bits with a 40-byte header, the pixels start at 40 + 16 * 4 = 104, the
  // colour rows take 16 * 32 = 512 bytes, and the mask runs from 616 to 744. The extra 12 bytes
  // are the three channel masks that follow a 40-byte header with compression 3.
  const long long pixelsAt = h.headerSize + (long long)h.paletteEntries * h.paletteEntrySize +
                             (h.compression == 3 && h.headerSize == 40 ? 12 : 0);
  const long long colourBytes = Stride(h.width, h.bitCount) * h.height;
  const long long maskAt = pixelsAt + colourBytes;
  const long long maskBytes = Stride(h.width, 1) * h.height;
  QImage image;
  if (h.bitCount == 32 && h.compression == 0) {
    // DecodeAlphaPixels does no bounds checks of its own, so the whole pixel block must be known
    // to fit first.
    if (maskAt > size)
      IconFail(QStringLiteral("the 32-bit pixels need %1 bytes, the image has %2").arg(maskAt).arg(size));
    image = DecodeAlphaPixels(h, dib + pixelsAt);
    bool anyAlpha = false;
    for (int y = 0; y < image.height() && !anyAlpha; ++y)
      for (int x = 0; x < image.width() && !anyAlpha; ++x)
        anyAlpha = qAlpha(image.pixel(x, y)) != 0;
    // One pixel with non-zero alpha is enough to make the alpha channel decide alone; the AND mask
    // is then ignored.
    if (anyAlpha)
      return image;
    // Alpha that is zero throughout would hide the whole icon. The detour through RGB32 sets each
    // pixel opaque and leaves transparency to the mask.
    image = image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_ARGB32);
  } else {
    image = DecodeColourPixels(h, dib, size);
  }
  // The AND mask: a set bit makes the pixel transparent. Icons without one are opaque.
  if (maskAt + maskBytes > size)
    return image;
  for (long long row = 0; row < h.height; ++row) {
    const uchar *line = dib + maskAt + row * Stride(h.width, 1);
    auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(h.height - 1 - row)));
    // The leftmost pixel is the highest bit: x = 10 tests byte 1 with a shift of 7 - 2 = 5.
    for (long long x = 0; x < h.width; ++x)
      if ((line[x >> 3] >> (7 - (x & 7))) & 1)
        out[x] = 0;
  }
  return image;
}

} // namespace

TIconFile ReadIconFile(TStream &stream) {
  const Int64 start = stream.Position();
  const Int64 available = std::max<Int64>(0, stream.Size() - start);
  TIconFile file;
  try {
    if (available < DirectoryHeaderSize)
      IconFail(QStringLiteral("the data has %1 bytes, fewer than the directory header").arg(available));
    uchar header[DirectoryHeaderSize];
    stream.ReadBuffer(header, DirectoryHeaderSize);
    const int type = LittleEndian16(header + 2), count = LittleEndian16(header + 4);
    if (type != 0 && type != 1)
      IconFail(QStringLiteral("resource type %1 is not an icon").arg(type));
    if (count == 0)
      IconFail(QStringLiteral("the directory lists no image"));
    // Checked before the directory is allocated, so a count larger than the data can hold costs no
    // memory.
    const Int64 directorySize = DirectoryHeaderSize + Int64(count) * DirectoryEntrySize;
    if (directorySize > available)
      IconFail(QStringLiteral("the directory of %1 images needs %2 bytes, the data has %3").arg(count).arg(directorySize).arg(available));
    AnsiString directory(std::size_t(directorySize - DirectoryHeaderSize), '\0');
    stream.ReadBuffer(directory.data(), Int64(directory.size()));
    Int64 end = directorySize;
    for (int i = 0; i < count; ++i) {
      const auto *e = reinterpret_cast<const uchar *>(directory.data()) + i * DirectoryEntrySize;
      TIconEntry entry;
      entry.width = e[0] ? e[0] : 256;
      entry.height = e[1] ? e[1] : 256;
      entry.bitCount = LittleEndian16(e + 6);
      entry.size = LittleEndian32(e + 8);
      entry.offset = LittleEndian32(e + 12);
      // Widening the offset before the addition matters: two 32-bit values could wrap round and
      // pass the test.
      if (entry.offset < directorySize || entry.size == 0 || Int64(entry.offset) + entry.size > available)
        IconFail(QStringLiteral("image %1 claims %2 bytes at offset %3, outside the %4 bytes of the file")
                 .arg(i + 1)
                 .arg(entry.size)
                 .arg(entry.offset)
                 .arg(available));
      end = std::max<Int64>(end, Int64(entry.offset) + entry.size);
      file.entries.push_back(entry);
    }
    file.bytes.assign(reinterpret_cast<const char *>(header), DirectoryHeaderSize);
    file.bytes += directory;
    // The kept bytes begin with the directory, so entry offsets index them directly. Gaps between
    // images are kept; data behind the furthest image is not read.
    file.bytes.resize(std::size_t(end));
    stream.ReadBuffer(file.bytes.data() + directorySize, end - directorySize);
  } catch (...) {
    stream.SetPosition(start);
    throw;
  }
  return file;
}

// Returns -1 for an empty list. Areas are compared, not sides: 16 x 16 is 768 away from 1024 and
// 48 x 48 is 1280 away, so the smaller one wins. On a full tie the earlier entry stays.
int ChooseIconEntry(const std::vector<TIconEntry> &entries) {
  int best = -1;
  long long bestDistance = 0;
  for (int i = 0; i < int(entries.size()); ++i) {
    const long long distance = std::llabs(static_cast<long long>(entries[i].width) * entries[i].height -
                                          PreferredIconSize * PreferredIconSize);
    if (best < 0 || distance < bestDistance ||
        (distance == bestDistance && entries[i].bitCount > entries[best].bitCount)) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

QImage DecodeIconImage(const TIconFile &file, int index) {
  // This also catches the -1 that ChooseIconEntry gives for an empty list.
  if (index < 0 || index >= int(file.entries.size()))
    IconFail(QStringLiteral("there is no image %1").arg(index + 1));
  const TIconEntry &entry = file.entries[std::size_t(index)];
  const auto *data = reinterpret_cast<const uchar *>(file.bytes.data()) + entry.offset;
  if (entry.size >= 8 && std::memcmp(data, PngSignature, 8) == 0)
    return DecodePng(file.bytes.substr(entry.offset, entry.size)).convertToFormat(QImage::Format_ARGB32);
  return DecodeDib(data, entry.size);
}
