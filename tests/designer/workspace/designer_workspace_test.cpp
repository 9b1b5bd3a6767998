// The design workspace as a model: band stacking, hit tests, selecting,
// moving, sizing, scaling, keyboard moves and deleting on small pages.
#include "designer/workspace/designer_workspace.h"

#include "platform/rtl/exceptions.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"
#include "designer/workspace/workspace_fixture.h"

#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST_F(WorkspaceFixture, BandsStackByKindWithCaptionsAndGroupGaps) {
  auto *master = Add<TqlxMasterData>(page, "MasterData1", 0, 5, 700, 20);
  auto *title = Add<TqlxReportTitle>(page, "ReportTitle1", 0, 300, 700, 20);
  auto *header = Add<TqlxPageHeader>(page, "PageHeader1", 0, 200, 700, 20);
  auto *child = Add<TqlxChild>(page, "Child1", 0, 900, 700, 10);
  auto *footer = Add<TqlxPageFooter>(page, "PageFooter1", 0, 0, 700, 20);
  master->SetChild(child);
  // A memo lying at the master data's new place joins it.
  auto *memo = Add<TqlxMemoView>(page, "Memo1", 10, 150, 50, 10);
  ws.SetShowBandCaptions(true);
  ws.SetFreeBands(false);
  Reload();
  ws.SetGrid(mm, mm);
  ws.AdjustBands(true);
  page->SetTitleBeforeHeader(true);
  ws.AdjustBands(true);
  // Title first, header after it, both "top"; the master data after the group gap.
  EXPECT_NEAR(title->Top(), 18.89765, 1e-8);
  EXPECT_NEAR(header->Top(), std::nearbyint((18.89765 + 20 + 18.89765) / mm) * mm, 1e-8);
  const double masterTop = std::nearbyint((header->Top() + 20 + 18.89765) / mm) * mm + 37.7953;
  EXPECT_NEAR(master->Top(), masterTop, 1e-8);
  // The child band follows its band although its own Top sorts it last.
  EXPECT_NEAR(child->Top(), std::nearbyint((masterTop + 20 + 18.89765) / mm) * mm, 1e-8);
  EXPECT_GT(footer->Top(), child->Top() + 37.7953);
  // Bands come first in the list, then the other objects.
  EXPECT_TRUE(dynamic_cast<TqlxBand *>(objects.front()));
  EXPECT_FALSE(dynamic_cast<TqlxBand *>(objects[5]));

  // The example: a master data after a report title of height 20 at 18.89765.
  delete header;
  delete child;
  delete footer;
  Reload();
  ws.AdjustBands(true);
  EXPECT_NEAR(master->Top(), 94.48825, 1e-8);
  memo->SetParent(page);
  memo->SetTop(master->Top() + 2);
  ws.AdjustBands(true);
  EXPECT_EQ(memo->Parent(), master);
  EXPECT_NEAR(memo->Top(), 2, 1e-8);
}

TEST_F(WorkspaceFixture, HitTestsFindHandlesObjectsAndZeroWidthLines) {
  auto *band = Add<TqlxMasterData>(page, "MasterData1", 0, 40, 700, 40);
  auto *memo = Add<TqlxMemoView>(band, "Memo1", 100, 10, 60, 20);
  auto *line = Add<TqlxLineView>(page, "Line1", 300, 200, 0, 50);
  ws.SetShowBandCaptions(true);
  Reload();
  struct Case {
    double x, y;
    int handle;
  };
  for (const Case &c : {Case{100, 50, 1}, {160, 70, 2}, {160, 50, 3}, {100, 70, 4}, {160, 60, 5}, {100, 60, 6},
                        {130, 50, 7}, {130, 70, 8}, {97.5, 47.5, 0}, {103, 53, 1}, {130, 60, 0}})
    EXPECT_EQ(ws.HandleAt(memo, c.x, c.y), c.handle) << c.x << "," << c.y;
  EXPECT_TRUE(ws.IsObjectHit(line, 303.5, 220));
  EXPECT_FALSE(ws.IsObjectHit(line, 305, 220));
  // A band is hit on its caption strip too.
  EXPECT_TRUE(ws.IsObjectHit(band, 10, 40 - 18));
  EXPECT_FALSE(ws.IsObjectHit(band, 10, 40 - 20));
}

