// Serial dates: encoding and decoding over the whole calendar, the time of day
// of negative serials, and reading dates and times from text.
#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"

#include "rtl_test_helpers.h"
#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Pins down the mapping between calendar dates, times of day and a floating-point serial whose
// whole part counts days from 1899-12-30 and whose fraction is the time. Dates and times are
// encoded, decoded, formatted as text and parsed back, so each direction is checked against
// another. Exact comparison of doubles is deliberate: parsing must yield the very sum that
// EncodeDate and EncodeTime give. Format settings are passed in explicitly, which keeps the fixed
// expectations independent of the user's locale; the last tests take settings from locales and
// check round trips instead of fixed text.
TEST(DateSerials, KnownDatesEncodeAndDecode) {
  struct Case {
    int y, m, d;
    double serial;
  } cases[] = {{1899, 12, 30, 0},  {1899, 12, 31, 1},      {1900, 1, 1, 2},      {1900, 3, 1, 61},
               {1899, 12, 29, -1}, {2000, 2, 29, 36585},   {2024, 2, 29, 45351}, {1600, 2, 29, -109512},
               {1, 1, 1, -693593}, {9999, 12, 31, 2958465}};
  for (const Case &c : cases) {
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
    int y = 0, m = 0, d = 0;
    DecodeDate(c.serial, y, m, d);
    // Packing the three fields into one number lets a single comparison cover them all: 2024-02-29
    // becomes 20240229.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << c.serial;
  }
}

TEST(DateSerials, EveryDayRoundTripsAndWeekdaysCycle) {
  // Seeds the cycle with one less than the weekday of 0001-01-01. That day is a Monday, number 2,
  // so the seed is 1 and the first pass expects 1 % 7 + 1 = 2.
  int previousWeekday = DayOfWeek(-693594.0 + 1) - 1;
  // The bounds are the serials of 0001-01-01 and 9999-12-31, both ends included, which makes
  // 3652059 days.
  for (int serial = -693593; serial <= 2958465; ++serial) {
    int y = 0, m = 0, d = 0;
    DecodeDate(serial, y, m, d);
    TDateTime back = 0;
    // ASSERT ends the test at the first bad day; EXPECT could report millions of failures from one
    // calendar error.
    ASSERT_TRUE(TryEncodeDate(y, m, d, back)) << serial;
    ASSERT_EQ(back, serial);
    int weekday = DayOfWeek(serial);
    // Weekdays run from 1 to 7, and after 7 the expression gives 7 % 7 + 1 = 1.
    ASSERT_EQ(weekday, previousWeekday % 7 + 1) << serial;
    previousWeekday = weekday;
  }
  EXPECT_EQ(DayOfWeek(0), 7) << "1899-12-30 was a Saturday";
  // 2024-01-01 was a Monday, so this fixes Sunday as day 1.
  EXPECT_EQ(DayOfWeek(EncodeDate(2024, 1, 1)), 2);
}

TEST(DateSerials, InvalidDatesAndTimesRaise) {
  const int bad[][3] = {{2023, 2, 29}, {0, 1, 1},    {10000, 1, 1}, {2023, 13, 1},
                        {2023, 0, 1},  {2023, 1, 0}, {2023, 4, 31}, {-5, 1, 1}};
  for (const auto &b : bad) {
    // The odd starting value shows that a failed attempt leaves the caller's variable untouched.
    TDateTime date = 123;
    EXPECT_FALSE(TryEncodeDate(b[0], b[1], b[2], date));
    EXPECT_EQ(date, 123);
    EXPECT_EQ(MessageOf<EConvertError>([&] { EncodeDate(b[0], b[1], b[2]); }),
              "Invalid argument to date encode");
  }
  // Each row is hour, minute, second and millisecond with a single field out of range. Hour 24 is
  // refused, not carried into the next day.
  const int badTimes[][4] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
  for (const auto &t : badTimes) {
    EXPECT_EQ(MessageOf<EConvertError>([&] { EncodeTime(t[0], t[1], t[2], t[3]); }),
              "Invalid argument to time encode");
  }
  EXPECT_THROW(DaysInAMonth(2023, 13), EConvertError);
}

