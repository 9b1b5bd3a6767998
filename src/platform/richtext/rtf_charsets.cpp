// Character sets and single-byte code pages of RTF text.
#include "platform/richtext/rtf_charsets.h"

#include "platform/rtl/code_pages.h"

#include <array>
#include <map>
#include <mutex>

namespace qlx::richtext {

namespace {

// Maps text bytes to characters and back for one code page at a time. DecodeByte and EncodeChar
// answer ASCII and page 0 (Latin-1) themselves; other requests go to a table that TableOf builds
// once per page and shares between threads. A table holds single bytes only, so EncodeChar turns
// to the platform's conversion for double-byte characters.
struct TCodePageTable {
  std::array<QChar, 256> decode;
  std::map<char16_t, unsigned char> encode;
};

// Built on first use from the platform's code-page conversion.
const TCodePageTable *TableOf(int codePage) {
  // Guards the lookup and the building. The pointer returned stays good after the lock is
  // released, because tables are neither changed nor removed once stored.
  static std::mutex lock;
  static std::map<int, std::unique_ptr<TCodePageTable>> tables;
  std::lock_guard guard(lock);
  auto found = tables.find(codePage);
  if (found != tables.end())
    return found->second.get();
  auto table = std::make_unique<TCodePageTable>();
  const bool supported = IsSupportedCodePage(codePage);
  for (int b = 0; b < 256; ++b) {
    QChar c = QChar(char16_t(b));
    if (supported && b >= 0x80) {
      const QString wide = AnsiToWideCP(AnsiString(1, char(b)), codePage);
      c = wide.size() == 1 ? wide[0] : QChar(QChar::ReplacementCharacter);
    }
    table->decode[size_t(b)] = c;
    // Where two bytes decode to the same character, emplace keeps the lower byte for encoding.
    if (c != QChar(QChar::ReplacementCharacter))
      table->encode.emplace(c.unicode(), static_cast<unsigned char>(b));
  }
  return tables.emplace(codePage, std::move(table)).first->second.get();
}

} // namespace

QChar DecodeByte(unsigned char byte, int codePage) {
  if (byte < 0x80 || codePage == 0)
    return QChar(char16_t(byte));
  return TableOf(codePage)->decode[byte];
}

int EncodeChar(QChar c, int codePage) {
  if (c.unicode() < 0x80)
    return c.unicode();
  if (codePage == 0)
    return c.unicode() < 0x100 ? c.unicode() : -1;
  const TCodePageTable *table = TableOf(codePage);
  auto found = table->encode.find(c.unicode());
  if (found != table->encode.end())
    return found->second;
  if (c.isSurrogate() || !IsSupportedCodePage(codePage))
    return -1;
  // A double-byte page: the pair, when it reads back as the character.
  const AnsiString pair = WideToAnsiCP(QString(c), codePage);
  if (pair.size() != 2 || !IsDBCSLeadByteEx(codePage, static_cast<unsigned char>(pair[0])) ||
      AnsiToWideCP(pair, codePage) != QString(c))
    return -1;
  // On page 932, U+3042 is the bytes 82 A0 and returns 0x82A0, that is 130 * 256 + 160 = 33440.
  return static_cast<unsigned char>(pair[0]) * 256 + static_cast<unsigned char>(pair[1]);
}

} // namespace qlx::richtext
