// Property lists over real report classes and over small held-object classes:
// rows and sub-rows, hidden properties, bounded sub-lists and the merge of a
// multiple selection.
#include "designer/inspector/editor_rows.h"
#include "editor_test_classes.h"

#include "designer/inspector/editor_registries.h"
#include "designer/inspector/kind_editors.h"
#include "designer/inspector/property_list.h"
#include "designer/inspector/type_editors.h"
#include "platform/graphics/graphics_objects.h"
#include "report/objects/frame.h"
#include "report/objects/memo_view.h"

#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// Rows' captions in order.
QStringList Captions(const TqlxPropertyList &list) {
  QStringList captions;
  for (int i = 0; i < list.Count(); ++i)
    captions << list.GetItem(i).Editor->GetPropName();
  return captions;
}

// A caption without a row gives false, just like a row of another editor class. A class derived
// from E passes too, since dynamic_cast accepts it.
template <class E> bool EditorIs(const TqlxPropertyList &list, const QString &caption) {
  const TqlxPropertyItem *row = list.FindItem(caption);
  return row && dynamic_cast<E *>(row->Editor.get());
}

// A fresh property editor registry holding the standard editors, put back afterwards.
class PropertyList : public testing::Test {
protected:
  // Googletest builds a new fixture for each test, so what one test hides or registers does not
  // reach the next one here. The destructor then puts back the start-up editors for tests of other
  // fixtures in the same process.
  PropertyList() { Reset(); }
  ~PropertyList() override { qlx::test::RegisterStartUpEditors(); }
  static void Reset() {
    // The registries are emptied before the standard editors go in, so the start-up set left by an
    // earlier fixture does not decide which editor a row gets.
    FreeEditorRegistries();
    RegisterStandardPropertyEditors();
  }
};

TEST_F(PropertyList, FillsRowsOfARealReportObject) {
  TqlxMemoView memo(nullptr);
  memo.SetName("Memo1");
  // Registered for the TFont class before the list gets its component. The memo has no such row
  // itself, so the effect is looked for in the sub-rows of Font.
  PropertyEditorRegistry().HideProperties(&TFont::StaticClassInfo(), "Pitch");
  TqlxPropertyList list(nullptr);
  list.SetComponent(&memo);

  const QStringList captions = Captions(list);
  // The expected order is the list's own captions sorted without regard to case. This checks the
  // order without naming every row.
  QStringList sorted = captions;
  std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  EXPECT_EQ(captions, sorted);
  // Only a sample of names is required, so a newly published property does not break the test.
  for (const char *name : {"Left", "Name", "Color", "Cursor", "Font", "Frame", "DataSet", "OnBeforePrint"})
    EXPECT_TRUE(captions.contains(name)) << name;

  EXPECT_TRUE(EditorIs<TqlxNameProperty>(list, "Name"));
  EXPECT_TRUE(EditorIs<TqlxColorProperty>(list, "Color"));
  EXPECT_TRUE(EditorIs<TqlxCursorProperty>(list, "Cursor"));
  EXPECT_TRUE(EditorIs<TqlxFontProperty>(list, "Font"));
  EXPECT_TRUE(EditorIs<TqlxComponentProperty>(list, "DataSet"));
  EXPECT_TRUE(EditorIs<TqlxStringProperty>(list, "OnBeforePrint")); // no event editor registered
  // A plain number has a null sub-list rather than an empty one, so code that walks the rows must
  // test the pointer.
  EXPECT_EQ(list.FindItem("Left")->SubProperties, nullptr);

  // Held objects expand; the registry hides properties inside them too.
  const TqlxPropertyList *font = list.FindItem("Font")->SubProperties.get();
  // Fatal check, because the pointer is dereferenced right below.
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->ParentList(), &list);
  // The sub-list edits the memo's own font object and not a copy, which is how a change in a
  // sub-row reaches the memo.
  EXPECT_EQ(font->Component(), memo.Font());
  EXPECT_EQ(font->FindItem("Pitch"), nullptr);
  // The memo's own Name row has TqlxNameProperty while the font's Name row has another editor, so
  // the caption alone does not decide the editor.
  EXPECT_TRUE(EditorIs<TqlxFontNameProperty>(*font, "Name"));
  EXPECT_TRUE(EditorIs<TqlxFontCharsetProperty>(*font, "Charset"));

  // A set expands into one row per element of its type.
  const TqlxPropertyList *frame = list.FindItem("Frame")->SubProperties.get();
  ASSERT_NE(frame, nullptr);
  const TqlxPropertyItem *typ = frame->FindItem("Typ");
  ASSERT_NE(typ, nullptr);
  ASSERT_NE(typ->SubProperties, nullptr);
  // The element rows keep the order of the set's type. Sorted by caption, as the property rows
  // are, ftBottom would come first.
  EXPECT_EQ(Captions(*typ->SubProperties), QStringList({"ftLeft", "ftRight", "ftTop", "ftBottom"}));
}

