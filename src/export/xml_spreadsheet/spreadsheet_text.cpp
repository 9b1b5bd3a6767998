// Escaping and number recognition of the XML spreadsheet's texts.
#include "export/xml_spreadsheet/spreadsheet_text.h"

#include "report/text/text_format.h"

#include <algorithm>

namespace {

// Prepares report texts for spreadsheet XML and decides which of them can be stored as numbers.
// The text functions first drop the characters XML 1.0 does not allow, then escape what is left
// byte by byte; this works on UTF-8 because the bytes of longer characters never equal an ASCII
// one. SpreadsheetAmount handles parentheses and leaves the rest to SpreadsheetNumber, which
// returns a plain decimal with a point, or nothing when the text should stay text. The last two
// functions read a display format, for its decimals and for the matching spreadsheet format.
bool IsXmlAllowed(char32_t c) {
  if (c < 0x20)
    return c == 0x09 || c == 0x0A || c == 0x0D;
  return c < 0xD800 || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Accepts an optional leading minus, digits and at most one point. "5." and ".5" pass; "-", "."
// and an empty text fail for want of a digit.
bool IsPlainDecimal(const QString &text) {
  int i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
  int digits = 0, points = 0;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
      ++digits;
    else if (c == QLatin1Char('.') && ++points == 1)
      continue;
    else
      return false;
  }
  return digits > 0;
}

// A spreadsheet holds a number in 15 significant digits; the digits of a
// longer one would change ("1234567890123456789" shows 1234567890123460000).
constexpr int SpreadsheetDigits = 15;

// The significant digits of a plain decimal: no leading zeros, and no
// trailing zeros after its point.
int SignificantDigits(const QString &plainDecimal) {
  // "-0012.3400" becomes "0012.3400", then "0012.34", then "001234", and counts 4 digits. Without
  // a point trailing zeros count, so "1200" has 4 as well; "0.00" has none.
  QString digits = plainDecimal;
  digits.remove(QLatin1Char('-'));
  const qsizetype point = digits.indexOf(QLatin1Char('.'));
  if (point >= 0) {
    // Stops at the point at the latest, so the index found above stays valid for the removal.
    while (digits.endsWith(QLatin1Char('0')))
      digits.chop(1);
    digits.remove(point, 1);
  }
  qsizetype first = 0;
  while (first < digits.size() && digits[first] == QLatin1Char('0'))
    ++first;
  return int(digits.size() - first);
}

} // namespace

void AppendMarkupEscaped(QByteArray &out, char c) {
  switch (c) {
  case '&':
    out += "&amp;";
    break;
  case '<':
    out += "&lt;";
    break;
  case '>':
    out += "&gt;";
    break;
  case '"':
    out += "&quot;";
    break;
  default:
    out += c;
  }
}

// A null result means nothing was dropped so far, and a text without forbidden characters is
// returned as it came. The test must be for null, not empty: when the first character is dropped,
// the copy starts out empty but not null.
QString XmlAllowedText(const QString &text) {
  QString result;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    char32_t code = c.unicode();
    qsizetype units = 1;
    // A proper surrogate pair is judged as one character. A lone half keeps its own code, which
    // IsXmlAllowed refuses, so it is dropped.
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      code = QChar::surrogateToUcs4(c, text[i + 1]);
      units = 2;
    }
    const bool allowed = IsXmlAllowed(code);
    if (!allowed && result.isNull())
      result = text.left(i); // the first character to drop: copy from here on
    if (allowed && !result.isNull())
      result += text.mid(i, units);
    i += units - 1;
  }
  return result.isNull() ? text : result;
}

// Line breaks go out as character references, since an XML parser turns a raw line feed in an
// attribute into a space and a raw carriage return into a line feed.
QByteArray SpreadsheetXmlText(const QString &text) {
  const QByteArray utf8 = XmlAllowedText(text).toUtf8();
  QByteArray out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    if (c == '\r')
      out += "&#13;";
    else if (c == '\n')
      out += "&#10;";
    else
      AppendMarkupEscaped(out, c);
  }
  return out;
}

QByteArray SpreadsheetCellText(const QString &text) {
  const QByteArray utf8 = XmlAllowedText(text).toUtf8();
  QByteArray out;
  out.reserve(utf8.size() + 16);
  // Set by a line break: the digits right after it are written as references until another plain
  // character comes. "a", a line feed and "12b3" give "a&#10;&#49;&#50;b3".
  bool digitMode = false;
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
      out += "&#10;";
      digitMode = true;
      ++i;
    } else if (c == '\n') {
      // A lone line feed is a line break as well; dropping it would join two words.
      out += "&#10;";
      digitMode = true;
    } else if (c == '&' || c == '<' || c == '>' || c == '"') {
      // Markup characters leave digitMode as it is, so a digit after a line break and "<" is still
      // written as a reference.
      AppendMarkupEscaped(out, c);
    } else if (digitMode && c >= '0' && c <= '9') {
      out += "&#" + QByteArray::number(int(c)) + ';';
    } else {
      out += c;
      digitMode = false;
    }
  }
  return out;
}

// Only tests the characters, not their order: "1-2" and an empty text pass. Digits outside ASCII
// fail.
bool IsNumericText(const QString &text) {
  for (QChar c : text)
    if (!(c.isDigit() && c.unicode() < 0x80) && c != QLatin1Char(' ') && c != QLatin1Char(',') &&
        c != QLatin1Char('-') && c != QLatin1Char('.') && c != QChar(0xA0))
      return false;
  return true;
}

