// Report variables: categories inside the flat list, lookups by name, the
// array form and the variables file.
#include "platform/rtl/string_lists.h"
#include "report/data/variables.h"
#include "report/xml/xml_exception.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// Names come back in list order with the leading space of category headers kept, so one comparison
// checks both the order and which items are headers.
QStringList VariableNames(const TqlxVariables &variables) {
  QStringList names;
  for (int i = 0; i < variables.Count(); ++i)
    names << variables.Items(i)->Name();
  return names;
}

// Copies the lines into a value that can be compared with a literal list in a single expectation.
QStringList VariableLines(const TStrings &list) {
  QStringList lines;
  for (int i = 0; i < list.Count(); ++i)
    lines << list.Get(i);
  return lines;
}

// The order of the names decides the categories: a name that starts with a space opens one, and
// the names after it belong to it until the next such name.
void Fill(TqlxVariables &variables, const QStringList &names) {
  for (const QString &name : names)
    variables.Add()->SetName(name);
}

class VariablesTest : public testing::Test {
protected:
  // Five items in two categories: the headers stand at indexes 0 and 3, "Totals" holds Sum1 and
  // Sum2, and "Texts" holds Title. The counts and indexes in the tests below rest on this.
  void SetUp() override { Fill(variables, {" Totals", "Sum1", "Sum2", " Texts", "Title"}); }
  TqlxVariables variables;
  TStringList list;
};

TEST_F(VariablesTest, CategoriesAreHeaderItemsInTheFlatList) {
  list.Add("stale");
  // Without a second argument the list is emptied first, so "stale" must vanish. The names are
  // given without the space that marks a header.
  variables.ListCategories(list);
  EXPECT_EQ(VariableLines(list), QStringList({"Totals", "Texts"}));
  // Passing false keeps what the list holds, so the two names follow the two of the call before.
  variables.ListCategories(list, false);
  EXPECT_EQ(VariableLines(list), QStringList({"Totals", "Texts", "Totals", "Texts"}));
  // A long header name is cut to 255 characters.
  TqlxVariables long255;
  long255.Add()->SetName(" " + QString(300, 'x'));
  long255.ListCategories(list);
  EXPECT_EQ(list.Get(0).size(), 255);

  // The category is named without its leading space and in another letter case. The list still
  // holds the long name, so the result also shows that this call empties it.
  variables.ListVariablesOf("totals", list);
  EXPECT_EQ(VariableLines(list), QStringList({"Sum1", "Sum2"}));
  variables.ListVariablesOf("Texts", list);
  EXPECT_EQ(VariableLines(list), QStringList({"Title"}));
  // An unknown category gives an empty list, not the line left from the call before.
  variables.ListVariablesOf("Nosuch", list);
  EXPECT_EQ(list.Count(), 0);
  // No category: the items before the first header (none here).
  variables.ListVariablesOf("", list);
  EXPECT_EQ(list.Count(), 0);
  // At index 0 the item stands before the first header and so belongs to no category, which is
  // what the empty name asks for.
  variables.Insert(0)->SetName("Free");
  variables.ListVariablesOf("", list);
  EXPECT_EQ(VariableLines(list), QStringList({"Free"}));
}

TEST_F(VariablesTest, PutVariableAddsAtTheEndOfItsCategory) {
  // Sum3 lands at index 3, just before the next header, and not at the end of the flat list.
  variables.PutVariable("Totals", "Sum3", 5);
  variables.PutVariable("Texts", "New", 1);
  // With no such category nothing is added and no header is made: "Lost" is absent from the names
  // below.
  variables.PutVariable("Nosuch", "Lost", 2);
  EXPECT_EQ(VariableNames(variables), QStringList({" Totals", "Sum1", "Sum2", "Sum3", " Texts", "Title", "New"}));
  EXPECT_EQ(variables.Variables("Sum3").ToInt(), 5);

  // An existing name is set where it stands, even in another category.
  variables.PutVariable("Texts", "SUM1", 9);
  // Seven is the five of SetUp plus Sum3 and New. SUM1 matched Sum1 and added nothing.
  EXPECT_EQ(variables.Count(), 7);
  EXPECT_EQ(variables.Variables("Sum1").ToInt(), 9);
}

TEST_F(VariablesTest, RemovingCategoriesAndVariables) {
  variables.RemoveCategory("Nosuch");
  variables.RemoveVariable("Nosuch");
  EXPECT_EQ(variables.Count(), 5);
  // A category takes its variables with it: the header, Sum1 and Sum2 go, which leaves two of five
  // items.
  variables.RemoveCategory("TOTALS");
  EXPECT_EQ(VariableNames(variables), QStringList({" Texts", "Title"}));
  // Removing the last variable of a category leaves the header standing.
  variables.RemoveVariable("title");
  EXPECT_EQ(VariableNames(variables), QStringList({" Texts"}));
}

