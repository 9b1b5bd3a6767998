// TqlxMD5: the MD5 message digest (RFC 1321), used by the PDF security handler
// for the document identifier, the password entries and the object keys.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

class TqlxMD5 {
public:
  TqlxMD5() { Reset(); }

  void Reset();
  void AddData(const void *buffer, std::size_t length);
  // Appends the padding and the bit count, stores the digest and clears the
  // working state, count and block buffer.
  void Complete();
  // Valid after Complete().
  const std::array<std::uint8_t, 16> &DigestBytes() const { return digest_; }

private:
  void Transform(const std::uint8_t *block);

  std::array<std::uint32_t, 4> state_{};
  std::uint64_t count_ = 0; // bytes added
  std::array<std::uint8_t, 64> buffer_{};
  std::array<std::uint8_t, 16> digest_{};
};

// MD5 of a buffer.
std::array<std::uint8_t, 16> MD5Digest(const void *buffer, std::size_t length);
inline std::array<std::uint8_t, 16> MD5Digest(const QByteArray &bytes) {
  return MD5Digest(bytes.constData(), std::size_t(bytes.size()));
}
// MD5 of the text's bytes as 32 lower-case hexadecimal characters.
QString MD5Hex(const QByteArray &text);
