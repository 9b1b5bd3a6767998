// The PNG chunk walker that checks a file before Qt decodes it, and the encoder.
#include "platform/graphics/png_codec.h"

#include "platform/graphics/bmp_codec.h"
#include "platform/rtl/exceptions.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

// Qt's own limit on decoded pixel memory; the pixel count is bounded by the
// header check already, and 16-bit files decode to 8 bytes per pixel.
constexpr int DecoderAllocationLimitMB = 1024;

// Checks PNG data chunk by chunk before Qt decodes it. ReadPngFile copies the stream one chunk at
// a time and passes each to CheckChunk, which records in a TWalk what later chunks are judged by;
// after IEND, CheckImageData inflates the recorded IDAT pieces to prove that they fill the image.
// DecodePng repeats this walk on bytes in memory before it starts the reader. Each failed check
// throws through here, and TStreamRewind then puts the stream back.
[[noreturn]] void PngFail(const QString &why) { throw EInvalidGraphic("PNG image is not valid: " + why); }

// The casts come before the shifts because a byte of 0x80 or more shifted by 24 does not fit a
// signed int. The bytes 00 00 00 0D give 13.
quint32 BigEndian32(const uchar *p) {
  return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// The name goes into error messages before its bytes are known to be letters, so unprintable ones
// become question marks.
QString ChunkName(const uchar *type) {
  QString name;
  for (int i = 0; i < 4; ++i)
    name += (type[i] >= 0x20 && type[i] < 0x7F) ? QChar(type[i]) : QChar('?');
  return name;
}

bool IsChunkType(const uchar *type, const char *name) { return std::memcmp(type, name, 4) == 0; }

// Writes info only after all checks have passed. CheckChunk calls it for the first chunk, so later
// checks can rely on the size, depth and colour type.
void CheckHeader(const uchar *data, quint32 length, TPngInfo &info) {
  if (length != 13)
    PngFail(QStringLiteral("the IHDR chunk has %1 bytes instead of 13").arg(length));
  const quint32 width = BigEndian32(data), height = BigEndian32(data + 4);
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
    PngFail(QStringLiteral("the size %1 x %2 is empty or out of range").arg(width).arg(height));
  // The product needs 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass.
  if (quint64(width) * height > quint64(MaxBitmapPixels))
    PngFail(QStringLiteral("the size %1 x %2 is too large").arg(width).arg(height));
  const int depth = data[8], colorType = data[9];
  bool depthFits = false;
  // Besides pairing depth with colour type, this lets through only 0, 2, 3, 4 and 6, which keeps
  // the channel table in RowBytes within its bounds.
  switch (colorType) {
  case 0:
    depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    break;
  case 3:
    depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8;
    break;
  case 2:
  case 4:
  case 6:
    depthFits = depth == 8 || depth == 16;
    break;
  default:
    PngFail(QStringLiteral("unknown colour type %1").arg(colorType));
  }
  if (!depthFits)
    PngFail(QStringLiteral("bit depth %1 does not go with colour type %2").arg(depth).arg(colorType));
  if (data[10] != 0 || data[11] != 0 || data[12] > 1)
    PngFail(QStringLiteral("unknown compression, filter or interlace method (%1, %2, %3)").arg(data[10]).arg(data[11]).arg(data[12]));
  info.width = int(width);
  info.height = int(height);
  info.bitDepth = depth;
  info.colorType = colorType;
  info.interlaced = data[12] == 1;
}

// What the walk has seen so far, to check the order of the critical chunks.
struct TWalk {
  // Holds meaningful values only once header is true.
  TPngInfo info;
  bool header = false;
  bool palette = false;
  int dataChunks = 0;
  // Set by the first other chunk after an IDAT; another IDAT after that is an error.
  bool dataEnded = false;
  std::vector<std::pair<std::size_t, quint32>> data; // offset in the file and length of each IDAT's data
};

long long RowBytes(long long width, const TPngInfo &info) {
  // Indexed by colour type; the zeros stand at 1 and 5, which CheckHeader refuses.
  static const int channels[] = {1, 0, 3, 1, 2, 0, 4};
  // Rounds the bits up to whole bytes: 10 grey pixels of 1 bit take 2 bytes, 3 with the filter
  // byte.
  return 1 + (width * channels[info.colorType] * info.bitDepth + 7) / 8; // with the filter byte
}

// The bytes the image data must inflate to: every row of every pass with its filter byte.
long long ExpectedImageBytes(const TPngInfo &info) {
  if (!info.interlaced)
    return info.height * RowBytes(info.width, info);
  // Each pass is given as first column, first row, column step and row step.
  static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  long long total = 0;
  for (const auto &p : passes) {
    // Counts the pass's columns by rounding up. A width of 10 in the first pass gives (10 - 0 + 7)
    // / 8 = 2, columns 0 and 8; a width of 1 in the second gives (1 - 4 + 7) / 8 = 0.
    const long long columns = (info.width - p[0] + p[2] - 1) / p[2];
    const long long rows = (info.height - p[1] + p[3] - 1) / p[3];
    // A pass without pixels has no rows in the data, so it must not add filter bytes either.
    if (columns > 0 && rows > 0)
      total += rows * RowBytes(columns, info);
  }
  return total;
}

// Inflates the image data without keeping it, to find data that is cut short
// or damaged before the decoder sees it. Stops once the image is complete, so
// the work is bounded by the header's size.
void CheckImageData(const AnsiString &file, const TWalk &walk) {
  const long long expected = ExpectedImageBytes(walk.info);
  z_stream z{};
  if (inflateInit(&z) != Z_OK)
    PngFail(QStringLiteral("the image data cannot be inflated (no memory)"));
  std::vector<Bytef> scratch(1 << 16);
  long long produced = 0;
  int status = Z_OK;
  // The IDAT chunks are pieces of one zlib stream, cut at arbitrary places, so a single z_stream
  // runs on across all of them.
  for (const auto &[offset, length] : walk.data) {
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(file.data() + offset));
    z.avail_in = length;
    while (z.avail_in > 0 && status == Z_OK && produced < expected) {
      z.next_out = scratch.data();
      // Offers no more room than is still missing, so produced cannot exceed expected, however
      // much the data would inflate to.
      z.avail_out = uInt(std::min<long long>(Int64(scratch.size()), expected - produced));
      status = inflate(&z, Z_NO_FLUSH);
      produced += Int64(z.next_out - scratch.data());
      if (status == Z_BUF_ERROR)
        status = Z_OK; // no progress possible with this chunk: go on with the next
    }
    if (status != Z_OK || produced >= expected)
      break;
  }
  // Frees zlib's state before the checks below can throw.
  inflateEnd(&z);
  // A stream that ends early is no error here; the byte count below catches it.
  if (status != Z_OK && status != Z_STREAM_END)
    PngFail(QStringLiteral("the image data is not a valid deflate stream (%1)").arg(QString::fromLatin1(z.msg ? z.msg : "")));
  if (produced < expected)
    PngFail(QStringLiteral("the image data holds %1 bytes, the size %2 x %3 needs %4")
             .arg(produced)
             .arg(walk.info.width)
             .arg(walk.info.height)
             .arg(expected));
}