TEST_F(VariablesTest, ValuesByNameIgnoreCaseAndMissingOnesAreNullOrAppended) {
  variables.SetVariables("Sum1", 3.5);
  EXPECT_DOUBLE_EQ(variables.Variables("sum1").ToDouble(), 3.5);
  EXPECT_TRUE(variables.Variables("none").IsNull());
  EXPECT_TRUE(variables.Variables("Sum2").IsNull()); // never set
  variables.SetVariables("X", QString("x"));
  // The items of SetUp hold indexes 0 to 4, so an unknown name is appended at 5.
  EXPECT_EQ(variables.IndexOf("x"), 5);
  EXPECT_EQ(VariableNames(variables).last(), "X");
}

TEST(VariableArray, KeysOfAnyKindMeetByTheirText) {
  TqlxArray array;
  array.SetVariables(1, QString("one"));
  // The number 1 and the string "1" have the same text, so this overwrites "one" instead of adding
  // a second entry.
  array.SetVariables(QString("1"), QString("uno"));
  EXPECT_EQ(array.Count(), 1);
  EXPECT_EQ(array.Variables(1).ToString(), "uno");
  EXPECT_EQ(array.IndexOf(QString("1")), 0);
  EXPECT_TRUE(array.Variables(2).IsNull());
}

TEST(VariablesFile, WritesItemsWithTheSetValuesAndReadsThemBack) {
  TqlxVariables variables;
  Fill(variables, {" Totals", "Sum1", "Note"});
  // Item 0, the header, gets no value, so the file must show it without a Value attribute.
  variables.Items(1)->SetValue(5);
  variables.Items(2)->SetValue(QString::fromUtf8("A&B \"\u00e9\""));
  TMemoryStream stream;
  variables.SaveToStream(stream);
  // The quotes and the ampersand become numeric references, and the accented letter is the single
  // byte E9.
  EXPECT_EQ(stream.Bytes(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
                            "<variables>\r\n"
                            "  <item Name=\" Totals\"/>\r\n"
                            "  <item Name=\"Sum1\" Value=\"5\"/>\r\n"
                            "  <item Name=\"Note\" Value=\"A&#38;B &#34;\xe9&#34;\"/>\r\n"
                            "</variables>\r\n");

  TqlxVariables read;
  read.Add()->SetName("Old");
  // Writing left the position at the end, so a read without this step would find nothing.
  stream.Seek(0, soBeginning);
  read.LoadFromStream(stream);
  EXPECT_EQ(VariableNames(read), QStringList({" Totals", "Sum1", "Note"}));
  EXPECT_TRUE(read.Items(0)->Value().IsNull());
  // The file keeps no type beside a value, so the number written as 5 is compared as text.
  EXPECT_EQ(read.Variables("Sum1").ToString(), "5");
  EXPECT_EQ(read.Variables("Note").ToString(), QString::fromUtf8("A&B \"\u00e9\""));
}

TEST(VariablesFile, ReadingTakesOnlyItemsOfAVariablesRoot) {
  TqlxVariables variables;
  // Starting from "Old" shows whether a load replaced the list. When the load throws, the return
  // is not reached, and the test looks at the captured list instead.
  auto load = [&](const std::string &text) {
    variables.Clear();
    variables.Add()->SetName("Old");
    TMemoryStream stream(text);
    variables.LoadFromStream(stream);
    return VariableNames(variables);
  };
  // VariableNames compare without regard to case; other children are passed over; a
  // header with a standalone attribute means UTF-8 strings.
  EXPECT_EQ(load("<?xml version=\"1.0\" standalone=\"yes\"?><VARIABLES><ITEM Name=\"\xc3\xa9\"/><other Name=\"o\"/>"
                 "<item Name=\"b\"/></VARIABLES>"),
            QStringList({QString::fromUtf8("\u00e9"), "b"}));
  // A root of another name is no error: the list is emptied and nothing is read.
  EXPECT_EQ(load("<?xml version=\"1.0\"?><styles><item Name=\"a\"/></styles>"), QStringList());
  // Malformed XML raises and leaves the list as it was.
  EXPECT_THROW(load("<?xml version=\"1.0\"?><variables><item Name=\"a\"</variables>"), TqlxInvalidXMLException);
  EXPECT_EQ(VariableNames(variables), QStringList({"Old"}));
}

TEST(VariablesFile, FilesAreReplacedWholeAndMissingOnesRaise) {
  ScratchDir dir;
  TqlxVariables variables;
  Fill(variables, {"A"});
  variables.SaveToFile(dir.File("v.xml"));
  TqlxVariables read;
  read.LoadFromFile(dir.File("v.xml"));
  EXPECT_EQ(VariableNames(read), QStringList({"A"}));
  EXPECT_ANY_THROW(read.LoadFromFile(dir.File("missing.xml")));
  // A file that cannot be opened leaves the names of the earlier load in place.
  EXPECT_EQ(VariableNames(read), QStringList({"A"}));
}

} // namespace
