// Dates and times as text: FormatDateTime with the platform's tokens and the
// StrToDate / StrToTime / StrToDateTime readers.
#include "platform/rtl/date_time.h"

#include "platform/rtl/exceptions.h"

#include <QDate>

namespace {

// Turns date-time serials into text and reads them back, both steered by the same format settings.
// For writing, the serial is split into its calendar and clock fields once, and a token loop
// appends to one output string, calling itself for tokens that stand for a whole format from the
// settings. For reading, a scanner moves one cursor forward over the text, and the text counts as
// valid only if nothing but blanks is left behind the value. The Try functions report failure as
// false; the StrTo functions call them and raise EConvertError instead.
QString Padded(int value, int width) {
  QString text = QString::number(value);
  if (text.size() < width)
    text.prepend(QString(width - text.size(), '0'));
  return text;
}

// An empty prefix counts as no match. Otherwise an empty am or pm text in the settings would match
// any time and force it onto the 12-hour clock.
bool StartsWithNoCase(const QString &text, int pos, const QString &prefix) {
  return !prefix.isEmpty() && QStringView(text).mid(pos).startsWith(prefix, Qt::CaseInsensitive);
}

// Meant for one Write per object: out_ is not cleared, so a second call would append to the first
// result.
class DateTimeWriter {
public:
  DateTimeWriter(TDateTime value, const TFormatSettings &settings) : settings_(settings) {
    DecodeDate(value, year_, month_, day_);
    DecodeTime(value, hour_, minute_, second_, msec_);
    dayOfWeek_ = DayOfWeek(value);
  }

  QString Write(const QString &format) {
    Append(format.isEmpty() ? QStringLiteral("C") : format, 0);
    return out_;
  }

private:
  // Nested formats (c, ddddd, t ...) expand one level deep only, so a setting
  // that names itself cannot recurse.
  void Append(const QString &format, int level) {
    // The caller's format runs at level 0 and a format from the settings at level 1. A nested
    // token met there adds nothing: with ShortDateFormat "ddddd", the format "c" yields no date
    // text.
    if (level >= 2)
      return;
    QChar lastToken = ' ';
    int n = format.size();
    int i = 0;
    while (i < n) {
      QChar c = format[i];
      // Only ASCII letters are folded, so a letter such as the long s, whose capital is the ASCII
      // S, is not taken for a token.
      QChar token = c.unicode() < 128 ? c.toUpper() : c;
      if (token.unicode() >= 'A' && token.unicode() <= 'Z') {
        // An 'm' means minutes when the last letter token was an hour: in "hh:mm" the ':' is no
        // letter and leaves lastToken at H. The token is then remembered as N, so a further 'm' is
        // a month again.
        if (token == 'M' && lastToken == 'H')
          token = 'N';
        lastToken = token;
      }
      // A run of the same letter in either case is one token. The cases below that handle a
      // different length overwrite count, which must end up as the number of format characters
      // used.
      int count = 1;
      while (i + count < n && format[i + count].toUpper() == c.toUpper())
        ++count;
      switch (token.unicode()) {
      case 'Y': out_ += count <= 2 ? Padded(year_ % 100, 2) : Padded(year_, 4); break;
      case 'M': AppendMonth(count); break;
      case 'D': AppendDay(count, level); break;
      // Maps 0 to 12, 12 to 12 and 13 to 1. The search for the marker starts behind this token,
      // since another hour letter would end it.
      case 'H': AppendNumber(Use12HourClock(format, i + count) ? (hour_ + 11) % 12 + 1 : hour_, count); break;
      case 'N': AppendNumber(minute_, count); break;
      case 'S': AppendNumber(second_, count); break;
      case 'Z': out_ += count <= 2 ? QString::number(msec_) : Padded(msec_, 3); break;
      case 'T': Append(count == 1 ? settings_.ShortTimeFormat : settings_.LongTimeFormat, level + 1); break;
      case 'C':
        Append(settings_.ShortDateFormat, level + 1);
        // At midnight the time is left out altogether; milliseconds alone do not bring it back.
        if (hour_ != 0 || minute_ != 0 || second_ != 0) {
          out_ += ' ';
          Append(settings_.LongTimeFormat, level + 1);
        }
        break;
      case 'A': count = AppendAmPm(format, i); break;
      case '/':
        // One separator per character, so the run counted above is not swallowed: "//" writes two.
        count = 1;
        out_ += settings_.DateSeparator;
        break;
      case ':':
        count = 1;
        out_ += settings_.TimeSeparator;
        break;
      case '"':
      case '\'': count = AppendQuoted(format, i); break;
      default:
        // Other characters, unknown letters included, are copied singly and unchanged.
        count = 1;
        out_ += c;
        break;
      }
      i += count;
    }
  }

