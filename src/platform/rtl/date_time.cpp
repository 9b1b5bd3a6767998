// TDateTime serial dates: calendar arithmetic, encoding, decoding and the clock.
#include "platform/rtl/date_time.h"

#include "platform/rtl/exceptions.h"

#include <QDateTime>
#include <cmath>

namespace {

constexpr Int64 kMSecsPerDay = 86400000;
// Serials of 0001-01-01 and 9999-12-31.
constexpr Int64 kMinDay = -693593;
constexpr Int64 kMaxDay = 2958465;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
Int64 DaysFromCivil(Int64 y, int m, int d) {
  y -= m <= 2;
  Int64 era = (y >= 0 ? y : y - 399) / 400;
  Int64 yoe = y - era * 400;
  Int64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  Int64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(Int64 z, int &y, int &m, int &d) {
  z += 719468;
  Int64 era = (z >= 0 ? z : z - 146096) / 146097;
  Int64 doe = z - era * 146097;
  Int64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  Int64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  Int64 mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// 1899-12-30 is day 0 of the serial count and day -25569 from 1970-01-01.
constexpr Int64 kUnixEpochSerial = 25569;

// Splits a serial into its day (counted towards zero, so the fraction of a
// negative serial is still the time of day) and the milliseconds of that day,
// rounding to the nearest millisecond first so 23:59:59.9996 becomes the next
// day's midnight on both sides. Serials outside 0001-01-01 .. 9999-12-31 are
// clamped to those days; NaN counts as the earliest.
void SplitSerial(TDateTime value, Int64 &day, Int64 &msecOfDay) {
  if (std::isnan(value) || value < static_cast<double>(kMinDay - 1)) {
    day = kMinDay;
    msecOfDay = 0;
    return;
  }
  if (value > static_cast<double>(kMaxDay + 1)) {
    day = kMaxDay;
    msecOfDay = kMSecsPerDay - 1;
    return;
  }
  double scaled = value * static_cast<double>(kMSecsPerDay);
  Int64 total = static_cast<Int64>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
  day = total / kMSecsPerDay;
  msecOfDay = std::abs(total) % kMSecsPerDay;
  if (day < kMinDay) {
    day = kMinDay;
    msecOfDay = 0;
  } else if (day > kMaxDay) {
    day = kMaxDay;
    msecOfDay = kMSecsPerDay - 1;
  }
}

} // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12)
    throw EConvertError(QStringLiteral("Invalid month %1").arg(month));
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime &date) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
    return false;
  date = static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochSerial);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime date = 0;
  if (!TryEncodeDate(year, month, day, date))
    throw EConvertError(QStringLiteral("Invalid argument to date encode"));
  return date;
}

void DecodeDate(TDateTime date, int &year, int &month, int &day) {
  Int64 serialDay = 0;
  Int64 msec = 0;
  SplitSerial(date, serialDay, msec);
  CivilFromDays(serialDay - kUnixEpochSerial, year, month, day);
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &time) {
  if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 || msec < 0 ||
      msec >= 1000)
    return false;
  time = static_cast<double>(((hour * 60 + minute) * 60 + second) * 1000 + msec) /
         static_cast<double>(kMSecsPerDay);
  return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  TDateTime time = 0;
  if (!TryEncodeTime(hour, minute, second, msec, time))
    throw EConvertError(QStringLiteral("Invalid argument to time encode"));
  return time;
}

void DecodeTime(TDateTime time, int &hour, int &minute, int &second, int &msec) {
  Int64 day = 0;
  Int64 ms = 0;
  SplitSerial(time, day, ms);
  msec = static_cast<int>(ms % 1000);
  second = static_cast<int>(ms / 1000 % 60);
  minute = static_cast<int>(ms / 60000 % 60);
  hour = static_cast<int>(ms / 3600000);
}

int DayOfWeek(TDateTime date) {
  Int64 day = 0;
  Int64 ms = 0;
  SplitSerial(date, day, ms);
  // Day 0 (1899-12-30) was a Saturday.
  Int64 weekday = ((day - 1) % 7 + 7) % 7; // 0 = Sunday
  return static_cast<int>(weekday) + 1;
}

TDateTime Now() {
  QDateTime now = QDateTime::currentDateTime();
  QDate d = now.date();
  QTime t = now.time();
  return EncodeDate(d.year(), d.month(), d.day()) + EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

TDateTime Date() {
  QDate d = QDate::currentDate();
  return EncodeDate(d.year(), d.month(), d.day());
}

TDateTime Time() {
  QTime t = QTime::currentTime();
  return EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}
