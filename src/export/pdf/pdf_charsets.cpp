/*
 * Chooses the byte encoding of PDF text and writes both the text bytes and the encoding array that
 * explains them. A single table pairs each supported character set with its code page. PdfCharset
 * reduces a font's set to one in that table, and PDFCharsetToCodePage then gives the page, which
 * PdfDifferences decodes and AppendPdfHexText encodes into. The only state kept between calls is a
 * small cache, held in atomics, of which pages leave ASCII unchanged.
 */
#include "export/pdf/pdf_charsets.h"

#include "export/pdf/pdf_glyph_names.h"
#include "platform/rtl/code_pages.h"

#include <QString>
#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <utility>

namespace {

// Character set and code page of every set the writer has an encoding for.
constexpr std::array<std::pair<int, int>, 15> Sets = {{{0, 1252},
                                                       {2, 42},
                                                       {128, 932},
                                                       {129, 949},
                                                       {134, 936},
                                                       {136, 950},
                                                       {161, 1253},
                                                       {162, 1254},
                                                       {163, 1258},
                                                       {177, 1255},
                                                       {178, 1256},
                                                       {186, 1257},
                                                       {204, 1251},
                                                       {222, 874},
                                                       {238, 1250}}};

// A byte that does not decode to exactly one UTF-16 unit, such as the lead byte of a two-byte
// character, comes back as U+FFFD, which Undefined recognises.
QChar Decode(unsigned char byte, int codePage) {
  const QString text = AnsiToWideCP(AnsiString(1, char(byte)), codePage);
  return text.size() == 1 ? text.at(0) : QChar(0xFFFD);
}

// The control range U+0080 to U+009F counts as undefined because some converters pass an
// unassigned byte straight through: byte 0x81 of page 1252 may come back as U+0081.
bool Undefined(QChar c) { return c == QChar(0xFFFD) || (c.unicode() >= 0x80 && c.unicode() <= 0x9F); }

// True when the code page writes every ASCII character as that same byte, so
// plain ASCII text needs no conversion. Learnt for each of the writer's pages
// when first asked, by converting all of ASCII; a page that cannot convert
// takes the general way.
bool KeepsAscii(int codePage) {
  enum : int { Unknown, Keeps, Changes };
  // Zero initialisation makes each entry Unknown. Relaxed access is enough: the integer guards no
  // other data, and two threads that test the same page at once merely repeat the work.
  static std::array<std::atomic<int>, Sets.size()> known{};
  for (std::size_t i = 0; i < Sets.size(); ++i) {
    if (Sets[i].second != codePage)
      continue;
    if (const int state = known[i].load(std::memory_order_relaxed); state != Unknown)
      return state == Keeps;
    QString ascii;
    for (char16_t c = 0; c < 0x80; ++c)
      ascii += QChar(c);
    bool keeps = false;
    try {
      const AnsiString bytes = WideToAnsiCP(ascii, codePage);
      // The sizes must be compared first, since std::equal reads as many characters of ascii as
      // there are bytes.
      keeps = bytes.size() == std::size_t(ascii.size()) &&
              std::equal(bytes.begin(), bytes.end(), ascii.begin(),
                         [](char byte, QChar c) { return uchar(byte) == c.unicode(); });
    } catch (const std::exception &) {
    }
    known[i].store(keeps ? Keeps : Changes, std::memory_order_relaxed);
    return keeps;
  }
  // A page outside the table is never tested or remembered; its text takes the general conversion.
  return false;
}

// "<", two capital hexadecimal digits for each byte (each unit below 256), ">".
template <typename Unit>
void AppendHexBytes(std::string &out, const Unit *units, qsizetype size) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  const std::size_t start = out.size();
  // The final size is known beforehand: two brackets and two digits a byte, so the bytes 41 0A add
  // the six characters "<410A>". What out already held stays in front.
  out.resize(start + 2 * std::size_t(size) + 2);
  char *p = out.data() + start;
  *p++ = '<';
  for (qsizetype i = 0; i < size; ++i) {
    const unsigned byte = unsigned(units[i]) & 0xFF;
    *p++ = Digits[byte >> 4];
    *p++ = Digits[byte & 0xF];
  }
  *p = '>';
}

} // namespace

int PdfCharset(int charset) {
  if (charset == 1 || charset == 255) {
    // The default and OEM sets have no row in the table, so the system page is looked up
    // backwards: system page 1251 gives set 204. A system page without a row falls through to 0.
    const int systemPage = SystemCodePage();
    for (const auto &[set, page] : Sets)
      if (page == systemPage)
        return set;
    return 0;
  }
  for (const auto &[set, page] : Sets)
    if (set == charset)
      return set;
  return 0;
}

// Sets 1 and 255 are not resolved here and would give 1252, so they must pass through PdfCharset
// first.
int PDFCharsetToCodePage(int charset) {
  for (const auto &[set, page] : Sets)
    if (set == charset)
      return page;
  return 1252;
}

bool IsPdfCidCharset(int charset) { return charset == 128 || charset == 129 || charset == 134 || charset == 136; }

QByteArray PdfDifferences(int charset) {
  if (charset == 0 || charset == 2 || IsPdfCidCharset(charset))
    return {};
  const int codePage = PDFCharsetToCodePage(charset);
  QByteArray out = "/Differences [";
  bool inRun = false;
  bool first = true;
  for (int code = 128; code <= 255; ++code) {
    const QChar mine = Decode(uchar(code), codePage), western = Decode(uchar(code), 1252);
    // A code that means the same as in page 1252 is left to the font's base encoding. A number
    // starts each run, and the names after it take consecutive codes. In page 1251 codes 128 and
    // 129 differ, 130 matches and 131 differs again, so the array begins with 128 and two names,
    // then 131 and one.
    if (mine == western && !Undefined(mine)) {
      inRun = false;
      continue;
    }
    if (!inRun) {
      out += (first ? "" : " ") + QByteArray::number(code);
      first = false;
      inRun = true;
    }
    // An undefined code still needs a name, or the later names of its run would each move down one
    // code.
    out += Undefined(mine) ? QByteArray(" /space") : " /" + PdfGlyphName(mine.unicode());
  }
  return out + "]";
}

bool AppendPdfHexText(std::string &out, QStringView text, int codePage) {
  const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
  // Units below 0x80 are already the bytes wanted here, so the text is neither copied nor
  // converted. Empty text also counts as ASCII and gives "<>".
  if (ascii && KeepsAscii(codePage)) {
    AppendHexBytes(out, text.utf16(), text.size());
    return true;
  }
  const QString wide = text.toString();
  const AnsiString bytes = WideToAnsiCP(wide, codePage);
  // Converting back exposes characters that the page lacks and the conversion replaced. The
  // comparison comes before the append so that a refusal leaves out untouched.
  if (AnsiToWideCP(bytes, codePage) != wide)
    return false;
  AppendHexBytes(out, reinterpret_cast<const unsigned char *>(bytes.data()), qsizetype(bytes.size()));
  return true;
}
