// Deflate and inflate stages over zlib, and the CRC-32/Adler-32 accumulator.
#include "report/streams/flate_stage.h"

#include <climits>
#include <zlib.h>

namespace {

// Wraps zlib's streaming calls so that data of any length passes through one 64 KiB output buffer
// into a sink stream. Both stages hand the input to zlib in pieces and write out what lands in the
// buffer before calling zlib again. The deflate stage has to be closed with Finish, while the
// inflate stage notices the end of the data itself and reports how much input it used. The
// checksum accumulator works apart from both and is fed by the caller.
constexpr std::size_t kOutChunk = 65536;
// zlib counts in uInt; larger writes are fed in pieces of this size.
constexpr std::size_t kMaxFeed = 1u << 30;

// zlib can leave msg null, and then the numeric code stands in, as in "zlib error -2".
QString ZlibMessage(const z_stream &z, int code) {
  return z.msg ? QString::fromLatin1(z.msg) : QString("zlib error %1").arg(code);
}

} // namespace

// --- TDeflateStage -----------------------------------------------------------

struct TDeflateStage::State {
  z_stream z{};
  bool finished = false;
  unsigned char out[kOutChunk];
};

TDeflateStage::TDeflateStage(TStream &sink, int level, TFlateFormat format)
    : state_(std::make_unique<State>()), sink_(sink) {
  if (level < Z_DEFAULT_COMPRESSION || level > Z_BEST_COMPRESSION)
    throw EZCompressionError(QString("Invalid compression level %1").arg(level));
  // A negative window size makes zlib leave out its own header and Adler-32 trailer, which is what
  // Raw asks for.
  int windowBits = format == TFlateFormat::Raw ? -MAX_WBITS : MAX_WBITS;
  int code = deflateInit2(&state_->z, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  if (code != Z_OK)
    throw EZCompressionError(QString("Cannot start compression: %1").arg(ZlibMessage(state_->z, code)));
}

TDeflateStage::~TDeflateStage() { deflateEnd(&state_->z); }

void TDeflateStage::Run(int flush) {
  z_stream &z = state_->z;
  int code;
  // A full buffer may mean that more output is waiting, so the loop repeats until deflate leaves
  // room in it; with Z_FINISH it also repeats until Z_STREAM_END. If the output filled the buffer
  // exactly, the extra round may return Z_BUF_ERROR with nothing written, which is no failure.
  do {
    z.next_out = state_->out;
    z.avail_out = kOutChunk;
    code = deflate(&z, flush);
    if (code == Z_STREAM_ERROR)
      throw EZCompressionError(QString("Compression failed: %1").arg(ZlibMessage(z, code)));
    sink_.WriteBuffer(state_->out, Int64(kOutChunk - z.avail_out));
  } while (z.avail_out == 0 || (flush == Z_FINISH && code != Z_STREAM_END));
}

void TDeflateStage::Write(const void *data, std::size_t count) {
  if (state_->finished)
    throw EZCompressionError("Compression stage written after its end");
  auto *bytes = static_cast<const unsigned char *>(data);
  while (count > 0) {
    std::size_t piece = std::min(count, kMaxFeed);
    state_->z.next_in = const_cast<unsigned char *>(bytes);
    state_->z.avail_in = uInt(piece);
    Run(Z_NO_FLUSH);
    // Run returns only after deflate has left output space unused, which means it has taken the
    // whole piece, so avail_in need not be looked at.
    bytes += piece;
    count -= piece;
  }
}

void TDeflateStage::Finish() {
  // A repeated call does nothing, so the end of the stream is written once.
  if (state_->finished)
    return;
  state_->z.next_in = nullptr;
  state_->z.avail_in = 0;
  Run(Z_FINISH);
  state_->finished = true;
}

// --- TInflateStage -----------------------------------------------------------

struct TInflateStage::State {
  z_stream z{};
  unsigned char out[kOutChunk];
};

TInflateStage::TInflateStage(TStream &sink, TFlateFormat format)
    : state_(std::make_unique<State>()), sink_(sink) {
  int windowBits = format == TFlateFormat::Raw ? -MAX_WBITS : MAX_WBITS;
  int code = inflateInit2(&state_->z, windowBits);
  if (code != Z_OK)
    throw EZDecompressionError(QString("Cannot start decompression: %1").arg(ZlibMessage(state_->z, code)));
}

TInflateStage::~TInflateStage() { inflateEnd(&state_->z); }

std::size_t TInflateStage::Write(const void *data, std::size_t count) {
  z_stream &z = state_->z;
  auto *start = static_cast<const unsigned char *>(data);
  const unsigned char *bytes = start;
  // After the end of the deflate stream further calls take nothing and return 0.
  while (count > 0 && !finished_) {
    std::size_t piece = std::min(count, kMaxFeed);
    z.next_in = const_cast<unsigned char *>(bytes);
    z.avail_in = uInt(piece);
    do {
      z.next_out = state_->out;
      z.avail_out = kOutChunk;
      int code = inflate(&z, Z_NO_FLUSH);
      switch (code) {
      case Z_OK:
      case Z_BUF_ERROR: // needs more input; the caller decides whether it is truncated
        break;
      case Z_STREAM_END:
        finished_ = true;
        break;
      case Z_NEED_DICT:
        throw EZDecompressionError("Compressed data needs a preset dictionary, which is not supported");
      default:
        throw EZDecompressionError(QString("Corrupt compressed data: %1").arg(ZlibMessage(z, code)));
      }
      sink_.WriteBuffer(state_->out, Int64(kOutChunk - z.avail_out));
    } while (!finished_ && z.avail_out == 0);
    // avail_in is what zlib left unread. If a 100-byte piece holds 92 bytes of deflate data and an
    // 8-byte trailer, used is 92 and the trailer stays with the caller.
    std::size_t used = piece - z.avail_in;
    bytes += used;
    count -= used;
    if (used < piece && !finished_) // zlib stops early only at the end or on an error
      throw EZDecompressionError("Compressed data stalls before its end");
  }
  return std::size_t(bytes - start);
}

// --- TChecksums --------------------------------------------------------------

void TChecksums::Update(const void *data, std::size_t count) {
  auto *bytes = static_cast<const Bytef *>(data);
  size += count;
  while (count > 0) {
    uInt piece = uInt(std::min(count, kMaxFeed));
    // The running value goes in and the new one comes out, so data split over several calls gives
    // the same sums as one call. The leading :: reaches zlib's functions, which the fields of the
    // same name would hide.
    crc32 = std::uint32_t(::crc32(crc32, bytes, piece));
    adler32 = std::uint32_t(::adler32(adler32, bytes, piece));
    bytes += piece;
    count -= piece;
  }
}