// With "," for decimals and "." for thousands, "1.234,50" splits at the comma, the whole part
// joins to "1234" and the result is "1234.50".
std::optional<QString> SpreadsheetNumber(const QString &text, const QString &decimalSeparator,
                                         const TFormatSettings &settings, bool withDecimals) {
  auto withoutCurrency = [&settings](QString part) {
    if (!settings.CurrencyString.isEmpty())
      part.remove(settings.CurrencyString);
    return part;
  };
  // Thousand separators stand between groups of three digits, as formatted
  // numbers write them: "1,5" or "1.234,5" read with "," grouping are no
  // numbers (not 15 and 1.2345), and the fraction has none.
  auto wholePart = [&](const QString &part) -> std::optional<QString> {
    const QString digits = withoutCurrency(part).trimmed();
    if (settings.ThousandSeparator.isNull() || !digits.contains(settings.ThousandSeparator))
      return digits;
    const QStringList groups = digits.split(settings.ThousandSeparator);
    // Starts at the second group, because the first may be shorter and may carry the minus sign.
    for (qsizetype i = 1; i < groups.size(); ++i)
      if (groups[i].size() != 3)
        return std::nullopt;
    return groups.join(QString());
  };
  // The last decimal separator splits the number first: a format may use the
  // system's thousand separator as its decimal separator.
  const QString separator = decimalSeparator.isEmpty() ? QString(settings.DecimalSeparator) : decimalSeparator;
  // With -1 the complete text is treated as the whole part.
  const qsizetype at = separator.isEmpty() || !withDecimals ? -1 : text.lastIndexOf(separator);
  const std::optional<QString> whole = wholePart(at < 0 ? text : text.left(at));
  if (!whole)
    return std::nullopt;
  // The fraction may carry the currency: with "€" set, "5,00 €" leaves "5.00 " here, and the trim
  // below removes the space.
  QString number = at < 0 ? *whole : *whole + QLatin1Char('.') + withoutCurrency(text.mid(at + separator.size()));
  number = number.trimmed();
  if (!IsPlainDecimal(number) || SignificantDigits(number) > SpreadsheetDigits)
    return std::nullopt;
  return number;
}

// Reads an amount in parentheses as negative: "(1,234.50)" gives "-1234.50" with "," grouping.
std::optional<QString> SpreadsheetAmount(const QString &text, const QString &decimalSeparator,
                                         const TFormatSettings &settings, bool withDecimals) {
  const QString trimmed = text.trimmed();
  const bool parenthesised = trimmed.size() > 2 && trimmed.front() == QLatin1Char('(') && trimmed.back() == QLatin1Char(')');
  const std::optional<QString> number =
      SpreadsheetNumber(parenthesised ? trimmed.mid(1, trimmed.size() - 2) : trimmed, decimalSeparator, settings,
                        withDecimals);
  if (!number || !parenthesised)
    return number;
  // A minus inside parentheses would give two signs, so "(-5)" stays text.
  if (number->startsWith(QLatin1Char('-')))
    return std::nullopt;
  return QLatin1Char('-') + *number;
}

bool FormatWritesDecimals(const QString &format) {
  if (format.contains(QLatin1Char('#'))) // a picture: its decimals follow its point
    return format.contains(QLatin1Char('.'));
  const QChar type = FormatDirectiveType(format);
  if (type == QLatin1Char('d') || type == QLatin1Char('u') || type == QLatin1Char('x'))
    return false;
  // The precision of the first directive ("%%" is a literal percent sign).
  for (qsizetype i = format.indexOf(QLatin1Char('%')); i >= 0; i = format.indexOf(QLatin1Char('%'), i)) {
    if (i + 1 < format.size() && format[i + 1] == QLatin1Char('%')) {
      i += 2;
      continue;
    }
    // Width and precision lie between the percent sign and the type letter: "%2.0f" yields "2.0",
    // precision 0, and the answer is no.
    qsizetype end = i + 1;
    while (end < format.size() && !format[end].isLetter())
      ++end;
    const QString widthAndPrecision = format.mid(i + 1, end - i - 1);
    const qsizetype point = widthAndPrecision.indexOf(QLatin1Char('.'));
    // Without a precision the format's default applies, which does write decimals.
    if (point < 0)
      return true;
    const QString precision = widthAndPrecision.mid(point + 1);
    // A "*" takes its precision from an argument unknown here, so decimals are assumed.
    return precision.toInt() != 0 || precision.startsWith(QLatin1Char('*'));
  }
  return true;
}

// Looks at the last character for the kind and between the point and it for the decimals: "%2.3f"
// gives "0.000" and "%2.0n" gives "#,##0". Other endings and an empty format give "#,##0.00".
QString NumberFormatFor(const QString &format) {
  QString decimals;
  const qsizetype point = format.indexOf(QLatin1Char('.'));
  if (point >= 0 && format.size() > 0) {
    bool ok = false;
    const int count = format.mid(point + 1, format.size() - 1 - (point + 1)).toInt(&ok);
    // Spreadsheets show at most 30 decimals.
    if (ok && count > 0)
      decimals = QLatin1Char('.') + QString(std::min(count, 30), QLatin1Char('0'));
  }
  const QChar last = format.isEmpty() ? QChar() : format.back();
  if (last == QLatin1Char('f'))
    return QLatin1Char('0') + decimals;
  if (last == QLatin1Char('g'))
    return QStringLiteral("0.##");
  if (last == QLatin1Char('m'))
    return QStringLiteral("#,##0.00");
  if (last == QLatin1Char('n'))
    return QStringLiteral("#,##0") + decimals;
  return QStringLiteral("#,##0.00");
}
