// TFormatSettings: separators, number and date formats, month and day names used
// by every conversion between numbers/dates and text.
#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>

class QLocale;

struct TFormatSettings {
  QString CurrencyString;
  std::uint8_t CurrencyFormat = 0; // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  std::uint8_t NegCurrFormat = 0;  // 0 .. 15, the platform's negative currency layouts
  QChar ThousandSeparator;
  QChar DecimalSeparator;
  std::uint8_t CurrencyDecimals = 2;
  QChar DateSeparator;
  QChar TimeSeparator;
  QChar ListSeparator;
  QString ShortDateFormat;
  QString LongDateFormat;
  QString TimeAMString;
  QString TimePMString;
  QString ShortTimeFormat;
  QString LongTimeFormat;
  std::array<QString, 12> ShortMonthNames;
  std::array<QString, 12> LongMonthNames;
  std::array<QString, 7> ShortDayNames; // [0] is Sunday
  std::array<QString, 7> LongDayNames;
  int TwoDigitYearCenturyWindow = 50;
};

// Fixed English (United States) settings, independent of the user's locale:
// "." decimal, "," thousands, "M/d/yyyy" dates, "h:nn:ss AMPM" times.
TFormatSettings DefaultFormatSettings();

// Settings taken from the user's QLocale (QLocale::system()).
TFormatSettings LocaleFormatSettings();
// Settings taken from the given locale.
TFormatSettings LocaleFormatSettings(const QLocale &locale);

// The process-wide settings used by the overloads that take none; filled from the
// locale by the run-time library's Startup(), set explicitly by tests.
TFormatSettings &FormatSettings();
