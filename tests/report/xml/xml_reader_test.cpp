// Reading XML documents: the accepted subset, its quirks and malformed input.
#include "report/xml/xml_document.h"
#include "report/xml/xml_exception.h"
#include "report/xml/xml_reader.h"
#include "xml_test_support.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using qlx::test::kXMLHeader;
using qlx::test::LoadText;
using qlx::test::SaveText;

// Feeds text to the XML reader along two paths: through a document, which builds the whole tree or
// defers parts of it, and through TqlxXMLReader directly, which hands out one tag at a time or
// skips a tree while counting. The direct path needs CheckHeader first, then BeginTree before
// NextTag, while SkipTree follows the header check at once. Faults surface as
// TqlxInvalidXMLException on both paths. Several tests compare two ways of reading the same bytes,
// so the paths have to agree on results, positions and faults.
TEST(XMLReader, CommentsAreSkippedAndTripleDashDoesNotCloseThem) {
  TqlxXMLDocument doc;
  LoadText(doc, kXMLHeader + "<a><!-- x --><b/></a>");
  ASSERT_EQ(doc.Root()->Count(), 1);
  EXPECT_EQ(doc.Root()->Items(0)->Name(), "b");

  // The first comment runs on past "--->" and swallows <c/> and the lone "<", ending only at the
  // later "-->". The last one, "<!---->", is a complete empty comment.
  LoadText(doc, kXMLHeader + "<a><!-- x ---><c/> < --><b/><!----></a>");
  ASSERT_EQ(doc.Root()->Count(), 1);
  EXPECT_EQ(doc.Root()->Items(0)->Name(), "b");
}

// Among these headers only version 1.0 without a standalone attribute counts as old; another
// version or no version at all does not.
TEST(XMLReader, HeaderDecidesOldVersion) {
  struct Case {
    std::string header;
    bool oldVersion;
  } cases[] = {
      {kXMLHeader, true},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?>", true}, // a byte-order mark is skipped
      {"<?xml version=\"1.0\" standalone=\"yes\"?>", false},
      {"<?xml version=\"1.1\"?>", false},
      {"<?xml encoding=\"utf-8\"?>", false},
  };
  for (const auto &c : cases) {
    TqlxXMLDocument doc;
    LoadText(doc, c.header + "<a/>");
    EXPECT_EQ(doc.OldVersion(), c.oldVersion) << c.header;
    EXPECT_EQ(doc.Root()->Name(), "a");
  }
}

TEST(XMLReader, OnlyHeaderGivesAnEmptyRoot) {
  TqlxXMLDocument empty;
  const std::string emptyText = SaveText(empty);
  // An empty document is written with a nameless end tag. Reading that back must give an empty
  // root again, which is why emptyText is also among the inputs below.
  EXPECT_EQ(emptyText, kXMLHeader + "</>");
  for (const std::string &text : {kXMLHeader + "\r\n", emptyText, kXMLHeader + "</a><b/>"}) {
    TqlxXMLDocument doc;
    // A tree is loaded first to show that the second load removes the old name, text and children.
    LoadText(doc, kXMLHeader + "<old x=\"1\"><c/></old>");
    LoadText(doc, text);
    EXPECT_EQ(doc.Root()->Name(), "") << text;
    EXPECT_EQ(doc.Root()->Text(), "") << text;
    EXPECT_EQ(doc.Root()->Count(), 0) << text;
  }
}

TEST(XMLReader, TagsSplitAtTheFirstBlank) {
  TqlxXMLDocument doc;
  // Only the first blank divides name from text. So a keeps the blank before "/>", d keeps its
  // second blank, and in e the tab separates nothing and stays in the name. The closing </R>
  // matches <r without regard to case.
  LoadText(doc, kXMLHeader + "<r >text is ignored<a x=\"1\" /><b/><c /><d  y=\"2\"></d><e\tz=\"3\"/></R>");
  TqlxXMLItem *r = doc.Root();
  EXPECT_EQ(r->Name(), "r");
  ASSERT_EQ(r->Count(), 5);
  EXPECT_EQ(r->Items(0)->Text(), "x=\"1\" ");
  EXPECT_EQ(r->Items(0)->Prop("X"), "1");
  EXPECT_EQ(r->Items(1)->Name(), "b");
  EXPECT_EQ(r->Items(2)->Name(), "c");
  EXPECT_EQ(r->Items(2)->Text(), "");
  EXPECT_EQ(r->Items(3)->Text(), " y=\"2\"");
  EXPECT_EQ(r->Items(3)->Prop("y"), "2");
  EXPECT_EQ(r->Items(4)->Name(), "e\tz=\"3\"");
}

