// Gzip member writer and reader built from the deflate/inflate stages.
#include "report/streams/gzip_member.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

namespace {

// Writes and reads a single gzip member whose time stamp field carries the Adler-32 of the
// unpacked data, and packs plain zlib data. Compression goes over the source twice, first for the
// checksum the header needs and then for the deflate data. Decompression takes the header from a
// buffered reader, passes the deflate data through the inflate stage and a counting sink to the
// destination, and then compares the trailer with what the sink counted. Output is written as it
// is unpacked, so these last checks come when the destination is already filled.
constexpr unsigned char kId1 = 0x1F, kId2 = 0x8B, kDeflate = 8;
enum : unsigned char { FTEXT = 1, FNAME = 8 };

// Least significant byte first, as the gzip trailer stores its numbers: 0x12345678 becomes 78 56
// 34 12.
void PutLE32(unsigned char *p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Each byte is widened before the shift, because a promoted int shifted by 24 would reach the sign
// bit from 0x80 on.
std::uint32_t GetBE32(const unsigned char *p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// Pads with zeros on the left: Hex(10, 2) gives 0A.
QString Hex(std::uint32_t value, int digits) {
  return QString("%1").arg(value, digits, 16, QChar('0')).toUpper();
}

std::uint32_t GetLE32(const unsigned char *p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// Buffered reading of a member, byte by byte for the header and chunk-wise
// for the deflate data; running out of data names the part that was cut.
class TMemberReader {
public:
  explicit TMemberReader(TStream &source) : source_(source), buffer_(65536) {}

  unsigned char Byte(const char *part) {
    if (pos_ == end_ && !Fill())
      throw EZDecompressionError(QString("Gzip data is truncated: it ends inside the %1 after %2 bytes")
                                     .arg(part)
                                     .arg(consumed_));
    ++consumed_;
    return buffer_[pos_++];
  }
  void Read(unsigned char *out, std::size_t count, const char *part) {
    for (std::size_t i = 0; i < count; ++i)
      out[i] = Byte(part);
  }
  // The buffered bytes not yet consumed, refilled when empty; empty at the end.
  std::pair<const unsigned char *, std::size_t> Pending() {
    if (pos_ == end_)
      Fill();
    // The pointer leads into buffer_, which the next refill overwrites, so the bytes must be used
    // before reading on.
    return {buffer_.data() + pos_, end_ - pos_};
  }
  void Consume(std::size_t count) {
    pos_ += count;
    consumed_ += Int64(count);
  }
  // May refill the buffer to find out, and so can move the source further ahead.
  bool AtEnd() { return pos_ == end_ && !Fill(); }
  Int64 Consumed() const { return consumed_; }

private:
  bool Fill() {
    pos_ = 0;
    end_ = std::size_t(source_.Read(buffer_.data(), Int64(buffer_.size())));
    return end_ > 0;
  }

  TStream &source_;
  std::vector<unsigned char> buffer_;
  std::size_t pos_ = 0, end_ = 0;
  // Counted from where the reader started, so the offsets in messages are relative to the member
  // and not to the source stream.
  Int64 consumed_ = 0;
};

struct TMemberHeader {
  std::uint32_t adler32; // the checksum stored in place of the time stamp
  AnsiString name;
};

// Reads the header up to the deflate data: the fixed part and, when flagged,
// the file name; a text flag is a mere hint. The other optional fields are
// refused: this system never writes them.
TMemberHeader ReadHeader(TMemberReader &in) {
  unsigned char fixed[10];
  in.Read(fixed, 10, "header");
  if (fixed[0] != kId1 || fixed[1] != kId2)
    throw EZDecompressionError(
        QString("Not gzip data: it starts with %1 %2 instead of 1F 8B").arg(Hex(fixed[0], 2), Hex(fixed[1], 2)));
  if (fixed[2] != kDeflate)
    throw EZDecompressionError(QString("Gzip compression method %1 is not supported").arg(fixed[2]));
  const unsigned char flags = fixed[3];
  if (flags & ~(FTEXT | FNAME))
    throw EZDecompressionError(
        QString("Gzip header flags %1 are not supported: only a file name may follow the header").arg(Hex(flags, 2)));
  // The last two fixed bytes are read past without a check.
  TMemberHeader header{GetBE32(fixed + 4), {}};
  // The zero byte that ends the name is consumed but not stored, which leaves the reader at the
  // first deflate byte.
  if (flags & FNAME)
    for (unsigned char b; (b = in.Byte("file name")) != 0;)
      header.name += char(b);
  return header;
}

} // namespace

void GZipCompressStream(TStream &source, TStream &destination, int level, const AnsiString &name) {
  const AnsiString storedName = name.empty() ? AnsiString("1") : name;
  // A reader ends the name at the first zero byte and would take the rest of it for deflate data.
  if (storedName.find('\0') != AnsiString::npos)
    throw EZCompressionError("A gzip file name cannot contain a zero byte");

  // The Adler-32 stands in front of the data, so it must be known before the header is written.
  // This costs a full pass over the source, which therefore has to be seekable.
  TChecksums sums;
  source.SetPosition(0);
  ForEachChunk(source, [&](const char *data, std::size_t n) { sums.Update(data, n); });

  unsigned char header[10] = {kId1, kId2, kDeflate, FNAME, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) // in a zlib stream's byte order, most significant first
    header[4 + i] = static_cast<unsigned char>(sums.adler32 >> (24 - 8 * i));
  destination.WriteBuffer(header, sizeof header);
  // The one extra byte is the zero terminator behind the text, which closes the name field.
  destination.WriteBuffer(storedName.data(), Int64(storedName.size()) + 1);

  TDeflateStage deflater(destination, level, TFlateFormat::Raw);
  // The second pass must deliver the same bytes as the first, or the checksums in header and
  // trailer will not match the packed data.
  source.SetPosition(0);
  ForEachChunk(source, [&](const char *data, std::size_t n) { deflater.Write(data, n); });
  deflater.Finish();

  unsigned char trailer[8];
  PutLE32(trailer, sums.crc32);
  // The cast keeps the size modulo 2^32: 4294967301 bytes are stored as 5.
  PutLE32(trailer + 4, std::uint32_t(sums.size));
  destination.WriteBuffer(trailer, sizeof trailer);
}

Int64 UnpackedSizeBound(Int64 packedSize, Int64 maxSize) {
  // The floor divided by the ratio is 65536. Up to that many packed bytes the 16 MiB floor
  // applies; above it the ratio does, so 100000 packed bytes may unpack to 25600000.
  const Int64 byRatio = packedSize > kUnpackedSizeFloor / kMaxUnpackRatio ? packedSize * kMaxUnpackRatio
                                                                          : kUnpackedSizeFloor;
  return std::min(maxSize, byRatio);
}

AnsiString GZipDecompressStream(TStream &source, TStream &destination, Int64 maxSize) {
  // Measured before the reader is used, since its buffering moves the source's position ahead. The
  // count includes header, name and trailer, and a position past the end counts as zero bytes.
  maxSize = UnpackedSizeBound(std::max<Int64>(source.Size() - source.Position(), 0), maxSize);
  TMemberReader in(source);
  const TMemberHeader header = ReadHeader(in);

  // Everything unpacked passes through a counting stage on its way to
  // destination, which stops it at maxSize.
  class TCountingSink : public TStream {
  public:
    TCountingSink(TStream &target, Int64 maxSize) : target_(target), maxSize_(maxSize) {}
    Int64 Read(void *, Int64) override { return 0; }
    Int64 Write(const void *buffer, Int64 count) override {
      // Checked before the bytes are passed on; reaching maxSize_ exactly is still allowed.
      if (Int64(sums.size) + count > maxSize_)
        throw EZDecompressionError(
            QString("Gzip data is too large: it unpacks to more than %1 bytes").arg(maxSize_));
      target_.WriteBuffer(buffer, count);
      sums.Update(buffer, std::size_t(count));
      return count;
    }
    Int64 Seek(Int64, TSeekOrigin) override { return Int64(sums.size); }
    TChecksums sums;

  private:
    TStream &target_;
    Int64 maxSize_;
  } sink(destination, maxSize);

  TInflateStage inflater(sink, TFlateFormat::Raw);
  while (!inflater.Finished()) {
    auto [data, available] = in.Pending();
    // Pending refills an empty buffer itself, so nothing available means that the source has ended
    // before the deflate stream did.
    if (available == 0)
      throw EZDecompressionError(
          QString("Gzip data is truncated: the compressed data ends after %1 bytes").arg(in.Consumed()));
    // Only what the inflater took is consumed, so the trailer bytes behind the deflate stream stay
    // in the buffer for the read below.
    in.Consume(inflater.Write(data, available));
  }

  unsigned char trailer[8];
  in.Read(trailer, 8, "trailer");
  const std::uint32_t storedCrc = GetLE32(trailer), storedSize = GetLE32(trailer + 4);
  if (storedCrc != sink.sums.crc32)
    throw EZDecompressionError(QString("Gzip data is corrupt: CRC-32 is %1, the trailer says %2")
                                   .arg(Hex(sink.sums.crc32, 8), Hex(storedCrc, 8)));
  // The trailer holds the size modulo 2^32, so the counted size is cut down the same way before
  // comparing.
  if (storedSize != std::uint32_t(sink.sums.size))
    throw EZDecompressionError(QString("Gzip data is corrupt: %1 bytes unpacked, the trailer says %2")
                                   .arg(sink.sums.size)
                                   .arg(storedSize));
  // CRC-32 and size have matched by now, so the message speaks of where the member came from and
  // not of corruption.
  if (header.adler32 != sink.sums.adler32)
    throw EZDecompressionError(QString("Gzip data was not written by this program: its header holds %1 where the "
                                       "Adler-32 of the data (%2) belongs")
                                   .arg(Hex(header.adler32, 8), Hex(sink.sums.adler32, 8)));
  if (!in.AtEnd())
    throw EZDecompressionError(
        QString("Unexpected data after the gzip member at offset %1").arg(in.Consumed()));
  return header.name;
}

void ZlibCompressStream(TStream &source, TStream &destination, int level) {
  // The zlib format brings its own header and Adler-32, so one pass is enough and no sums are kept
  // here.
  TDeflateStage deflater(destination, level, TFlateFormat::Zlib);
  source.SetPosition(0);
  ForEachChunk(source, [&](const char *data, std::size_t n) { deflater.Write(data, n); });
  deflater.Finish();
}
