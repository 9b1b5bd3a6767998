// The rows a driver fetches: a decimal column keeps every digit it is sent,
// as a decimal while the digits fit its precision and scale, else as text.
#include "platform/db/ado/sql_result.h"
#include "platform/db/ado/sql_driver.h"
#include "platform/rtl/date_time.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(SqlResultBuilder, DecimalsKeepEveryDigit) {
  const struct {
    int scale, precision;
    std::vector<const char *> values;
    TFieldType type;
    QStringList texts;
  } cases[] = {
      {2, 10, {"12.50", "-0.05", "0"}, ftFMTBcd, {"12.5", "-0.05", "0"}},
      // A driver's guess at the scale of a decimal declared without one.
      {6, 28, {"1.5", "-0.000000000000000000001"}, ftString, {"1.5", "-0.000000000000000000001"}},
      {2, 4, {"1.25", "123456.5"}, ftString, {"1.25", "123456.5"}},
      {2, 10, {"1.25", "NaN"}, ftString, {"1.25", "NaN"}},
  };
  for (const auto &c : cases) {
    TSqlResultBuilder builder;
    builder.AddColumn("amount", ftFMTBcd, c.scale, c.precision);
    for (const char *value : c.values) {
      builder.AddRow();
      builder.SetDecimalText(0, value);
    }
    const TSqlResult result = builder.Finish();
    EXPECT_EQ(result.columns[0].DataType, c.type) << c.values.back();
    EXPECT_EQ(SqlResultColumn(result, 0), c.texts);
  }
}

// SQLite columns hold whatever each row gives: integers past 2^53 among
// floats turn the column to text, every digit kept, in either order.
TEST(SqlResultBuilder, IntegersPastADoubleAmongFloatsKeepEveryDigit) {
  using TStep = std::function<void(TSqlResultBuilder &)>;
  const TStep big = [](TSqlResultBuilder &b) { b.SetInt(0, 9007199254740993); };
  const TStep small = [](TSqlResultBuilder &b) { b.SetInt(0, 9007199254740992); };
  const TStep one = [](TSqlResultBuilder &b) { b.SetInt(0, 1); };
  const TStep half = [](TSqlResultBuilder &b) { b.SetFloat(0, 2.5); };
  const struct {
    std::vector<TStep> steps;
    TFieldType type;
    QStringList texts;
  } cases[] = {
      {{small, big, half}, ftString, {"9007199254740992", "9007199254740993", "2.5"}},
      {{half, big}, ftString, {"2.5", "9007199254740993"}},
      {{one, half}, ftFloat, {"1", "2.5"}},
  };
  for (const auto &c : cases) {
    TSqlResultBuilder builder;
    builder.AddColumn("n", ftInteger);
    for (const TStep &step : c.steps) {
      builder.AddRow();
      step(builder);
    }
    const TSqlResult result = builder.Finish();
    EXPECT_EQ(result.columns[0].DataType, c.type) << c.texts.join(' ').toStdString();
    EXPECT_EQ(SqlResultColumn(result, 0), c.texts);
  }
}

// A date column that meets a value it cannot hold as a date (PostgreSQL's
// "infinity") turns into text: the dates before it read as SQL writes them.
TEST(SqlResultBuilder, ADateColumnTurnedTextKeepsItsDates) {
  const TDateTime day = EncodeDate(2024, 1, 1) + EncodeTime(13, 0, 5, 0);
  const struct {
    TFieldType type;
    const char *text;
  } cases[] = {{ftDateTime, "2024-01-01 13:00:05"}, {ftDate, "2024-01-01"}, {ftTime, "13:00:05"}};
  for (const auto &c : cases) {
    TSqlResultBuilder builder;
    builder.AddColumn("at", c.type);
    builder.AddRow();
    builder.SetDateTime(0, c.type == ftDate ? EncodeDate(2024, 1, 1) : c.type == ftTime ? day - EncodeDate(2024, 1, 1) : day);
    builder.AddRow();
    builder.SetText(0, "infinity");
    const TSqlResult result = builder.Finish();
    EXPECT_EQ(SqlResultColumn(result, 0), QStringList({c.text, "infinity"})) << c.text;
  }
}

// The zone is dropped, whatever its form: a server writes an old local mean
// time with seconds.
TEST(SqlDateTimeText, ReadsTheZonesServersWrite) {
  TDateTime noon = 0;
  ASSERT_TRUE(ParseSqlDateTime("1800-01-01 12:19:32", noon));
  EXPECT_EQ(DateTimeToStr(noon), DateTimeToStr(EncodeDate(1800, 1, 1) - EncodeTime(12, 19, 32, 0)));
  for (const char *text : {"1800-01-01 12:19:32+00:19:32", "1800-01-01 12:19:32-0019",
                           "1800-01-01T12:19:32Z", "1800-01-01 12:19:32+01"}) {
    TDateTime value = 0;
    EXPECT_TRUE(ParseSqlDateTime(text, value)) << text;
    EXPECT_DOUBLE_EQ(value, noon) << text;
  }
  TDateTime value = 0;
  EXPECT_FALSE(ParseSqlDateTime("1800-01-01 12:19:32+00:19:32:01", value));
}

} // namespace
