// The cross-tab editor's decisions: drops between the lists, captions from
// the structure, the hit ranges of the subtotal box and the arrows, the
// dimension edits of a script-fed cross-tab, and Cancel restoring the object
// byte for byte.
#include "designer/dialogs/cross_editor_model.h"
#include "designer/dialogs/cross_style_sheet.h"
#include "objects/cross/cross_view.h"
#include "platform/rtl/streams.h"
#include "report/objects/memo_view.h"
#include "report/objects/styles.h"

#include <gtest/gtest.h>

namespace {

using qlx::designer::TqlxCrossEditorModel;
using M = TqlxCrossEditorModel;

// Checks the cross-tab editor's model, which edits the cross-tab it was given directly instead of
// a copy. Tests drop fields between lists, click at given x positions or set level counts, then
// read the result from the cross-tab itself. Because edits take effect at once, Cancel has to
// bring back the earlier state, and Saved turns the whole object into bytes so that this can be
// compared exactly. Most tests use a cross-tab fed by fields; the last one uses a cross-tab
// without fields, where level counts are set instead.
std::string Saved(TqlxCustomCrossView &cross) {
  TMemoryStream stream;
  cross.SaveToStream(stream, false, true);
  return stream.TakeBytes();
}

// Drops the final line break a memo's text carries, so expected captions can be written plainly.
QString Caption(TqlxCrossMemoList &list, int index) { return list[size_t(index)]->Memo()->TextWithoutLastBreak(); }

class CrossEditor : public testing::Test {
protected:
  CrossEditor() {
    cross.SetName("DBCross1");
    // The tests address these by index: 0 Year, 1 Month, 2 Region, 3 Amount. Changing the order
    // changes what each Drop moves.
    model.SetFields({"Year", "Month", "Region", "Amount"});
  }
  // Declared before the model, which is built on it, so it is constructed first and destroyed
  // last.
  TqlxDBCrossView cross{nullptr};
  TqlxCrossEditorModel model{cross};
};

TEST_F(CrossEditor, DropsMoveFieldsBetweenTheLists) {
  // A target position of -1 appends. Dropping the same field twice is allowed and makes two
  // levels.
  model.Drop(M::lkFields, 0, M::lkRows, -1);
  model.Drop(M::lkFields, 0, M::lkRows, -1);
  EXPECT_EQ(model.Items(M::lkRows), QStringList({"Year", "Year"}));
  EXPECT_EQ(cross.RowLevels(), 2);
  EXPECT_EQ(model.Items(M::lkFields).size(), 4); // the field list keeps its fields

  model.Drop(M::lkFields, 2, M::lkRows, -1);
  // The rows were Year, Year, Region. Index 2 moves to 0, and the text then lists Region first.
  model.Drop(M::lkRows, 2, M::lkRows, 0); // Region moves to the front
  EXPECT_EQ(cross.RowFields()->Text(), "Region\r\nYear\r\nYear\r\n");
  model.Drop(M::lkRows, 1, M::lkFields, -1); // dropped on the field list, it leaves the rows
  EXPECT_EQ(model.Items(M::lkRows), QStringList({"Region", "Year"}));
  EXPECT_EQ(model.Items(M::lkFields).size(), 4);
  // The columns list is still empty, so there is nothing in it to drag.
  EXPECT_FALSE(model.CanDrag(M::lkColumns));
}

TEST_F(CrossEditor, StructureNamesTheCaptions) {
  model.Drop(M::lkFields, 0, M::lkColumns, -1);
  model.Drop(M::lkFields, 1, M::lkColumns, -1);
  model.Drop(M::lkFields, 2, M::lkRows, -1);
  model.Drop(M::lkFields, 3, M::lkCells, -1);
  // Corner memo 1 lists the column fields joined by a comma, 3 names the first row level and 0 the
  // cell field.
  EXPECT_EQ(Caption(cross.CornerMemos(), 1), "Year, Month");
  EXPECT_EQ(Caption(cross.CornerMemos(), 3), "Region");
  EXPECT_EQ(Caption(cross.CornerMemos(), 0), "Amount");
  EXPECT_EQ(cross.ColumnLevels(), 2);
  EXPECT_EQ(cross.CellLevels(), 1);

  // Rows and columns trade places, and the captions must follow: corner memo 1 now names Region,
  // the former row field.
  model.Swap();
  EXPECT_EQ(cross.RowFields()->Text(), "Year\r\nMonth\r\n");
  EXPECT_EQ(Caption(cross.CornerMemos(), 1), "Region");
}

TEST_F(CrossEditor, ClicksHitTheSubtotalBoxAndTheArrows) {
  model.Drop(M::lkFields, 0, M::lkRows, -1);
  model.Drop(M::lkFields, 1, M::lkRows, -1);
  // With two row levels, the box on level 0 switches this memo. Level 1 is the innermost and has
  // no subtotal, so a click at 125 there does nothing.
  TqlxCustomMemoView &subtotal = *cross.RowTotalMemos()[1];
  ASSERT_TRUE(subtotal.Visible());
  // The clicks run in order and share one memo, so each row depends on those before it. The box
  // takes x from 119 to 132: the first hit hides the subtotal, the second shows it again. 118 and
  // 133 lie just outside.
  struct {
    int level, x;
    M::TClick click;
    bool subtotalVisible;
  } clicks[] = {{0, 118, M::ckNothing, true}, {0, 119, M::ckSubtotal, false}, {0, 132, M::ckSubtotal, true},
                {0, 133, M::ckNothing, true}, {1, 125, M::ckNothing, true},   {1, 184, M::ckSortMenu, true},
                {0, 198, M::ckNothing, true}};
  for (const auto &c : clicks) {
    EXPECT_EQ(model.ClickLevel(M::lkRows, c.level, c.x), c.click) << c.level << " at " << c.x;
    EXPECT_EQ(subtotal.Visible(), c.subtotalVisible) << c.level << " at " << c.x;
  }
  EXPECT_EQ(model.ClickCell(184), M::ckFunctionMenu);
  EXPECT_EQ(model.ClickCell(197), M::ckFunctionMenu);
  EXPECT_EQ(model.ClickCell(198), M::ckNothing);
}

// A caption wider than the room before the arrows moves the arrows, and the
// clicks follow them.
TEST_F(CrossEditor, AWideSubtotalCaptionMovesTheArrows) {
  model.Drop(M::lkFields, 0, M::lkRows, -1);
  // The arrows start at 185 and move once the caption is wider than 46: 47 gives 186, and 90 gives
  // 185 + 44 = 229. The last row, 10, shows that they return when the caption shrinks.
  struct {
    int captionWidth, arrowBox;
  } cases[] = {{30, 185}, {46, 185}, {47, 186}, {90, 229}, {10, 185}};
  for (const auto &c : cases) {
    model.FitSubtotalCaption(c.captionWidth);
    const M::TLevelColumns &at = model.Columns();
    EXPECT_EQ(at.ArrowBox, c.arrowBox) << c.captionWidth;
    EXPECT_EQ(at.SubtotalBox, 120) << c.captionWidth;
    EXPECT_EQ(at.Setting(), c.arrowBox + 15) << c.captionWidth;
    EXPECT_EQ(model.ClickLevel(M::lkRows, 0, c.arrowBox - 2), M::ckNothing) << c.captionWidth;
    EXPECT_EQ(model.ClickLevel(M::lkRows, 0, c.arrowBox + 5), M::ckSortMenu) << c.captionWidth;
    // The arrows are hit from one pixel before the box up to 12 past it. At 185 that is 184 to
    // 197, the same limits as in the previous test.
    EXPECT_EQ(model.ClickCell(c.arrowBox - 1), M::ckFunctionMenu) << c.captionWidth;
    EXPECT_EQ(model.ClickCell(c.arrowBox + 13), M::ckNothing) << c.captionWidth;
  }
}

TEST_F(CrossEditor, CancelRestoresPropertiesAndMemosExactly) {
  cross.SetShowTitle(false);
  cross.RowTotalMemos()[0]->SetText("All");
  // A second model is built after the changes above, since Cancel returns to the state the model
  // found when it was created, not to a fresh cross-tab.
  TqlxCrossEditorModel editing(cross);
  const std::string before = Saved(cross);
  editing.SetFields({"Year", "Month", "Amount"});
  editing.Drop(M::lkFields, 0, M::lkRows, -1);
  editing.Drop(M::lkFields, 1, M::lkRows, -1);
  editing.Drop(M::lkFields, 2, M::lkCells, -1);
  editing.ClickLevel(M::lkRows, 0, 125);
  cross.SetCellFunctions(0, cfAvg);
  cross.SetShowTitle(true);
  TqlxStyleSheet sheet;
  qlx::designer::LoadCrossStyleSheet(sheet);
  cross.ApplyStyle(*sheet.Find("Orange"));
  // Without this, Cancel could pass by having nothing to undo.
  ASSERT_NE(Saved(cross), before);

  editing.Cancel();
  EXPECT_EQ(Saved(cross), before);
  EXPECT_EQ(cross.CellFunctions(0), cfSum);
  // The two row drops had made a second level, so Cancel must also take away memos added while
  // editing.
  EXPECT_EQ(cross.RowMemos().size(), 1u);
}

TEST(CrossEditorDimensions, LevelCountsAreClampedAndNameTheLevels) {
  TqlxCrossView cross(nullptr);
  TqlxCrossEditorModel model(cross);
  EXPECT_FALSE(model.UsesFields());
  // Dimension 0 counts row levels, 1 column levels and 2 cell levels. With no fields to name them,
  // the rows are called Row1 and Row2.
  model.SetDimension(0, 2);
  EXPECT_EQ(model.Items(M::lkRows), QStringList({"Row1", "Row2"}));
  EXPECT_EQ(Caption(cross.CornerMemos(), 4), "Row2");
  // Counts are limited to at most 32 column levels and at least one cell level, so 1000 becomes 32
  // and 0 becomes 1.
  model.SetDimension(1, 1000);
  EXPECT_EQ(cross.ColumnLevels(), 32);
  model.SetDimension(2, 0);
  EXPECT_EQ(cross.CellLevels(), 1);
}

} // namespace