TEST_F(WorkspaceFixture, ClicksSelectAndARubberBandTakesWhatItTouches) {
  auto *band = Add<TqlxMasterData>(page, "MasterData1", 0, 100, 700, 40);
  auto *a = Add<TqlxMemoView>(band, "A", 10, 10, 50, 20);
  auto *b = Add<TqlxMemoView>(band, "B", 100, 10, 50, 20);
  Reload();
  ws.MouseDown(mbLeft, {}, 20, 115);
  ws.MouseUp(mbLeft, {}, 20, 115);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{a}));
  ws.MouseDown(mbLeft, {ssShift}, 110, 115);
  ws.MouseUp(mbLeft, {ssShift}, 110, 115);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{a, b}));
  // Clicking a selected object keeps the group; Shift+click takes one out.
  ws.MouseDown(mbLeft, {}, 20, 115);
  ws.MouseUp(mbLeft, {}, 20, 115);
  EXPECT_EQ(selection.size(), 2u);
  ws.MouseDown(mbLeft, {ssShift}, 20, 115);
  ws.MouseUp(mbLeft, {ssShift}, 20, 115);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{b}));
  // The rubber band from empty space touches only B; bands are never taken.
  Drag(400, 50, 140, 112);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{b}));
  Drag(400, 50, 500, 60);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{page}));
}

TEST_F(WorkspaceFixture, MovesSnapToTheGridAndAChildOfAMovedBandMovesOnce) {
  auto *band = Add<TqlxMasterData>(page, "MasterData1", 0, 100, 700, 40);
  auto *memo = Add<TqlxMemoView>(band, "Memo1", 10, 10, 50, 20);
  Reload();
  // 10 pixels make two whole grid steps; with Alt the move is free.
  Drag(20, 115, 30, 115);
  EXPECT_NEAR(memo->Left(), 10 + 2 * mm, 1e-8);
  EXPECT_EQ(modifications, 1);
  Drag(30, 115, 33, 115, {ssAlt});
  EXPECT_NEAR(memo->Left(), 10 + 2 * mm + 3, 1e-8);
  // A step below the grid changes nothing and reports no change.
  Drag(30, 115, 32, 115);
  EXPECT_EQ(modifications, 2);

  selection = {band, memo};
  ws.MouseMove({}, 300, 130);
  ws.MouseDown(mbLeft, {}, 300, 130);
  ws.MouseMove({ssLeft}, 308, 138);
  EXPECT_NEAR(band->Top(), 100 + 2 * mm, 1e-8);
  EXPECT_NEAR(memo->Top(), 10, 1e-8);
  EXPECT_NEAR(memo->Left(), 10 + 2 * mm + 3, 1e-8);
}

TEST_F(WorkspaceFixture, AHandleDraggedPastTheOppositeCornerTurnsTheObjectOver) {
  auto *memo = Add<TqlxMemoView>(page, "Memo1", 100, 300, 40, 20);
  Reload();
  ws.SetGridAlign(false);
  selection = {memo};
  ws.MouseMove({}, 100, 300);
  EXPECT_EQ(ws.ActiveHandle(), 1);
  EXPECT_EQ(ws.Cursor(), wcSizeNWSE);
  ws.MouseDown(mbLeft, {}, 100, 300);
  ws.MouseMove({ssLeft}, 150, 330);
  EXPECT_EQ(ws.ActiveHandle(), 2);
  EXPECT_DOUBLE_EQ(memo->Left(), 140);
  EXPECT_DOUBLE_EQ(memo->Top(), 320);
  EXPECT_DOUBLE_EQ(memo->Width(), 10);
  EXPECT_DOUBLE_EQ(memo->Height(), 10);
  ws.MouseUp(mbLeft, {}, 150, 330);
  // A handle drag never leaves Left below 0.
  ws.MouseMove({}, 140, 320);
  ws.MouseDown(mbLeft, {}, 140, 320);
  ws.MouseMove({ssLeft}, -30, 320);
  EXPECT_DOUBLE_EQ(memo->Left(), 0);
}

