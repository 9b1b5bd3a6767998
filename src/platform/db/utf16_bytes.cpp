// UTF-16LE byte conversion.
#include "platform/db/utf16_bytes.h"

// An odd last byte is dropped: five bytes give two characters.
QString FromUtf16Le(std::string_view bytes) {
  QString text(qsizetype(bytes.size() / 2), Qt::Uninitialized);
  // The unsigned casts keep a byte of 0x80 or more from spreading its sign into the high half.
  for (qsizetype i = 0; i < text.size(); ++i)
    text[i] = QChar(char16_t(static_cast<unsigned char>(bytes[2 * i]) | static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return text;
}

std::string ToUtf16Le(const QString &text) {
  std::string bytes(std::size_t(text.size()) * 2, '\0');
  for (qsizetype i = 0; i < text.size(); ++i) {
    // U+20AC is written as AC 20.
    const char16_t c = text[i].unicode();
    bytes[std::size_t(2 * i)] = char(c & 0xFF);
    bytes[std::size_t(2 * i + 1)] = char(c >> 8);
  }
  return bytes;
}
