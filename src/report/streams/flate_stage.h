// Deflate and inflate as stream stages: bytes go in, packed or unpacked bytes
// are passed on to a sink stream as they are produced, so nothing is held in
// memory beyond one buffer; plus the running checksums of a byte sequence.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <cstddef>
#include <cstdint>
#include <memory>

QLX_DECLARE_EXCEPTION(EZCompressionError, Exception)
QLX_DECLARE_EXCEPTION(EZDecompressionError, Exception)

// Raw: bare deflate data (as inside a gzip member). Zlib: two-byte header,
// deflate data and the Adler-32 of the unpacked data, most significant byte first.
enum class TFlateFormat { Raw, Zlib };

// Packs what is written to it into sink. Finish() flushes the end of the
// deflate stream; without it the output is incomplete.
class TDeflateStage {
public:
  // level: 0-9, or -1 for the library's default.
  TDeflateStage(TStream &sink, int level, TFlateFormat format);
  ~TDeflateStage();
  TDeflateStage(const TDeflateStage &) = delete;
  TDeflateStage &operator=(const TDeflateStage &) = delete;

  void Write(const void *data, std::size_t count);
  void Finish();

private:
  struct State;
  void Run(int flush);
  std::unique_ptr<State> state_;
  TStream &sink_;
};

// Unpacks deflate data written to it into sink. Write() consumes bytes up to
// the end of the deflate stream and returns how many it took; the bytes after
// the end (a trailer) are left to the caller. Corrupt data raises
// EZDecompressionError.
class TInflateStage {
public:
  TInflateStage(TStream &sink, TFlateFormat format);
  ~TInflateStage();
  TInflateStage(const TInflateStage &) = delete;
  TInflateStage &operator=(const TInflateStage &) = delete;

  std::size_t Write(const void *data, std::size_t count);
  // True once the end of the deflate stream has been read.
  bool Finished() const { return finished_; }

private:
  struct State;
  std::unique_ptr<State> state_;
  TStream &sink_;
  bool finished_ = false;
};

// CRC-32 (as gzip stores it), Adler-32 (as zlib stores it) and the byte count
// of everything passed to Update.
struct TChecksums {
  std::uint32_t crc32 = 0;
  std::uint32_t adler32 = 1;
  std::uint64_t size = 0;
  void Update(const void *data, std::size_t count);
};

// Reads a stream from its current position to its end in chunks, handing
// each chunk to the callback.
template <typename Callback> void ForEachChunk(TStream &source, Callback &&callback) {
  char buffer[65536];
  for (Int64 n; (n = source.Read(buffer, sizeof buffer)) > 0;)
    callback(buffer, std::size_t(n));
}
