// The workspace's tools (hand, zoom, text, format painter), its context-menu
// request, container objects, in-place text editing and snapping dot-matrix
// texts to each other.
#include "designer/workspace/designer_workspace.h"

#include "designer/workspace/workspace_fixture.h"
#include "platform/rtl/streams.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/memo_view.h"
#include "report/objects/styles.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// A view of fixed size whose scroll range ends at (500, 800).
struct FakeView {
  QPoint position;
  void Connect(TqlxDesignerWorkspace &ws) {
    ws.ClientSize = [] { return QSize(416, 316); };
    ws.ScrollPosition = [this] { return position; };
    ws.SetScrollPosition = [this](QPoint p) { position = {std::clamp(p.x(), 0, 500), std::clamp(p.y(), 0, 800)}; };
  }
};

TEST_F(WorkspaceFixture, TheHandDragsTheViewUntilItsRangeEnds) {
  auto *memo = Add<TqlxMemoView>(page, "Memo1", 10, 10, 50, 20);
  Reload();
  FakeView view;
  view.position = {100, 100};
  view.Connect(ws);
  ws.SetTool(dtHand);
  // The workspace scrolls under the mouse: its point is the screen point plus the scroll position.
  auto at = [&](int x, int y) { return QPoint(x, y) + view.position; };
  ws.MouseDown(mbLeft, {}, at(20, 20).x(), at(20, 20).y());
  // Nothing is selected by the hand.
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{page}));
  struct Step {
    int x, y;
    QPoint expected;
  };
  // Back at the start of the horizontal range, moving back scrolls again at once.
  for (const Step &step : {Step{50, 10, {70, 110}}, {200, 10, {0, 110}}, {210, 10, {0, 110}}, {200, 10, {10, 110}}}) {
    const QPoint p = at(step.x, step.y);
    ws.MouseMove({ssLeft}, p.x(), p.y());
    EXPECT_EQ(view.position, step.expected) << step.x;
  }
  EXPECT_EQ(ws.Cursor(), wcHand);
  ws.MouseUp(mbLeft, {}, 0, 0);
  ws.MouseMove({}, 400, 10);
  EXPECT_EQ(view.position, QPoint(10, 110));
  EXPECT_DOUBLE_EQ(memo->Left(), 10);
  EXPECT_EQ(modifications, 0);
}

TEST_F(WorkspaceFixture, DraggingPastTheVisiblePartScrollsAfterTheMouse) {
  auto *memo = Add<TqlxMemoView>(page, "Memo1", 10, 10, 50, 20);
  Reload();
  ws.SetPageDimensions(794, 1123, 20, 30, 20, 20);
  FakeView view;
  view.position = {100, 100};
  view.Connect(ws);
  ws.SetGridAlign(false);
  ws.MouseMove({}, 120, 90);
  ws.MouseDown(mbLeft, {}, 120, 90);
  struct Step {
    int x, y;
    QPoint expected;
  };
  // The view shows 416 x 316 pixels; the workspace starts 20 and 30 pixels into it.
  for (const Step &step : {Step{200, 200, {100, 100}}, {500, 200, {104, 100}}, {500, 400, {104, 114}},
                           {60, 400, {80, 114}}, {60, 50, {80, 80}}}) {
    ws.MouseMove({ssLeft}, step.x, step.y);
    EXPECT_EQ(view.position, step.expected) << step.x << "," << step.y;
  }
  // The hand drags the page itself: no scrolling after the mouse.
  ws.MouseUp(mbLeft, {}, 60, 50);
  ws.SetTool(dtHand);
  ws.MouseDown(mbLeft, {}, 60, 50);
  ws.MouseMove({ssLeft}, 60, 600);
  EXPECT_EQ(view.position, QPoint(80, 0));
  EXPECT_DOUBLE_EQ(memo->Left(), 10);
}

