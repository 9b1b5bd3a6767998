// VariantToXMLText: attribute text of each variant kind.
#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/variant.h"
#include "report/xml/xml_variant_text.h"

#include <gtest/gtest.h>

namespace {

// Runs variants of many kinds through VariantToXMLText and compares the attribute text. Booleans
// become 1 or 0, strings are escaped, and empty and null variants give an empty text.
TEST(VariantToXMLText, EachKindGivesItsText) {
  // A whole day. The date case adds 0.75, a time of 18:00, which must not appear in the result.
  // The currency case passes 15000, the amount in ten-thousandths, and expects 1.5.
  const TDateTime day = EncodeDate(2024, 3, 5);
  struct Case {
    Variant value;
    AnsiString text;
  } cases[] = {
      {Variant(42), "42"},
      {Variant::FromSmallint(-5), "-5"},
      {Variant::FromByte(200), "200"},
      {Variant::FromShortInt(-3), "-3"},
      {Variant::FromWord(65535), "65535"},
      {Variant::FromLongWord(4000000000u), "4000000000"},
      {Variant(Int64(-1099511627776)), "-1099511627776"},
      {Variant(true), "1"},
      {Variant(false), "0"},
      {Variant(1.5), WideToSystem(FloatToStr(1.5))},
      {Variant::FromCurrency(15000), WideToSystem(FloatToStr(1.5))},
      {Variant::FromDate(day + 0.75), WideToSystem(DateToStr(day))},
      {Variant(AnsiString("AT&T \"x\"")), "AT&#38;T &#34;x&#34;"},
      {Variant(QString("a<b\r\n")), "a&#60;b&#13;&#10;"},
      {Variant(), ""},
      {Variant::Null(), ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(VariantToXMLText(c.value), c.text) << VarTypeAsText(TVarType(c.value.VarType())).toStdString();
}

} // namespace
