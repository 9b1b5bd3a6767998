// TqlxXMLItem: attributes in the raw text, the child list and moves between parents.
#include "platform/rtl/exceptions.h"
#include "report/xml/xml_item.h"

#include <gtest/gtest.h>

namespace {

// Exercises an element on its own, without a reader or writer. One half covers attributes, which
// live in a single raw text: Prop searches and decodes it, SetProp rewrites it in place or appends
// to it. The other half covers the child list, where an element has at most one parent, moves keep
// Parent and both lists in step, and a refused operation leaves the tree as it was.
TEST(XMLItemProp, FindsAttributesCaseInsensitivelyAtAnyPosition) {
  TqlxXMLItem item;
  item.SetText("Name=\"Memo1\" Left=\"10\" Text=\"AT&#38;T &quot;x&quot;\" xLeft=\"99\"");
  EXPECT_EQ(item.Prop("Name"), "Memo1");
  EXPECT_EQ(item.Prop("name"), "Memo1");
  EXPECT_EQ(item.Prop("LEFT"), "10");
  EXPECT_EQ(item.Prop("Text"), "AT&T \"x\"");
  EXPECT_EQ(item.Prop("Top"), "");
  // "eft" is the tail of Left, and "LEFT" above must not stop at xLeft: a name counts only at the
  // start of the text or after a blank.
  EXPECT_EQ(item.Prop("eft"), "");
  EXPECT_TRUE(item.HasProp("TEXT"));
  EXPECT_FALSE(item.HasProp("Top"));
  // Memo1 occurs in the text, but as a value and not as an attribute name.
  EXPECT_FALSE(item.HasProp("Memo1"));

  // Texts that open with the name asked for, but not with that attribute.
  const std::pair<const char *, const char *> openings[] = {
      {"Names=\"a\" Name=\"b\"", "b"}, {"Name", ""}, {"Name=", ""}, {"Name=\"", ""}, {"Name =\"c\"", ""}};
  for (const auto &[text, value] : openings) {
    item.SetText(text);
    EXPECT_EQ(item.Prop("Name"), value) << text;
  }
}

TEST(XMLItemProp, ValueWithoutClosingQuoteRunsToTheEnd) {
  TqlxXMLItem item;
  item.SetText("a=\"1\" b=\"open");
  EXPECT_EQ(item.Prop("b"), "open");
  // The open value is taken to reach the end of the text, so setting it replaces that whole tail
  // and supplies the closing quote.
  item.SetProp("b", "2");
  EXPECT_EQ(item.Text(), "a=\"1\" b=\"2\"");
}

TEST(XMLItemProp, SettingKeepsThePositionAndTakesTheCallersSpelling) {
  TqlxXMLItem item;
  item.SetProp("a", "1");
  item.SetProp("Left", "10");
  item.SetProp("c", "3");
  EXPECT_EQ(item.Text(), "a=\"1\" Left=\"10\" c=\"3\"");
  // The lookup ignores case, so Left is found and replaced between a and c. The name is rewritten
  // as LEFT, and markup and line breaks are stored as decimal references.
  item.SetProp("LEFT", "x<\"y\">\r\n");
  EXPECT_EQ(item.Text(), "a=\"1\" LEFT=\"x&#60;&#34;y&#34;&#62;&#13;&#10;\" c=\"3\"");
  EXPECT_EQ(item.Prop("left"), "x<\"y\">\r\n");
  // The text already ends with a blank, so appending must not add a second one before m.
  item.SetText("k=\"1\" ");
  item.SetProp("m", "2");
  EXPECT_EQ(item.Text(), "k=\"1\" m=\"2\"");
}

TEST(XMLItemProp, LettersAboveAsciiFoldInTheSystemCodePage) {
  // "É" and "é" in Windows-1252 (the default system code page); folding needs
  // the code-page converters, and ASCII folding always works.
  TqlxXMLItem item;
  item.SetText("\xC9t\xE9=\"summer\"");
  EXPECT_EQ(item.Prop("\xC9T\xE9"), "summer");
}

// FindAfterBlank matches the name without regard to case, then the given tail, and returns the
// index of the name's first letter or npos.
TEST(XMLItemProp, FindAfterBlankMatchesOnlyAtTheStartOrAfterABlank) {
  struct Case {
    std::string_view text;
    size_t at;
  } cases[] = {
      {"ld=\"0\"", 0},
      {"a=\"1\" LD=\"0\"", 6},
      {"old=\"0\" ld=\"0\"", 8},          // the first candidate follows no blank
      {"a=\"x ld=\"0\"", 5},               // a blank inside a broken value counts
      {"a=\"1\"\tld=\"0\"", std::string_view::npos}, // only a blank separates
      {"ld=\"00\" ld=\"0", std::string_view::npos},
      {"=\"0\" d=\"0\"", std::string_view::npos},
      {"l", std::string_view::npos},
      {"", std::string_view::npos},
  };
  for (const Case &c : cases)
    EXPECT_EQ(qlx::FindAfterBlank(c.text, "ld", "=\"0\""), c.at) << c.text;
  // At many places in longer texts, behind near misses.
  for (size_t pad = 0; pad < 24; ++pad) {
    // The lead holds three near misses: another name, the right name with another value, and the
    // name inside a longer one. The padding shifts the match through 24 starting offsets.
    const std::string lead = std::string(pad, 'a') + " x=\"0\" ld=\"1\" old=\"0\"";
    // The extra 1 is the blank between the lead and the match.
    EXPECT_EQ(qlx::FindAfterBlank(lead + " lD=\"0\"", "ld", "=\"0\""), lead.size() + 1) << pad;
    // The candidate lacks its closing quote at the very end, so the search must stop at the text's
    // end without a match.
    EXPECT_EQ(qlx::FindAfterBlank(lead + " ld=\"0", "ld", "=\"0\""), std::string_view::npos) << pad;
  }
}

TEST(XMLItemChildren, FindItemFindsOrAppends) {
  TqlxXMLItem root;
  root.Add()->SetName("report");
  // No child has this name yet, so FindItem appends one and names it as asked. The later call in
  // lower case returns the same element instead of adding a third.
  TqlxXMLItem *pages = root.FindItem("PreviewPages");
  EXPECT_EQ(root.Count(), 2);
  EXPECT_EQ(pages->Name(), "PreviewPages");
  EXPECT_EQ(root.FindItem("previewpages"), pages);
  EXPECT_EQ(root.Find("REPORT"), 0);
  EXPECT_EQ(root.Find("none"), -1);
  EXPECT_EQ(root.IndexOf(pages), 1);
  EXPECT_EQ(pages->Parent(), &root);
  EXPECT_THROW(root.Items(2), EListError);
  EXPECT_THROW(root.Items(-1), EListError);
}

TEST(XMLItemChildren, AddItemAndInsertItemMoveElements) {
  TqlxXMLItem a, b;
  for (const char *name : {"x", "y", "z"})
    a.Add()->SetName(name);
  TqlxXMLItem *x = a.Items(0);
  a.AddItem(x); // re-adding moves to the end
  EXPECT_EQ(a.Items(0)->Name(), "y");
  EXPECT_EQ(a.Items(2), x);
  a.InsertItem(0, x);
  EXPECT_EQ(a.Items(0), x);
  EXPECT_EQ(a.Count(), 3);
  b.AddItem(x); // to another parent
  EXPECT_EQ(a.Count(), 2);
  EXPECT_EQ(b.Items(0), x);
  EXPECT_EQ(x->Parent(), &b);
  // The index is checked before x is detached from b, so the failed move leaves x with its old
  // parent.
  EXPECT_THROW(a.InsertItem(3, b.Items(0)), EListError); // a would hold 3: index 3 is outside
  EXPECT_EQ(b.Count(), 1);                                 // nothing moved
  auto free = std::make_unique<TqlxXMLItem>();
  free->SetName("free");
  // This overload takes ownership of an element that has no parent yet and returns a plain pointer
  // to it in its new place.
  EXPECT_EQ(b.InsertItem(0, std::move(free))->Parent(), &b);
  EXPECT_EQ(b.Items(0)->Name(), "free");
}

// An element placed under itself or under its own descendant would form a cycle cut off from the
// root. Each refusal must come before any link changes, which the two Parent checks at the end
// confirm.
TEST(XMLItemChildren, RefusesMovesThatWouldBreakTheTree) {
  TqlxXMLItem root;
  TqlxXMLItem *child = root.Add();
  TqlxXMLItem *grandChild = child->Add();
  EXPECT_THROW(grandChild->AddItem(child), EInvalidOperation);
  EXPECT_THROW(child->AddItem(child), EInvalidOperation);
  EXPECT_THROW(child->AddItem(&root), EInvalidOperation); // no parent: owned elsewhere
  EXPECT_EQ(child->Parent(), &root);
  EXPECT_EQ(grandChild->Parent(), child);
}

TEST(XMLItemChildren, ClearKeepsNameAndTextAndLeavesTheElementLoaded) {
  TqlxXMLItem item;
  item.SetName("page2");
  item.SetText("a=\"1\"");
  item.Add()->Add();
  item.SetUnloadable(true);
  item.SetLoaded(false);
  item.SetOffset(40);
  // Clear drops the children and also the deferred state: the element counts as loaded and its
  // offset goes from 40 to 0. The unloadable mark stays.
  item.Clear();
  EXPECT_EQ(item.Count(), 0);
  EXPECT_EQ(item.Name(), "page2");
  EXPECT_EQ(item.Text(), "a=\"1\"");
  EXPECT_TRUE(item.Loaded());
  EXPECT_TRUE(item.Unloadable());
  EXPECT_EQ(item.Offset(), 0u);
  item.Add();
  item.Delete(0);
  EXPECT_EQ(item.Count(), 0);
  EXPECT_THROW(item.Delete(0), EListError);
}

TEST(XMLItemChildren, VeryDeepTreeIsDestroyedWithoutRecursion) {
  auto root = std::make_unique<TqlxXMLItem>();
  // Following the newest child builds a chain a million levels deep with a loop, so only the
  // destruction is put to the test.
  TqlxXMLItem *deepest = root.get();
  for (int i = 0; i < 1000000; ++i)
    deepest = deepest->Add();
  root.reset(); // a recursive destructor would overflow the stack here
  SUCCEED();
}

} // namespace