TEST_F(WorkspaceFixture, TheZoomToolZoomsByClicksAndFitsADrawnBand) {
  page->SetLeftMargin(10);
  page->SetTopMargin(10);
  Reload();
  FakeView view;
  view.Connect(ws);
  ws.SetTool(dtZoom);
  int popups = 0;
  ws.OnPopup = [&](int, int) { ++popups; };
  struct Case {
    double scale;
    TMouseButton button;
    double expected;
  };
  for (const Case &c : {Case{1, mbLeft, 2}, {0.5, mbLeft, 0.75}, {2, mbRight, 1}, {1, mbRight, 0.75},
                        {0.5, mbRight, 0.25}, {0.4, mbRight, 0.4}}) {
    ws.SetScale(c.scale);
    ws.MouseDown(c.button, {}, 40, 40);
    ws.MouseUp(c.button, {}, 42, 41);
    EXPECT_DOUBLE_EQ(ws.Scale(), c.expected) << c.scale << " " << c.button;
  }
  // The right button zooms out and opens no menu.
  EXPECT_EQ(popups, 0);
  // A click centres the view on the point: at 300 px with a 10 mm margin, zoomed to 2.
  ws.SetScale(1);
  ws.MouseDown(mbLeft, {}, 300, 300);
  ws.MouseUp(mbLeft, {}, 300, 300);
  EXPECT_EQ(view.position, QPoint(676 - 208, 676 - 158));

  // A band of 100 x 50 pixels at scale 1 fills the view's 400 pixels of width,
  // its corner scrolled to the view's corner.
  ws.SetScale(1);
  ws.MouseDown(mbLeft, {}, 150, 60);
  ws.MouseMove({ssLeft}, 50, 110);
  EXPECT_EQ(ws.EditAction(), waRubberBand);
  ws.MouseUp(mbLeft, {}, 50, 110);
  EXPECT_DOUBLE_EQ(ws.Scale(), 4);
  EXPECT_EQ(view.position, QPoint(351, 391));
  // Nothing was selected on the way.
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{page}));
  EXPECT_EQ(ws.EditAction(), waNone);

  // The designer's zoom setter has the last word on the scale.
  ws.OnScaleRequest = [&](double value) { ws.SetScale(std::min(value, 3.0)); };
  ws.MouseDown(mbLeft, {}, 10, 10);
  ws.MouseUp(mbLeft, {}, 10, 10);
  EXPECT_DOUBLE_EQ(ws.Scale(), 3);
}

TEST_F(WorkspaceFixture, AViewTooSmallToFitABandInLeavesTheZoomAlone) {
  Reload();
  ws.SetTool(dtZoom);
  QPoint position(7, 7);
  QSize client;
  ws.ClientSize = [&] { return client; };
  ws.ScrollPosition = [&] { return position; };
  ws.SetScrollPosition = [&](QPoint p) { position = p; };
  int requests = 0;
  ws.OnScaleRequest = [&](double) { ++requests; };
  for (QSize size : {QSize(16, 400), QSize(400, 10), QSize(0, 0), QSize(-5, -5)}) {
    client = size;
    ws.MouseDown(mbLeft, {}, 10, 10);
    ws.MouseMove({ssLeft}, 100, 80);
    position = {7, 7};
    ws.MouseUp(mbLeft, {}, 100, 80);
    EXPECT_EQ(requests, 0) << size.width() << "x" << size.height();
    EXPECT_EQ(position, QPoint(7, 7));
    EXPECT_DOUBLE_EQ(ws.Scale(), 1);
  }
}

TEST_F(WorkspaceFixture, ARightClickSelectsWhatItHitsAndAsksForTheMenu) {
  auto *memo = Add<TqlxMemoView>(page, "Memo1", 10, 10, 50, 20);
  Reload();
  std::vector<std::pair<int, int>> popups;
  ws.OnPopup = [&](int x, int y) { popups.emplace_back(x, y); };
  ws.MouseDown(mbRight, {}, 20, 20);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{memo}));
  EXPECT_EQ(popups, (std::vector<std::pair<int, int>>{{20, 20}}));
  // The menu ends the press: moving does not drag the object.
  EXPECT_FALSE(ws.IsMouseDown());
  ws.MouseMove({}, 80, 80);
  EXPECT_DOUBLE_EQ(memo->Left(), 10);
  ws.MouseDown(mbRight, {}, 300, 300);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{page}));
  EXPECT_EQ(popups.size(), 2u);
}

// A container holding two texts side by side; a press on its right edge is
// its own drag.
struct TToolsTestContainer : TqlxMemoView {
  using TqlxMemoView::TqlxMemoView;
  std::vector<TqlxComponent *> inner;
  std::vector<std::pair<char, int>> calls;
  std::vector<TqlxComponent *> ContainerObjects() const override { return inner; }
  bool ContainerMouseDown(TObject *, int x, int) override {
    calls.emplace_back('d', x);
    return x >= Left() + Width() - 2;
  }
  void ContainerMouseMove(TObject *, int x, int) override { calls.emplace_back('m', x); }
  void ContainerMouseUp(TObject *, int x, int) override { calls.emplace_back('u', x); }
};

