// Tests of the script engine's XML tree: attribute escaping, reading and writing,
// tree operations and malformed input.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "script/xml_document.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

AnsiString Save(const TvnXMLDocument &doc) {
  TMemoryStream stream;
  doc.SaveToStream(stream);
  return stream.Bytes();
}

void Load(TvnXMLDocument &doc, const AnsiString &bytes) {
  TMemoryStream stream(bytes);
  doc.LoadFromStream(stream);
}

AnsiString RoundTripProp(const AnsiString &value) {
  TvnXMLDocument doc;
  doc.Root()->SetName("root");
  doc.Root()->Add()->SetName("first");
  doc.Root()->Items(0)->SetProp("v", value);
  TvnXMLDocument back;
  Load(back, Save(doc));
  return back.Root()->Items(0)->Prop("v");
}

TEST(ScriptXmlTest, AttributeValuesSurviveWriteAndRead) {
  const AnsiString values[] = {
      "plain",
      "quote \" less < greater > line\r\nbreak",
      "ampersand & alone",
      "&#65;",            // a script literal holding a reference stays as written
      "&quot;x&quot;",    // so does an entity
      "&#",               // a reference cut short at the end
      "tail &#12",        // one without its ";"
      "\xC8\xE9 national \x9F bytes",
      "",
  };
  for (const AnsiString &value : values)
    EXPECT_EQ(RoundTripProp(value), value) << value;
}

