// TqlxRC4: the RC4 stream cipher of the PDF standard security handler.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class TqlxRC4 {
public:
  // The key schedule; a length below 1 or above 256 leaves the object unchanged.
  void SetKey(const void *key, std::size_t length);
  // XORs length bytes with the key stream. The stream starts afresh on every
  // call, so each message needs its own SetKey. Source and target may be the same.
  void Process(const void *source, void *target, std::size_t length) const;

private:
  std::array<std::uint8_t, 256> state_{};
};
