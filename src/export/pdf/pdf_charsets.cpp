#include "export/pdf/pdf_charsets.h"

#include "platform/rtl/code_pages.h"

#include <QString>
#include <array>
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

QChar Decode(unsigned char byte, int codePage) {
  const QString text = AnsiToWideCP(AnsiString(1, char(byte)), codePage);
  return text.size() == 1 ? text.at(0) : QChar(0xFFFD);
}

bool Undefined(QChar c) { return c == QChar(0xFFFD) || (c.unicode() >= 0x80 && c.unicode() <= 0x9F); }

} // namespace

int PdfCharset(int charset) {
  if (charset == 1 || charset == 255) {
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
    if (mine == western && !Undefined(mine)) {
      inRun = false;
      continue;
    }
    if (!inRun) {
      out += (first ? "" : " ") + QByteArray::number(code);
      first = false;
      inRun = true;
    }
    // Glyph names of the uniXXXX form name the Unicode character directly.
    out += Undefined(mine) ? QByteArray(" /space")
                           : " /uni" + QByteArray::number(mine.unicode(), 16).toUpper().rightJustified(4, '0');
  }
  return out + "]";
}