TEST(ScriptXmlTest, UnescapeReadsReferencesAndLeavesTheRest) {
  struct Case {
    AnsiString stored;
    AnsiString value;
  } cases[] = {
      {"&#65;", "A"},
      {"&quot;x&quot;", "\"x\""},
      {"a&#34;b&#60;c&#62;d", "a\"b<c>d"},
      {"&#13;&#10;", "\r\n"},
      {"&#321;", "A"},             // only the low 8 bits count
      {"&amp;", "&amp;"},          // named entities other than quot stay
      {"x &# y", "x &# y"},        // no ";" after the reference: unchanged from "&"
      {"&#65", "&#65"},
      {"&#", "&#"},
      {"&", "&"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ScriptXMLUnescape(c.stored), c.value) << c.stored;
  EXPECT_THROW(ScriptXMLUnescape("&#x;"), EConvertError);
}

TEST(ScriptXmlTest, PropAndSetPropWorkOnTheRawAttributeText) {
  TvnXMLItem item;
  item.SetText("a=\"1\" Name=\"old\" z=\"2\"");
  EXPECT_EQ(item.Prop("NAME"), "old"); // names compare without case
  EXPECT_EQ(item.Prop("missing"), "");
  item.SetProp("name", "new \"one\"");
  EXPECT_EQ(item.Text(), "a=\"1\" name=\"new &#34;one&#34;\" z=\"2\"");
  item.SetProp("extra", "e");
  EXPECT_EQ(item.Text(), "a=\"1\" name=\"new &#34;one&#34;\" z=\"2\" extra=\"e\"");

  TvnXMLItem empty;
  empty.SetProp("first", "x");
  EXPECT_EQ(empty.Text(), "first=\"x\"");
  // "ame" is not the attribute "name": matches need the blank before the name.
  EXPECT_EQ(item.Prop("ame"), "");
}

TEST(ScriptXmlTest, WriterLayoutWithAndWithoutIndent) {
  TvnXMLDocument doc;
  doc.Root()->SetName("root");
  doc.Root()->SetText("a=\"1\"");
  TvnXMLItem *child = doc.Root()->Add();
  child->SetName("child");
  child->Add()->SetName("leaf");
  doc.Root()->Add()->SetName("empty");
  EXPECT_EQ(Save(doc), "<?xml version=\"1.0\"?><root a=\"1\"><child><leaf/></child><empty/></root>");
  doc.SetAutoIndent(true);
  EXPECT_EQ(Save(doc), "<?xml version=\"1.0\"?>\r\n<root a=\"1\">\r\n  <child>\r\n    <leaf/>\r\n  </child>\r\n"
                       "  <empty/>\r\n</root>\r\n");
}

TEST(ScriptXmlTest, ReaderHandlesCommentsEmptyElementsAndText) {
  TvnXMLDocument doc;
  Load(doc, "<?xml version=\"1.0\"?>\n<!-- a - comment -- with > inside --->x-->\n"
            "<Root a=\"1\" >text is ignored<one/><two b=\"2\" /><Three c=\"3\"><four/></three></Root>trailing");
  TvnXMLItem *root = doc.Root();
  EXPECT_EQ(root->Name(), "Root");
  EXPECT_EQ(root->Prop("a"), "1");
  ASSERT_EQ(root->Count(), 3);
  EXPECT_EQ(root->Items(0)->Name(), "one");
  EXPECT_EQ(root->Items(1)->Name(), "two");
  EXPECT_EQ(root->Items(1)->Prop("b"), "2");
  EXPECT_EQ(root->Items(2)->Name(), "Three"); // end tag matched without regard to case
  EXPECT_EQ(root->Items(2)->Items(0)->Name(), "four");
  EXPECT_EQ(root->Items(2)->Items(0)->Parent(), root->Items(2));
}

TEST(ScriptXmlTest, LoadLeavesTheStreamAfterTheLastByteConsumed) {
  const AnsiString doc1 = "<?xml version=\"1.0\"?><a><b/></a>";
  TMemoryStream stream(doc1 + "<?xml version=\"1.0\"?><c/>");
  TvnXMLDocument doc;
  doc.LoadFromStream(stream);
  EXPECT_EQ(stream.Position(), Int64(doc1.size()));
  doc.LoadFromStream(stream);
  EXPECT_EQ(doc.Root()->Name(), "c");
  EXPECT_EQ(doc.Root()->Count(), 0); // loading replaced the earlier children
}

TEST(ScriptXmlTest, HeaderAndCommentOnlyGivesAnEmptyRoot) {
  TvnXMLDocument doc;
  Load(doc, "<?xml version=\"1.0\"?><!-- nothing -->");
  EXPECT_EQ(doc.Root()->Name(), "");
  EXPECT_EQ(doc.Root()->Count(), 0);
  // An element left open at the end of the stream ends there without error.
  Load(doc, "<?xml version=\"1.0\"?><a><b>");
  EXPECT_EQ(doc.Root()->Name(), "a");
  EXPECT_EQ(doc.Root()->Count(), 1);
}

TEST(ScriptXmlTest, MalformedInputRaisesInvalidFileFormat) {
  const AnsiString inputs[] = {
      "",
      "<root/>",                                  // no header
      "<?xml version=\"1.0\"?><a <b/></a>",       // "<" inside a tag
      "<?xml version=\"1.0\"?><a><b></c></a>",    // mismatched end tag
      "<?xml version=\"1.0\"?><a><b",             // tag not closed
      "<?xml version=\"1.0\"?><a><!-- open",      // comment not closed
      "<?xml version=\"1.0\"?><a><></a>",         // an empty tag is no end tag of a
  };
  for (const AnsiString &input : inputs) {
    TvnXMLDocument doc;
    try {
      Load(doc, input);
      ADD_FAILURE() << "accepted: " << input;
    } catch (const Exception &e) {
      EXPECT_EQ(e.Message(), "Invalid file format") << input;
    }
  }
}

TEST(ScriptXmlTest, NestingDepthIsBounded) {
  auto nested = [](int depth) {
    AnsiString text = "<?xml version=\"1.0\"?>";
    for (int i = 0; i < depth; ++i)
      text += "<e>";
    for (int i = 0; i < depth; ++i)
      text += "</e>";
    return text;
  };
  TvnXMLDocument doc;
  Load(doc, nested(TvnXMLDocument::MaxDepth));
  int depth = 1;
  for (TvnXMLItem *item = doc.Root(); item->Count() > 0; item = item->Items(0))
    ++depth;
  EXPECT_EQ(depth, TvnXMLDocument::MaxDepth);
  try {
    Load(doc, nested(TvnXMLDocument::MaxDepth + 1));
    ADD_FAILURE() << "too deep a document was accepted";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "Invalid file format");
  }
  // Hostile depth fails the same way, without exhausting the stack.
  EXPECT_THROW(Load(doc, nested(200000)), Exception);
}

