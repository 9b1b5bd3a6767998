// The rows a driver fetches: a decimal column keeps every digit it is sent,
// as a decimal while the digits fit its precision and scale, else as text.
#include "platform/db/ado/sql_result.h"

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

} // namespace