TEST_F(WorkspaceFixture, ScalingASelectionWithoutWidthKeepsItsWidth) {
  auto *first = Add<TqlxLineView>(page, "Line1", 200, 300, 0, 40);
  auto *second = Add<TqlxLineView>(page, "Line2", 200, 360, 0, 20);
  Reload();
  ws.SetGridAlign(false);
  selection = {first, second};
  ws.MouseMove({}, 200, 380);
  EXPECT_EQ(ws.EditAction(), waScale);
  ws.MouseDown(mbLeft, {}, 200, 380);
  ws.MouseMove({ssLeft}, 230, 460);
  EXPECT_DOUBLE_EQ(first->Left(), 200);
  EXPECT_DOUBLE_EQ(first->Width(), 0);
  EXPECT_DOUBLE_EQ(first->Height(), 80);
  EXPECT_DOUBLE_EQ(second->Top(), 420);
  EXPECT_DOUBLE_EQ(second->Height(), 40);
}

// Scaling two objects of a band to grid steps leaves no long decimals, and
// the band grows to hold what now lies below its bottom.
TEST_F(WorkspaceFixture, ScaledObjectsKeepShortPositionsAndTheirBand) {
  auto *band = Add<TqlxMasterData>(page, "MasterData1", 0, 100, 700, 40);
  auto *upper = Add<TqlxMemoView>(band, "Upper", 10, 5, 20, 10);
  auto *lower = Add<TqlxMemoView>(band, "Lower", 10, 20, 20, 10);
  Reload();
  selection = {upper, lower};
  ws.MouseMove({}, 30, 130);
  ASSERT_EQ(ws.EditAction(), waScale);
  ws.MouseDown(mbLeft, {}, 30, 130);
  ws.MouseMove({ssLeft}, 61, 171);
  ws.MouseUp(mbLeft, {}, 61, 171);
  for (TqlxComponent *memo : {upper, lower}) {
    SCOPED_TRACE(memo->Name().toStdString());
    EXPECT_EQ(memo->Parent(), band);
    for (double value : {memo->Left(), memo->Top(), memo->Width(), memo->Height()})
      EXPECT_DOUBLE_EQ(value, std::round(value * 1e8) / 1e8);
  }
  EXPECT_GT(lower->Top(), 40);
  EXPECT_DOUBLE_EQ(band->Height(), lower->Top() + lower->Height());
}

