// Element events read from a reader or walked over a tree.
#include "report/xml/xml_element_source.h"
#include "report/xml/xml_reader.h"
#include "xml_test_support.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::kXMLHeader;
using qlx::test::LoadText;

// Events as text: "<name text" for a start, ">" for an end.
std::string Events(TqlxXMLElementSource &source) {
  std::string events;
  for (TqlxXMLElementSource::TEvent event; (event = source.Next()) != TqlxXMLElementSource::kDone;)
    events += event == TqlxXMLElementSource::kEnd ? std::string(">")
                                                    : "<" + std::string(source.Name()) + " " + std::string(source.Text());
  return events;
}

std::string ReaderEvents(const std::string &text) {
  TMemoryStream stream(text);
  TqlxXMLReader reader(stream);
  reader.CheckHeader();
  TqlxXMLReaderSource source(reader);
  return Events(source);
}

// Data ending before any element reads as the empty element a document's root then stays.
TEST(XMLElementSource, NoElementGivesOneEmptyElement) {
  for (const std::string &rest : {std::string(), std::string("\r\n"), std::string("</>"), std::string("</a><b/>")})
    EXPECT_EQ(ReaderEvents(kXMLHeader + rest), "< >") << rest;
}

TEST(XMLElementSource, ReaderAndTreeSourcesAgree) {
  const std::string text = kXMLHeader + "<r a=\"1\"><p ld=\"0\" x=\"2\"><o/><o LD=\"0\"/></p>"
                                        "<q y=\"ld=&#34;0&#34;\"><s><t/></s></q><u  ld=\"0\"/></r>";
  TqlxXMLDocument doc;
  LoadText(doc, text);
  TqlxXMLItemSource tree(doc.Root());
  const std::string expected =
      "<r a=\"1\"<p x=\"2\"<o ><o >><q y=\"ld=&#34;0&#34;\"<s <t >>><u >>";
  EXPECT_EQ(Events(tree), expected);
  EXPECT_EQ(ReaderEvents(text), expected);
}

} // namespace
