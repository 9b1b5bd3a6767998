// Helpers the template layers share: looking at a stream's first bytes without
// moving it, and refilling a work stream that is emptied again when filling fails.
#pragma once

#include "platform/rtl/streams.h"

#include <cstring>

// Whether the bytes at source's position are magic; the position is kept.
inline bool PeekMagic(TStream &source, const char *magic, int length) {
  char head[8];
  if (length > int(sizeof head))
    return false;
  const Int64 start = source.Position();
  const bool found = source.Read(head, length) == length && std::memcmp(head, magic, size_t(length)) == 0;
  source.SetPosition(start);
  return found;
}

// Empties work, lets fill write into it and rewinds it; when fill raises, work
// is emptied so that no partial result remains.
template <typename Fill> void RefillWorkStream(TStream &work, Fill &&fill) {
  work.SetSize(0);
  work.SetPosition(0);
  try {
    fill(work);
  } catch (...) {
    work.SetSize(0);
    throw;
  }
  work.SetPosition(0);
}