  // A run of three or more letters still pads to two digits.
  void AppendNumber(int value, int count) { out_ += count == 1 ? QString::number(value) : Padded(value, 2); }

  void AppendMonth(int count) {
    if (count <= 2)
      AppendNumber(month_, count);
    else if (count == 3)
      out_ += settings_.ShortMonthNames[month_ - 1];
    else
      out_ += settings_.LongMonthNames[month_ - 1];
  }

  void AppendDay(int count, int level) {
    switch (count) {
    case 1:
    case 2: AppendNumber(day_, count); break;
    case 3: out_ += settings_.ShortDayNames[dayOfWeek_ - 1]; break;
    case 4: out_ += settings_.LongDayNames[dayOfWeek_ - 1]; break;
    case 5: Append(settings_.ShortDateFormat, level + 1); break;
    // Six or more letters give the long date.
    default: Append(settings_.LongDateFormat, level + 1); break;
    }
  }

  // An hour token shows the 12-hour clock when the first unquoted "a" after it
  // (before any further hour token) starts an am/pm marker.
  static bool Use12HourClock(const QString &format, int from) {
    // Quoted text is skipped so that its letters do not decide the clock: in "hh 'at' a/p" the 'a'
    // of "at" is passed over and a/p selects the 12-hour clock.
    bool quoted = false;
    for (int i = from; i < format.size(); ++i) {
      QChar c = format[i];
      if (c == '"' || c == '\'')
        quoted = !quoted;
      else if (quoted)
        continue;
      else if (c == 'a' || c == 'A')
        return StartsWithNoCase(format, i, QStringLiteral("AM/PM")) ||
               StartsWithNoCase(format, i, QStringLiteral("A/P")) ||
               StartsWithNoCase(format, i, QStringLiteral("AMPM"));
      else if (c == 'h' || c == 'H')
        return false;
    }
    return false;
  }

  // Returns the number of format characters used.
  int AppendAmPm(const QString &format, int i) {
    bool pm = hour_ >= 12;
    if (StartsWithNoCase(format, i, QStringLiteral("AM/PM"))) {
      // The marker is copied from the format and keeps its case: "am/pm" writes "pm" in the
      // afternoon, "AM/PM" writes "PM".
      out_ += format.mid(pm ? i + 3 : i, 2);
      return 5;
    }
    if (StartsWithNoCase(format, i, QStringLiteral("A/P"))) {
      out_ += format[pm ? i + 2 : i];
      return 3;
    }
    if (StartsWithNoCase(format, i, QStringLiteral("AMPM"))) {
      // This form alone takes its text from the settings.
      out_ += pm ? settings_.TimePMString : settings_.TimeAMString;
      return 4;
    }
    // An 'a' that starts no marker is plain text. Returning 1 lets the next character be examined
    // on its own.
    out_ += format[i];
    return 1;
  }

  // Writes the text between the quotes and returns the length with both quotes. Without a closing
  // quote the rest of the format is taken, and the returned length points one past the end, which
  // simply ends the caller's loop.
  int AppendQuoted(const QString &format, int i) {
    int end = format.indexOf(format[i], i + 1);
    if (end < 0)
      end = format.size();
    out_ += format.mid(i + 1, end - i - 1);
    return end - i + 1;
  }

  const TFormatSettings &settings_;
  // Month and weekday count from 1, hence the "- 1" where they index the name arrays.
  int year_ = 0, month_ = 0, day_ = 0, dayOfWeek_ = 1;
  int hour_ = 0, minute_ = 0, second_ = 0, msec_ = 0;
  QString out_;
};

// The values index the rows of kFieldAt in ScanDate, so both must keep the same order.
enum class DateOrder { MDY, DMY, YMD };

// The first d, m or y in the format decides: "dd.mm.yyyy" gives DMY. A format with none of them
// gives MDY.
DateOrder GetDateOrder(const QString &shortDateFormat) {
  for (QChar c : shortDateFormat) {
    switch (c.toUpper().unicode()) {
    case 'D': return DateOrder::DMY;
    case 'M': return DateOrder::MDY;
    case 'Y': return DateOrder::YMD;
    default: break;
    }
  }
  return DateOrder::MDY;
}

// Reads dates and times the way the platform's StrToDate and StrToTime do:
// numbers separated by the settings' separators, blanks allowed around them.
class DateTimeScanner {
public:
  // Keeps references, so the text and the settings must outlive the scanner.
  DateTimeScanner(const QString &text, const TFormatSettings &settings) : text_(text), settings_(settings) {}

  bool AtEnd() {
    SkipBlanks();
    return pos_ >= text_.size();
  }

