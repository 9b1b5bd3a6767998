/*
 * Builds a 256-byte permutation from a key, then XORs data with bytes drawn from it, so one
 * operation both encrypts and decrypts.
 */
#include "export/pdf/pdf_rc4.h"

#include <utility>

void TqlxRC4::SetKey(const void *key, std::size_t length) {
  if (length < 1 || length > 256)
    return;
  const auto *bytes = static_cast<const std::uint8_t *>(key);
  for (int i = 0; i < 256; ++i)
    state_[i] = std::uint8_t(i);
  std::uint8_t j = 0;
  for (int i = 0; i < 256; ++i) {
    j = std::uint8_t(j + state_[i] + bytes[std::size_t(i) % length]);
    std::swap(state_[i], state_[j]);
  }
}

void TqlxRC4::Process(const void *source, void *target, std::size_t length) const {
  // Shuffling a copy leaves the keyed state intact, which is why every call repeats the same
  // stream.
  std::array<std::uint8_t, 256> s = state_;
  const auto *in = static_cast<const std::uint8_t *>(source);
  auto *out = static_cast<std::uint8_t *>(target);
  std::uint8_t i = 0, j = 0;
  for (std::size_t n = 0; n < length; ++n) {
    i = std::uint8_t(i + 1);
    j = std::uint8_t(j + s[i]);
    std::swap(s[i], s[j]);
    out[n] = in[n] ^ s[std::uint8_t(s[i] + s[j])];
  }
}
