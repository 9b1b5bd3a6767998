// Text attribute values in the system code page: the characters the code page
// lacks are kept as references to their codes, and read back as those characters.
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "report/xml/xml_code_page_text.h"
#include "report/xml/xml_escape.h"

#include <gtest/gtest.h>

namespace {

// Switches the system code page and checks how text becomes escaped attribute values and is read
// back under it. The scope class saves the current page, sets another and restores the saved one
// on leaving the block, so a case does not leak its page into the next. Writing and reading are
// checked against spelled-out strings, and a round trip under three pages joins the two.
// References below 256 are read as code page bytes, which is why a character below 256 that the
// page lacks becomes a question mark.
class CodePageScope {
public:
  explicit CodePageScope(int codePage) : saved_(SystemCodePage()) { SetSystemCodePage(codePage); }
  ~CodePageScope() { SetSystemCodePage(saved_); }
  CodePageScope(const CodePageScope &) = delete;
  CodePageScope &operator=(const CodePageScope &) = delete;

private:
  int saved_;
};

struct TextCase {
  int codePage;
  QString text;
  std::string escaped;
};

TEST(XMLCodePageText, CharactersTheCodePageLacksBecomeReferencesToTheirCodes) {
  // The references hold decimal code points: U+6771 is 26481, and the surrogate pair of U+1F600
  // gives the single reference 128512. Under 1251 the letter U+00FC has no byte and lies below
  // 256, so it comes out as ? and not as a reference.
  const TextCase cases[] = {
      {1252, QString::fromUtf8("Gr\u00fc\u00dfe & \"Caf\u00e9\" \u20ac"), "Gr\xFC\xDF" "e &#38; &#34;Caf\xE9&#34; \x80"},
      {1252, QString::fromUtf8("\u6771\u4eac<1>"), "&#26481;&#20140;&#60;1&#62;"},
      {1252, QString::fromUtf8("\u0414\u0430\u0301\r\n\t?"), "&#1044;&#1072;&#769;&#13;&#10;\t?"},
      {1252, QString::fromUtf8("a\U0001F600b"), "a&#128512;b"},
      {1252, QString::fromUtf8("&quot;\u4e8c"), "&#38;quot;&#20108;"},
      {1251, QString::fromUtf8("\u0414\u0430 \u00fc \u4e8c"), "\xC4\xE0 ? &#20108;"},
      {932, QString::fromUtf8("\u6771\u4eac \u0414 \u00e9"), "\x93\x8C\x8B\x9E \x84" "D ?"},
  };
  for (const TextCase &c : cases) {
    CodePageScope scope(c.codePage);
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(XMLEscapeSystemText(c.text), c.escaped);
  }
}

TEST(XMLCodePageText, WhatTheCodePageHoldsIsWrittenAsBefore) {
  for (const char *text : {"", "plain", "Gr\u00fc\u00dfe \u20ac &amp; <x> \"q\"\r\n", "what?", "\u0081\u009d"}) {
    const QString value = QString::fromUtf8(text);
    EXPECT_EQ(XMLEscapeSystemText(value), XMLEscape(WideToSystem(value))) << text;
  }
}

TEST(XMLCodePageText, ReadsBackEveryCharacter) {
  const QString texts[] = {QString::fromUtf8("\u6771\u4eac & \u0414\u0430\u0301 \U0001F600 \u00fc\u20ac\r\n\t \"<>\" "),
                           QString::fromUtf8("&#300; &amp; &quot;\u4e8c&"), QString::fromUtf8("\u4e8c")};
  for (int codePage : {1252, 1251, 932}) {
    CodePageScope scope(codePage);
    for (const QString &text : texts) {
      // The loop walks UTF-16 units, so both halves of a surrogate pair are above 255 and pass
      // unchanged, while U+00FC turns into ? under 1251 and 932.
      QString kept;
      // Characters under 256 that the code page lacks are the one loss left.
      for (QChar c : text)
        kept += c.unicode() < 256 && WideToSystem(QString(c)) == "?" && c != u'?' ? u'?' : c;
      EXPECT_EQ(XMLUnescapeText(XMLEscapeSystemText(text), false), kept) << codePage;
    }
  }
}

TEST(XMLCodePageText, ReadsReferencesWhereXMLUnescapeMeetsThem) {
  // A reference below 256 is a byte of the code page, so 128 gives the euro sign under 1252. A
  // decoded ampersand is not scanned again with the digits after it. 1114112, one past the last
  // code point, and the surrogate 55296 each give a zero character.
  const std::pair<std::string, QString> cases[] = {
      // {escaped, text}
      {"&#26481;&#20140;", QString::fromUtf8("\u6771\u4eac")},
      {"&#00300;", QString::fromUtf8("\u012c")},
      {"&#65;&#255;&#128;", QString::fromUtf8("A\u00ff\u20ac")},
      {"&#38;#300;", "&#300;"},
      {"&amp;#300;", "&#300;"},
      {"&#1114112;&#55296;", QString::fromLatin1("\x00\x00", 2)},
      {"&#20108", "&#20108"},
      {"x&#12;&#20108;&#13;", QString::fromUtf8("x\x0c\u4e8c\r")},
      {"\xFC&#128512;", QString::fromUtf8("\u00fc\U0001F600")},
  };
  CodePageScope scope(1252);
  for (const auto &[escaped, text] : cases)
    EXPECT_EQ(XMLUnescapeText(escaped, false), text) << escaped;
  EXPECT_EQ(XMLUnescapeText("\xC3\xBC&#20108;", true), QString::fromUtf8("\u00fc\u4e8c"));
  EXPECT_THROW(XMLUnescapeText("&#20108;&#1a;", false), EConvertError);
  EXPECT_TRUE(HasWideReference("a&#20108;"));
  // 255 is still a byte and does not count as wide, nor do digits that merely follow an escaped
  // ampersand.
  EXPECT_FALSE(HasWideReference("&#38;#20108; &#255; &amp;#300;"));
}

} // namespace
