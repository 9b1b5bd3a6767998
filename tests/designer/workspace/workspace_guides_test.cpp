// Page guides, virtual guides, guides dragged from the rulers, the field
// drop-down of data-band texts and carrying pasted objects.
#include "designer/workspace/designer_workspace.h"

#include "designer/workspace/workspace_fixture.h"
#include "report/data/data_set.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"

#include <gtest/gtest.h>

namespace {

struct GuidesFixture : WorkspaceFixture {
  GuidesFixture() { ws.SetGridAlign(false); }
  // Presses at (x1, y1), moves to (x2, y2) and leaves the button down.
  void Press(int x1, int y1, int x2, int y2) {
    ws.MouseMove({}, x1, y1);
    ws.MouseDown(mbLeft, {}, x1, y1);
    ws.MouseMove({ssLeft}, x2, y2);
  }
};

TEST_F(GuidesFixture, EdgesWithinSixUnitsJumpOntoAPageGuide) {
  auto *memo = Add<TqlxMemoView>(page, "Memo1", 10, 10, 50, 20);
  page->VGuides()->Add("100");
  page->HGuides()->Add("200");
  page->HGuides()->Add("no number");
  Reload();
  struct Case {
    int toX, toY;
    double left, top;
  };
  // Left edge, right edge (guide at 100 = left + 50), top edge, bottom edge, out of reach.
  for (const Case &c : {Case{123, 18, 100, 10}, {68, 18, 50, 10}, {30, 211, 10, 200}, {30, 185, 10, 180},
                        {127, 18, 107, 10}}) {
    memo->SetBounds(10, 10, 50, 20);
    Drag(30, 18, c.toX, c.toY);
    EXPECT_DOUBLE_EQ(memo->Left(), c.left) << c.toX << "," << c.toY;
    EXPECT_DOUBLE_EQ(memo->Top(), c.top) << c.toX << "," << c.toY;
  }
  // Hidden guides attract nothing.
  ws.SetShowGuides(false);
  memo->SetBounds(10, 10, 50, 20);
  Drag(30, 18, 123, 18);
  EXPECT_DOUBLE_EQ(memo->Left(), 103);
}

TEST_F(GuidesFixture, EqualEdgesShowAVirtualGuideWhileTheMouseIsDown) {
  auto *fixed = Add<TqlxMemoView>(page, "Fixed", 100, 200, 50, 20);
  auto *moving = Add<TqlxMemoView>(page, "Moving", 10, 10, 30, 20);
  Reload();
  Press(20, 18, 110, 28);
  ASSERT_DOUBLE_EQ(moving->AbsLeft(), 100);
  ASSERT_EQ(ws.VirtualGuides().size(), 1u);
  EXPECT_EQ(ws.VirtualGuides()[0], (TqlxGuideLine{100, 200, 100, 20}));
  ws.MouseUp(mbLeft, {}, 110, 28);
  EXPECT_TRUE(ws.VirtualGuides().empty());

  // 0.01 apart shows none; a bottom edge on the other's top shows a horizontal one.
  moving->SetBounds(10.01, 10, 30, 20);
  Press(20, 18, 110, 28);
  EXPECT_DOUBLE_EQ(moving->AbsLeft(), 100.01);
  EXPECT_TRUE(ws.VirtualGuides().empty());
  ws.MouseUp(mbLeft, {}, 110, 28);
  moving->SetBounds(300, 10, 30, 20);
  Press(310, 18, 310, 188);
  ASSERT_EQ(ws.VirtualGuides().size(), 1u);
  EXPECT_EQ(ws.VirtualGuides()[0], (TqlxGuideLine{300, 200, 100, 200}));
  ws.MouseUp(mbLeft, {}, 310, 188);
  EXPECT_EQ(fixed->Left(), 100);
}

TEST_F(GuidesFixture, AGuideIsDraggedAndDeletedNearThePageEdge) {
  page->HGuides()->Add("200");
  page->VGuides()->Add("300");
  Reload();
  ws.MouseMove({}, 100, 203);
  EXPECT_EQ(ws.EditAction(), waMoveGuide);
  EXPECT_EQ(ws.Cursor(), wcSplitV);
  Drag(100, 203, 100, 253);
  EXPECT_EQ(page->HGuides()->Text(), "250\r\n");
  EXPECT_EQ(modifications, 1);
  // Where both cross, the vertical guide is taken; nothing is selected on the way.
  ws.MouseMove({}, 298, 252);
  EXPECT_EQ(ws.Cursor(), wcSplitH);
  Drag(298, 252, 400, 100);
  EXPECT_EQ(page->VGuides()->Text(), "402\r\n");
  EXPECT_EQ(page->HGuides()->Text(), "250\r\n");
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{page}));
  // Released within 3 units of an edge (or beyond it) the guide goes.
  struct Case {
    bool vertical;
    int from, to;
  };
  for (const Case &c : {Case{false, 250, 2}, {true, 402, 793}}) {
    ws.MouseMove({}, c.vertical ? c.from : 50, c.vertical ? 50 : c.from);
    Drag(c.vertical ? c.from : 50, c.vertical ? 50 : c.from, c.vertical ? c.to : 50, c.vertical ? 50 : c.to);
  }
  EXPECT_EQ(page->HGuides()->Count(), 0);
  EXPECT_EQ(page->VGuides()->Count(), 0);
}