TEST_F(WorkspaceFixture, ContainersHandTheMouseToWhatTheyHoldOrTakeTheDragThemselves) {
  auto *box = Add<TToolsTestContainer>(page, "Box", 100, 100, 200, 40);
  box->SetComponentStyle(box->ComponentStyle() + TqlxComponentStyle{sfContainer});
  // The inner texts belong to the container alone, as a cross-tab's cells do.
  auto *left = new TqlxMemoView(nullptr);
  auto *right = new TqlxMemoView(nullptr);
  std::unique_ptr<TqlxMemoView> ownLeft(left), ownRight(right);
  left->SetBounds(100, 100, 100, 40);
  right->SetBounds(200, 100, 100, 40);
  box->inner = {left, right};
  Reload();
  ws.SetGridAlign(false);

  // A click inside selects the inner object under it.
  ws.MouseDown(mbLeft, {}, 250, 120);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{right}));
  ws.MouseUp(mbLeft, {}, 250, 120);
  // Hovering tells the container; a rubber band takes the inner objects, not the container.
  box->calls.clear();
  ws.MouseMove({}, 150, 120);
  EXPECT_EQ(box->calls, (std::vector<std::pair<char, int>>{{'m', 150}}));
  Drag(90, 90, 160, 150);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{left}));

  // A press the container takes is its drag: moves and the release go to it, nothing moves.
  box->calls.clear();
  ws.MouseDown(mbLeft, {}, 299, 120);
  EXPECT_EQ(ws.EditAction(), waContainer);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{box}));
  ws.MouseMove({ssLeft}, 320, 120);
  ws.MouseUp(mbLeft, {}, 320, 120);
  EXPECT_EQ(box->calls, (std::vector<std::pair<char, int>>{{'d', 299}, {'m', 320}, {'u', 320}}));
  EXPECT_DOUBLE_EQ(box->Left(), 100);
  EXPECT_EQ(modifications, 1);
}

TEST_F(WorkspaceFixture, AltClickEditsATextInPlaceAndTheEditorGivesBackTextAndSize) {
  auto *band = Add<TqlxMasterData>(page, "MasterData1", 0, 100, 700, 40);
  auto *memo = Add<TqlxMemoView>(band, "Memo1", 10, 10, 50, 20);
  memo->SetText("Hello\r\n");
  Reload();
  ws.SetScale(2);
  int opened = 0;
  ws.OnInplaceEdit = [&] { ++opened; };
  // Pressing Alt over the text shows at once that a click edits it.
  ws.MouseMove({}, 40, 230);
  EXPECT_EQ(ws.Cursor(), wcDefault);
  ws.KeyDown(Qt::Key_Alt, {ssAlt});
  EXPECT_EQ(ws.EditAction(), waInplaceEdit);
  EXPECT_EQ(ws.Cursor(), wcText);
  ws.MouseDown(mbLeft, {ssAlt}, 40, 230);
  ws.MouseUp(mbLeft, {ssAlt}, 40, 230);
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(ws.InplaceObject(), memo);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{memo}));
  EXPECT_EQ(ws.InplaceEditorText(), "Hello");
  EXPECT_EQ(ws.InplaceEditorBounds(), Rect(20, 220, 121, 261));

  // Esc (not modified) changes nothing.
  ws.FinishInplaceEdit(false, "Other", 101, 41);
  EXPECT_EQ(memo->Text(), "Hello\r\n");
  EXPECT_EQ(modifications, 0);
  EXPECT_EQ(ws.InplaceObject(), nullptr);

  // A grown editor makes the object as large; an unchanged height stays.
  ws.EditInPlace(memo);
  ws.FinishInplaceEdit(true, "Hello\r\nworld", 155, 41);
  EXPECT_EQ(memo->Text(), "Hello\r\nworld\r\n");
  EXPECT_DOUBLE_EQ(memo->Width(), 80);
  EXPECT_DOUBLE_EQ(memo->Height(), 20);
  EXPECT_EQ(modifications, 1);

  // A text deleted while Alt points at it is not edited by the next click.
  ws.MouseMove({ssAlt}, 40, 230);
  selection = {memo};
  ws.KeyDown(Qt::Key_Delete, {});
  ws.MouseDown(mbLeft, {ssAlt}, 40, 230);
  ws.MouseUp(mbLeft, {ssAlt}, 40, 230);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(ws.InplaceObject(), nullptr);
}

