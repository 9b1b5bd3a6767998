// The drawn enumerations: Boolean rows list "False" then "True" and flip with
// Edit; Boolean, brush-style and frame-style rows name the ordinal their
// sample shows for the value and for each list entry.
#include "designer/inspector/editor_rows.h"
#include "designer/inspector/sample_editors.h"
#include "report/objects/memo_view.h"
#include "report/objects/shape_view.h"

#include <gtest/gtest.h>

namespace {

struct SampleEditors : testing::Test {
  // The editors belong to this list. A reference from Row is good while the list keeps the rows of
  // that object.
  TqlxPropertyList list{nullptr};
  // The registries are shared by the whole process, so the set is registered anew before each test
  // as well as after it.
  void SetUp() override { qlx::test::RegisterStartUpEditors(); }
  void TearDown() override { qlx::test::RegisterStartUpEditors(); }
  TqlxPropertyEditor &Row(TObject *object, const char *name) { return qlx::test::RowOf(list, object, name); }
};

TEST_F(SampleEditors, BooleanRowsAreCheckBoxesThatFlip) {
  TqlxMemoView memo(nullptr);
  memo.SetWordWrap(false);
  TqlxPropertyEditor &wrap = Row(&memo, "WordWrap");
  ASSERT_NE(dynamic_cast<TqlxBooleanProperty *>(&wrap), nullptr);
  EXPECT_EQ(wrap.SampleKind(), TqlxSampleKind::CheckBox);
  wrap.FillValueList();
  EXPECT_EQ(wrap.Values, (QStringList{"False", "True"}));
  int ticked = -1;
  // The argument is an index into Values, while the result is an ordinal of the type. Here index 1
  // is "True", whose ordinal is also 1.
  ASSERT_TRUE(wrap.SampleOrdinal(1, ticked));
  EXPECT_EQ(ticked, 1);
  EXPECT_TRUE(wrap.Edit());
  EXPECT_TRUE(memo.WordWrap());
  // Index -1 asks for the current value, which Edit has just flipped from False to True, hence
  // ordinal 1.
  ASSERT_TRUE(wrap.SampleOrdinal(-1, ticked));
  EXPECT_EQ(ticked, 1);
  EXPECT_TRUE(wrap.Edit());
  EXPECT_FALSE(memo.WordWrap());
}

TEST_F(SampleEditors, StyleRowsNameTheStyleOfTheValueAndOfEachEntry) {
  TqlxShapeView shape(nullptr);
  shape.SetBrushStyle(bsCross);
  TqlxMemoView memo(nullptr);
  memo.Frame()->SetStyle(fsDouble);
  struct Case {
    TObject *object;
    const char *row;
    TqlxSampleKind kind;
    int value;
  };
  // The second case passes the frame itself as the component, so its Style row is a top-level row
  // here and not a sub-row of a memo.
  for (const Case &c : {Case{&shape, "BrushStyle", TqlxSampleKind::BrushStyle, bsCross},
                        Case{memo.Frame(), "Style", TqlxSampleKind::FrameStyle, fsDouble}}) {
    SCOPED_TRACE(c.row);
    TqlxPropertyEditor &row = Row(c.object, c.row);
    EXPECT_EQ(row.SampleKind(), c.kind);
    EXPECT_NE(row.GetEditorFlags() & efOwnerDrawn, 0u);
    int ordinal = -1;
    ASSERT_TRUE(row.SampleOrdinal(-1, ordinal));
    EXPECT_EQ(ordinal, c.value);
    row.FillValueList();
    for (int i = 0; i < row.Values.size(); ++i) {
      ASSERT_TRUE(row.SampleOrdinal(i, ordinal));
      // Position in the list and ordinal need not agree, as the list may be sorted. Turning the
      // ordinal back into a name proves that the sample drawn belongs to the text beside it.
      EXPECT_EQ(row.GetPropZozo()->EnumInfo()->NameOf(ordinal), row.Values[i]);
    }
    // One past the last entry is refused through the return value, so callers must check it before
    // using the ordinal.
    EXPECT_FALSE(row.SampleOrdinal(int(row.Values.size()), ordinal));
  }
}

} // namespace