// Judges one chunk by what came before it and then updates walk. It runs after the length and CRC
// checks, so data holds length bytes that match their checksum.
void CheckChunk(TWalk &walk, const uchar *type, const uchar *data, quint32 length, std::size_t dataOffset) {
  const bool first = !walk.header;
  if (first && !IsChunkType(type, "IHDR"))
    PngFail(QStringLiteral("the first chunk is %1, not IHDR").arg(ChunkName(type)));
  if (IsChunkType(type, "IHDR")) {
    if (!first)
      PngFail(QStringLiteral("a second IHDR chunk"));
    CheckHeader(data, length, walk.info);
    walk.header = true;
  } else if (IsChunkType(type, "PLTE")) {
    if (walk.dataChunks)
      PngFail(QStringLiteral("the PLTE chunk follows the image data"));
    // A palette has 1 to 256 entries of 3 bytes, hence the limit of 768.
    if (length == 0 || length % 3 != 0 || length > 768)
      PngFail(QStringLiteral("a PLTE chunk of %1 bytes").arg(length));
    walk.palette = true;
  } else if (IsChunkType(type, "IDAT")) {
    if (walk.dataEnded)
      PngFail(QStringLiteral("the IDAT chunks are not consecutive"));
    // The palette has to be known by the first IDAT, because a PLTE after image data is refused
    // above.
    if (walk.info.colorType == 3 && !walk.palette)
      PngFail(QStringLiteral("a palette image without a PLTE chunk"));
    ++walk.dataChunks;
    walk.data.emplace_back(dataOffset, length);
  } else {
    // Chunks such as tRNS or IEND come here; after image data they close the run of IDATs.
    if (walk.dataChunks)
      walk.dataEnded = true;
    // A critical chunk (upper-case first letter) that is unknown cannot be skipped.
    if (!(type[0] & 0x20) && !IsChunkType(type, "IEND"))
      PngFail(QStringLiteral("unknown critical chunk %1").arg(ChunkName(type)));
  }
}

