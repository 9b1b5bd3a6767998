// The cross-tab in the designer: the sample's size and grid lines, objects
// dropped into its memos (tags and names), and grid-line drags at a zoom,
// with the AutoSize message only for a release beyond 5 units.
#include "objects/cross/cross_view.h"
#include "platform/forms/ui_services.h"
#include "report/objects/memo_view.h"
#include "report/objects/shape_view.h"
#include "report/resources/image_list_probe.h"
#include "report/resources/resources.h"

#include <gtest/gtest.h>

namespace {

// The fixture's values feed the expectations below: the name prefixes those of dropped objects,
// the origin at 0, 0 lets memo positions serve as page positions, and AutoSize starts off so that
// the first drag raises no message.
class CrossDesign : public testing::Test {
protected:
  CrossDesign() {
    cross.SetName("Cross1");
    cross.SetAutoSize(false);
    cross.SetLeft(0);
    cross.SetTop(0);
  }
  // Declared before the cross-tab, so it is constructed first and destroyed last.
  TScopedHeadlessUI ui;
  TqlxCrossView cross{nullptr};
};

TEST_F(CrossDesign, SampleSizesTheObjectAndListsItsMemos) {
  const QSizeF extent = cross.DrawSample(nullptr, 20, 20);
  ASSERT_GT(extent.width(), 0);
  EXPECT_FALSE(cross.VerticalLines().empty());
  EXPECT_FALSE(cross.HorizontalLines().empty());
  // One row, one column, their grand totals: four cells and the headers.
  const std::vector<TqlxComponent *> drawn = cross.ContainerObjects();
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), cross.CellMemos()[0].get()), drawn.end());
  EXPECT_TRUE(cross.CellMemos()[0]->Restrictions().Contains(rfDontEdit));
}

TEST_F(CrossDesign, EachKindShowsItsImageAtTheTopLeftCorner) {
  TqlxDBCrossView dbCross(nullptr);
  for (TqlxCustomCrossView *view :
       {static_cast<TqlxCustomCrossView *>(&cross), static_cast<TqlxCustomCrossView *>(&dbCross)}) {
    const bool db = view == &dbCross;
    view->SetBounds(10, 30, 100, 60);
    auto bitmap = qlx::test::WhiteCanvasBitmap(400, 300);
    view->Draw(bitmap->Canvas(), 1, 1, 0, 0);
    const QImage drawn = bitmap->Image();
    const TImageList &images = qlxResources().ObjectButtonsList();
    // The image is looked for 2 pixels inside the corner at 10, 30. The second check, for the
    // other kind's image, fails if the comparison would accept either button.
    EXPECT_TRUE(qlx::test::ShowsListImage(drawn, 12, 32, images, db ? 49 : 42)) << db;
    EXPECT_FALSE(qlx::test::ShowsListImage(drawn, 12, 32, images, db ? 42 : 49)) << db;
  }
}

TEST_F(CrossDesign, DroppedObjectsTakeTheFirstFreeTag) {
  cross.DrawSample(nullptr, 20, 20);
  TqlxCustomMemoView &cell = *cross.CellMemos()[0];
  // Tags 1 and 3 are taken, so the first free one is 2; the highest tag plus one would give 4.
  auto *first = new TqlxShapeView(nullptr);
  first->SetTag(1);
  first->SetParent(&cell);
  auto *third = new TqlxShapeView(nullptr);
  third->SetTag(3);
  third->SetParent(&cell);

  auto *dropped = new TqlxShapeView(nullptr);
  // The drop position is 2 units right of the cell's left edge in the cross-tab's coordinates.
  // Acceptance makes it relative to the new parent, hence the Left of 2 below.
  dropped->SetBounds(cell.Left() + 2, cell.Top() + 1, 5, 5);
  ASSERT_TRUE(cross.AcceptChild(dropped));
  EXPECT_EQ(dropped->Parent(), &cell);
  EXPECT_EQ(dropped->Tag(), 2);
  EXPECT_EQ(dropped->Name(), "Cross1Object2");
  EXPECT_EQ(dropped->Left(), 2);

  // Refused objects stay with the test, so these two can live on the stack, while the accepted
  // shape is allocated and handed to the cell.
  TqlxCrossView other(nullptr);
  EXPECT_FALSE(cross.AcceptChild(&other));
  TqlxShapeView outside(nullptr);
  outside.SetBounds(5000, 5000, 5, 5);
  EXPECT_FALSE(cross.AcceptChild(&outside));
}

TEST_F(CrossDesign, GridLineDragsFollowTheMouseAtTheZoom) {
  auto bitmap = qlx::test::WhiteCanvasBitmap(800, 600);
  cross.Draw(bitmap->Canvas(), 2, 2, 0, 0); // the zoom the workspace draws at
  cross.DrawSample(nullptr, 20, 20);
  TqlxCustomMemoView &cell = *cross.CellMemos()[0];
  const double right = cell.Left() + cell.Width(), middle = cell.Top() + cell.Height() / 2;
  const double width = cell.Width();
  // Mouse positions are units times the zoom of 2: the press hits the cell's right edge, and
  // moving 10 pixels widens the cell by 5 units.
  ASSERT_TRUE(cross.ContainerMouseDown(nullptr, int(right * 2), int(middle * 2)));
  cross.ContainerMouseMove(nullptr, int(right * 2) + 10, int(middle * 2));
  cross.ContainerMouseUp(nullptr, int(right * 2) + 10, int(middle * 2));
  EXPECT_EQ(cell.Width(), width + 5);
  EXPECT_TRUE((*ui).messages.empty()); // AutoSize is off

  cross.SetAutoSize(true);
  // These distances are added to the mouse position after the zoom is applied. Each round lays the
  // sample out again and reads the edge afresh before pressing on it.
  for (int distance : {5, 6}) {
    cross.DrawSample(nullptr, 20, 20);
    const double edge = cell.Left() + cell.Width();
    ASSERT_TRUE(cross.ContainerMouseDown(nullptr, int(edge * 2), int(middle * 2))) << distance;
    cross.ContainerMouseUp(nullptr, int(edge * 2) + distance, int(middle * 2));
  }
  // The list collects over the whole test, so one message means that just one of the two releases
  // raised it.
  ASSERT_EQ((*ui).messages.size(), 1u);
}

} // namespace
