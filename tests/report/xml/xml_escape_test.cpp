// Attribute value escaping and unescaping of the report model's XML documents.
#include "platform/rtl/exceptions.h"
#include "report/xml/xml_escape.h"

#include <QString>
#include <gtest/gtest.h>

#include <iterator>
#include <random>

namespace {

// Checks attribute escaping, unescaping and a direct decoder from escaped UTF-8 to UTF-16. The
// pair type carries input and expected output, and the unescape test fills it the other way round,
// with the escaped form first. Escaping and unescaping are pinned by tables and joined by a round
// trip over all byte values. The direct decoder may refuse a value, so its result is compared with
// the general route, unescape then decode, just when it accepts.
struct EscapeCase {
  std::string value;
  std::string escaped;
};

TEST(XMLEscape, ReplacesMarkupAndLineBreaksByDecimalReferences) {
  const std::string longValue = "Smith & Sons, builders of houses and more";
  ASSERT_GE(longValue.size(), 40u);
  const EscapeCase cases[] = {
      {"AT&T", "AT&#38;T"},
      {longValue, "Smith &#38; Sons, builders of houses and more"},
      {"say &quot;hi&quot;", "say &#38;quot;hi&#38;quot;"},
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
  // A numeric reference keeps only its low byte: 300 is 256 + 44, and 44 is the comma, while 256
  // gives a zero byte. Decoding is a single pass, so an escaped ampersand followed by lt; stays
  // text. Entity names are case-sensitive, and a reference without its semicolon is left alone.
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
  for (const auto &c : cases)
    EXPECT_EQ(XMLUnescape(c.value), c.escaped) << c.value;
}

TEST(XMLUnescape, NonNumericReferenceRaisesConversionError) {
  // A reference closed by a semicolon must hold a number that the conversion accepts; 4294967296
  // is 2 to the 32nd and no longer fits in 32 bits.
  for (const char *bad : {"&#abc;", "x&#1a;y", "&#;;", "&#4294967296;", "&#-;"})
    EXPECT_THROW(XMLUnescape(bad), EConvertError) << bad;
}

TEST(XMLEscape, EveryByteSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all += char(b);
  // Text that already looks escaped is added, since it would lose a level if its ampersands were
  // not escaped in turn.
  all += "&amp;&lt;&#38;&quot;&quot;";
  EXPECT_EQ(XMLUnescape(XMLEscape(all)), all);
  const std::string escaped = XMLEscape(all);
  EXPECT_EQ(escaped.find_first_of("<>\"\r\n"), std::string::npos);
}

// The direct decoding gives what the general way gives, for every value it takes;
// the usual values it must take. A text it calls unbroken has no line break and no NUL.
TEST(XMLUnescapeUtf8Into, DecodesAsTheGeneralWay) {
  const auto general = [](const std::string &value) {
    const AnsiString bytes = XMLUnescape(value);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  };
  // The explicit length 4 keeps the leading NUL in the searched set; without it the view would end
  // there and be empty.
  const auto hasBreak = [](const std::u16string &text) {
    return text.find_first_of(std::u16string_view(u"\0\r\n\u2028", 4)) != std::u16string::npos;
  };
  // Starts with old content so the first, empty value shows that the decoder replaces the string
  // and does not append to it.
  std::u16string out = u"left over";
  bool mayBreak = false;
  const struct {
    std::string value;
    bool mayBreak;
  } taken[] = {
      {"", false},
      {"plain", false},
      {"Stra\xC3\x9F" "e &#38; Gr\xC3\xB6\xC3\x9F" "e &#60;1&#62;&#13;&#10;line two&#13;&#10;", true},
      {"[Customers.&#34;Company&#34;]", false},
      {"&quot;&amp;&lt;&gt;&apos;& &#0065;&#123456789;", false},
      {"&#269;", true}, // the low byte of 269 is CR
      {"&quot;&amp;&lt;&gt;&apos;& &#0065;&#123456789;&#269;&#0;", true},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF\xEF\xBF\xBF\xEE\x80\x80 a\xEF\xBB\xBF", false},
      {"a\xE2\x80\xA8" "b", true},
      {"0123456789\r\nabcdef", true},
      {"0123456789abcde\n", true},
      {std::string("ab\0", 3), true},
  };
  for (const auto &[value, breaks] : taken) {
    ASSERT_TRUE(XMLUnescapeUtf8Into(value, out, mayBreak)) << value;
    EXPECT_EQ(QString::fromStdU16String(out), general(value)) << value;
    EXPECT_EQ(mayBreak, breaks) << value;
  }
  // These must be refused, not decoded differently: references to 195 and 182 form one letter only
  // once their bytes are joined, a leading byte order mark is dropped by fromUtf8, and the others
  // include malformed UTF-8 and unusual or broken number forms.
  for (const std::string value : {"&#195;&#182;", "&#x41;", "&#1234567890;", "x&#6", "\xEF\xBB\xBF" "a", "\xC3",
                                  "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80", "&#abc;"})
    EXPECT_FALSE(XMLUnescapeUtf8Into(value, out, mayBreak)) << value;

  // Values mixed from the pieces that matter, past the eight bytes read at once.
  const std::string pieces[] = {"a", "b", "&", "&#", ";", "1", "0", "&#13;", "&#10;", "&#38;", "&#200;", "&amp;",
                                "&lt", "&gt;", "\xC3", "\xB6", "\xE2\x80\xA8", "\xEF\xBB\xBF", "\xF0\x9F\x98\x80",
                                "\xFF", std::string(1, '\0'), "\r\n"};
  // The fixed seed makes each run produce the same values, so a failure can be repeated.
  std::mt19937 random(12345);
  int direct = 0;
  for (int round = 0; round < 10000; ++round) {
    std::string value;
    for (int n = int(random() % 24); n > 0; --n)
      value += pieces[random() % std::size(pieces)];
    if (!XMLUnescapeUtf8Into(value, out, mayBreak))
      continue;
    ++direct;
    ASSERT_EQ(QString::fromStdU16String(out), general(value)) << value;
    // The flag is checked in one direction: false promises that there is no break, while true only
    // says there may be one.
    ASSERT_TRUE(mayBreak || !hasBreak(out)) << value;
  }
  // Refused values are skipped above, so without this floor a decoder that refused nearly
  // everything would still pass.
  EXPECT_GT(direct, 1000);
}

} // namespace