TEST_F(PropertyList, HeldObjectsMissingOrPointingBackEndTheSubRows) {
  THolder holder;
  TqlxPropertyList empty(nullptr);
  empty.SetComponent(&holder);
  ASSERT_NE(empty.FindItem("Held"), nullptr);
  // A null held object keeps its row, which shows the class name in parentheses, but gets no
  // sub-list.
  EXPECT_EQ(empty.FindItem("Held")->SubProperties, nullptr);
  EXPECT_EQ(empty.FindItem("Held")->Editor->GetValueText(), "(THeld)");

  THeldAlpha alpha;
  THeldBeta beta;
  // The two objects form a ring: holder, alpha, beta, alpha and so on. Expanding without a check
  // of the lists above would never end.
  alpha.back = &beta;
  beta.back = &alpha;
  holder.held = &alpha;
  TqlxPropertyList list(nullptr);
  list.SetComponent(&holder);
  const TqlxPropertyList *first = list.FindItem("Held")->SubProperties.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Captions(*first), QStringList({"Alpha", "Back", "Size"}));
  const TqlxPropertyList *second = first->FindItem("Back")->SubProperties.get();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Component(), &beta);
  // beta points back at alpha, which is listed above: no further level.
  EXPECT_EQ(second->FindItem("Back")->SubProperties, nullptr);
}

TEST_F(PropertyList, MergeKeepsCommonMultiSelectRows) {
  TqlxMemoView a(nullptr), b(nullptr), c(nullptr);
  // Just the first object gets 10, so the "10" read from the merged row below shows that the text
  // comes from the first object selected.
  a.SetLeft(10);
  std::unique_ptr<TqlxPropertyList> merged = MergePropertyLists({&a, &b, &c}, nullptr);
  ASSERT_NE(merged, nullptr);
  EXPECT_NE(merged->FindItem("Left"), nullptr);
  EXPECT_NE(merged->FindItem("Top"), nullptr);
  // Name is common to all three memos and still has no row, since having the property in common is
  // not enough. With one object selected, as at the end of this test, the row is there.
  EXPECT_EQ(merged->FindItem("Name"), nullptr);
  TqlxPropertyEditor &left = *merged->FindItem("Left")->Editor;
  EXPECT_EQ(left.EditedObjects().size(), 3u);
  EXPECT_EQ(left.GetValueText(), "10");
  // One write reaches all three objects, and the comma is taken as a decimal separator.
  left.SetValueText("2,5");
  for (TqlxMemoView *memo : {&a, &b, &c})
    EXPECT_EQ(memo->Left(), 2.5);
  // Sub-rows act on every object too.
  merged->FindItem("Font")->SubProperties->FindItem("Size")->Editor->SetValueText("14");
  // Checking the last object is enough to show that the write went past the first one, through the
  // merged sub-row of Font.
  EXPECT_EQ(c.Font()->Size(), 14);

  // An empty selection gives a null pointer and not an empty list, so callers must test the
  // result.
  EXPECT_EQ(MergePropertyLists({}, nullptr), nullptr);
  std::unique_ptr<TqlxPropertyList> single = MergePropertyLists({&a}, nullptr);
  EXPECT_NE(single->FindItem("Name"), nullptr);
}