// Returns the stream to where it stood at construction, unless Done was called. This covers every
// throw during the walk, including those of the stream itself.
class TStreamRewind {
public:
  explicit TStreamRewind(TStream &stream) : stream_(stream), start_(stream.Position()) {}
  ~TStreamRewind() {
    if (!done_)
      stream_.SetPosition(start_);
  }
  void Done() { done_ = true; }
  Int64 Start() const { return start_; }

private:
  TStream &stream_;
  Int64 start_;
  bool done_ = false;
};

} // namespace

AnsiString ReadPngFile(TStream &stream, TPngInfo *info) {
  TStreamRewind rewind(stream);
  const Int64 size = std::max<Int64>(0, stream.Size() - rewind.Start());
  if (size < 8)
    PngFail(QStringLiteral("the data has %1 bytes, fewer than the signature").arg(size));
  AnsiString bytes(8, '\0');
  stream.ReadBuffer(bytes.data(), 8);
  if (std::memcmp(bytes.data(), PngSignature, 8) != 0)
    PngFail(QStringLiteral("the data does not start with the PNG signature"));
  TWalk walk;
  for (;;) {
    const Int64 at = Int64(bytes.size());
    // The smallest chunk has 12 bytes: length, type and CRC of 4 bytes each.
    if (size - at < 12)
      PngFail(QStringLiteral("the data ends at byte %1, before IEND").arg(size));
    uchar head[8];
    stream.ReadBuffer(head, 8);
    const quint32 length = BigEndian32(head);
    // Checked before the buffer grows, so a false length cannot make it larger than the stream.
    // With 100 bytes in all and a chunk at 33, at most 55 bytes of data can follow.
    if (length > 0x7FFFFFFF || Int64(length) > size - at - 12)
      PngFail(QStringLiteral("the chunk %1 at byte %2 claims %3 bytes, but only %4 follow")
               .arg(ChunkName(head + 4))
               .arg(at)
               .arg(length)
               .arg(std::max<Int64>(0, size - at - 12)));
    for (int i = 4; i < 8; ++i)
      if (!((head[i] >= 'A' && head[i] <= 'Z') || (head[i] >= 'a' && head[i] <= 'z')))
        PngFail(QStringLiteral("a chunk type of bytes that are no letters at byte %1").arg(at + 4));
    bytes.append(reinterpret_cast<const char *>(head), 8);
    bytes.resize(bytes.size() + length + 4);
    // Taken after the resize, which may move the buffer; the 8 bytes skipped are length and type.
    uchar *data = reinterpret_cast<uchar *>(bytes.data()) + at + 8;
    stream.ReadBuffer(data, Int64(length) + 4);
    const quint32 stored = BigEndian32(data + length);
    // The CRC covers the type and the data but not the length, so it is computed in two steps.
    const quint32 computed = quint32(crc32(crc32(0L, head + 4, 4), data, length));
    if (stored != computed)
      PngFail(QStringLiteral("the CRC of chunk %1 at byte %2 does not match its data").arg(ChunkName(head + 4)).arg(at));
    // Passes an offset for the IDAT list, since a pointer would go stale when the next chunk
    // enlarges bytes.
    CheckChunk(walk, head + 4, data, length, std::size_t(at + 8));
    if (IsChunkType(head + 4, "IEND"))
      break;
  }
  if (!walk.dataChunks)
    PngFail(QStringLiteral("there is no IDAT chunk"));
  CheckImageData(bytes, walk);
  if (info)
    *info = walk.info;
  // Called only after the image data has passed too, so damaged pixels also rewind the stream.
  rewind.Done();
  return bytes;
}

QImage DecodePng(const AnsiString &bytes) {
  TMemoryStream stream(bytes);
  TPngInfo info;
  // The result ends at IEND, so bytes that follow it in the input do not reach the decoder.
  AnsiString file = ReadPngFile(stream, &info);
  // fromRawData does not copy: file must live as long as data, the buffer and the reader.
  QByteArray data = QByteArray::fromRawData(file.data(), qsizetype(file.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "png");
  reader.setAllocationLimit(DecoderAllocationLimitMB);
  QImage image = reader.read();
  if (image.isNull())
    PngFail(QStringLiteral("the image data cannot be decoded (%1)").arg(reader.errorString()));
  if (image.width() != info.width || image.height() != info.height)
    PngFail(QStringLiteral("the decoded size %1 x %2 differs from the header's %3 x %4")
             .arg(image.width())
             .arg(image.height())
             .arg(info.width)
             .arg(info.height));
  return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

AnsiString EncodePng(const QImage &image) {
  if (image.isNull())
    throw EInvalidGraphic(QStringLiteral("An empty image cannot be saved as PNG"));
  // The file is built in memory, so a failed write leaves no partial output with the caller.
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(image))
    throw EInvalidGraphic(QStringLiteral("PNG encoding failed: %1").arg(writer.errorString()));
  return AnsiString(data.constData(), std::size_t(data.size()));
}
