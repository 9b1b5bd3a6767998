// Documents we write are well-formed XML for independent parsers (xmllint,
// Python's ElementTree), which read the same attribute values back.
#include "report/xml/xml_document.h"
#include "support/test_support.h"
#include "xml_test_support.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Builds one document from attribute values that are hard to escape and hands its text to external
// parsers over standard input. WriteAwkwardDocument gives each value its own element and index;
// xmllint judges only whether the text is well formed, while ElementTree prints the attributes
// back for an exact comparison. A test is skipped when its tool is not installed.
const std::vector<std::string> &AwkwardValues() {
  static const std::vector<std::string> values = {
      "plain",
      "say \"hi\" & 'bye'",
      "<tag attr=\"1\">x</tag>",
      "AT&T",
      "line1\r\nline2\nline3",
      "entity-like &amp; &lt; &#38; text",
      "caf\xC3\xA9 \xE2\x82\xAC 100 \xF0\x9F\x98\x80",
      "",
      ">>>",
  };
  return values;
}

// Hex keeps line breaks and multi-byte characters on one ASCII line of output: "é" (C3 A9) becomes
// "c3a9". The bytes are taken as unsigned char because a negative value would index outside the
// digits.
std::string InteropHex(const std::string &bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex;
}

std::string WriteAwkwardDocument(bool indent) {
  TqlxXMLDocument doc;
  doc.SetAutoIndent(indent);
  doc.Root()->SetName("preparedreport");
  TqlxXMLItem *page = doc.Root()->Add();
  page->SetName("page0");
  page->SetUnloadable(true);
  for (size_t i = 0; i < AwkwardValues().size(); ++i) {
    TqlxXMLItem *item = page->Add();
    item->SetName("m" + std::to_string(i));
    item->SetProp("u", AwkwardValues()[i]);
    item->SetProp("l", std::to_string(i));
  }
  return qlx::test::SaveText(doc);
}

TEST(XMLInterop, XmllintAcceptsWhatWeWrite) {
  if (!qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "xmllint is not installed";
  for (bool indent : {false, true}) {
    const auto result = qlx::test::RunTool("xmllint", {"--noout", "-"}, WriteAwkwardDocument(indent));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
  }
}

TEST(XMLInterop, ElementTreeReadsTheSameAttributeValues) {
  if (!qlx::test::HaveTool("python3"))
    GTEST_SKIP() << "python3 is not installed";
  const char *script =
      "import sys, xml.etree.ElementTree as ET\n"
      "root = ET.parse(sys.stdin.buffer).getroot()\n"
      "for e in root.iter():\n"
      "    for k, v in e.attrib.items():\n"
      "        print(e.tag, k, v.encode('utf-8').hex())\n";
  std::string expected;
  // This attribute comes from SetUnloadable(true), not from SetProp. The root has no attributes,
  // so the script prints nothing for it.
  expected += "page0 ld " + InteropHex("0") + "\n";
  for (size_t i = 0; i < AwkwardValues().size(); ++i) {
    // For the empty value at index 7 the line is "m7 u " with a trailing blank, just as Python's
    // print separates an empty last argument.
    expected += "m" + std::to_string(i) + " u " + InteropHex(AwkwardValues()[i]) + "\n";
    expected += "m" + std::to_string(i) + " l " + InteropHex(std::to_string(i)) + "\n";
  }
  const auto result = qlx::test::RunTool("python3", {"-c", script}, WriteAwkwardDocument(false));
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, expected);
}

} // namespace
