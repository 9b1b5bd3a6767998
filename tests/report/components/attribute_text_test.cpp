// The attribute scanner: pairs as written, blanks, and texts that end early,
// with names and values on both sides of eight-byte steps.
#include "report/components/attribute_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every pair as "name|value;".
std::string Scan(std::string_view text) {
  TqlxAttributeScanner scanner(text);
  TqlxAttribute attribute;
  std::string pairs;
  while (scanner.Next(attribute))
    pairs.append(attribute.name).append("|").append(attribute.value).append(";");
  return pairs;
}

TEST(AttributeScanner, PairsBlanksAndEarlyEnds) {
  struct Case {
    std::string_view text;
    std::string pairs;
  } cases[] = {
      {"", ""},
      {"   \t\r\n ", ""},
      {R"(Left="0" Top="1.5")", "Left|0;Top|1.5;"},
      {" \tName=\"\"\n", "Name|;"},
      {R"(Frame.LeftLine.Width="3" DataSetName="Customers")", "Frame.LeftLine.Width|3;DataSetName|Customers;"},
      {R"(Text="a somewhat longer value = with &#34; and = signs" x="y")",
       "Text|a somewhat longer value = with &#34; and = signs;x|y;"},
      {"Caption=\"Gr\xC3\xB6\xC3\x9F \xC3\xA0 \xFF\x80\"", "Caption|Gr\xC3\xB6\xC3\x9F \xC3\xA0 \xFF\x80;"},
      {R"(Curve = "4")", "Curve|4;"},
      {R"(a b="1")", "a b|1;"},
      {R"(Curve= x "4")", "Curve|4;"},
      {R"(Curve=4 Caption="x")", "Curve|x;"},
      {R"(="1" Curve="4")", ""},
      {R"( = "1")", ""},
      {R"(Curve="3" Caption)", "Curve|3;"},
      {R"(Curve="3" Caption=)", "Curve|3;"},
      {R"(Curve="3" Caption="abc)", "Curve|3;Caption|abc;"},
      {R"(Curve="3" Caption="abcdefghijklmnopq)", "Curve|3;Caption|abcdefghijklmnopq;"},
      {R"(LongerName12345678="v")", "LongerName12345678|v;"},
      {R"(N="")", "N|;"},
      {R"(N=")", "N|;"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Scan(c.text), c.pairs) << c.text;
}

// Where a text stops being `name="value"` pairs: the pairs are still read as
// before, and the first such place is told.
TEST(AttributeScanner, TellsWhereTheTextIsNoPair) {
  constexpr size_t none = std::string_view::npos;
  const struct {
    std::string_view text;
    size_t irregular;
  } cases[] = {
      {"", none},
      {R"(Left="0" Top = "1.5"  )", none},
      {R"(Name='Memo1' Left="8")", 0},
      {R"(Left="8" Name='Memo1')", 9},
      {R"(Curve=4 Caption="x")", 0},
      {R"(Curve="3" Caption)", 10},
      {R"(Curve="3" ="1")", 10},
      {R"(Curve="3" Caption="abc)", 10},
  };
  for (const auto &c : cases) {
    TqlxAttributeScanner scanner(c.text);
    TqlxAttribute attribute;
    while (scanner.Next(attribute)) {
    }
    EXPECT_EQ(scanner.Irregular(), c.irregular) << c.text;
  }
}

// Every split of one text into the part scanned and bytes that lie beyond it:
// the scanner never reads past the end it was given.
TEST(AttributeScanner, StopsAtTheEndItWasGiven) {
  const std::string full = R"(Left="71.81" Text="[Customers.&#34;Company&#34;]" Frame.Width="0.5")";
  for (size_t size = 0; size <= full.size(); ++size) {
    std::string text = full.substr(0, size) + "\"=\" x=\"\"";
    const std::string pairs = Scan(std::string_view(text).substr(0, size));
    const std::string expected = Scan(std::string(full.substr(0, size)));
    EXPECT_EQ(pairs, expected) << size;
    EXPECT_EQ(pairs.find('\"'), std::string::npos) << size;
  }
}

} // namespace