TEST(ScriptXmlTest, DeepTreesBuiltInMemoryAreWrittenCopiedAndFreed) {
  TvnXMLDocument doc;
  doc.Root()->SetName("e");
  TvnXMLItem *item = doc.Root();
  for (int i = 0; i < 100000; ++i) {
    item = item->Add();
    item->SetName("e");
  }
  TvnXMLItem copy;
  copy.CopyFrom(doc.Root());
  EXPECT_EQ(Save(doc).size(), 21 + 100000u * 7 + 4); // header, containers, the leaf
  doc.Root()->Clear();
}

TEST(ScriptXmlTest, TreeOperations) {
  TvnXMLItem root;
  TvnXMLItem *a = root.Add();
  a->SetName("a");
  TvnXMLItem *b = root.Add();
  b->SetName("b");

  EXPECT_EQ(root.Find("B"), 1);
  EXPECT_EQ(root.Find("c"), -1);
  TvnXMLItem *c = root.FindItem("c");
  EXPECT_EQ(root.Count(), 3);
  EXPECT_EQ(root.FindItem("C"), c); // found the second time

  root.AddItem(a); // re-adding to its own parent moves it to the end
  EXPECT_EQ(root.Items(2), a);
  EXPECT_EQ(root.Count(), 3);

  b->AddItem(c); // moves c out of root
  EXPECT_EQ(root.Count(), 2);
  EXPECT_EQ(c->Parent(), b);
  EXPECT_EQ(c->Root(), &root);

  root.InsertItem(0, c);
  EXPECT_EQ(root.Items(0), c);
  EXPECT_EQ(b->Count(), 0);
  EXPECT_THROW(root.InsertItem(5, b), EListError);
  EXPECT_EQ(root.Items(1), b); // nothing moved

  EXPECT_THROW(root.Items(3), EListError);
  EXPECT_THROW(a->AddItem(&root), EInvalidOperation); // an ancestor
  EXPECT_THROW(a->AddItem(a), EInvalidOperation);

  auto free = std::make_unique<TvnXMLItem>();
  free->SetName("free");
  TvnXMLItem *adopted = a->AddItem(std::move(free));
  EXPECT_EQ(adopted->Parent(), a);

  delete b; // destroying an element takes it out of its parent's list
  EXPECT_EQ(root.Count(), 2);
  EXPECT_EQ(root.Find("b"), -1);
}

TEST(ScriptXmlTest, CopyFromCopiesTheSubtreeAndDataEvenFromInsideItself) {
  TvnXMLItem source;
  source.SetName("s");
  source.SetText("k=\"v\"");
  source.SetData(42);
  source.Add()->SetName("x");
  source.Items(0)->Add()->SetName("y");

  TvnXMLItem target;
  target.Add()->SetName("old");
  target.CopyFrom(&source);
  EXPECT_EQ(target.Name(), "s");
  EXPECT_EQ(target.Prop("k"), "v");
  EXPECT_EQ(target.Data(), 42);
  ASSERT_EQ(target.Count(), 1);
  EXPECT_EQ(target.Items(0)->Items(0)->Name(), "y");
  EXPECT_EQ(target.Items(0)->Items(0)->Parent(), target.Items(0));

  target.CopyFrom(target.Items(0)); // a part of its own subtree
  EXPECT_EQ(target.Name(), "x");
  ASSERT_EQ(target.Count(), 1);
  EXPECT_EQ(target.Items(0)->Name(), "y");
  EXPECT_EQ(target.Items(0)->Parent(), &target);
}

TEST(ScriptXmlTest, FilesAreWrittenAndReadBack) {
  qlx::test::ScratchDir dir;
  TvnXMLDocument doc;
  doc.Root()->SetName("root");
  TvnXMLItem *item = doc.Root()->Add();
  item->SetName("item");
  item->SetProp("v", "a&b");
  doc.SetAutoIndent(true);
  doc.SaveToFile(dir.File("doc.xml"));
  TvnXMLDocument back;
  back.LoadFromFile(dir.File("doc.xml"));
  EXPECT_EQ(back.Root()->Items(0)->Prop("v"), "a&b");
  EXPECT_THROW(back.LoadFromFile(dir.File("missing.xml")), EFOpenError);
}

} // namespace