TEST(XMLReader, StreamIsLeftJustAfterTheFirstElement) {
  TqlxXMLDocument doc;
  const std::string text = kXMLHeader + "<a><b/></a><ignored/>";
  TMemoryStream stream(text);
  doc.LoadFromStream(stream);
  // Reading stops at the end of the root element, so a caller can go on with whatever follows it
  // in the same stream.
  EXPECT_EQ(stream.Position(), Int64(text.find("<ignored/>")));
  EXPECT_EQ(doc.Root()->Count(), 1);
}

TEST(XMLReader, MalformedInputRaisesInvalidFileFormat) {
  const std::string cases[] = {
      "",
      "<a/>",
      "no tags at all",
      kXMLHeader + "<a><b></a>",
      kXMLHeader + "<a x=\"<b\"/>",
      kXMLHeader + "<a x=\"1\"",
      kXMLHeader + "<a><b/>",         // open elements at the end of the data
      kXMLHeader + "<a><b>",
      kXMLHeader + "<a><!-- open",
      kXMLHeader + "<a><></a>",
  };
  for (const auto &text : cases) {
    TqlxXMLDocument doc;
    try {
      LoadText(doc, text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const TqlxInvalidXMLException &e) {
      // The message is the same for each of these faults; what sets them apart is left to Detail,
      // which must not be empty.
      EXPECT_EQ(e.Message(), "Invalid file format");
      EXPECT_FALSE(e.Detail().isEmpty());
    }
  }
}

// Every prefix of a document either loads completely (only once the root is
// closed, or as an empty root before it starts) or is rejected; never a crash
// or an over-read.
TEST(XMLReader, TruncatedInputNeverLoadsHalfATree) {
  const std::string text = kXMLHeader + "<r a=\"1\"><!-- c --><p x=\"&#34;\"><o/><o y=\"2\"/></p><q ld=\"0\"><o/></q></r>";
  TqlxXMLDocument full, fullPartial;
  LoadText(full, text);
  qlx::test::LoadTextPartially(fullPartial, text);
  // Indexed by the partial flag: 0 is the full load, 1 the partial one. The whole text has to give
  // the matching result.
  const std::string expected[2] = {SaveText(full), SaveText(fullPartial)};
  const size_t rootStart = text.find("<r ");
  const size_t rootEnd = text.size();
  for (bool partial : {false, true}) {
    for (size_t n = 0; n <= text.size(); ++n) {
      TqlxXMLDocument doc;
      try {
        if (partial)
          qlx::test::LoadTextPartially(doc, text.substr(0, n));
        else
          LoadText(doc, text.substr(0, n));
      } catch (const TqlxInvalidXMLException &) {
        // Rejection is allowed for a proper prefix only; the complete text must load.
        EXPECT_TRUE(n < rootEnd) << n;
        continue;
      }
      if (n < rootEnd) {
        // n is a length, so n equal to rootStart keeps the header and no byte of the root. An
        // accepted prefix may be no longer than that.
        EXPECT_LE(n, rootStart) << n;
        EXPECT_EQ(doc.Root()->Name(), "") << n;
      } else {
        EXPECT_EQ(SaveText(doc), expected[partial]) << n;
      }
    }
  }
}

// Damaged bytes anywhere: a load either succeeds (and the result can be written
// with its deferred elements read back) or raises the format error.
TEST(XMLReader, RandomlyDamagedInputIsRejectedCleanly) {
  const std::string text = kXMLHeader + "<r a=\"1\"><!-- c --><p ld=\"0\"><o x=\"2\"/><o/></p><q><o y=\"&#34;\"/></q>"
                                        "<p ld=\"0\" b=\"3\"><o><i/></o></p></r>";
  const char alphabet[] = "<>/!-\" =ld0ox";
  // The fixed seed gives the same sequence of damage on each run, so a failing round can be
  // repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string damaged = text;
    // Each round makes one to three edits. They remove at most 12 bytes in total, so the text
    // never becomes empty and the modulo below never divides by zero.
    for (int k = 0, n = 1 + int(random() % 3); k < n; ++k) {
      const size_t at = random() % damaged.size();
      switch (random() % 3) {
      // The size is reduced by one to leave out the string's terminating null character.
      case 0: damaged[at] = alphabet[random() % (sizeof alphabet - 1)]; break;
      case 1: damaged.erase(at, 1 + random() % 4); break;
      default: damaged.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]); break;
      }
    }
    TqlxXMLDocument doc;
    try {
      qlx::test::LoadTextPartially(doc, damaged);
      // Any exception other than the format error escapes the handler below and fails the test.
      SaveText(doc);
    } catch (const TqlxInvalidXMLException &) {
    }
  }
}

