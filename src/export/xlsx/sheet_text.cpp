// Cell addresses, cell texts and number formats of the spreadsheet export.
#include "export/xlsx/sheet_text.h"

#include "export/xml_spreadsheet/spreadsheet_text.h"

#include <algorithm>

QString ColumnLetters(int column) {
  QString letters;
  for (int n = column; n > 0; n = (n - 1) / 26)
    letters.prepend(QChar('A' + (n - 1) % 26));
  return letters;
}

QString CellAddress(int column, int row) { return ColumnLetters(column) + QString::number(row); }

QString CleanCellText(const QStringList &lines) {
  QString text = lines.join(QLatin1Char('\n'));
  text.remove(QLatin1Char('\r'));
  qsizetype end = text.size();
  while (end > 0 && text[end - 1] == QLatin1Char('\n'))
    --end;
  return text.left(std::min<qsizetype>(end, MaxCellTextLength));
}

namespace {

// The currency layouts whose negatives stand in parentheses ("($1)", "(1$)",
// "($ 1)", "(1 $)").
bool NegativeCurrencyInParentheses(int negativeFormat) {
  return negativeFormat == 0 || negativeFormat == 4 || negativeFormat == 14 || negativeFormat == 15;
}

QString CurrencyNumberFormat(const QString &number, const TFormatSettings &settings) {
  // The currency string is literal text of the format.
  const QString currency = QLatin1Char('"') + QString(settings.CurrencyString).remove(QLatin1Char('"')) + QLatin1Char('"');
  QString positive;
  switch (settings.CurrencyFormat) {
  case 1: positive = number + currency; break;
  case 2: positive = currency + QLatin1Char(' ') + number; break;
  case 3: positive = number + QLatin1Char(' ') + currency; break;
  default: positive = currency + number; break;
  }
  if (settings.CurrencyString.isEmpty())
    positive = number;
  return NegativeCurrencyInParentheses(settings.NegCurrFormat) ? positive + QStringLiteral(";(") + positive + QLatin1Char(')')
                                                               : positive;
}

} // namespace

QString WorkbookNumberFormatFor(const QString &format, const TFormatSettings &settings) {
  const QChar last = format.isEmpty() ? QChar() : format.back();
  const qsizetype point = format.indexOf(QLatin1Char('.'));
  int decimals = last == QLatin1Char('m') && point < 0 ? settings.CurrencyDecimals : 0;
  if (point >= 0) {
    bool ok = false;
    const int count = format.mid(point + 1, format.size() - point - 2).toInt(&ok);
    // The file format shows at most 30 decimals.
    decimals = ok ? std::clamp(count, 0, 30) : 0;
  }
  auto withDecimals = [decimals](const QString &whole, QChar digit) {
    return decimals == 0 ? whole : whole + QLatin1Char('.') + QString(decimals, digit);
  };
  // An integer's precision is its least number of digits ("%.3d" shows 7 as
  // 007); it shows at least one, so that a zero is no empty cell.
  if (last == QLatin1Char('d'))
    return QString(std::max(1, decimals), QLatin1Char('0'));
  if (last == QLatin1Char('f'))
    return withDecimals(QStringLiteral("0"), QLatin1Char('0'));
  if (last == QLatin1Char('n'))
    return withDecimals(QStringLiteral("#,##0"), QLatin1Char('0'));
  if (last == QLatin1Char('m'))
    return CurrencyNumberFormat(withDecimals(QStringLiteral("#,##0"), QLatin1Char('0')), settings);
  return {};
}

std::optional<double> WorkbookNumber(const QString &text, const QString &decimalSeparator,
                                     const TFormatSettings &settings, bool withDecimals) {
  const std::optional<QString> number = SpreadsheetAmount(text, decimalSeparator, settings, withDecimals);
  return number ? std::optional(number->toDouble()) : std::nullopt;
}

QString WorkbookDateFormatFor(const QString &format, const TFormatSettings &settings) {
  const QString source = format.isEmpty() ? settings.ShortDateFormat : format;
  QString result;
  const auto literal = [&result](const QString &text) {
    if (!text.isEmpty())
      result += QLatin1Char('"') + QString(text).remove(QLatin1Char('"')) + QLatin1Char('"');
  };
  bool afterHour = false;
  for (qsizetype i = 0; i < source.size();) {
    const QChar c = source[i].toLower();
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const qsizetype end = source.indexOf(source[i], i + 1);
      literal(source.mid(i + 1, (end < 0 ? source.size() : end) - i - 1));
      i = end < 0 ? source.size() : end + 1;
      continue;
    }
    qsizetype run = 1;
    while (i + run < source.size() && source[i + run].toLower() == c)
      ++run;
    const int count = int(run);
    switch (c.unicode()) {
    case 'd': case 'm': case 'h': case 's':
      if (count > 2)
        return {}; // names of days or months
      result += QString(count, c);
      afterHour = afterHour || c == QLatin1Char('h');
      break;
    case 'n': // minutes, which the workbook writes as months after an hour
      if (count > 2 || !afterHour)
        return {};
      result += QString(count, QLatin1Char('m'));
      break;
    case 'y':
      // A two-digit year does not tell its century: reading it back picks
      // one, and 1945 shown "45" would become 2045 with the same look.
      if (count != 4)
        return {};
      result += QString(count, c);
      break;
    case 'z':
      if (count != 3)
        return {};
      result += QStringLiteral("000");
      break;
    case '/': literal(QString(settings.DateSeparator).repeated(count)); break;
    case ':': literal(QString(settings.TimeSeparator).repeated(count)); break;
    default:
      if (c.isLetter())
        return {};
      literal(source.mid(i, run));
    }
    i += run;
  }
  return result;
}

std::optional<TDateTime> WorkbookDate(const QString &text, const QString &format, const TFormatSettings &settings) {
  const QString shown = format.isEmpty() ? settings.ShortDateFormat : format;
  if (text.isEmpty() || WorkbookDateFormatFor(shown, settings).isEmpty())
    return std::nullopt;
  // Read in the format's order, with the separator it writes between the
  // parts of a date ("/" stands for the settings' own).
  TFormatSettings reading = settings;
  reading.ShortDateFormat = shown;
  for (const QChar c : shown)
    if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && c != QLatin1Char('/') && c != QLatin1Char(':')) {
      reading.DateSeparator = c;
      break;
    }
  TDateTime value = 0;
  // 61 is 1 March 1900, from which on the workbook's day numbers are these.
  if (!TryStrToDateTime(text, value, reading) || value < 0 || (value >= 1 && value < 61) ||
      FormatDateTime(shown, value, settings) != text)
    return std::nullopt;
  return value;
}