// Clicking the workspace, with any tool, ends the edit and keeps the text,
// whether or not the editor ever hears that it lost the focus.
TEST_F(WorkspaceFixture, AClickOnTheWorkspaceFinishesTheTextEditedInPlace) {
  auto *memo = Add<TqlxMemoView>(page, "Memo1", 10, 10, 50, 20);
  Reload();
  ws.OnInplaceFinish = [&] { ws.FinishInplaceEdit(true, "Typed", 51, 21); };
  for (TqlxWorkspaceTool tool : {dtSelect, dtText, dtZoom}) {
    SCOPED_TRACE(tool);
    ws.SetTool(tool);
    ws.EditInPlace(memo);
    memo->SetText("");
    ws.MouseDown(mbLeft, {}, 400, 400);
    EXPECT_EQ(ws.InplaceObject(), nullptr);
    EXPECT_EQ(memo->Text(), "Typed\r\n");
    ws.MouseUp(mbLeft, {}, 400, 400);
  }
  // Nothing open: a click asks nothing of the editor.
  ws.OnInplaceFinish = [] { ADD_FAILURE() << "no edit was open"; };
  ws.SetTool(dtSelect);
  ws.MouseDown(mbLeft, {}, 400, 400);
  ws.MouseUp(mbLeft, {}, 400, 400);
}

// A text deleted (or cut) while its editor is open takes the editor with it;
// deleting something else leaves the edit open.
TEST_F(WorkspaceFixture, DeletingTheTextEditedInPlaceClosesItsEditor) {
  auto *memo = Add<TqlxMemoView>(page, "Memo1", 10, 10, 50, 20);
  auto *other = Add<TqlxMemoView>(page, "Memo2", 100, 10, 50, 20);
  Reload();
  int cancelled = 0;
  ws.OnInplaceCancel = [&] { ++cancelled; };
  ws.EditInPlace(memo);
  selection = {other};
  ws.DeleteObjects();
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(ws.InplaceObject(), memo);
  selection = {memo};
  ws.DeleteObjects();
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(ws.InplaceObject(), nullptr);
}

TEST_F(WorkspaceFixture, TheTextToolDrawsATextToEditOrEditsTheOneClicked) {
  auto *memo = Add<TqlxMemoView>(page, "Memo1", 10, 10, 50, 20);
  Reload();
  ws.SetGrid(10, 10);
  ws.SetTool(dtText);
  std::vector<TqlxFloatBounds> inserted;
  ws.OnInsert = [&] {
    const TqlxInsertion &i = ws.Insertion();
    inserted.push_back({i.Left, i.Top, i.Width, i.Height});
    auto *created = new TqlxMemoView(page);
    created->SetBounds(i.Left, i.Top, i.Width, i.Height);
    objects.push_back(created);
    selection = {created};
  };
  std::vector<TqlxComponent *> edited;
  ws.OnInplaceEdit = [&] { edited.push_back(ws.InplaceObject()); };
  ws.MouseDown(mbLeft, {}, 103, 204);
  ws.MouseMove({ssLeft}, 187, 236);
  ws.MouseUp(mbLeft, {}, 187, 236);
  ASSERT_EQ(inserted.size(), 1u);
  EXPECT_EQ(inserted[0], (TqlxFloatBounds{100, 200, 80, 30}));
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_EQ(edited[0], selection.front());
  EXPECT_EQ(ws.InsertState(), 0);
  // A click edits the text under it; nothing new is made.
  ws.MouseDown(mbLeft, {}, 20, 20);
  ws.MouseUp(mbLeft, {}, 21, 21);
  EXPECT_EQ(edited.back(), memo);
  EXPECT_EQ(inserted.size(), 1u);
}

TEST_F(WorkspaceFixture, TheFormatPainterCopiesTheFirstSelectedTextsLook) {
  auto *source = Add<TqlxMemoView>(page, "Source", 10, 10, 50, 20);
  auto *target = Add<TqlxMemoView>(page, "Target", 10, 100, 50, 20);
  auto *locked = Add<TqlxMemoView>(page, "Locked", 10, 200, 50, 20);
  Reload();
  source->SetColor(clRed);
  source->SetHAlign(haCenter);
  source->Font()->SetSize(20);
  source->Frame()->SetTyp({ftLeft, ftTop});
  locked->SetRestrictions({rfDontModify});
  selection = {source};
  ws.SetTool(dtFormat);
  for (int y : {110, 210}) {
    ws.MouseDown(mbLeft, {}, 20, y);
    ws.MouseUp(mbLeft, {}, 20, y);
  }
  EXPECT_EQ(target->Color(), clRed);
  EXPECT_EQ(target->HAlign(), haCenter);
  EXPECT_EQ(target->Font()->Size(), 20);
  EXPECT_EQ(target->Frame()->Typ(), (TqlxFrameTypes{ftLeft, ftTop}));
  EXPECT_NE(locked->Color(), clRed);
  EXPECT_EQ(selection, (std::vector<TqlxComponent *>{source}));
  EXPECT_EQ(modifications, 1);
}