// Nested(3) gives <e><e><e></e></e></e>, whose innermost element is at level 2 when the root is
// level 0.
std::string Nested(int levels) {
  std::string text = kXMLHeader;
  for (int i = 0; i < levels; ++i)
    text += "<e>";
  for (int i = 0; i < levels; ++i)
    text += "</e>";
  return text;
}

TEST(XMLReader, NestingIsLimitedInsteadOfExhaustingTheStack) {
  // The root is level 0; MaxDepth levels below it are accepted.
  TqlxXMLDocument doc;
  // MaxDepth + 1 elements are the root and MaxDepth levels below it, the deepest tree accepted.
  LoadText(doc, Nested(TqlxXMLReader::MaxDepth + 1));
  TqlxXMLItem *item = doc.Root();
  int depth = 0;
  // Walks down the only children; the innermost element has none and ends the loop.
  while (item->Count() == 1) {
    item = item->Items(0);
    ++depth;
  }
  EXPECT_EQ(depth, TqlxXMLReader::MaxDepth);
  TqlxXMLDocument again; // what we write at the limit reads back
  EXPECT_NO_THROW(LoadText(again, SaveText(doc)));

  // One level more than the limit has to fail, although the text is otherwise well formed.
  EXPECT_THROW(LoadText(doc, Nested(TqlxXMLReader::MaxDepth + 2)), TqlxInvalidXMLException);
  // 200000 start tags that are never closed: the reader has to raise its own error and not run out
  // of stack.
  const std::string hostile = kXMLHeader + [] {
    std::string s;
    for (int i = 0; i < 200000; ++i)
      s += "<e>";
    return s;
  }();
  EXPECT_THROW(LoadText(doc, hostile), TqlxInvalidXMLException);
  TqlxXMLDocument partial;
  // The header is cut off the long text so that its tags continue inside a root marked ld="0".
  // Partial loading must refuse the depth as well.
  EXPECT_THROW(qlx::test::LoadTextPartially(partial, kXMLHeader + "<r ld=\"0\">" + hostile.substr(kXMLHeader.size())),
               TqlxInvalidXMLException);
}

// Read through its Read, block by block, as any stream but a plain memory stream.
class TBlockwiseStream : public TMemoryStream {
public:
  using TMemoryStream::TMemoryStream;
};

TEST(XMLReader, TagsLongerThanOneBlockAreReadWhole) {
  const std::string value(300000, 'v');
  // The x parts the long run of dashes from the closing "-->", since "--->" would not end the
  // comment.
  const std::string text = kXMLHeader + "<r><!--" + std::string(100000, '-') + "x-->" + "<a v=\"" + value + "\"/></r>";
  for (bool blockwise : {false, true}) {
    std::unique_ptr<TMemoryStream> stream =
        blockwise ? std::make_unique<TBlockwiseStream>(text) : std::make_unique<TMemoryStream>(text);
    TqlxXMLDocument doc;
    doc.LoadFromStream(*stream);
    ASSERT_EQ(doc.Root()->Count(), 1) << blockwise;
    EXPECT_EQ(doc.Root()->Items(0)->Prop("v"), value) << blockwise;
  }
}

// A memory stream read in place gives what reading it block by block gives:
// the same tree, the same position after it, the same faults.
TEST(XMLReader, MemoryStreamsReadInPlaceAsOtherStreamsInBlocks) {
  // Comment and value lengths cycle through 50 and 97 steps, so tags, comments and quotes fall at
  // ever-changing offsets in the stream.
  std::string body = "<r>";
  for (int i = 0; i < 3000; ++i)
    body += "<p n=\"" + std::to_string(i) + "\"><!-- " + std::string(size_t(i % 50), '-') + " --><o v=\"" +
            std::string(size_t(i % 97), 'x') + "\"/></p>";
  const std::string text = kXMLHeader + body + "</r><after/>";
  auto read = [](std::unique_ptr<TMemoryStream> stream) {
    std::string outcome;
    TqlxXMLDocument doc;
    try {
      doc.LoadFromStream(*stream);
      outcome = SaveText(doc);
    } catch (const TqlxInvalidXMLException &e) {
      outcome = e.Message().toStdString();
    }
    // The position is added after a failure too, so both kinds of stream must also stop at the
    // same byte when the input is faulty.
    return outcome + " @" + std::to_string(stream->Position());
  };
  // Cutting 8 bytes removes exactly <after/> and leaves a complete tree. The last three cuts end
  // inside the tree and compare the faults.
  for (size_t cut : {text.size(), text.size() - 8, size_t(65536 + 3), size_t(65536 * 2 - 1), size_t(150001)}) {
    const std::string part = text.substr(0, cut);
    EXPECT_EQ(read(std::make_unique<TMemoryStream>(part)), read(std::make_unique<TBlockwiseStream>(part))) << cut;
  }
}

