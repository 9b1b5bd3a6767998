// StreamCRC32: the CRC-32 of a whole stream, as zlib and gzip compute it.
#pragma once

#include "platform/rtl/streams.h"

#include <cstdint>

// The CRC-32 (reflected polynomial 0xEDB88320, initial value and final XOR
// 0xFFFFFFFF) of every byte from the stream's start; the position is restored,
// also when reading fails.
std::uint32_t StreamCRC32(TStream &stream);
