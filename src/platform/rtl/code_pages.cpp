// Code-page conversion through lookup tables that iconv fills once per code page:
// decoding and encoding never call iconv afterwards, so they are stateless and fast.
#include "platform/rtl/code_pages.h"

#include "platform/rtl/exceptions.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

int systemCodePage = 1252;
int oemCodePage = 850;
int threadLocale = 1033;

struct LeadRange {
  unsigned char first;
  unsigned char last;
};

struct CodePageDef {
  int number;
  const char *iconvName;
  std::vector<LeadRange> leadRanges; // empty for single-byte pages
  // Every ASCII byte decodes to its own character and back, so pure ASCII text
  // converts without the page's table (all pages but Johab, whose 0x5C is the
  // won sign). The tests check each page against iconv.
  bool keepsAscii = true;
};

const std::vector<CodePageDef> &CodePageDefs() {
  static const std::vector<CodePageDef> defs = {
      {437, "CP437", {}},
      {850, "CP850", {}},
      {852, "CP852", {}},
      {866, "CP866", {}},
      {874, "CP874", {}},
      {932, "CP932", {{0x81, 0x9F}, {0xE0, 0xFC}}},
      {936, "CP936", {{0x81, 0xFE}}},
      {949, "CP949", {{0x81, 0xFE}}},
      {950, "CP950", {{0x81, 0xFE}}},
      {1250, "CP1250", {}},
      {1251, "CP1251", {}},
      {1252, "CP1252", {}},
      {1253, "CP1253", {}},
      {1254, "CP1254", {}},
      {1255, "CP1255", {}},
      {1256, "CP1256", {}},
      {1257, "CP1257", {}},
      {1258, "CP1258", {}},
      {1361, "CP1361", {{0x84, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}}, false},
      {10000, "MACINTOSH", {}},
      {28591, "ISO-8859-1", {}},
  };
  return defs;
}

const CodePageDef *FindDef(int codePage) {
  for (const CodePageDef &def : CodePageDefs())
    if (def.number == codePage)
      return &def;
  return nullptr;
}

// The real code page behind the aliases 0-3.
int Resolve(int codePage) {
  switch (codePage) {
  case CP_ACP:
  case CP_THREAD_ACP:
    return systemCodePage;
  case CP_OEMCP:
    return oemCodePage;
  case CP_MACCP:
    return 10000;
  default:
    return codePage;
  }
}

[[noreturn]] void Unsupported(int codePage) {
  throw EConvertError(QString("Code page %1 is not supported").arg(codePage));
}

constexpr char16_t kNoChar = 0xFFFF;    // byte or pair without a character
constexpr std::uint16_t kNoCode = 0xFFFF; // character without a byte or pair
constexpr char16_t kReplacement = 0xFFFD;

// One iconv descriptor, used only while a table is filled.
class IconvConverter {
public:
  IconvConverter(const char *to, const char *from, int codePage) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw EConvertError(QString("Code page %1 is not available (iconv %2: %3)")
                              .arg(codePage)
                              .arg(from)
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
  }
  ~IconvConverter() { iconv_close(cd_); }
  IconvConverter(const IconvConverter &) = delete;
  IconvConverter &operator=(const IconvConverter &) = delete;

  // Converts one complete sequence from the initial state; false when iconv
  // rejects it or it is incomplete.
  bool Convert(const char *data, size_t size, std::string &out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[32];
    char *in = const_cast<char *>(data);
    char *outPtr = buffer;
    size_t inLeft = size;
    size_t outLeft = sizeof buffer;
    if (iconv(cd_, &in, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
      return false;
    // Composing converters (1255, 1258) hold back the last character until flushed.
    if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == size_t(-1))
      return false;
    out.assign(buffer, size_t(outPtr - buffer));
    return true;
  }

private:
  iconv_t cd_;
};

struct CodePageTable {
  bool dbcs = false;
  std::array<bool, 256> lead{};
  std::array<char16_t, 256> single{};
  std::vector<char16_t> pairs;  // index lead << 8 | trail
  std::vector<std::uint16_t> encode; // index UTF-16 unit; a byte, or lead << 8 | trail

