// TqlxWideStrings as a persistent object: assignment with 8-bit lists through
// TPersistent, its stream properties through the virtual DefineProperties, and
// the published list properties of report objects as the serializer sees them.
#include "report/components/model_test_classes.h"

#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/exceptions.h"
#include "report/components/xml_serializer.h"

#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

TEST(PersistentWideStrings, AssignThroughTPersistentGoesBothWaysWithObjectsAndTags) {
  TTestFrame marker;
  TStringList narrow;
  narrow.AddObject(QString::fromUtf8("\u00f6"), &marker);
  narrow.AddTagged("b", 3);

  TqlxWideStrings wide;
  wide.Add("old");
  TPersistent *source = &narrow;
  wide.Assign(source);
  ASSERT_EQ(wide.Count(), 2);
  EXPECT_EQ(wide.Get(0), QString::fromUtf8("\u00f6"));
  EXPECT_EQ(wide.GetObject(0), &marker);
  EXPECT_EQ(wide.GetTag(1), 3);

  // An 8-bit list assigned from a wide one: the wide list's AssignTo does it.
  TStringList back;
  back.Assign(static_cast<TPersistent *>(&wide));
  EXPECT_TRUE(back.Equals(narrow));
  EXPECT_EQ(back.Objects(0), &marker);
  EXPECT_EQ(back.Tags(1), 3);

  TqlxWideStrings copy;
  copy.Assign(static_cast<TPersistent *>(&wide));
  EXPECT_EQ(copy.GetTextStr(), wide.GetTextStr());

  try {
    copy.Assign(&marker);
    FAIL();
  } catch (const EConvertError &e) {
    EXPECT_EQ(e.Message().toStdString(), "Cannot assign a TTestFrame to a TqlxWideStrings");
  }
  EXPECT_THROW(marker.Assign(&copy), EConvertError);
  EXPECT_EQ(copy.Count(), 2);
}

TEST(PersistentWideStrings, StreamPropertiesRoundTripThroughTheVirtualDefineProperties) {
  TqlxWideStrings lines;
  lines.SetTextStr(QString::fromUtf8("\u00f6ne\r\n\r\n\u4e8c"));
  TPersistent *asPersistent = &lines;
  TMemoryStream data;
  TWriter writer(data);
  writer.WriteDefinedProperties(asPersistent);
  EXPECT_EQ(data.Bytes().substr(0, 5), "\x04UTF8");

  TqlxWideStrings back;
  back.Add("replaced");
  data.SetPosition(0);
  TReader reader(data);
  reader.ReadProperty(&back);
  EXPECT_EQ(back.GetTextStr(), lines.GetTextStr());
}

TEST(PersistentWideStrings, PublishedListsAreOwnedSubObjectsTheSerializerWritesAsText) {
  TTestReport report;
  auto *list = MakeObject<TTestListView>(&report, "List1");
  list->Lines().SetText("a\r\nb");
  auto *memo = MakeObject<TTestMemoView>(&report, "Memo1");
  memo->Lines().SetTextStr("x");

  EXPECT_EQ(TTestListView::StaticClassInfo().FindProperty("Items")->GetObject(list), list->Items());
  TqlxXMLSerializer serializer;
  const AnsiString text = serializer.PropsToXML(list);
  EXPECT_NE(text.find(" Items.Text=\"a&#13;&#10;b\""), AnsiString::npos) << text;

  // Setting the property assigns into the list the object keeps.
  TStringList replacement;
  replacement.Add("c");
  TStrings *kept = list->Items();
  TTestListView::StaticClassInfo().FindProperty("Items")->SetObject(list, &replacement);
  EXPECT_EQ(list->Items(), kept);
  EXPECT_EQ(list->Lines().Get(0), "c");
  EXPECT_EQ(list->Lines().Count(), 1);
}

} // namespace
