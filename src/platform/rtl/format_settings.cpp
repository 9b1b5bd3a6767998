// The fixed English settings, settings from the user's locale and the process-wide settings.
#include "platform/rtl/format_settings.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

namespace {

bool IsFormatMark(QChar c) { return c.category() == QChar::Other_Format; }

// Qt's date/time pattern letters in the platform's: M is the month, m the
// minute (n), H/h the hour (h; 12-hour when an am/pm token follows), AP/ap the
// am/pm marker (AMPM); the time zone (t) has no counterpart and is dropped.
QString QtPatternToPlatform(const QString &pattern) {
  QString result;
  for (int i = 0; i < pattern.size(); ++i) {
    QChar c = pattern[i];
    if (c == '\'') {
      int end = pattern.indexOf('\'', i + 1);
      if (end < 0)
        end = pattern.size();
      QString literal = pattern.mid(i + 1, end - i - 1);
      result += '"' + (literal.isEmpty() ? QStringLiteral("'") : literal) + '"';
      i = end;
      continue;
    }
    switch (c.unicode()) {
    case 'M': result += 'm'; break;
    case 'm': result += 'n'; break;
    case 'H': result += 'h'; break;
    case 'A':
    case 'a':
      result += QStringLiteral("AMPM");
      if (i + 1 < pattern.size() && pattern[i + 1].toLower() == 'p')
        ++i;
      break;
    case 't': break;
    default:
      if (!IsFormatMark(c))
        result += c;
      break;
    }
  }
  return result.trimmed();
}

// The first character of a Qt pattern that separates its fields.
QChar FirstSeparator(const QString &pattern, QChar fallback) {
  bool inQuote = false;
  for (QChar c : pattern) {
    if (c == '\'')
      inQuote = !inQuote;
    else if (!inQuote && !c.isLetter() && !c.isSpace() && !IsFormatMark(c))
      return c;
  }
  return fallback;
}

// The numeric short date in the locale's field order, so that what DateToStr
// writes StrToDate reads back (a locale's short format may spell the month or
// carry literal text, neither of which the platform's reader accepts). The year
// has four digits even where the locale's own pattern has two: two digits read
// back in the century window, which moves a birth date of 1950 to 2050.
QString NumericDatePattern(const QString &qtPattern, QChar separator) {
  QString fields;
  for (QChar c : qtPattern) {
    QChar f = c.toLower();
    if ((f == 'd' || f == 'm' || f == 'y') && !fields.contains(f))
      fields += f;
  }
  for (QChar f : QStringLiteral("mdy"))
    if (!fields.contains(f))
      fields += f;
  QStringList parts;
  for (QChar f : fields) {
    if (f == 'd')
      parts << (qtPattern.contains(QStringLiteral("dd")) ? QStringLiteral("dd") : QStringLiteral("d"));
    else if (f == 'm')
      parts << (qtPattern.contains(QStringLiteral("MM")) && !qtPattern.contains(QStringLiteral("MMM"))
                    ? QStringLiteral("mm")
                    : QStringLiteral("m"));
    else
      parts << QStringLiteral("yyyy");
  }
  return parts.join(separator);
}

// Hours, minutes (and seconds) joined by the time separator, with the am/pm
// marker when the locale uses a 12-hour clock.
QString NumericTimePattern(const QString &qtPattern, QChar separator, bool withSeconds) {
  bool twelveHour = qtPattern.contains(QLatin1Char('a'), Qt::CaseInsensitive);
  QString hour = qtPattern.contains(QStringLiteral("hh"), Qt::CaseInsensitive) ? QStringLiteral("hh")
                                                                               : QStringLiteral("h");
  QString pattern = hour + separator + QStringLiteral("nn");
  if (withSeconds)
    pattern += separator + QStringLiteral("ss");
  return twelveHour ? pattern + QStringLiteral(" AMPM") : pattern;
}

} // namespace