TEST(DateSerials, CalendarRules) {
  // A century year is a leap year when 400 divides it, so 1900 is not one and 2000 is.
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(2023));
  EXPECT_EQ(DaysInAMonth(2024, 2), 29);
  EXPECT_EQ(DaysInAMonth(2023, 2), 28);
  EXPECT_EQ(DaysInAMonth(2023, 4), 30);
  EXPECT_EQ(DaysInAMonth(2023, 12), 31);
}

// Compares all four fields as one number, with three digits kept for the milliseconds:
// 13:05:09.007 becomes 130509007.
void ExpectTime(TDateTime value, int h, int n, int s, int ms) {
  int hh = 0, nn = 0, ss = 0, zz = 0;
  DecodeTime(value, hh, nn, ss, zz);
  EXPECT_EQ((((hh * 100 + nn) * 100 + ss) * 1000) + zz, (((h * 100 + n) * 100 + s) * 1000) + ms) << value;
}

TEST(DateSerials, TimeOfDayIgnoresTheSignAndRoundsToMilliseconds) {
  for (int ms : {0, 1, 999, 12345678, 86399999}) {
    // Splits a millisecond count into clock fields: 12345678 gives 3 h, 25 min, 45 s and 678 ms.
    TDateTime t = EncodeTime(ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    ExpectTime(t, ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    // Added to a serial near 43983, the fraction loses low-order bits, so decoding has to round to
    // the millisecond; truncating could show one less.
    ExpectTime(EncodeDate(2020, 6, 1) + t, ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  }
  // The whole part, -1, selects 1899-12-29 and the size of the fraction, 0.25, gives 6:00.
  // Flooring would give day -2 and 18:00 instead.
  ExpectTime(-1.25, 6, 0, 0, 0);
  int y = 0, m = 0, d = 0;
  DecodeDate(-1.25, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
  // A hair before midnight is midnight of the next day, for date and time alike.
  DecodeDate(0.9999999999, y, m, d);
  EXPECT_EQ(d, 31);
  ExpectTime(0.9999999999, 0, 0, 0, 0);
  // Rounding up inside a day must carry through seconds, minutes and hours without moving the
  // date.
  ExpectTime(EncodeTime(10, 0, 0, 0) - 1e-10, 10, 0, 0, 0);
}

TEST(DateSerials, OutOfRangeSerialsAreClampedNotUndefined) {
  int y = 0, m = 0, d = 0;
  // Such a value fits no integer type, and converting it unchecked would be undefined behaviour in
  // C++, so it has to be limited while still a double.
  DecodeDate(1e300, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 99991231);
  DecodeDate(-1e300, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 10101);
  // NaN fails every ordered comparison, so a plain range check could let it through; it is
  // expected to land in year 1.
  DecodeDate(std::nan(""), y, m, d);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(FormatDateTime("yyyy", INFINITY, DefaultFormatSettings()), "9999");
  EXPECT_GE(DayOfWeek(1e300), 1);
}

TEST(DateSerials, ClockIsConsistent) {
  TDateTime before = Now();
  TDateTime today = Date();
  TDateTime after = Now();
  // Midnight may pass between the calls, so today's date is bracketed by the two readings rather
  // than compared with one of them.
  EXPECT_LE(std::floor(before), today);
  EXPECT_GE(std::floor(after), today);
  TDateTime time = Time();
  EXPECT_GE(time, 0);
  EXPECT_LT(time, 1);
}

TEST(FormatDateTimeRules, TokensBeyondTheReference) {
  TFormatSettings s = DefaultFormatSettings();
  TDateTime t = EncodeDate(2021, 5, 10) + EncodeTime(13, 5, 9, 7);
  // Minutes after an hour token even across blanks; unknown letters stay as written.
  EXPECT_EQ(FormatDateTime("hh mm", t, s), "13 05");
  EXPECT_EQ(FormatDateTime("x-yyyy", t, s), "x-2021");
  // The 12-hour clock applies to an hour followed by an am/pm marker only.
  EXPECT_EQ(FormatDateTime("AMPM h", t, s), "PM 13");
  EXPECT_EQ(FormatDateTime("z|zz|zzz", t, s), "7|7|007");
  // A setting that names itself expands one level deep only.
  s.ShortDateFormat = "c";
  s.LongTimeFormat = "tt";
  EXPECT_EQ(FormatDateTime("c", t, s), "  ");
  EXPECT_EQ(DateToStr(t, DefaultFormatSettings()), "5/10/2021");
  EXPECT_EQ(TimeToStr(t, DefaultFormatSettings()), "1:05:09 PM");
  // A serial with no time part is written as the date alone, without a midnight time.
  EXPECT_EQ(DateTimeToStr(EncodeDate(2021, 5, 10), DefaultFormatSettings()), "5/10/2021");
  EXPECT_EQ(DateTimeToStr(t, DefaultFormatSettings()), "5/10/2021 1:05:09 PM");
}

TEST(StrToDate, ReadsInTheShortDateFormatsOrder) {
  TFormatSettings us = DefaultFormatSettings();
  EXPECT_EQ(StrToDate("5/10/2021", us), EncodeDate(2021, 5, 10));
  EXPECT_EQ(StrToDate(" 5 / 10 / 2021 ", us), EncodeDate(2021, 5, 10));
  EXPECT_EQ(StrToDate("12/29/1899", us), -1);
  // A missing year is taken from the current date.
  EXPECT_EQ(StrToDate("5/10", us), EncodeDate(QDate::currentDate().year(), 5, 10));
  EXPECT_EQ(StrToDate("5/10/21", us), EncodeDate(2021, 5, 10)) << "two-digit years within the window";
  EXPECT_EQ(StrToDate("5/10/0021", us), EncodeDate(21, 5, 10)) << "four digits are taken as written";
  TFormatSettings european = us;
  european.ShortDateFormat = "dd.mm.yyyy";
  european.DateSeparator = '.';
  EXPECT_EQ(StrToDate("10.5.2021", european), EncodeDate(2021, 5, 10));
  // Without a year, the day still comes before the month, as in the full format.
  EXPECT_EQ(StrToDate("10.5", european), EncodeDate(QDate::currentDate().year(), 5, 10));
  TFormatSettings iso = us;
  iso.ShortDateFormat = "yyyy-mm-dd";
  iso.DateSeparator = '-';
  EXPECT_EQ(StrToDate("2021-05-10", iso), EncodeDate(2021, 5, 10));
  EXPECT_EQ(StrToDate("21-05-10", iso), EncodeDate(2021, 5, 10));
  // With a year-first format, two fields are read as month and day, not as year and month.
  EXPECT_EQ(StrToDate("5-10", iso), EncodeDate(QDate::currentDate().year(), 5, 10));
  // "13/1/2021" must fail rather than be retried with the day first, and "5-10-2021" fails because
  // its separator is not the configured one.
  for (const char *bad :
       {"13/1/2021", "2/30/2021", "abc", "5/10/2021x", "", "5/", "5/10/20211", "5-10-2021"}) {
    TDateTime value = 7;
    EXPECT_FALSE(TryStrToDate(bad, value, us)) << bad;
    EXPECT_EQ(value, 7);
  }
  EXPECT_EQ(MessageOf<EConvertError>([&] { StrToDate("abc", us); }), "'abc' is not a valid date");
}

TEST(StrToTime, HoursMinutesSecondsAndMarkers) {
  TFormatSettings s = DefaultFormatSettings();
  EXPECT_EQ(StrToTime("13:05", s), EncodeTime(13, 5, 0, 0));
  EXPECT_EQ(StrToTime("1:05:09 pm", s), EncodeTime(13, 5, 9, 0));
  // On the 12-hour clock 12 AM is hour 0 and 12 PM is hour 12, hence serials 0 and 0.5.
  EXPECT_EQ(StrToTime("12:00 AM", s), 0);
  EXPECT_EQ(StrToTime("12:00 PM", s), 0.5);
  EXPECT_EQ(StrToTime("10:00:00.250", s), EncodeTime(10, 0, 0, 250));
  EXPECT_EQ(StrToTime("7", s), EncodeTime(7, 0, 0, 0));
  // With a marker the hour must lie between 1 and 12, so "13:00 PM" and "0:00 AM" are both
  // refused.
  for (const char *bad : {"25:00", "13:00 PM", "0:00 AM", "10:", "10:61", "x", "10:00 later"}) {
    TDateTime value = 7;
    EXPECT_FALSE(TryStrToTime(bad, value, s)) << bad;
  }
  EXPECT_EQ(MessageOf<EConvertError>([&] { StrToTime("25:00", s); }), "'25:00' is not a valid time");
}

TEST(StrToDateTime, DateTimeOrEither) {
  TFormatSettings s = DefaultFormatSettings();
  EXPECT_EQ(StrToDateTime("5/10/2021 13:05:09", s), EncodeDate(2021, 5, 10) + EncodeTime(13, 5, 9, 0));
  EXPECT_EQ(StrToDateTime("5/10/2021", s), EncodeDate(2021, 5, 10));
  EXPECT_EQ(StrToDateTime("13:05", s), EncodeTime(13, 5, 0, 0));
  // On a negative day the time is subtracted, -1 - 0.25, matching how decoding reads it; adding
  // would give -0.75.
  EXPECT_EQ(StrToDateTime("12/29/1899 6:00", s), -1.25);
  // Text after the time is an error, not silently dropped.
  TDateTime value = 0;
  EXPECT_FALSE(TryStrToDateTime("5/10/2021 10:00 junk", value, s));
  EXPECT_EQ(MessageOf<EConvertError>([&] { StrToDateTime("5/10/2021 25:00", s); }),
            "'5/10/2021 25:00' is not a valid date and time");
  // What DateTimeToStr writes, StrToDateTime reads back.
  TDateTime t = EncodeDate(1987, 11, 3) + EncodeTime(23, 59, 58, 0);
  EXPECT_EQ(StrToDateTime(DateTimeToStr(t, s), s), t);
}

} // namespace

namespace {

// Whatever the user's locale, the settings taken from it must read back what
// they write.
TEST(LocaleFormatSettings, ReadBackWhatTheyWrite) {
  TFormatSettings s = LocaleFormatSettings();
  EXPECT_FALSE(s.DecimalSeparator.isNull());
  EXPECT_NE(s.DecimalSeparator, s.ThousandSeparator);
  for (const QString &name : s.LongMonthNames)
    EXPECT_FALSE(name.isEmpty());
  // Day 23 cannot pass for a month, so mixing up day and month makes the parse fail visibly.
  TDateTime date = EncodeDate(QDate::currentDate().year(), 11, 23);
  EXPECT_EQ(StrToDate(DateToStr(date, s), s), date) << DateToStr(date, s).toStdString();
  // An afternoon hour reveals a lost am/pm marker: 5:45:12 would read back twelve hours early.
  TDateTime time = EncodeTime(17, 45, 12, 0);
  EXPECT_EQ(StrToTime(TimeToStr(time, s), s), time) << TimeToStr(time, s).toStdString();
  EXPECT_EQ(StrToFloat(FloatToStr(-1234.5625, s), s), -1234.5625);
}

// Locales whose own short date has two-digit years: a date far from today
// must still read back in its own century.
TEST(LocaleFormatSettings, DatesOfAnyCenturyReadBack) {
  for (const char *name : {"en_US", "de_DE", "nl_NL", "fr_FR", "ja_JP"}) {
    TFormatSettings s = LocaleFormatSettings(QLocale(QString::fromLatin1(name)));
    for (TDateTime date : {EncodeDate(1950, 3, 5), EncodeDate(2099, 12, 31), EncodeDate(1066, 10, 14)}) {
      EXPECT_EQ(StrToDate(DateToStr(date, s), s), date) << name << " " << DateToStr(date, s).toStdString();
      // For 1066 the serial is negative, so adding the time moves it towards zero: it reads as
      // 6:14:48 on 15 October, and that text must still lead back to the same serial.
      const TDateTime moment = date + EncodeTime(17, 45, 12, 0);
      EXPECT_EQ(StrToDateTime(DateTimeToStr(moment, s), s), moment) << name;
    }
  }
}

} // namespace
