// One gzip member as templates and prepared reports store it (the Adler-32 of
// the unpacked data in place of the time stamp, a fixed file name), its
// reader, and plain zlib-format packing.
#pragma once

#include "report/streams/flate_stage.h"

// Packs the whole of source (from its start) into one gzip member written at
// destination's current position: 1F 8B 08 08, the Adler-32 of the data most
// significant byte first, 00 00, name and a zero byte (an empty name becomes
// "1"), raw deflate data at level (-1 for the library's default), CRC-32 and
// size modulo 2^32. A name holding a zero byte raises EZCompressionError.
void GZipCompressStream(TStream &source, TStream &destination, int level, const AnsiString &name);

// What a member may unpack to: at most kMaxUnpackRatio times the packed bytes
// (text packs far less tightly; a run of one byte packs about a thousand to
// one), never less than kUnpackedSizeFloor, never more than the caller's maxSize.
inline constexpr Int64 kMaxUnpackRatio = 256;
inline constexpr Int64 kUnpackedSizeFloor = Int64(16) << 20;
Int64 UnpackedSizeBound(Int64 packedSize, Int64 maxSize);

// Unpacks the gzip member that starts at source's current position into
// destination and returns the stored file name (empty when there is none).
// The member must be one this system writes: deflate, no header field but the
// name, and the Adler-32 of the data in place of the time stamp, so members of
// other programs (with a time stamp there) are refused. Such a member,
// truncated data, a corrupt deflate stream, a CRC-32 or size mismatch, bytes
// after the member and data that would unpack to more than the bound
// UnpackedSizeBound sets from maxSize and the bytes left in source raise
// EZDecompressionError; destination may then hold part of the data (never
// more than that bound).
AnsiString GZipDecompressStream(TStream &source, TStream &destination, Int64 maxSize);

// Packs the whole of source (from its start) in zlib format (two-byte header,
// deflate data, Adler-32) at destination's current position.
void ZlibCompressStream(TStream &source, TStream &destination, int level);