TFormatSettings DefaultFormatSettings() {
  TFormatSettings s;
  s.CurrencyString = QStringLiteral("$");
  s.CurrencyFormat = 0;
  s.NegCurrFormat = 0;
  s.ThousandSeparator = ',';
  s.DecimalSeparator = '.';
  s.CurrencyDecimals = 2;
  s.DateSeparator = '/';
  s.TimeSeparator = ':';
  s.ListSeparator = ',';
  s.ShortDateFormat = QStringLiteral("M/d/yyyy");
  s.LongDateFormat = QStringLiteral("dddd, MMMM d, yyyy");
  s.TimeAMString = QStringLiteral("AM");
  s.TimePMString = QStringLiteral("PM");
  s.ShortTimeFormat = QStringLiteral("h:nn AMPM");
  s.LongTimeFormat = QStringLiteral("h:nn:ss AMPM");
  s.ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  s.LongMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                      "July",    "August",   "September", "October", "November", "December"};
  s.ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  s.LongDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  s.TwoDigitYearCenturyWindow = 50;
  return s;
}

TFormatSettings LocaleFormatSettings() { return LocaleFormatSettings(QLocale::system()); }

TFormatSettings LocaleFormatSettings(const QLocale &locale) {
  TFormatSettings s = DefaultFormatSettings();
  QString decimal = locale.decimalPoint();
  if (decimal.size() == 1)
    s.DecimalSeparator = decimal[0];
  QString group = locale.groupSeparator();
  s.ThousandSeparator = group.size() == 1 ? group[0] : QChar();
  if (s.ThousandSeparator == s.DecimalSeparator)
    s.ThousandSeparator = QChar();
  s.ListSeparator = s.DecimalSeparator == ',' ? QChar(';') : QChar(',');
  QString currency = locale.currencySymbol();
  if (!currency.isEmpty()) {
    s.CurrencyString = currency;
    QString sample = locale.toCurrencyString(1.0);
    bool symbolFirst = sample.startsWith(currency);
    bool spaced = symbolFirst
                      ? sample.mid(currency.size()).startsWith(QChar(' ')) ||
                            sample.mid(currency.size()).startsWith(QChar(0xA0))
                      : sample.contains(QChar(' ') + currency) || sample.contains(QChar(0xA0) + currency);
    s.CurrencyFormat = static_cast<std::uint8_t>((symbolFirst ? 0 : 1) + (spaced ? 2 : 0));
    s.NegCurrFormat = symbolFirst ? (spaced ? 9 : 1) : (spaced ? 8 : 5);
  }
  QString shortDate = locale.dateFormat(QLocale::ShortFormat);
  QString shortTime = locale.timeFormat(QLocale::ShortFormat);
  s.DateSeparator = FirstSeparator(shortDate, '/');
  s.TimeSeparator = FirstSeparator(shortTime, ':');
  if (s.DateSeparator == s.TimeSeparator || s.TimeSeparator == s.DecimalSeparator)
    s.TimeSeparator = ':';
  s.ShortDateFormat = NumericDatePattern(shortDate, s.DateSeparator);
  s.LongDateFormat = QtPatternToPlatform(locale.dateFormat(QLocale::LongFormat));
  s.ShortTimeFormat = NumericTimePattern(shortTime, s.TimeSeparator, false);
  s.LongTimeFormat = NumericTimePattern(shortTime, s.TimeSeparator, true);
  if (!locale.amText().isEmpty())
    s.TimeAMString = locale.amText();
  if (!locale.pmText().isEmpty())
    s.TimePMString = locale.pmText();
  for (int m = 1; m <= 12; ++m) {
    s.ShortMonthNames[m - 1] = locale.monthName(m, QLocale::ShortFormat);
    s.LongMonthNames[m - 1] = locale.monthName(m, QLocale::LongFormat);
  }
  for (int d = 0; d < 7; ++d) {
    int qtDay = d == 0 ? 7 : d; // Qt numbers Monday 1 .. Sunday 7
    s.ShortDayNames[d] = locale.dayName(qtDay, QLocale::ShortFormat);
    s.LongDayNames[d] = locale.dayName(qtDay, QLocale::LongFormat);
  }
  return s;
}

TFormatSettings &FormatSettings() {
  static TFormatSettings settings = DefaultFormatSettings();
  return settings;
}
