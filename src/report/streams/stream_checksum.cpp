// CRC-32 of a stream through zlib, in chunks, with the position kept.
#include "report/streams/stream_checksum.h"

#include <zlib.h>

std::uint32_t StreamCRC32(TStream &stream) {
  struct PositionGuard {
    TStream &stream;
    Int64 position;
    ~PositionGuard() { stream.SetPosition(position); }
  } guard{stream, stream.Position()};

  stream.SetPosition(0);
  uLong crc = crc32(0L, Z_NULL, 0);
  char buffer[65536];
  for (Int64 count; (count = stream.Read(buffer, sizeof buffer)) > 0;)
    crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer), uInt(count));
  return std::uint32_t(crc);
}