TEST_F(WorkspaceFixture, KeysMoveSizeSelectAndSnapAcrossBands) {
  auto *top = Add<TqlxMasterData>(page, "MasterData1", 0, 100, 700, 40);
  auto *bottom = Add<TqlxFooter>(page, "Footer1", 0, 200, 700, 40);
  auto *a = Add<TqlxMemoView>(top, "A", 10, 10, 50, 20);
  auto *b = Add<TqlxMemoView>(bottom, "B", 10, 10, 50, 20);
  auto *c = Add<TqlxMemoView>(top, "C", 300, 10, 50, 20);
  Reload();
  selection = {a};
  struct Case {
    int key;
    TShiftState shift;
    double left, top, width, height;
  };
  for (const Case &k : {Case{Qt::Key_Right, {ssCtrl}, 11, 10, 50, 20}, {Qt::Key_Down, {ssCtrl, ssShift}, 11, 10 + mm, 50, 20},
                        {Qt::Key_Left, {ssShift}, 11, 10 + mm, 50 - mm, 20}}) {
    ws.KeyDown(k.key, k.shift);
    EXPECT_NEAR(a->Left(), k.left, 1e-8);
    EXPECT_NEAR(a->Top(), k.top, 1e-8);
    EXPECT_NEAR(a->Width(), k.width, 1e-8);
    EXPECT_NEAR(a->Height(), k.height, 1e-8);
  }
  ws.KeyUp(Qt::Key_Left, {ssShift});
  EXPECT_EQ(modifications, 1);
  // A size that would turn negative is refused.
  auto *thin = Add<TqlxMemoView>(top, "Thin", 500, 0, 2, 20);
  Reload();
  selection = {thin};
  ws.KeyDown(Qt::Key_Left, {ssShift});
  EXPECT_DOUBLE_EQ(thin->Width(), 2);

  selection = {a};
  ws.KeyDown(Qt::Key_Right, {});
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{c}));
  ws.KeyDown(Qt::Key_Left, {});
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{a}));
  // Snapping down places A right above B, which lies in another band; there
  // A lies between the bands, on the page.
  ws.KeyDown(Qt::Key_Down, {ssAlt});
  EXPECT_NEAR(a->AbsTop() + a->Height(), b->AbsTop(), 1e-8);
  EXPECT_EQ(a->Parent(), page);
}

// An object inherited from an ancestor report keeps to its band vertically,
// whether the mouse or the keys move it; sideways it moves freely.
TEST_F(WorkspaceFixture, AnInheritedObjectStaysInItsBandUnderMouseAndKeys) {
  auto *band = Add<TqlxMasterData>(page, "MasterData1", 0, 100, 700, 40);
  auto *memo = Add<TqlxMemoView>(band, "Old", 10, 0, 50, 20);
  memo->SetAncestorFlag(true);
  Reload();
  ws.SetGrid(10, 10);
  selection = {memo};
  ws.KeyDown(Qt::Key_Up, {ssCtrl});
  EXPECT_DOUBLE_EQ(memo->Top(), 0);
  for (int i = 0; i < 6; ++i)
    ws.KeyDown(Qt::Key_Down, {ssCtrl, ssShift});
  EXPECT_DOUBLE_EQ(memo->Top(), 40);
  EXPECT_EQ(memo->Parent(), band);
  ws.KeyDown(Qt::Key_Left, {ssCtrl});
  EXPECT_DOUBLE_EQ(memo->Left(), 9);
  Drag(30, 145, 50, 95);
  EXPECT_DOUBLE_EQ(memo->Top(), 40);
  EXPECT_DOUBLE_EQ(memo->Left(), 29);
  EXPECT_EQ(memo->Parent(), band);
  // Snapping onto a text below the band would take it out: it stays.
  Add<TqlxMemoView>(page, "Below", 20, 300, 50, 20);
  Reload();
  selection = {memo};
  ws.KeyDown(Qt::Key_Down, {ssAlt});
  EXPECT_DOUBLE_EQ(memo->Top(), 40);
  EXPECT_EQ(memo->Parent(), band);
}

// Shrinking a band with Shift+Up stops at what it holds, as dragging its edge
// does: nothing drops out of the band onto the page.
TEST_F(WorkspaceFixture, ABandShrunkByKeysKeepsItsObjects) {
  auto *band = Add<TqlxMasterData>(page, "MasterData1", 0, 100, 700, 40);
  auto *memo = Add<TqlxMemoView>(band, "A", 10, 10, 50, 20);
  Reload();
  selection = {band};
  for (int i = 0; i < 10; ++i)
    ws.KeyDown(Qt::Key_Up, {ssShift});
  EXPECT_DOUBLE_EQ(band->Height(), 30);
  EXPECT_EQ(memo->Parent(), band);
  EXPECT_DOUBLE_EQ(memo->Top(), 10);
}

