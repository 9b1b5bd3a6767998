// Attribute value escaping and unescaping of the report model's XML documents.
#include "platform/rtl/exceptions.h"
#include "report/xml_escape.h"

#include <gtest/gtest.h>

namespace {

// Pairs a plain attribute value with its escaped form for the table tests. Escaping writes markup
// and line breaks as decimal references; unescaping also accepts four named entities. The last
// test joins both directions over all byte values.
struct EscapeCase {
  std::string value;
  std::string escaped;
};

TEST(XMLEscape, ReplacesMarkupAndLineBreaksByDecimalReferences) {
  const std::string longValue = "Smith & Sons, builders of houses and more";
  // Guards the case against being shortened: it is meant to cover a value of at least 40 bytes.
  ASSERT_GE(longValue.size(), 40u);
  const EscapeCase cases[] = {
      {"AT&T", "AT&#38;T"},
      {longValue, "Smith &#38; Sons, builders of houses and more"},
      {"say &quot;hi&quot;", "say &#34;hi&#34;"},
      {"&quot", "&#38;quot"},
      {"&amp;", "&#38;amp;"},
      {"line1\r\nline2", "line1&#13;&#10;line2"},
      {"<a href=\"x\">", "&#60;a href=&#34;x&#34;&#62;"},
      {"caf\xC3\xA9\t\x01\x7F", "caf\xC3\xA9\t\x01\x7F"},
      {"", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(XMLEscape(c.value), c.escaped) << c.value;
}

TEST(XMLUnescape, DecodesReferencesAndTheFourNamedEntities) {
  const EscapeCase cases[] = {
      // {escaped form, value}
      {"&#300;", ","},
      {"a&#13;&#10;b", "a\r\nb"},
      {"&amp;lt;", "&lt;"},
      {"&quot;x&quot;&lt;&gt;", "\"x\"<>"},
      {"&apos;&QUOT;&Amp;", "&apos;&QUOT;&Amp;"},
      {"&#65;BC&#", "ABC&#"},
      {"AT&#38 T", "AT&#38 T"},
      {"&#65;&#38", "A&#38"},
      {"x&#6", "x&#6"},
      {"&", "&"},
      {"tail&", "tail&"},
      {"&#256;", std::string(1, '\0')},
      // Plain decimal digits are read directly; other forms as the integer conversion reads them.
      {"&#0065;&#x42;&#$43;&# 68;", "ABCD"},
      {"&#999999999;&#1234567890;", std::string{char(999999999 & 0xFF), char(1234567890 & 0xFF)}},
  };
  // The fields swap roles here: value holds the escaped input and escaped the expected result.
  // Codes keep their low byte, so 300 gives 44, a comma.
  for (const auto &c : cases)
    EXPECT_EQ(XMLUnescape(c.value), c.escaped) << c.value;
}

TEST(XMLUnescape, NonNumericReferenceRaisesConversionError) {
  // Each reference is closed by a semicolon but holds no valid integer. One without a semicolon
  // stays plain text.
  for (const char *bad : {"&#abc;", "x&#1a;y", "&#;;", "&#4294967296;", "&#-;"})
    EXPECT_THROW(XMLUnescape(bad), EConvertError) << bad;
}

TEST(XMLEscape, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += char(b);
  // Text that already looks like references has to come back unchanged, so its ampersands must be
  // escaped too.
  all += "&amp;&lt;&#38;";
  EXPECT_EQ(XMLUnescape(XMLEscape(all)), all);
  const std::string escaped = XMLEscape(all);
  EXPECT_EQ(escaped.find_first_of("<>\"\r\n"), std::string::npos);
}

} // namespace
