// Container objects under the mouse choose the workspace's cursor: a
// cross-tab's sample shows split cursors over its grid lines.
#include "objects/cross/cross_view.h"
#include "report/objects/memo_view.h"
#include "workspace_fixture.h"

namespace {

TEST_F(WorkspaceFixture, ACrossTabsGridLinesShowSplitCursors) {
  auto *cross = Add<TqlxCrossView>(page, "Cross1", 40, 40, 400, 200);
  cross->SetAutoSize(false);
  Reload();
  selection.clear();
  cross->DrawSample(nullptr, cross->AbsLeft() + 20, cross->AbsTop() + 20);
  const TqlxCustomMemoView &cell = *cross->CellMemos()[0];
  const double right = cell.Left() + cell.Width(), bottom = cell.Top() + cell.Height();
  const double middleX = cell.Left() + cell.Width() / 2, middleY = cell.Top() + cell.Height() / 2;

  const struct {
    double x, y;
    TqlxWorkspaceCursor cursor;
  } cases[] = {{right, middleY, wcSplitH}, {middleX, bottom, wcSplitV}, {middleX, middleY, wcDefault}};
  for (const auto &c : cases) {
    ws.MouseMove({}, int(c.x), int(c.y));
    EXPECT_EQ(ws.Cursor(), c.cursor) << c.x << "," << c.y;
  }
}

} // namespace