TEST_F(PropertyList, MergeDropsRowsOfAnotherKindOrType) {
  TqlxFrameLine line;
  TPen pen;
  std::unique_ptr<TqlxPropertyList> merged = MergePropertyLists({&line, &pen}, nullptr);
  EXPECT_NE(merged->FindItem("Color"), nullptr);
  EXPECT_EQ(merged->FindItem("Width"), nullptr); // a float against an integer
  EXPECT_EQ(merged->FindItem("Style"), nullptr); // two different enumerations
}

TEST_F(PropertyList, MergeMatchesSubRowsByName) {
  THeldAlpha alpha;
  THeldBeta beta;
  THolder first, second, third;
  first.held = &alpha;
  second.held = &beta;
  std::unique_ptr<TqlxPropertyList> merged = MergePropertyLists({&first, &second}, nullptr);
  // The held objects are of different classes. Their sub-rows are matched by name, so Alpha, which
  // the second object lacks, drops out while Back and Size stay.
  const TqlxPropertyList *held = merged->FindItem("Held")->SubProperties.get();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(Captions(*held), QStringList({"Back", "Size"})); // not Alpha, not Beta
  // The merged sub-row writes to a member of two unrelated classes: both sizes become 7.
  held->FindItem("Size")->Editor->SetValueText("7");
  EXPECT_EQ(alpha.size, 7);
  EXPECT_EQ(beta.size, 7);

  // One object holds nothing: no sub-rows, whichever object comes first.
  EXPECT_EQ(MergePropertyLists({&first, &third}, nullptr)->FindItem("Held")->SubProperties, nullptr);
  // The reversed order matters: here the first object offers no sub-list to start from, while
  // above it is the second one that lacks it.
  EXPECT_EQ(MergePropertyLists({&third, &first}, nullptr)->FindItem("Held")->SubProperties, nullptr);
}

TEST_F(PropertyList, AWriteRefusedByALaterObjectReportsTheEarlierChange) {
  TEditable first, second;
  // The limit makes the second object refuse 9, while the first one still takes it. The objects
  // are written in selection order, so the refusal comes after one change.
  second.limit = 5;
  std::unique_ptr<TqlxPropertyList> merged = MergePropertyLists({&first, &second}, nullptr);
  TqlxPropertyEditor &count = *merged->FindItem("Count")->Editor;
  try {
    count.SetValueText("9");
    FAIL() << "the second object refuses 9";
  } catch (const EPropertyWriteIncomplete &e) {
    // One object was changed before the refusal, and the exception still carries the text of the
    // object that refused.
    EXPECT_EQ(e.ChangedObjects(), 1);
    EXPECT_EQ(e.Message(), "too many");
  }
  // The earlier write is not undone: the first object holds 9 and the second its old 0. A caller
  // has to treat the selection as modified although the write threw.
  EXPECT_EQ(first.count, 9);
  EXPECT_EQ(second.count, 0);

  // Refused by the first object: nothing changed, the plain error.
  first.limit = 5;
  EXPECT_THROW(count.SetValueText("8"), ERangeError);
}

TEST(FloatFromText, TakesBothSeparators) {
  // All the expected values are exact in binary, so the test can compare with plain equality.
  // Blanks around the number and an exponent are accepted.
  const struct {
    const char *text;
    double value;
  } cases[] = {{"1,5", 1.5}, {"1.5", 1.5}, {" -2.25 ", -2.25}, {"3", 3}, {"1e3", 1000}};
  for (const auto &c : cases)
    EXPECT_EQ(FloatFromText(c.text), c.value) << c.text;
  // Empty text is an error and not zero, and a second separator, as in "1,5,5", is not skipped.
  for (const char *bad : {"", "1,5,5", "abc", "1.5x"})
    EXPECT_THROW(FloatFromText(bad), EConvertError) << bad;
  try {
    FloatFromText("x,1");
  } catch (const EConvertError &e) {
    // The message quotes the text as typed, with its comma, and not a form already converted to a
    // point.
    EXPECT_EQ(e.Message(), "'x,1' is not a valid floating point value");
  }
}

} // namespace