TEST_F(GuidesFixture, RulersDropGuidesSnappedToTheGridOnReportPagesOnly) {
  Reload();
  ws.SetScale(2);
  ws.RulerGuideOver(true, 101);
  EXPECT_EQ(ws.RulerGuidePreview(), 101);
  EXPECT_TRUE(ws.RulerGuideDrop(true, 101));
  EXPECT_EQ(ws.RulerGuidePreview(), -1);
  EXPECT_EQ(page->VGuides()->Text(), "50.5\r\n");
  ws.SetGridAlign(true);
  ws.SetGrid(10, 4);
  ws.RulerGuideOver(false, 47);
  EXPECT_EQ(ws.RulerGuidePreview(), 40);
  EXPECT_TRUE(ws.RulerGuideDrop(false, 47));
  EXPECT_EQ(page->HGuides()->Text(), "20\r\n");
  EXPECT_EQ(modifications, 2);
  // Hidden guides, or a page that is no report page, take none.
  ws.SetShowGuides(false);
  EXPECT_FALSE(ws.RulerGuideDrop(false, 60));
  ws.SetShowGuides(true);
  TqlxDataPage data(&report);
  ws.SetPage(&data);
  EXPECT_FALSE(ws.AcceptsRulerGuide());
  EXPECT_FALSE(ws.RulerGuideDrop(false, 60));
  EXPECT_EQ(page->HGuides()->Count(), 1);
}

struct DropDownFixture : GuidesFixture {
  TqlxUserDataSet customers{nullptr};
  TqlxMasterData *band = Add<TqlxMasterData>(page, "MasterData1", 0, 100, 700, 40);
  TqlxMemoView *memo = Add<TqlxMemoView>(band, "Memo1", 100, 10, 200, 20);
  int opened = 0;
  DropDownFixture() {
    customers.SetUserName("Customers");
    customers.Fields()->Add("Name");
    customers.Fields()->Add("City");
    band->SetDataSet(&customers);
    ws.OnFieldDropDown = [this] { ++opened; };
  }
};