TEST(XMLReader, PullReadingTagsComeInDocumentOrderWithEmptyElementsClosed) {
  TMemoryStream stream(kXMLHeader + "<r a=\"1\"><!-- c --><p  x=\"2\"><o/>text<o y=\"3\" /></p></r><after/>");
  TqlxXMLReader reader(stream);
  reader.CheckHeader();
  reader.BeginTree();
  std::string seen;
  std::vector<Int64> starts;
  for (TqlxXMLReader::TTag tag; (tag = reader.NextTag()) != TqlxXMLReader::TTag::None;) {
    // <o/> yields a start tag and then an end tag, so the loop needs no special case for empty
    // elements.
    if (tag == TqlxXMLReader::TTag::End) {
      seen += ">";
      continue;
    }
    seen += "<" + std::string(reader.TagName()) + "|" + std::string(reader.TagText());
    starts.push_back(reader.TagStart());
  }
  EXPECT_EQ(seen, "<r|a=\"1\"<p| x=\"2\"<o|><o|y=\"3\" >>>");
  // An element begins where the previous tag ended, before comments and text.
  const Int64 header = Int64(kXMLHeader.size());
  // <r a="1"> is 9 bytes, so p begins at 9, before its comment. The comment and the p tag take 10
  // bytes each, which puts the first o at 29; it is 4 bytes long, and the second o begins at 33,
  // before "text".
  EXPECT_EQ(starts, (std::vector<Int64>{header, header + 9, header + 29, header + 33}));
  EXPECT_EQ(reader.NextTag(), TqlxXMLReader::TTag::None) << "the tree stays over";
  // After the 37 bytes up to the second o come its own 11 and two end tags of 4 each, 56 in all;
  // <after/> is left unread.
  EXPECT_EQ(reader.Position(), Int64(kXMLHeader.size() + 56));
}

TEST(XMLReader, PullReadingFindsNoTreeWhenTheDataEndsOrOpensWithAnEndTag) {
  for (const std::string &rest : {std::string(), std::string("\r\n"), std::string("</>"), std::string("</a><b/>")}) {
    TMemoryStream stream(kXMLHeader + rest);
    TqlxXMLReader reader(stream);
    reader.CheckHeader();
    reader.BeginTree();
    EXPECT_EQ(reader.NextTag(), TqlxXMLReader::TTag::None) << rest;
    // Asking again must not move on to the <b/> behind the end tag.
    EXPECT_EQ(reader.NextTag(), TqlxXMLReader::TTag::None) << rest;
  }
}

TEST(XMLReader, PullReadingSkippingCountsElementsAndChecksTheirForm) {
  TMemoryStream stream(kXMLHeader + "<r><a><b/><c></c></a><d ld=\"0\"><e/></d></r>");
  TqlxXMLReader reader(stream);
  reader.CheckHeader();
  const Int64 start = reader.Position();
  // The six are r, a, b, c, d and e: the root counts, and so does the content of the element
  // marked ld="0".
  EXPECT_EQ(reader.SkipTree(), 6);
  reader.SetPosition(start);
  EXPECT_EQ(reader.SkipTree(), 6) << "read again from the same place";

  for (const char *bad : {"<r><a></b></r>", "<r><a>", "<r><a x=\"1\""}) {
    TMemoryStream badStream(kXMLHeader + bad);
    TqlxXMLReader badReader(badStream);
    badReader.CheckHeader();
    TqlxXMLDocument doc;
    QString expected;
    try {
      // Loading the same text into a document supplies the expected message, so skipping a tree
      // must report a fault just as building it does.
      LoadText(doc, kXMLHeader + bad);
    } catch (const TqlxInvalidXMLException &e) {
      expected = e.Message();
    }
    // An empty text would mean the document accepted the input and there is nothing to compare
    // with.
    ASSERT_FALSE(expected.isEmpty()) << bad;
    try {
      badReader.SkipTree();
      ADD_FAILURE() << bad;
    } catch (const TqlxInvalidXMLException &e) {
      EXPECT_EQ(e.Message(), expected) << bad;
    }
  }
}

} // namespace