  // Reads two or three numbers first and assigns them to year, month and day afterwards. With
  // "dd.mm.yyyy", the text "5.3.2024" yields 5, 3 and 2024, and the row {2, 1, 0} picks the year
  // from place 2, the month from 1 and the day from 0. Ranges are left to TryEncodeDate.
  bool ScanDate(TDateTime &date) {
    int numbers[3] = {};
    int digits[3] = {};
    if (!ScanNumber(numbers[0], digits[0]) || !ScanChar(settings_.DateSeparator) ||
        !ScanNumber(numbers[1], digits[1]))
      return false;
    // Where year, month and day stand among the numbers, per date order.
    static constexpr int kFieldAt[3][3] = {{2, 0, 1}, {2, 1, 0}, {0, 1, 2}};
    const int *at = kFieldAt[static_cast<int>(GetDateOrder(settings_.ShortDateFormat))];
    int year = 0;
    if (ScanChar(settings_.DateSeparator)) {
      if (!ScanNumber(numbers[2], digits[2]))
        return false;
      // The number of digits typed decides, not the value: "24" is expanded to a century, while
      // "0024" stays the year 24.
      year = digits[at[0]] <= 2 ? ExpandTwoDigitYear(numbers[at[0]]) : numbers[at[0]];
    } else {
      // Month and day alone (in the order of the format's month and day) are in this year.
      year = QDate::currentDate().year();
      // Picks a row whose month and day are the first two numbers. The YMD row would look for the
      // day in the third, which was not read.
      at = at[1] < at[2] ? kFieldAt[0] : kFieldAt[1];
    }
    return TryEncodeDate(year, numbers[at[1]], numbers[at[2]], date);
  }

  // The hour alone is enough, so "14" is 14:00; minutes, seconds and milliseconds may follow, each
  // only after the one before it.
  bool ScanTime(TDateTime &time) {
    int hour = 0, minute = 0, second = 0, msec = 0, digits = 0;
    if (!ScanNumber(hour, digits))
      return false;
    if (ScanChar(settings_.TimeSeparator)) {
      if (!ScanNumber(minute, digits))
        return false;
      if (ScanChar(settings_.TimeSeparator)) {
        if (!ScanNumber(second, digits))
          return false;
        // The digits after the decimal separator are the count of milliseconds itself: ".500" is
        // 500 and ".5" is 5.
        if (ScanChar(settings_.DecimalSeparator) && !ScanNumber(msec, digits))
          return false;
      }
    }
    int baseHour = -1;
    // The settings' own marker is tried before the English one, which is accepted under any
    // settings.
    if (ScanString(settings_.TimeAMString) || ScanString(QStringLiteral("AM")))
      baseHour = 0;
    else if (ScanString(settings_.TimePMString) || ScanString(QStringLiteral("PM")))
      baseHour = 12;
    if (baseHour >= 0) {
      // With a marker the hour must be 1 to 12, so "0 AM" and "13 PM" are refused.
      if (hour == 0 || hour > 12)
        return false;
      // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12 and 1
      // PM is 13.
      hour = hour % 12 + baseHour;
    }
    return TryEncodeTime(hour, minute, second, msec, time);
  }

private:
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ')
      ++pos_;
  }

  // At most four digits; a longer run of digits is not a number here.
  bool ScanNumber(int &value, int &digits) {
    SkipBlanks();
    int start = pos_;
    value = 0;
    while (pos_ < text_.size() && text_[pos_].unicode() >= '0' && text_[pos_].unicode() <= '9') {
      // A fifth digit fails the scan, which keeps the value at 9999 or less.
      if (pos_ - start == 4)
        return false;
      value = value * 10 + (text_[pos_].unicode() - '0');
      ++pos_;
    }
    // Leading zeros count as digits; ScanDate relies on this to tell "05" from "0005".
    digits = pos_ - start;
    return digits > 0;
  }

  bool ScanChar(QChar c) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // Moves past the text only on a match; after a mismatch just the blanks are consumed, so another
  // text can be tried at the same place.
  bool ScanString(const QString &s) {
    SkipBlanks();
    if (!StartsWithNoCase(text_, pos_, s))
      return false;
    pos_ += s.size();
    return true;
  }

  // Places a two-digit year in the hundred years that start window years before the current one.
  // With the current year 2025 and a window of 50 the base is 1975 and its century 1900: 80
  // becomes 1980, while 24 becomes 1924, lies before the base and moves to 2024. A window of 0
  // keeps the current century.
  int ExpandTwoDigitYear(int year) const {
    int window = settings_.TwoDigitYearCenturyWindow;
    int centuryBase = QDate::currentDate().year() - window;
    year += centuryBase / 100 * 100;
    if (window > 0 && year < centuryBase)
      year += 100;
    return year;
  }