TEST_F(DropDownFixture, ATextOfADataBandOffersItsBandsFieldsUnderItsButton) {
  Reload();
  ws.MouseMove({}, 150, 115);
  ASSERT_EQ(ws.DropDownMemo(), memo);
  EXPECT_EQ(ws.DropDownButton(), Bounds(284, 112, 16, 16));
  EXPECT_EQ(ws.DropDownListBounds(), Bounds(160, 128, 140, 162));
  EXPECT_EQ(ws.DropDownFields(), QStringList({"Name", "City"}));
  // A press on the button opens the list and selects nothing.
  ws.MouseDown(mbLeft, {}, 290, 118);
  ws.MouseUp(mbLeft, {}, 290, 118);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{page}));
  ws.ChooseDropDownField("City");
  EXPECT_EQ(memo->DataSet(), &customers);
  EXPECT_EQ(memo->DataField(), "City");
  EXPECT_EQ(ws.DropDownCurrentField(), "City");
  EXPECT_EQ(modifications, 1);
  // The list sits at the page's left edge when it would stick out.
  memo->SetLeft(0);
  memo->SetWidth(60);
  ws.MouseMove({}, 10, 115);
  EXPECT_EQ(ws.DropDownListBounds().Left, 0);
  // Showing another page forgets it.
  ws.SetPageDimensions(794, 1123, 0, 0, 0, 0);
  EXPECT_EQ(ws.DropDownMemo(), nullptr);
  ws.MouseMove({}, 10, 115);
  // Elsewhere the press selects as ever.
  ws.MouseMove({}, 20, 115);
  ws.MouseDown(mbLeft, {}, 20, 115);
  ws.MouseUp(mbLeft, {}, 20, 115);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{memo}));
}

TEST_F(DropDownFixture, NoDropDownOnProtectedTextsOtherBandsOrFieldlessDataSets) {
  auto *title = Add<TqlxReportTitle>(page, "ReportTitle1", 0, 20, 700, 40);
  Add<TqlxMemoView>(title, "Memo2", 100, 10, 200, 20);
  Reload();
  ws.MouseMove({}, 150, 35);
  EXPECT_EQ(ws.DropDownMemo(), nullptr);
  for (TqlxRestrictionFlag r : {rfDontModify, rfDontEdit}) {
    memo->SetRestrictions(TqlxRestrictions{r});
    ws.MouseMove({}, 150, 115);
    EXPECT_EQ(ws.DropDownMemo(), nullptr) << r;
  }
  memo->SetRestrictions({});
  ws.SetDropFields(false);
  ws.MouseMove({}, 150, 115);
  EXPECT_EQ(ws.DropDownMemo(), nullptr);
  ws.SetDropFields(true);
  customers.Fields()->Clear();
  ws.MouseMove({}, 150, 115);
  EXPECT_EQ(ws.DropDownMemo(), nullptr);
}

TEST_F(GuidesFixture, CarriedObjectsFollowTheMouseUntilAClickAndEscRemovesThem) {
  auto *memo = Add<TqlxMemoView>(page, "Memo1", 40, 40, 50, 20);
  Reload();
  selection = {memo};
  ws.StartCarry();
  EXPECT_TRUE(ws.Carrying());
  ws.MouseMove({}, 300, 200);
  EXPECT_DOUBLE_EQ(memo->Left(), 280);
  EXPECT_DOUBLE_EQ(memo->Top(), 180);
  // The click puts it down where it is.
  ws.MouseDown(mbLeft, {}, 300, 200);
  ws.MouseUp(mbLeft, {}, 300, 200);
  EXPECT_FALSE(ws.Carrying());
  EXPECT_DOUBLE_EQ(memo->Left(), 280);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{memo}));
  ws.MouseMove({}, 500, 500);
  EXPECT_DOUBLE_EQ(memo->Left(), 280);

  // A right click puts them down as well, then selects and asks for the menu as ever.
  int popups = 0;
  ws.OnPopup = [&](int, int) { ++popups; };
  ws.StartCarry();
  ws.MouseMove({}, 200, 200);
  ws.MouseDown(mbRight, {}, 600, 600);
  ws.MouseUp(mbRight, {}, 600, 600);
  EXPECT_FALSE(ws.Carrying());
  EXPECT_DOUBLE_EQ(memo->Left(), 180);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{page}));
  EXPECT_EQ(popups, 1);

  selection = {memo};
  const int before = modifications;
  ws.StartCarry();
  ws.MouseMove({}, 400, 400);
  ws.KeyDown(Qt::Key_Escape, {});
  EXPECT_EQ(std::count(objects.begin(), objects.end(), memo), 0);
  EXPECT_TRUE(page->Objects().empty());
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{page}));
  EXPECT_EQ(modifications, before + 1);
  EXPECT_FALSE(ws.Carrying());
}

} // namespace