TEST_F(WorkspaceFixture, AStyledTextPaintedWithAnothersLookKeepsThatLookWhenTheTemplateIsReadAgain) {
  TqlxStyleItem *title = report.Styles().Add();
  title->SetName("Title");
  title->SetColor(clYellow);
  auto *source = Add<TqlxMemoView>(page, "Source", 10, 10, 50, 20);
  auto *target = Add<TqlxMemoView>(page, "Target", 10, 100, 50, 20);
  Reload();
  source->SetColor(clRed);
  target->SetStyle("Title");
  ASSERT_EQ(target->Color(), clYellow);
  selection = {source};
  ws.SetTool(dtFormat);
  ws.MouseDown(mbLeft, {}, 20, 110);
  ws.MouseUp(mbLeft, {}, 20, 110);
  TMemoryStream stream;
  report.SaveToStream(stream);
  stream.SetPosition(0);
  TqlxReport reloaded;
  reloaded.LoadFromStream(stream);
  auto *again = dynamic_cast<TqlxMemoView *>(reloaded.FindObject("Target"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Color(), clRed);
}

TEST_F(WorkspaceFixture, DotMatrixTextsSnapWithACharacterCellWhereAFacingSideHasAFrameLine) {
  struct Case {
    int key;
    TqlxFrameTypes self, neighbour;
    double gap;
  };
  for (const Case &c : {Case{Qt::Key_Right, {}, {}, 0}, {Qt::Key_Right, {ftRight}, {}, qx1CharX},
                        {Qt::Key_Right, {}, {ftLeft}, qx1CharX}, {Qt::Key_Right, {ftLeft}, {ftRight}, 0},
                        {Qt::Key_Left, {ftLeft}, {}, qx1CharX}, {Qt::Key_Down, {}, {ftTop}, qx1CharY},
                        {Qt::Key_Down, {ftTop}, {}, 0}, {Qt::Key_Up, {ftTop}, {}, qx1CharY}}) {
    for (TqlxComponent *object : std::vector<TqlxComponent *>(page->Objects()))
      delete object;
    const bool across = c.key == Qt::Key_Left || c.key == Qt::Key_Right;
    auto *self = Add<TqlxDMPMemoView>(page, "Self", 96, 170, 48, 17);
    // The neighbour lies to the right (or below) when moving there, else to the left (or above).
    const double ahead = (c.key == Qt::Key_Right || c.key == Qt::Key_Down) ? 1 : -1;
    auto *other = Add<TqlxDMPMemoView>(page, "Other", across ? 96 + ahead * 192 : 96, across ? 170 : 170 + ahead * 170,
                                       48, 17);
    self->Frame()->SetTyp(c.self);
    other->Frame()->SetTyp(c.neighbour);
    Reload();
    selection = {self};
    ws.KeyDown(c.key, {ssAlt});
    double gap;
    if (c.key == Qt::Key_Right)
      gap = other->Left() - (self->Left() + self->Width());
    else if (c.key == Qt::Key_Left)
      gap = self->Left() - (other->Left() + other->Width());
    else if (c.key == Qt::Key_Down)
      gap = other->Top() - (self->Top() + self->Height());
    else
      gap = self->Top() - (other->Top() + other->Height());
    EXPECT_NEAR(gap, c.gap, 1e-8) << c.key << " expecting " << c.gap;
  }
}

TEST_F(WorkspaceFixture, AProtectedTextIsNeverEditedInPlace) {
  auto *memo = Add<TqlxMemoView>(page, "Memo1", 10, 10, 50, 20);
  Reload();
  int opened = 0;
  ws.OnInplaceEdit = [&] { ++opened; };
  for (TqlxRestrictionFlag flag : {rfDontModify, rfDontEdit}) {
    memo->SetRestrictions(TqlxRestrictions{flag});
    ws.EditInPlace(memo);
    EXPECT_EQ(ws.InplaceObject(), nullptr) << flag;
  }
  memo->SetRestrictions({});
  ws.EditInPlace(memo);
  EXPECT_EQ(ws.InplaceObject(), memo);
  EXPECT_EQ(opened, 1);
}

} // namespace