  char16_t Decode(unsigned code) const { return code <= 0xFF ? single[code] : pairs[code]; }
};

// Exactly one UTF-16 unit from iconv's UTF-16LE output, else kNoChar.
char16_t SingleUnit(const std::string &utf16) {
  if (utf16.size() != 2)
    return kNoChar;
  return char16_t(static_cast<unsigned char>(utf16[0]) | (static_cast<unsigned char>(utf16[1]) << 8));
}

void FillDecoding(CodePageTable &table, const CodePageDef &def) {
  IconvConverter decoder("UTF-16LE", def.iconvName, def.number);
  std::string out;
  for (const LeadRange &range : def.leadRanges)
    for (unsigned b = range.first; b <= range.last; ++b)
      table.lead[b] = true;
  table.dbcs = !def.leadRanges.empty();
  for (unsigned b = 0; b < 256; ++b) {
    const char byte = char(b);
    table.single[b] = !table.lead[b] && decoder.Convert(&byte, 1, out) ? SingleUnit(out) : kNoChar;
    // Undefined bytes of the C1 range stand for the C1 control of the same value,
    // so they survive a round trip through wide text.
    if (table.single[b] == kNoChar && b >= 0x80 && b <= 0x9F && !table.lead[b])
      table.single[b] = char16_t(b);
  }
  if (!table.dbcs)
    return;
  table.pairs.assign(0x10000, kNoChar);
  for (unsigned b = 0; b < 256; ++b) {
    if (!table.lead[b])
      continue;
    for (unsigned trail = 0; trail < 256; ++trail) {
      const char pair[2] = {char(b), char(trail)};
      if (decoder.Convert(pair, 2, out))
        table.pairs[b << 8 | trail] = SingleUnit(out);
    }
  }
}

// Encodes every character the code page decodes to, preferring iconv's choice
// where several bytes decode to the same character.
void FillEncoding(CodePageTable &table, const CodePageDef &def) {
  table.encode.assign(0x10000, kNoCode);
  IconvConverter encoder(def.iconvName, "UTF-16LE", def.number);
  std::string out;
  const unsigned codeCount = table.dbcs ? 0x10000 : 0x100;
  for (unsigned code = 0; code < codeCount; ++code) {
    const char16_t unit = table.Decode(code);
    if (unit == kNoChar || table.encode[unit] != kNoCode)
      continue;
    table.encode[unit] = std::uint16_t(code);
    const char utf16[2] = {char(unit & 0xFF), char(unit >> 8)};
    if (!encoder.Convert(utf16, 2, out) || out.empty() || out.size() > (table.dbcs ? 2u : 1u))
      continue;
    const unsigned chosen = out.size() == 1 ? static_cast<unsigned char>(out[0])
                                            : (static_cast<unsigned char>(out[0]) << 8 | static_cast<unsigned char>(out[1]));
    if (table.Decode(chosen) == unit)
      table.encode[unit] = std::uint16_t(chosen);
  }
}

const CodePageTable &LockedTableFor(int codePage) {
  static std::mutex mutex;
  static std::map<int, std::unique_ptr<CodePageTable>> tables;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = tables.find(codePage);
  if (it != tables.end())
    return *it->second;
  const CodePageDef *def = FindDef(codePage);
  if (!def)
    Unsupported(codePage);
  auto table = std::make_unique<CodePageTable>();
  FillDecoding(*table, *def);
  FillEncoding(*table, *def);
  return *tables.emplace(codePage, std::move(table)).first->second;
}

// Tables are made once and kept for the whole run, so each thread may keep the
// last one it used without the lock.
thread_local int lastCodePage = -1;
thread_local const CodePageTable *lastTable = nullptr;

const CodePageTable &TableFor(int codePage) {
  if (lastTable && codePage == lastCodePage)
    return *lastTable;
  const CodePageTable &table = LockedTableFor(codePage);
  lastCodePage = codePage;
  lastTable = &table;
  return table;
}

QString DecodeWithTable(const CodePageTable &table, const AnsiString &text) {
  QString result(qsizetype(text.size()), Qt::Uninitialized);
  QChar *out = result.data();
  qsizetype count = 0;
  const auto *p = reinterpret_cast<const unsigned char *>(text.data());
  const size_t size = text.size();
  for (size_t i = 0; i < size;) {
    const unsigned b = p[i];
    if (table.lead[b]) {
      const char16_t unit = i + 1 < size ? table.pairs[b << 8 | p[i + 1]] : kNoChar;
      out[count++] = QChar(unit == kNoChar ? kReplacement : unit);
      i += unit == kNoChar ? 1 : 2;
      continue;
    }
    const char16_t unit = table.single[b];
    out[count++] = QChar(unit == kNoChar ? kReplacement : unit);
    ++i;
  }
  result.truncate(count);
  return result;
}

AnsiString EncodeWithTable(const CodePageTable &table, const QString &text) {
  const qsizetype size = text.size();
  const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
  // Written in place into room for the longest result, then cut to what was written.
  AnsiString out(size_t(size) * (table.dbcs ? 2 : 1), '\0');
  char *p = out.data();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = units[i];
    if (QChar::isSurrogate(unit)) {
      // A pair is one character beyond every code page here; either way one "?".
      if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
        ++i;
      *p++ = '?';
      continue;
    }
    const std::uint16_t code = table.encode[unit];
    if (code == kNoCode) {
      *p++ = '?';
      continue;
    }
    if (code > 0xFF)
      *p++ = char(code >> 8);
    *p++ = char(code & 0xFF);
  }
  out.resize(size_t(p - out.data()));
  return out;
}

// Symbol fonts: bytes from 0x20 on sit at U+F020..U+F0FF; U+0000..U+00FF encode
// to the same byte as well.
QString DecodeSymbol(const AnsiString &text) {
  QString result(qsizetype(text.size()), Qt::Uninitialized);
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned b = static_cast<unsigned char>(text[i]);
    result[qsizetype(i)] = QChar(char16_t(b < 0x20 ? b : 0xF000 + b));
  }
  return result;
}

