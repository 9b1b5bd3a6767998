// Escaping for the HTML export.
#include "export/html/html_text.h"

#include "export/xml_spreadsheet/spreadsheet_text.h"
#include "platform/graphics/colors.h"
#include "report/text/html_tags.h"

#include <array>

namespace {

// Turns report texts into bytes that can stand in HTML content, attributes, style sheets and
// links. The functions that write markup or CSS first drop forbidden characters through
// XmlAllowedText, then escape what has a meaning at the target place. Cell texts are scanned
// position by position, and at each "<" the tag helper decides whether a known formatting tag
// passes or the character is escaped. Tags are matched without regard to case.
bool StartsWithAt(const QString &text, qsizetype at, QLatin1StringView what) {
  return QStringView(text).mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// The tag at text[at] as it is written, and its length; nothing for text
// that is no formatting tag.
std::pair<QByteArray, qsizetype> FormattingTag(const QString &text, qsizetype at) {
  static const std::array<const char *, 14> plain = {"<b>",   "</b>",   "<i>",      "</i>",      "<u>",
                                                     "</u>",  "<sub>",  "</sub>",   "<sup>",     "</sup>",
                                                     "<strike>", "</strike>", "</font>", "<nowrap>"};
  for (const char *tag : plain) {
    const QLatin1StringView view(tag);
    // The tag is written in the table's lower-case form, so "<B>" becomes "<b>". A nowrap tag
    // gives empty bytes with a length above 0, which makes the caller skip it rather than escape
    // it.
    if (StartsWithAt(text, at, view))
      return {view == QLatin1StringView("<nowrap>") ? QByteArray() : QByteArray(tag), view.size()};
  }
  if (StartsWithAt(text, at, QLatin1StringView("</nowrap>")))
    return {QByteArray(), 9};
  if (StartsWithAt(text, at, QLatin1StringView("<font color"))) {
    const qsizetype equals = text.indexOf(QLatin1Char('='), at + 11);
    const qsizetype close = text.indexOf(QLatin1Char('>'), at + 11);
    TColor color = clBlack;
    // The "=" has to come before the closing ">", otherwise it belongs to later text. Without a
    // usable colour the result has length 0 and the "<" is escaped.
    if (equals >= 0 && close > equals &&
        ParseTagColor(text.mid(equals + 1, close - equals - 1).trimmed(), color)) {
      const TColor rgb = ColorToRGB(color);
      // TColor keeps red in the lowest byte, HTML writes it first, so the outer bytes change
      // places: 0xFF0000 (blue) becomes 0xFF and is padded to "0000ff".
      const QByteArray hex =
          QByteArray::number(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF), 16).rightJustified(6, '0');
      return {"<font color=\"#" + hex + "\">", close - at + 1};
    }
  }
  return {QByteArray(), 0};
}

} // namespace

QByteArray HtmlCellText(const QString &text, bool allowTags) {
  // Cleaned before the scan, so a forbidden character inside a tag cannot hide it from the tag
  // helper.
  const QString clean = XmlAllowedText(text);
  QByteArray out;
  out.reserve(clean.size() + 16);
  qsizetype i = 0;
  while (i < clean.size()) {
    const QChar c = clean[i];
    if (c == QLatin1Char('\r') && i + 1 < clean.size() && clean[i + 1] == QLatin1Char('\n')) {
      out += "<br>";
      i += 2;
      continue;
    }
    if (c == QLatin1Char('\n')) {
      out += "<br>";
      ++i;
      continue;
    }
    if (c == QLatin1Char('<') && allowTags) {
      const auto [tag, length] = FormattingTag(clean, i);
      if (length > 0) {
        out += tag;
        i += length;
        continue;
      }
    }
    // Both halves of a surrogate pair are converted together, as one half alone has no UTF-8 form.
    qsizetype end = i + 1;
    if (c.isHighSurrogate() && end < clean.size())
      ++end;
    const QByteArray utf8 = QStringView(clean).mid(i, end - i).toUtf8();
    // Escaping single bytes is possible because the bytes of a multi-byte UTF-8 character are all
    // 0x80 or above and never equal a markup character.
    for (char byte : utf8)
      AppendMarkupEscaped(out, byte);
    i = end;
  }
  return out;
}

QByteArray HtmlText(const QString &text) {
  QByteArray out;
  for (char byte : XmlAllowedText(text).toUtf8())
    AppendMarkupEscaped(out, byte);
  return out;
}

QByteArray CssString(const QString &text) {
  QByteArray out;
  for (char32_t c : XmlAllowedText(text).toUcs4()) {
    if (c == U'"' || c == U'\\')
      out += '\\' + QByteArray(1, char(c));
    else if (c < 0x20 || c == U'<' || c == U'>' || c == U'&' || c == 0x7F)
      out += '\\' + QByteArray::number(uint(c), 16) + ' ';
    else
      out += QString::fromUcs4(&c, 1).toUtf8();
  }
  return out;
}

bool IsSafeLink(const QString &url) {
  QString scheme;
  // Collects what precedes the first colon in lower case, so "Java Script:x" is compared as
  // "javascript".
  for (QChar c : url) {
    if (c == QLatin1Char(':'))
      break;
    if (c.unicode() > 0x20) // browsers skip spaces and controls inside a scheme
      scheme += c.toLower();
  }
  return scheme != QLatin1String("javascript") && scheme != QLatin1String("vbscript") &&
         scheme != QLatin1String("data");
}

QByteArray UrlEncoded(const QString &text) {
  QByteArray out;
  static const char digits[] = "0123456789ABCDEF";
  for (char byte : text.toUtf8()) {
    // char may be signed, and a negative value would index outside digits. The byte 0xC3 gives
    // "%C3".
    const auto u = static_cast<unsigned char>(byte);
    if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z')) {
      out += byte;
    } else {
      out += '%';
      out += digits[u >> 4];
      out += digits[u & 15];
    }
  }
  return out;
}
