// TDateTime serial dates: encoding and decoding, the clock, and conversions
// between dates and text (FormatDateTime and the StrToDate family).
#pragma once

#include "platform/rtl/format_settings.h"
#include "platform/rtl/types.h"

// Days from 30 December 1899 to the date; EConvertError "Invalid argument to date encode".
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime &date);
void DecodeDate(TDateTime date, int &year, int &month, int &day);
// Fraction of a day; EConvertError "Invalid argument to time encode".
TDateTime EncodeTime(int hour, int minute, int second, int msec);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &time);
void DecodeTime(TDateTime time, int &hour, int &minute, int &second, int &msec);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime date);
bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);

TDateTime Now();
TDateTime Date();
TDateTime Time();

QString DateToStr(TDateTime date);
QString DateToStr(TDateTime date, const TFormatSettings &settings);
QString TimeToStr(TDateTime time);
QString TimeToStr(TDateTime time, const TFormatSettings &settings);
QString DateTimeToStr(TDateTime dateTime);
QString DateTimeToStr(TDateTime dateTime, const TFormatSettings &settings);

// Text in the order of ShortDateFormat with DateSeparator; EConvertError
// "'<text>' is not a valid date" (time: "... valid time", both: "... valid date and time").
TDateTime StrToDate(const QString &text);
TDateTime StrToDate(const QString &text, const TFormatSettings &settings);
bool TryStrToDate(const QString &text, TDateTime &date);
bool TryStrToDate(const QString &text, TDateTime &date, const TFormatSettings &settings);
TDateTime StrToTime(const QString &text);
TDateTime StrToTime(const QString &text, const TFormatSettings &settings);
bool TryStrToTime(const QString &text, TDateTime &time);
bool TryStrToTime(const QString &text, TDateTime &time, const TFormatSettings &settings);
TDateTime StrToDateTime(const QString &text);
TDateTime StrToDateTime(const QString &text, const TFormatSettings &settings);
bool TryStrToDateTime(const QString &text, TDateTime &dateTime);
bool TryStrToDateTime(const QString &text, TDateTime &dateTime, const TFormatSettings &settings);

// The platform's tokens: c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy
// h hh n nn s ss z zzz t tt am/pm a/p ampm / : "text" 'text'.
QString FormatDateTime(const QString &format, TDateTime dateTime);
QString FormatDateTime(const QString &format, TDateTime dateTime, const TFormatSettings &settings);