  const QString &text_;
  const TFormatSettings &settings_;
  int pos_ = 0;
};

// The whole text must be one date or time; the result is untouched otherwise.
bool TryScan(const QString &text, TDateTime &result, const TFormatSettings &settings,
             bool (DateTimeScanner::*scan)(TDateTime &)) {
  // The member pointer chooses the reader, so dates and times share the check for leftover text.
  DateTimeScanner scanner(text, settings);
  TDateTime value = 0;
  if (!(scanner.*scan)(value) || !scanner.AtEnd())
    return false;
  result = value;
  return true;
}

using TryFunction = bool (*)(const QString &, TDateTime &, const TFormatSettings &);

// The type of tryConvert also selects the overload with settings when a caller passes the address
// of an overloaded Try function.
TDateTime ScanOrRaise(const QString &text, const TFormatSettings &settings, TryFunction tryConvert,
                      const char *what) {
  TDateTime value = 0;
  // Passing both texts to one arg call fills the places in a single pass, so a "%2" inside the
  // user's text stays as typed.
  if (!tryConvert(text, value, settings))
    throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
  return value;
}

} // namespace

QString FormatDateTime(const QString &format, TDateTime dateTime) {
  return FormatDateTime(format, dateTime, FormatSettings());
}

QString FormatDateTime(const QString &format, TDateTime dateTime, const TFormatSettings &settings) {
  return DateTimeWriter(dateTime, settings).Write(format);
}

QString DateToStr(TDateTime date) { return DateToStr(date, FormatSettings()); }
QString DateToStr(TDateTime date, const TFormatSettings &settings) {
  return FormatDateTime(settings.ShortDateFormat, date, settings);
}

QString TimeToStr(TDateTime time) { return TimeToStr(time, FormatSettings()); }
QString TimeToStr(TDateTime time, const TFormatSettings &settings) {
  return FormatDateTime(settings.LongTimeFormat, time, settings);
}

QString DateTimeToStr(TDateTime dateTime) { return DateTimeToStr(dateTime, FormatSettings()); }
QString DateTimeToStr(TDateTime dateTime, const TFormatSettings &settings) {
  // The "c" token omits the time at midnight, so a whole-day value comes out as a date alone.
  return FormatDateTime(QStringLiteral("c"), dateTime, settings);
}

bool TryStrToDate(const QString &text, TDateTime &date, const TFormatSettings &settings) {
  return TryScan(text, date, settings, &DateTimeScanner::ScanDate);
}
bool TryStrToDate(const QString &text, TDateTime &date) { return TryStrToDate(text, date, FormatSettings()); }
TDateTime StrToDate(const QString &text, const TFormatSettings &settings) {
  return ScanOrRaise(text, settings, &TryStrToDate, "date");
}
TDateTime StrToDate(const QString &text) { return StrToDate(text, FormatSettings()); }

bool TryStrToTime(const QString &text, TDateTime &time, const TFormatSettings &settings) {
  return TryScan(text, time, settings, &DateTimeScanner::ScanTime);
}
bool TryStrToTime(const QString &text, TDateTime &time) { return TryStrToTime(text, time, FormatSettings()); }
TDateTime StrToTime(const QString &text, const TFormatSettings &settings) {
  return ScanOrRaise(text, settings, &TryStrToTime, "time");
}
TDateTime StrToTime(const QString &text) { return StrToTime(text, FormatSettings()); }

bool TryStrToDateTime(const QString &text, TDateTime &dateTime, const TFormatSettings &settings) {
  // One scanner reads both parts, so the time continues where the date stopped.
  DateTimeScanner scanner(text, settings);
  TDateTime date = 0;
  TDateTime time = 0;
  // A date alone is accepted with time 0. For a date of -1 and the time 06:00, which is 0.25, the
  // result is -1.25.
  if (scanner.ScanDate(date) && (scanner.AtEnd() || (scanner.ScanTime(time) && scanner.AtEnd()))) {
    // Before 1899-12-30 the serial counts down while the time still counts up.
    dateTime = date >= 0 ? date + time : date - time;
    return true;
  }
  // Tries the whole text again from its start as a time alone, such as "10:30".
  return TryStrToTime(text, dateTime, settings);
}
bool TryStrToDateTime(const QString &text, TDateTime &dateTime) {
  return TryStrToDateTime(text, dateTime, FormatSettings());
}
TDateTime StrToDateTime(const QString &text, const TFormatSettings &settings) {
  return ScanOrRaise(text, settings, &TryStrToDateTime, "date and time");
}
TDateTime StrToDateTime(const QString &text) { return StrToDateTime(text, FormatSettings()); }
