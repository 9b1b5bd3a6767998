// Hexadecimal coding of byte strings; decoding validates every digit.
#include "platform/rtl/hex_bytes.h"

#include "platform/rtl/exceptions.h"

#include <algorithm>

namespace {

// The start of a long text is enough to say which one was rejected.
QString Excerpt(const AnsiString &hex) {
  constexpr size_t kShown = 40;
  QString shown = QString::fromLatin1(hex.data(), qsizetype(std::min(hex.size(), kShown)));
  return hex.size() > kShown ? shown + "..." : shown;
}

} // namespace

int HexDigitValue(char16_t c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

AnsiString BytesToHex(const AnsiString &bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  AnsiString hex(bytes.size() * 2, '0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    // A plain char may be signed, and a negative value shifted right would index before the start
    // of kDigits.
    auto byte = static_cast<unsigned char>(bytes[i]);
    hex[2 * i] = kDigits[byte >> 4];
    hex[2 * i + 1] = kDigits[byte & 0xF];
  }
  return hex;
}

AnsiString HexToBytes(const AnsiString &hex) {
  // Checked before the loop, so that hex[i + 1] below always exists. Empty text passes and gives
  // empty bytes.
  if (hex.size() % 2 != 0)
    throw EConvertError(QString("Hexadecimal data '%1' has an odd number of digits (%2)")
                            .arg(Excerpt(hex))
                            .arg(hex.size()));
  AnsiString bytes(hex.size() / 2, '\0');
  for (size_t i = 0; i < hex.size(); i += 2) {
    // The cast keeps bytes above 127 from being sign-extended; either way of the pair, -1 marks a
    // bad digit.
    int high = HexDigitValue(static_cast<unsigned char>(hex[i]));
    int low = HexDigitValue(static_cast<unsigned char>(hex[i + 1]));
    // With "4G" at the start, i is 0 and low is -1, so the reported position is i + 2 = 2; a bad
    // first digit is reported when both are bad.
    if (high < 0 || low < 0)
      throw EConvertError(QString("Hexadecimal data '%1' holds an invalid digit at position %2")
                              .arg(Excerpt(hex))
                              .arg(high < 0 ? i + 1 : i + 2));
    // "4f" gives 4 << 4 | 15 = 79.
    bytes[i / 2] = char(high << 4 | low);
  }
  return bytes;
}