AnsiString EncodeSymbol(const QString &text) {
  AnsiString out;
  out.reserve(size_t(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (unit <= 0xFF || (unit >= 0xF000 && unit <= 0xF0FF))
      out += char(unit & 0xFF);
    else {
      if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        ++i;
      out += '?';
    }
  }
  return out;
}

// Pure ASCII text in a page that keeps ASCII needs no table: building one
// costs hundreds of iconv calls and loads the page's converter.
bool IsAscii(const char *bytes, size_t size) {
  unsigned char any = 0;
  for (size_t i = 0; i < size; ++i)
    any |= static_cast<unsigned char>(bytes[i]);
  return any < 0x80;
}

bool IsAscii(const QString &text) {
  char16_t any = 0;
  for (const QChar c : text)
    any |= c.unicode();
  return any < 0x80;
}

AnsiString AsciiBytes(const QString &text) {
  AnsiString out(size_t(text.size()), '\0');
  const char16_t *units = reinterpret_cast<const char16_t *>(text.constData());
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = char(units[i]);
  return out;
}

bool PageKeepsAscii(int codePage) {
  const CodePageDef *def = FindDef(codePage);
  return def && def->keepsAscii;
}

// A page with a table made is one of the defined pages.
bool IsEightBitPage(int codePage) { return (lastTable && codePage == lastCodePage) || FindDef(codePage) != nullptr; }

} // namespace

int SystemCodePage() { return systemCodePage; }

bool SystemCodePageKeepsAscii() { return PageKeepsAscii(systemCodePage); }

void SetSystemCodePage(int codePage) {
  if (!IsEightBitPage(codePage))
    throw EConvertError(QString("Code page %1 cannot be the system code page").arg(codePage));
  systemCodePage = codePage;
}

int OemCodePage() { return oemCodePage; }

void SetOemCodePage(int codePage) {
  if (!IsEightBitPage(codePage))
    throw EConvertError(QString("Code page %1 cannot be the OEM code page").arg(codePage));
  oemCodePage = codePage;
}

int GetThreadLocale() { return threadLocale; }
void SetThreadLocale(int locale) { threadLocale = locale; }

bool IsSupportedCodePage(int codePage) {
  const int resolved = Resolve(codePage);
  return resolved == CP_UTF8 || resolved == CP_SYMBOL || IsEightBitPage(resolved);
}

QString AnsiToWideCP(const AnsiString &text, int codePage) {
  const int resolved = Resolve(codePage);
  if (resolved == CP_UTF8)
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
  if (resolved == CP_SYMBOL)
    return DecodeSymbol(text);
  if (!IsEightBitPage(resolved))
    Unsupported(codePage);
  if (text.empty())
    return QString();
  if (IsAscii(text.data(), text.size()) && PageKeepsAscii(resolved))
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
  return DecodeWithTable(TableFor(resolved), text);
}

AnsiString WideToAnsiCP(const QString &text, int codePage) {
  const int resolved = Resolve(codePage);
  if (resolved == CP_UTF8)
    return text.toStdString();
  if (resolved == CP_SYMBOL)
    return EncodeSymbol(text);
  if (!IsEightBitPage(resolved))
    Unsupported(codePage);
  if (text.isEmpty())
    return AnsiString();
  if (IsAscii(text) && PageKeepsAscii(resolved))
    return AsciiBytes(text);
  return EncodeWithTable(TableFor(resolved), text);
}

QString SystemToWide(const AnsiString &text) { return AnsiToWideCP(text, systemCodePage); }
AnsiString WideToSystem(const QString &text) { return WideToAnsiCP(text, systemCodePage); }
bool CodePageHolds(QChar c, int codePage) { return c == u'?' || WideToAnsiCP(QString(c), codePage) != "?"; }

bool IsDBCSLeadByte(unsigned char byte) { return IsDBCSLeadByteEx(systemCodePage, byte); }

bool IsDBCSLeadByteEx(int codePage, unsigned char byte) {
  const CodePageDef *def = FindDef(Resolve(codePage));
  if (!def)
    return false;
  for (const LeadRange &range : def->leadRanges)
    if (byte >= range.first && byte <= range.last)
      return true;
  return false;
}

int CharsetCodePage(int charset, int ansiCodePage) {
  switch (charset) {
  case 0:
  case 1:
    return ansiCodePage;
  case 2:
    return 0;
  case 77:
    return 10000;
  case 128:
    return 932;
  case 129:
    return 949;
  case 134:
    return 936;
  case 136:
    return 950;
  case 161:
    return 1253;
  case 162:
    return 1254;
  case 163:
    return 1258;
  case 177:
    return 1255;
  case 178:
    return 1256;
  case 186:
    return 1257;
  case 204:
    return 1251;
  case 222:
    return 874;
  case 238:
    return 1250;
  default:
    return ansiCodePage;
  }
}