TEST_F(WorkspaceFixture, AnInsertionTakesTheDraggedRectangleOrTheDefaultSize) {
  Reload();
  ws.SetGridAlign(false);
  std::vector<TqlxInsertion> inserted;
  ws.OnInsert = [&] { inserted.push_back(ws.Insertion()); };
  struct Case {
    const TClassInfo *cls;
    int flags;
    double dx, dy;
    TqlxFloatBounds expected;
  };
  const TClassInfo *memo = &TqlxMemoView::StaticClassInfo(), *line = &TqlxLineView::StaticClassInfo();
  for (const Case &c : {Case{memo, 0, 0, 0, {100, 100, 90, 20}}, {memo, 0, 3, 3, {100, 100, 90, 20}},
                        {memo, 0, 40, 4, {100, 100, 40, 4}}, {memo, 0, -40, -30, {60, 70, 40, 30}},
                        {line, 0, -50, -10, {50, 100, 50, 10}}, {line, 0, 5, -60, {100, 40, 5, 60}},
                        {line, 1, -50, -10, {100, 100, -50, -10}}}) {
    ws.SetInsertion(c.cls, c.flags, 90, 20);
    ws.MouseMove({}, 100, 100);
    ws.MouseDown(mbLeft, {}, 100, 100);
    ws.MouseMove({ssLeft}, int(100 + c.dx), int(100 + c.dy));
    ws.MouseUp(mbLeft, {}, int(100 + c.dx), int(100 + c.dy));
    ASSERT_FALSE(inserted.empty());
    const TqlxInsertion &i = inserted.back();
    EXPECT_EQ((TqlxFloatBounds{i.Left, i.Top, i.Width, i.Height}), c.expected) << c.dx << "," << c.dy;
    // The class stays armed until the designer has made the object.
    EXPECT_EQ(ws.InsertState(), 1);
    ws.SetInsertion(nullptr, 0, 0, 0);
  }
}

TEST_F(WorkspaceFixture, DeletingChecksTheWholeSelectionFirst) {
  auto *band = Add<TqlxMasterData>(page, "MasterData1", 0, 100, 700, 40);
  auto *inner = Add<TqlxMemoView>(band, "Inner", 10, 10, 50, 20);
  auto *kept = Add<TqlxMemoView>(page, "Kept", 10, 400, 50, 20);
  auto *inherited = Add<TqlxMemoView>(page, "Old", 10, 500, 50, 20);
  Reload();
  inherited->SetAncestorFlag(true);
  kept->SetRestrictions({rfDontDelete});
  selection = {band, kept, inherited};
  try {
    ws.DeleteObjects();
    FAIL() << "an inherited object was deleted";
  } catch (const Exception &error) {
    EXPECT_EQ(error.Message(), "Could not delete Old, it was introduced in the ancestor report");
  }
  EXPECT_EQ(report.FindObject("Inner"), inner);
  EXPECT_EQ(objects.size(), 6u);
  EXPECT_EQ(modifications, 0);

  selection = {inner, band, kept};
  ws.DeleteObjects();
  EXPECT_EQ(report.FindObject("MasterData1"), nullptr);
  EXPECT_EQ(report.FindObject("Inner"), nullptr);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{kept}));
  EXPECT_EQ(objects.size(), 4u);
  EXPECT_EQ(modifications, 1);
}

TEST_F(WorkspaceFixture, TheSavedTemplateHoldsTheMovedPosition) {
  if (!qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "xmllint is not installed";
  auto *band = Add<TqlxMasterData>(page, "MasterData1", 0, 100, 700, 40);
  Add<TqlxMemoView>(band, "Memo1", 10, 10, 50, 20);
  Reload();
  Drag(20, 115, 20 + 3 * mm + 1, 115 + mm + 1);
  qlx::test::ScratchDir dir;
  report.SaveToFile(dir.File("moved.qx3"));
  const auto result = qlx::test::RunTool(
      "xmllint", {"--xpath", "concat(//TqlxMemoView[@Name='Memo1']/@Left, ';', //TqlxMemoView[@Name='Memo1']/@Top)",
                  dir.File("moved.qx3")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(QString::fromStdString(result.out).trimmed(), "21.33859;13.77953");
}

} // namespace
