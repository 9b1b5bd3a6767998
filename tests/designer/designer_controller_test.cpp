// The designer's controller with fake views: tabs, snapshots, undo and redo,
// clipboard, zoom, the status bar and the close question.
#include "designer/designer_controller.h"

#include "designer/commands/command_table.h"
#include "designer/commands/report_commands.h"
#include "designer/palette/object_palette.h"
#include "designer/toolbars/align_commands.h"

#include "platform/forms/ui_services.h"
#include "platform/rtl/property_metadata.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "designer/settings/designer_component.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture.h"
#include "platform/rtl/string_lists.h"
#include "objects/barcode/barcode_view.h"
#include "objects/cross/cross_view.h"
#include "objects/dialog_controls.h"
#include "report/dialogs/dialog_page.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/picture_view.h"
#include "report/objects/subreport.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"
#include "support/test_support.h"
#include "designer/fake_designer.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;

using qlx::test::TFakeDesigner;

// The report is declared before the designer, so the designer that points at it is destroyed
// first. Tests that build pages by hand do so before Open when those pages should belong to the
// opening snapshot.
struct DesignerFixture : testing::Test {
  TScopedHeadlessUI ui;
  TqlxReport report;
  TFakeDesigner designer{nullptr};

  // An optional fixture is loaded first; without one the report stays as the test built it. A
  // failed ASSERT leaves this function but not the test that called it.
  void Open(const QString &fixture = {}) {
    if (!fixture.isEmpty()) {
      ASSERT_TRUE(report.LoadFromFile(FixturePath(fixture)));
    }
    designer.Setup(&report, false);
    designer.LoadReportIntoDesigner();
  }
  // Undo and Redo reload the report and so replace its objects. Tests look objects up again by
  // name instead of keeping pointers across those calls.
  TqlxComponent *Object(const QString &name) { return report.FindObject(name); }
  // A sub-report "Subreport1" on the current page, showing a new page "Inner".
  TqlxSubreport *AddSubreport() {
    // The inner page belongs to the report, while the sub-report object lies on the shown page, so
    // a page must already be open.
    auto *inner = new TqlxReportPage(&report);
    inner->SetName("Inner");
    auto *subreport = new TqlxSubreport(designer.Page());
    subreport->SetName("Subreport1");
    subreport->SetBounds(10, 10, 100, 30);
    subreport->SetPage(inner);
    // The argument counts the report's children, not the tabs: child 0 is the data page and child
    // 1 is Page1 on tab 2. Child 2, the inner page, gets its tab without being shown.
    designer.RebuildPageTabs(1);
    return subreport;
  }
  std::string Saved() {
    TMemoryStream stream;
    report.SaveToStream(stream);
    return stream.Bytes();
  }
  // Drags from one workspace pixel to another with the left button.
  void Drag(int x1, int y1, int x2, int y2) {
    // The move without a button comes first, as with a real mouse, so the workspace knows what
    // lies under the pointer before the press. The second move carries the pressed button and does
    // the dragging.
    TqlxDesignerWorkspace &ws = designer.Workspace();
    ws.MouseMove({}, x1, y1);
    ws.MouseDown(mbLeft, {}, x1, y1);
    ws.MouseMove({ssLeft}, x2, y2);
    ws.MouseUp(mbLeft, {}, x2, y2);
  }
};

TEST_F(DesignerFixture, AnEmptyReportOpensOnItsFirstPageWithOneSnapshot) {
  Open();
  EXPECT_EQ(designer.TabTexts(), (QStringList{"Code", "Data", "Page1"}));
  EXPECT_EQ(designer.TabIndex(), 2);
  ASSERT_NE(designer.Page(), nullptr);
  EXPECT_EQ(designer.Page()->Name(), "Page1");
  // The one snapshot is the opened state itself. Undo needs an older one to go back to, so with a
  // count of 1 there is nothing to undo.
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), 1);
  EXPECT_FALSE(designer.CanUndo());
  EXPECT_FALSE(designer.Modified());
  // Past the last child the first one (the data page) is shown.
  designer.RebuildPageTabs(5);
  // A child's tab is its number plus one, because Code has tab 0. The first child is therefore on
  // tab 1.
  EXPECT_EQ(designer.TabIndex(), 1);
  // Child -1 stands for the Code tab, which has no page.
  designer.RebuildPageTabs(-1);
  EXPECT_EQ(designer.Page(), nullptr);
}

TEST_F(DesignerFixture, RenamingThePageInTheInspectorRelabelsItsTab) {
  Open();
  TqlxComponent *page = designer.Page();
  page->SetName("Main");
  // The report is only told that something changed. Relabelling the tabs must keep the same page
  // shown and selected, and the new name is one undo step.
  designer.ObjectModified(TqlxDesignerController::lmInspector);
  EXPECT_EQ(designer.TabTexts(), (QStringList{"Code", "Data", "Main"}));
  EXPECT_EQ(designer.Page(), page);
  EXPECT_EQ(designer.SelectedObjects(), (std::vector<TqlxComponent *>{page}));
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), 2);
}

TEST_F(DesignerFixture, AReportOfOnlyADataPageOpensOnIt) {
  // The data page exists before the opening, so the report is not empty and no Page1 is added to
  // it.
  auto *data = new TqlxDataPage(&report);
  data->SetName("Data");
  Open();
  EXPECT_EQ(designer.TabTexts(), (QStringList{"Code", "Data"}));
  EXPECT_EQ(designer.Page(), data);
}

TEST_F(DesignerFixture, ZoomIsClampedAndTextThatIsNoNumberChangesNothing) {
  Open();
  // The cases build on each other: 0% falls back to 100% and 2500% stops at 2000%, while the last
  // two texts are no numbers and must leave the 75% set by the case before them.
  for (auto [text, expected] : {std::pair{"0%", "100%"}, {"2500 %", "2000%"}, {" 75 %", "75%"}, {"abc", "75%"},
                                {"", "75%"}}) {
    designer.ApplyZoomText(text);
    EXPECT_EQ(designer.ZoomText(), expected) << text;
  }
  designer.SetScale(0.3);
  // At 30% a further wheel step down is refused, so the zoom stays where it is.
  designer.WheelZoom(-1);
  EXPECT_EQ(designer.ZoomText(), "30%");
  designer.ApplyZoomText("-50%");
  EXPECT_EQ(designer.ZoomText(), "100%");
  // A4 is 794 by 1123 pixels.
  designer.ZoomToPageWidth(834);
  // 834 is the page's 794 pixels plus 40 of room, which makes exactly 100%.
  EXPECT_EQ(designer.ZoomText(), "100%");
  // The width of 2000 is ample, so the height decides: 581 is about half of 1123 plus 20, hence
  // 50%.
  designer.ZoomToWholePage(2000, 581);
  EXPECT_EQ(designer.ZoomText(), "50%");
}

TEST_F(DesignerFixture, TheDataAndDialogPagesShowAtTheirSizeAndTheReportPagesKeepTheZoom) {
  Open();
  auto *dialog = new TqlxDialogPage(&report);
  dialog->SetName("DialogPage1");
  designer.RebuildPageTabs(1);
  designer.SetScale(1.5);
  // Scale() is what the shown page is drawn at, ZoomText() the zoom chosen for report pages. On
  // the data page (tab 1) and the dialog page (tab 3) the first is 1 while the second still says
  // 150%, and tab 2 takes up 1.5 again.
  for (int tab : {1, 3}) {
    designer.SelectTab(tab);
    EXPECT_DOUBLE_EQ(designer.Scale(), 1) << tab;
    EXPECT_EQ(designer.ZoomText(), "150%") << tab;
    designer.SelectTab(2);
    EXPECT_DOUBLE_EQ(designer.Scale(), 1.5) << tab;
  }
}

TEST_F(DesignerFixture, ADialogControlDraggedIntoAGroupBoxIsItsChildUntilDraggedOut) {
  if (!qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "xmllint is not installed";
  auto *dialog = new TqlxDialogPage(&report);
  dialog->SetName("DialogPage1");
  auto *box = new TqlxGroupBoxControl(dialog);
  box->SetName("GroupBox1");
  box->SetBounds(100, 100, 185, 105);
  auto *edit = new TqlxEditControl(dialog);
  edit->SetName("Edit1");
  edit->SetBounds(20, 20, 80, 20);
  Open();
  // Without this the drags would snap to the grid and the exact positions below would not come
  // out.
  designer.Workspace().SetGridAlign(false);
  designer.SelectTab(int(designer.TabTexts().indexOf("DialogPage1")));
  ASSERT_EQ(designer.Page(), dialog);
  qlx::test::ScratchDir dir;
  // Saves the report and queries the file, so the check covers what is written and not only the
  // objects in memory. The XPath string() of a missing node is empty, which is how the test sees
  // that the control is not in the other place.
  auto xpath = [&](const char *expression) {
    report.SaveToFile(dir.File("dialog.qx3"));
    const auto result = qlx::test::RunTool("xmllint", {"--xpath", expression, dir.File("dialog.qx3")});
    return QString::fromStdString(result.out).trimmed();
  };
  const char *inBox = "string(//TqlxGroupBoxControl[@Name='GroupBox1']/TqlxEditControl[@Name='Edit1']/@Left)";
  const char *onPage = "string(//TqlxDialogPage/TqlxEditControl[@Name='Edit1']/@Left)";

  // The drag moves the control by 120 both ways, from (20, 20) to (140, 140) on the page. That
  // lies inside the box at (100, 100), so its position within the box is (40, 40).
  Drag(30, 25, 150, 145);
  EXPECT_EQ(report.FindObject("Edit1")->Parent(), box);
  EXPECT_EQ(report.FindObject("Edit1")->Left(), 40);
  EXPECT_EQ(report.FindObject("Edit1")->Top(), 40);
  EXPECT_EQ(xpath(inBox), "40");
  EXPECT_EQ(xpath(onPage), "");

  // 200 further right the control is at 340 on the page, past the box's right edge at 285. It
  // becomes the page's child again, with its position counted from the page.
  Drag(150, 145, 350, 145);
  EXPECT_EQ(report.FindObject("Edit1")->Parent(), dialog);
  EXPECT_EQ(report.FindObject("Edit1")->Left(), 340);
  EXPECT_EQ(xpath(onPage), "340");
  EXPECT_EQ(xpath(inBox), "");
}

TEST_F(DesignerFixture, LeavingADialogPageLeavesItsControlsOnIt) {
  auto *dialog = new TqlxDialogPage(&report);
  dialog->SetName("DialogPage1");
  auto *box = new TqlxGroupBoxControl(dialog);
  box->SetName("GroupBox1");
  box->SetBounds(100, 100, 185, 105);
  // The control starts as a child of the group box, so a tab change that sorted objects by their
  // place on the page would show as a changed parent.
  auto *edit = new TqlxEditControl(box);
  edit->SetName("Edit1");
  edit->SetBounds(20, 20, 80, 20);
  Open();
  // Taken after the opening, so whatever opening does to the template does not count as a
  // difference.
  const std::string before = Saved();
  const int dialogTab = int(designer.TabTexts().indexOf("DialogPage1"));
  for (int tab : {1, 2}) {
    designer.SelectTab(dialogTab);
    ASSERT_EQ(designer.Page(), dialog);
    designer.SelectTab(tab);
    EXPECT_EQ(box->Parent(), dialog) << tab;
    EXPECT_EQ(edit->Parent(), box) << tab;
    EXPECT_EQ(Saved(), before) << tab;
  }
}

TEST_F(DesignerFixture, EveryChangeIsOneSnapshotAndUndoRedoGiveBackTheSameTemplate) {
  Open("export/orders_list.qx3");
  TqlxComponent *no = Object("No");
  ASSERT_NE(no, nullptr);
  const std::string loaded = Saved();
  // Select "No" by clicking it, then drag it two grid steps to the right.
  const int x = int(no->AbsLeft() + 10), y = int(no->AbsTop() + 5);
  Drag(x, y, x + 8, y);
  // The 8 pixels dragged snap to two grid steps of 3.77953, or about 7.56.
  EXPECT_NEAR(Object("No")->Left(), 2 * 3.77953, 1e-6);
  // The click that selects and the drag that follows make one snapshot together, on top of the
  // opening one.
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), 2);
  const std::string moved = Saved();
  // A nudge is a key press and its release; the pair makes one step.
  designer.Workspace().KeyDown(Qt::Key_Down, {ssCtrl});
  designer.Workspace().KeyUp(Qt::Key_Down, {ssCtrl});
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), 3);
  const std::string nudged = Saved();
  // Were the two states equal, the undo and redo comparisons below could not tell one step from
  // the other.
  ASSERT_NE(nudged, moved);

  designer.Undo();
  EXPECT_EQ(Saved(), moved);
  designer.Undo();
  EXPECT_EQ(Saved(), loaded);
  EXPECT_FALSE(designer.CanUndo());
  designer.Redo();
  EXPECT_EQ(Saved(), moved);
  designer.Redo();
  EXPECT_EQ(Saved(), nudged);
  EXPECT_FALSE(designer.CanRedo());
  // A new change after an undo empties the redo list.
  designer.Undo();
  // Looked up again after the Undo, which replaced the report's objects.
  designer.SelectedObjects() = {Object("Cust")};
  designer.Workspace().KeyDown(Qt::Key_Right, {ssCtrl});
  designer.Workspace().KeyUp(Qt::Key_Right, {ssCtrl});
  EXPECT_FALSE(designer.CanRedo());
}

TEST_F(DesignerFixture, TheUndoListDropsItsOldestSnapshots) {
  // With a limit of three, the five states 0 to 4 leave the snapshots 2, 3 and 4.
  TqlxUndoBuffer buffer(3);
  TqlxReport subject;
  for (int i = 0; i < 5; ++i) {
    subject.ReportOptions()->SetName(QString::number(i));
    buffer.AddUndo(&subject);
  }
  EXPECT_EQ(buffer.UndoCount(), 3);
  // The newest snapshot is the current state, 4. RestoreUndo sets it aside and loads the one
  // before it, so the name becomes 3.
  buffer.RestoreUndo(&subject);
  EXPECT_EQ(subject.ReportOptions()->Name(), "3");
}

TEST_F(DesignerFixture, AnUnchangedStateAddsNoSnapshotAndKeepsTheOldest) {
  TqlxUndoBuffer buffer(3);
  TqlxReport subject;
  for (const char *name : {"0", "1", "2", "2", "2"}) {
    // Worked out before the name is set: a snapshot is expected when the name differs from the one
    // before it, or when the buffer is still empty.
    const bool changed = subject.ReportOptions()->Name() != name || buffer.UndoCount() == 0;
    subject.ReportOptions()->SetName(name);
    EXPECT_EQ(buffer.AddChangedUndo(&subject), changed) << name;
  }
  // The snapshots are 0, 1 and 2. Had the repeated 2s been stored, the limit of three would have
  // pushed 0 out.
  EXPECT_EQ(buffer.UndoCount(), 3);
  // Two restores step from 2 to 1 and then to 0, the oldest state.
  buffer.RestoreUndo(&subject);
  buffer.RestoreUndo(&subject);
  EXPECT_EQ(subject.ReportOptions()->Name(), "0");
}

TEST_F(DesignerFixture, CopiedObjectsPasteWithTheirDistancesAndFreshNames) {
  Open("export/orders_list.qx3");
  // A reference to the designer's own list: after a paste it holds the pasted objects without
  // being read again.
  auto &selection = designer.SelectedObjects();
  selection = {Object("No"), Object("Cust")};
  designer.Copy();
  // Kept because the same text is pasted twice more below, into another page and into another
  // report.
  const QString text = ui->clipboard;
  EXPECT_TRUE(text.startsWith("#QX3 clipboard#\n\r<TqlxMemoView Name=\"No\""));
  EXPECT_TRUE(designer.Clipboard().PasteAvailable());
  const size_t before = designer.Objects().size();
  designer.Paste();
  ASSERT_EQ(selection.size(), 2u);
  EXPECT_EQ(designer.Objects().size(), before + 2);
  EXPECT_NE(selection[0]->Name(), "No");
  EXPECT_NE(selection[1]->Name(), "Cust");
  EXPECT_DOUBLE_EQ(selection[0]->AbsLeft(), 0);
  // "Cust" stands 70 to the right of "No" in the report, and the pasted pair keeps that distance
  // from the leftmost object at 0.
  EXPECT_DOUBLE_EQ(selection[1]->AbsLeft(), 70);
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), 2);

  // Onto another page of the report: the names are taken there, so they change.
  auto *second = new TqlxReportPage(&report);
  second->SetName("Page2");
  designer.RebuildPageTabs(1);
  // The new page is the third child and so has tab 3; the paste goes to the page that is shown.
  ASSERT_TRUE(designer.SelectTab(3));
  ui->clipboard = text;
  designer.Paste();
  ASSERT_EQ(selection.size(), 2u);
  EXPECT_EQ(selection[0]->Parent(), second);
  EXPECT_EQ(selection[1]->Parent(), second);
  EXPECT_NE(selection[0]->Name(), "No");
  EXPECT_DOUBLE_EQ(selection[1]->Left(), 70);

  // Into another report: the names are free there and stay.
  TqlxReport other;
  TFakeDesigner elsewhere(nullptr);
  elsewhere.Setup(&other, false);
  elsewhere.LoadReportIntoDesigner();
  ui->clipboard = text;
  elsewhere.Paste();
  ASSERT_EQ(elsewhere.SelectedObjects().size(), 2u);
  // Nothing in this report is called "No", so the copied name is kept.
  EXPECT_EQ(elsewhere.SelectedObjects()[0]->Name(), "No");
  EXPECT_EQ(elsewhere.SelectedObjects()[0]->Parent(), elsewhere.Page());
}

// A paste is one step however the pasted objects are put down; Esc while
// they follow the mouse takes them away and leaves the history as it was.
TEST_F(DesignerFixture, APasteIsOneUndoStepAndEscLeavesNoneBehind) {
  Open("export/orders_list.qx3");
  auto &selection = designer.SelectedObjects();
  TqlxDesignerWorkspace &ws = designer.Workspace();
  const std::string original = Saved();
  selection = {Object("No")};
  designer.Copy();
  const size_t before = designer.Objects().size();
  const int undoBefore = designer.UndoBuffer().UndoCount();

  designer.Paste();
  ASSERT_EQ(designer.Objects().size(), before + 1);
  TqlxComponent *pasted = selection.at(0);
  const double left = pasted->AbsLeft();
  // After a paste the objects follow the mouse until a click puts them down or Esc removes them.
  EXPECT_TRUE(ws.Carrying());
  ws.MouseMove({}, int(left * ws.Scale()) + 120, 300);
  // The object follows to the left of the pointer, so 120 pixels to the right move it by about
  // 100. Snapping allows one grid step of difference.
  EXPECT_NEAR(pasted->AbsLeft(), left + 100, ws.GridX());
  ws.MouseDown(mbLeft, {}, int(left * ws.Scale()) + 120, 300);
  ws.MouseUp(mbLeft, {}, int(left * ws.Scale()) + 120, 300);
  EXPECT_FALSE(ws.Carrying());
  // The name is stored because the Undo below replaces the objects, after which the pasted pointer
  // must not be used.
  const QString name = pasted->Name();
  const std::string putDown = Saved();
  // The paste, the carrying and the putting down count as one step, and the step holds the final
  // place, as the Redo below shows.
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), undoBefore + 1);
  designer.Undo();
  EXPECT_TRUE(Saved() == original);
  EXPECT_EQ(report.FindObject(name), nullptr);
  designer.Redo();
  EXPECT_TRUE(Saved() == putDown);

  // Put down where it was pasted: still the paste's one step.
  designer.Paste();
  ws.MouseDown(mbLeft, {}, 0, 0);
  ws.MouseUp(mbLeft, {}, 0, 0);
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), undoBefore + 2);
  // A later change is a step of its own.
  selection = {Object("No")};
  designer.Workspace().KeyDown(Qt::Key_Right, {ssCtrl});
  designer.Workspace().KeyUp(Qt::Key_Right, {ssCtrl});
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), undoBefore + 3);

  // The newest snapshot is kept along with the count: a snapshot swapped for another would leave
  // the count the same.
  const AnsiString newest = designer.UndoBuffer().NewestUndo();
  const int undo = designer.UndoBuffer().UndoCount();
  designer.Paste();
  ws.MouseMove({}, 300, 300);
  ws.KeyDown(Qt::Key_Escape, {});
  // The two pastes that were put down are still there; the carried one is gone.
  EXPECT_EQ(designer.Objects().size(), before + 2);
  EXPECT_EQ(selection, std::vector<TqlxComponent *>{designer.Page()});
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), undo);
  EXPECT_EQ(designer.UndoBuffer().NewestUndo(), newest);

  // Ctrl+Z while they follow the mouse takes the paste back; the key's
  // release records nothing, so Redo brings the paste again.
  designer.Paste();
  ws.MouseMove({}, 320, 320);
  designer.Undo();
  // The release reaches the workspace after the Undo. If it recorded a snapshot, the redo list
  // would be emptied and the paste lost.
  ws.KeyUp(Qt::Key_Z, {ssCtrl});
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), undo);
  EXPECT_TRUE(designer.CanRedo());
  designer.Redo();
  EXPECT_EQ(designer.Objects().size(), before + 3);
}

TEST_F(DesignerFixture, HostileClipboardTextMakesNoPageNoReportAndNothingUnknown) {
  Open();
  const size_t pages = report.Objects().size();
  // A page, a report, an unknown class followed by a valid memo, XML that breaks off, and plain
  // text: none of them may create an object.
  for (const char *text : {"#QX3 clipboard#\n\r<TqlxReportPage Name=\"P\"/>", "#QX3 clipboard#\n\r<TqlxReport/>",
                           "#QX3 clipboard#\n\r<TNoSuchClass Name=\"x\"/><TqlxMemoView Name=\"M\"/>",
                           "#QX3 clipboard#\n\r<TqlxMemoView Name=\"A\" <<<", "not clipboard text"}) {
    ui->clipboard = text;
    designer.Paste();
    EXPECT_EQ(report.Objects().size(), pages) << text;
    // The memo "M" is valid by itself but follows an unknown class, so the paste has to refuse the
    // text as a whole.
    EXPECT_EQ(report.FindObject("M"), nullptr) << text;
    ASSERT_EQ(designer.SelectedObjects().size(), 1u) << text;
    EXPECT_EQ(designer.SelectedObjects().front(), designer.Page()) << text;
  }
}

TEST_F(DesignerFixture, TheCloseQuestionDecidesWhatTheReportReports) {
  // The first three fields are the input, the others the expected result: whether the window may
  // close, what the report says afterwards and how many saves were tried.
  struct Case {
    bool modified;
    int answer;
    bool saveWorks;
    bool closes;
    bool reportModified;
    int saves;
  };
  // An unmodified report closes without a save. Yes saves once and closes, and the report counts
  // as modified; if that save fails the window stays. No closes with the report unmodified, and
  // Cancel keeps the window open.
  for (const Case &c : {Case{false, IDYES, true, true, false, 0}, Case{true, IDYES, true, true, true, 1},
                        Case{true, IDYES, false, false, true, 1}, Case{true, IDNO, true, true, false, 0},
                        Case{true, IDCANCEL, true, false, true, 0}}) {
    TqlxReport subject;
    TFakeDesigner window(nullptr);
    window.Setup(&subject, false);
    window.LoadReportIntoDesigner();
    window.answer = c.answer;
    window.saveWorks = c.saveWorks;
    if (c.modified)
      window.ObjectModified(TqlxDesignerController::lmWindow);
    EXPECT_EQ(window.CloseQuery(), c.closes) << c.answer;
    EXPECT_EQ(window.saved, c.saves) << c.answer;
    if (c.closes) {
      // Close hands the outcome to the report, so subject.Modified() is read after it, and only in
      // the cases that close.
      window.Close();
      EXPECT_EQ(subject.Modified(), c.reportModified) << c.answer;
    }
  }
}

TEST_F(DesignerFixture, APreviewDesignerNeverWritesTheFileAndRefusesTabChanges) {
  report.SetFileName("/nonexistent/never.qx3");
  // True opens the designer for a page of the preview.
  designer.Setup(&report, true);
  designer.LoadReportIntoDesigner();
  EXPECT_FALSE(designer.SelectTab(0));
  designer.ObjectModified(TqlxDesignerController::lmWindow);
  designer.answer = IDYES;
  // The queued Yes must not lead to a save: the window may close, no save is tried and the change
  // stays marked for the preview.
  EXPECT_TRUE(designer.CloseQuery());
  EXPECT_EQ(designer.saved, 0);
  EXPECT_TRUE(designer.Modified());
}

TEST_F(DesignerFixture, APreviewDesignerWorksUnderItsOwnRestrictedComponent) {
  TqlxDesigner host(nullptr);
  host.SetRestrictions({drDontSaveReport});
  {
    // The scope ends the preview designer's life before the last two checks. While it lives, its
    // own component is the current one; when it goes, the host's becomes current again.
    TFakeDesigner preview(nullptr);
    preview.Setup(&report, true);
    preview.LoadReportIntoDesigner();
    ASSERT_NE(CurrentDesigner(), &host);
    ASSERT_NE(CurrentDesigner(), nullptr);
    // The host restricts saving alone, so these commands are off because of the preview's own
    // component.
    for (TqlxDesignerCommandId id : {dcNewReport, dcOpen, dcNewPage, dcNewDialog, dcPreview, dcSaveAs})
      EXPECT_FALSE(CommandEnabled(preview, id, false)) << int(id);
    TqlxObjectPalette palette;
    palette.Build({});
    palette.Update(preview.Page(), preview.EditingPreparedPage());
    // Objects can be put on a prepared page but bands cannot, so the band button is the one that
    // is disabled.
    for (const TqlxPaletteButton &button : palette.Buttons())
      EXPECT_EQ(button.Enabled, button.Kind != pbInsertBand) << button.Hint.toStdString();
  }
  EXPECT_EQ(CurrentDesigner(), &host);
  // The host forbids saving but not new pages. The answer shows that the preview's restrictions
  // went away with it.
  EXPECT_TRUE(IsRestrictionAllowed(drDontCreatePage));
}

TEST_F(DesignerFixture, SaveIsOfferedForAChangeOnly) {
  Open("export/orders_list.qx3");
  EXPECT_FALSE(CommandEnabled(designer, dcSave, false));
  designer.ObjectModified(TqlxDesignerController::lmWindow);
  EXPECT_TRUE(CommandEnabled(designer, dcSave, false));
  designer.SetModified(false);
  EXPECT_FALSE(CommandEnabled(designer, dcSave, false));
  // Save As does not depend on a change, since it can write a copy of an unmodified report.
  EXPECT_TRUE(CommandEnabled(designer, dcSaveAs, false));
}

TEST_F(DesignerFixture, RestrictionsHandTheCodeAndDataTabsOn) {
  Open();
  TqlxDesigner settings(nullptr);
  settings.SetRestrictions({drDontEditReportScript});
  EXPECT_TRUE(designer.SelectTab(1));
  EXPECT_EQ(designer.TabIndex(), 1);
  designer.SelectTab(2);
  // With the script restricted, choosing Code leads on to Data and still counts as a success.
  EXPECT_TRUE(designer.SelectTab(0));
  EXPECT_EQ(designer.TabIndex(), 1);
  settings.SetRestrictions({drDontEditReportScript, drDontEditInternalDatasets});
  designer.SelectTab(2);
  // With both tabs restricted there is nowhere to go on to, so the selection fails and the page
  // shown before stays.
  EXPECT_FALSE(designer.SelectTab(0));
  EXPECT_EQ(designer.TabIndex(), 2);
  settings.SetRestrictions({});
  EXPECT_TRUE(designer.SelectTab(0));
  EXPECT_EQ(designer.Page(), nullptr);
}

TEST_F(DesignerFixture, ADotMatrixPageWorksInCharactersAndTheUsersUnitsComeBack) {
  new TqlxDataPage(&report);
  auto *page = new TqlxReportPage(&report);
  page->SetName("Page1");
  auto *dots = new TqlxDMPPage(&report);
  dots->SetName("Page2");
  // The data page, Page1 and the dot matrix page are children 0 to 2, and so have tabs 1 to 3.
  Open();
  designer.SetUnits(1);
  EXPECT_EQ(designer.Workspace().GridKind(), gkInches);
  designer.SelectTab(3);
  // The dot matrix page forces characters (3) with rows of 17 pixels. The user's choice of inches
  // is remembered, not overwritten.
  EXPECT_EQ(designer.Units(), 3);
  EXPECT_EQ(designer.Workspace().GridKind(), gkCharacters);
  EXPECT_DOUBLE_EQ(designer.Workspace().GridY(), 17);
  designer.SelectTab(2);
  EXPECT_EQ(designer.Units(), 1);
  // A tenth of an inch at 96 pixels per inch.
  EXPECT_DOUBLE_EQ(designer.Workspace().GridX(), 9.6);
}

TEST_F(DesignerFixture, PageTabsMoveAmongPagesButNeverOntoTheCodeOrDataTab) {
  Open();
  auto *second = new TqlxReportPage(&report);
  second->SetName("Page2");
  designer.RebuildPageTabs(2);
  // Tab 1 is the data page, so the move is refused, and a refused move must not leave a snapshot.
  EXPECT_FALSE(designer.MoveTab(3, 1));
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), 1);
  EXPECT_TRUE(designer.MoveTab(3, 2));
  EXPECT_EQ(designer.TabTexts(), (QStringList{"Code", "Data", "Page2", "Page1"}));
  // Child 0 is the data page. The tab move has to reorder the report's children as well, since
  // their order is what is saved.
  EXPECT_EQ(report.Objects()[1], second);
  EXPECT_EQ(designer.Page(), second);
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), 2);
}

TEST_F(DesignerFixture, ABandCopiedAloneTakesItsObjectsAlong) {
  Open("export/orders_list.qx3");
  // The band alone is selected; its objects have to get into the clipboard text through it.
  designer.SelectedObjects() = {Object("MasterData1")};
  designer.Copy();
  const QString text = ui->clipboard;
  EXPECT_TRUE(text.contains("<TqlxMemoView Name=\"Cust\" "));
  designer.Paste();
  auto *band = dynamic_cast<TqlxBand *>(designer.SelectedObjects().front());
  ASSERT_NE(band, nullptr);
  EXPECT_NE(band, Object("MasterData1"));
  EXPECT_EQ(band->Objects().size(), Object("MasterData1")->Objects().size());
  // The second object's 70 is counted from its band, so the objects keep their places within the
  // copy.
  EXPECT_DOUBLE_EQ(band->Objects()[1]->Left(), 70);

  // A second page header is dropped; its objects stay on the page.
  const size_t onPage = designer.Page()->Objects().size();
  designer.SelectedObjects() = {Object("PageHeader1")};
  designer.Copy();
  designer.Paste();
  const auto &selection = designer.SelectedObjects();
  EXPECT_EQ(selection.size(), 2u);
  for (TqlxComponent *object : selection)
    EXPECT_EQ(object->Parent(), designer.Page()) << object->Name().toStdString();
  // Both objects of the refused header became children of the page, and the header itself was not
  // added.
  EXPECT_EQ(designer.Page()->Objects().size(), onPage + 2);
}

// Pasted objects stay stacked as they were copied when some of them land in a
// band on the way and others do not: the page keeps the order the designer
// draws, so Undo and Redo, and the saved file, show the same stacking.
TEST_F(DesignerFixture, PastedObjectsKeepTheirStackingWhereverTheyLand) {
  Open();
  auto *title = new TqlxReportTitle(designer.Page());
  title->SetName("ReportTitle1");
  title->SetBounds(0, 20, 700, 100);
  auto *back = new TqlxShapeView(title);
  back->SetName("Back");
  back->SetBounds(10, 30, 200, 40);
  auto *front = new TqlxMemoView(title);
  front->SetName("Front");
  front->SetBounds(10, 0, 100, 20);
  designer.ReloadPageObjects();
  designer.SetModified(true);
  TqlxDesignerWorkspace &ws = designer.Workspace();
  // Lists the class names of the page's loose objects in stacking order and leaves out bands and
  // whatever lies inside them. Classes are compared because a paste gives new names.
  auto stacking = [&](const std::vector<TqlxComponent *> &objects) {
    QStringList texts;
    for (TqlxComponent *object : objects)
      if (object->Parent() == designer.Page() && !dynamic_cast<TqlxBand *>(object))
        texts << object->ClassName();
    return texts.join(",").toStdString();
  };
  const std::string copied = "TqlxShapeView,TqlxMemoView";

  // Undo reloads the page: the objects to copy are looked up again each time.
  for (const bool wholeBand : {true, false}) {
    designer.SelectedObjects() = wholeBand ? std::vector<TqlxComponent *>{Object("ReportTitle1")}
                                           : std::vector<TqlxComponent *>{Object("Back"), Object("Front")};
    designer.Copy();
    designer.Paste();
    // The objects are put down at a point well below the title band, which ends at 120, so they
    // end up as loose objects of the page.
    ws.MouseMove({}, 300, 700);
    ws.MouseDown(mbLeft, {}, 300, 700);
    ws.MouseUp(mbLeft, {}, 300, 700);
    EXPECT_EQ(stacking(designer.Objects()), copied);
    // The designer's drawing list and the page's children are two lists. Undo and the saved file
    // go by the second, so both need the same order.
    EXPECT_EQ(stacking(designer.Page()->Objects()), copied);
    designer.Undo();
    designer.Redo();
    EXPECT_EQ(stacking(designer.Objects()), copied);
    // Takes the paste away again, so that the second round starts from the same page as the first.
    designer.Undo();
    ASSERT_TRUE(Object("ReportTitle1") && Object("Back") && Object("Front"));
  }
}

// Opening a template stacks its bands but leaves the page's own objects where
// they were among them: the saved file and the printed order stay the same.
TEST_F(DesignerFixture, OpeningKeepsThePagesObjectsAmongItsBands) {
  Open("engine/loose_objects.qx3");
  QStringList names;
  for (TqlxComponent *child : designer.Page()->Objects())
    names << child->Name();
  // One loose object lies before the band and one after it. Sorting all bands to one end would
  // change this order.
  EXPECT_EQ(names.join(",").toStdString(), "Stamp,MasterData1,Note");
}

// A band copied together with its child band: the copy's child is the pasted
// child band, never the original's, on the same page and in another report
// (where the child band comes after the band that names it).
TEST_F(DesignerFixture, ABandPastedWithItsChildBandKeepsItsOwnChild) {
  Open();
  auto *master = new TqlxMasterData(designer.Page());
  master->SetName("MasterData1");
  master->SetBounds(0, 20, 700, 40);
  auto *child = new TqlxChild(designer.Page());
  child->SetName("Child1");
  child->SetBounds(0, 100, 700, 40);
  master->SetChild(child);
  designer.ReloadPageObjects();
  designer.SelectedObjects() = {master, child};
  designer.Copy();
  const QString text = ui->clipboard;
  // Finds the pasted pair by class, since the copies have new names. A band that is missing leaves
  // its pointer null for the ASSERTs to catch.
  auto pasted = [](const std::vector<TqlxComponent *> &selection) {
    std::pair<TqlxMasterData *, TqlxChild *> bands{};
    for (TqlxComponent *object : selection) {
      if (auto *band = dynamic_cast<TqlxMasterData *>(object))
        bands.first = band;
      if (auto *band = dynamic_cast<TqlxChild *>(object))
        bands.second = band;
    }
    return bands;
  };

  designer.Paste();
  const auto [copy, copyChild] = pasted(designer.SelectedObjects());
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copyChild, nullptr);
  EXPECT_NE(copyChild, child);
  EXPECT_EQ(copy->Child(), copyChild);
  // The original must keep its own child; a link resolved by the copied name alone could have
  // mixed up the two pairs.
  EXPECT_EQ(master->Child(), child);

  TqlxReport other;
  TFakeDesigner elsewhere(nullptr);
  elsewhere.Setup(&other, false);
  elsewhere.LoadReportIntoDesigner();
  ui->clipboard = text;
  elsewhere.Paste();
  const auto [there, thereChild] = pasted(elsewhere.SelectedObjects());
  ASSERT_NE(there, nullptr);
  ASSERT_NE(thereChild, nullptr);
  // In a new report the names are free, but the child band is read after the master that names it,
  // so the link has to be completed once both exist.
  EXPECT_EQ(there->Child(), thereChild);
}

TEST_F(DesignerFixture, APastedSubreportLeavesTheOtherOnesPageAlone) {
  Open();
  TqlxSubreport *subreport = AddSubreport();
  TqlxComponent *inner = subreport->Page();
  designer.SelectedObjects() = {subreport};
  designer.Copy();
  designer.Paste();
  ASSERT_EQ(designer.SelectedObjects().size(), 1u);
  auto *copy = dynamic_cast<TqlxSubreport *>(designer.SelectedObjects().front());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, subreport);
  // A page belongs to one sub-report. The copy starts without a page instead of sharing, or taking
  // over, the inner page of the original.
  EXPECT_EQ(copy->Page(), nullptr);
  EXPECT_EQ(subreport->Page(), inner);
}

// A page's tab shows the name of the sub-report it belongs to: renaming that
// object relabels the tab, and deleting it gives the page its own name back.
TEST_F(DesignerFixture, TheTabOfASubreportsPageFollowsTheSubreport) {
  Open();
  TqlxSubreport *subreport = AddSubreport();
  ASSERT_EQ(designer.TabTexts(), (QStringList{"Code", "Data", "Page1", "Subreport1"}));
  designer.SelectedObjects() = {subreport};
  subreport->SetName("Orders");
  designer.ObjectModified(TqlxDesignerController::lmInspector);
  EXPECT_EQ(designer.TabTexts(), (QStringList{"Code", "Data", "Page1", "Orders"}));
  // The tabs are relabelled without a change of selection, so the user can go on editing the same
  // object.
  EXPECT_EQ(designer.SelectedObjects(), (std::vector<TqlxComponent *>{subreport}));
  designer.DeleteSelection();
  EXPECT_EQ(designer.TabTexts(), (QStringList{"Code", "Data", "Page1", "Inner"}));
  // Page1 stays the shown page: deleting the sub-report renames the tab of its page but does not
  // remove or select that page.
  EXPECT_EQ(designer.TabIndex(), 2);
}

TEST_F(DesignerFixture, APictureChangedAfterLoadingComesBackWithUndoAndRedo) {
  auto *page = new TqlxReportPage(&report);
  page->SetName("Page1");
  auto *picture = new TqlxPictureView(page);
  picture->SetName("Picture1");
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(3, 3);
  // This 3 pixel wide image belongs to the opening snapshot; the 7 pixel one set later tells the
  // two states apart.
  picture->Picture()->SetGraphic(std::move(bitmap));
  Open();
  // The picture changes without a snapshot of its own, then a move is recorded.
  auto wider = std::make_unique<TBitmap>();
  wider->SetSize(7, 3);
  picture->Picture()->SetGraphic(std::move(wider));
  picture->SetLeft(40);
  // Records the move together with the new image. The snapshot has to notice the changed picture
  // by itself, as nothing reported it.
  designer.ObjectModified(TqlxDesignerController::lmWorkspace);
  designer.Undo();
  // Undo has reloaded the report, so the picture made above must not be used any more.
  auto *restored = dynamic_cast<TqlxPictureView *>(Object("Picture1"));
  ASSERT_NE(restored, nullptr);
  ASSERT_NE(restored->Picture()->Graphic(), nullptr);
  EXPECT_EQ(restored->Picture()->Graphic()->Width(), 3);
  designer.Redo();
  restored = dynamic_cast<TqlxPictureView *>(Object("Picture1"));
  EXPECT_EQ(restored->Picture()->Graphic()->Width(), 7);
  EXPECT_DOUBLE_EQ(restored->Left(), 40);

  // A preview run is undone from the snapshot taken just before it.
  designer.UndoBuffer().AddUndo(&report);
  Object("Picture1")->SetLeft(99);
  // Unlike RestoreUndo, this loads the newest snapshot itself and removes it, so Left goes from 99
  // back to 40 and the count returns to 2.
  designer.UndoBuffer().RestoreLast(&report);
  EXPECT_DOUBLE_EQ(Object("Picture1")->Left(), 40);
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), 2);
}

// A copied picture pastes as itself after another report was opened, whose
// pictures now hold the first cache entries; text copied in another window
// names no picture of this one and pastes an empty picture, never a stranger's.
TEST_F(DesignerFixture, APastedPictureIsTheCopiedOneOrNone) {
  // The widths 3, 7 and 9 serve as marks: the width of a pasted image tells which report it came
  // from.
  auto addPicture = [](TqlxReport &into, int width) {
    auto *page = new TqlxReportPage(&into);
    page->SetName("Page1");
    auto *picture = new TqlxPictureView(page);
    picture->SetName("Picture1");
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(width, 3);
    picture->Picture()->SetGraphic(std::move(bitmap));
  };
  // Gives -1 when the paste made no picture object, 0 for a picture without an image, and the
  // image's width otherwise.
  auto pastedWidth = [](TFakeDesigner &into) {
    into.Paste();
    auto *picture = dynamic_cast<TqlxPictureView *>(into.SelectedObjects().front());
    if (!picture)
      return -1;
    return picture->Picture()->Graphic() ? picture->Picture()->Graphic()->Width() : 0;
  };
  addPicture(report, 3);
  Open();
  designer.SelectedObjects() = {Object("Picture1")};
  designer.Copy();
  const QString text = ui->clipboard;

  // The report is emptied and filled with a picture of another width under the same name, so a
  // paste that went by name or position would give 7.
  report.Clear();
  addPicture(report, 7);
  designer.LoadReportIntoDesigner();
  EXPECT_EQ(pastedWidth(designer), 3);

  TqlxReport other;
  addPicture(other, 9);
  TFakeDesigner elsewhere(nullptr);
  elsewhere.Setup(&other, false);
  elsewhere.LoadReportIntoDesigner();
  ui->clipboard = text;
  // The text came from another window, so the picture is empty. A width of 9 would mean that this
  // report's own image was taken by mistake.
  EXPECT_EQ(pastedWidth(elsewhere), 0);
}

TEST_F(DesignerFixture, TheStatusBarSpeaksTheDesignersUnits) {
  Open("export/orders_list.qx3");
  designer.SelectedObjects() = {Object("Cust")};
  const TqlxFloatBounds bounds{96, 48, 192, 19.2};
  struct Case {
    int units;
    const char *position, *size;
  };
  // At 96 pixels per inch, 96 is 2.54 cm or 1 inch, and 19.2 is 0.508 cm, shown as 0.51. Units 2
  // show the pixels themselves.
  for (const Case &c : {Case{0, "2.54; 1.27", "5.08; 0.51"}, {1, "1.00; 0.50", "2.00; 0.20"},
                        {2, "96.00; 48.00", "192.00; 19.20"}}) {
    designer.SetUnits(c.units);
    const TqlxStatusTexts texts = designer.StatusTexts(bounds);
    EXPECT_EQ(texts.Position, c.position) << c.units;
    EXPECT_EQ(texts.Size, c.size) << c.units;
  }
  // Only the page selected: no size.
  designer.SelectedObjects() = {designer.Page()};
  EXPECT_EQ(designer.StatusTexts(bounds).Size, "");
  designer.SelectedObjects() = {Object("Cust")};
  EXPECT_EQ(designer.SelectionInfo(), "Cust: [<Orders.\"Customer\">]\r\n");
  designer.SelectedObjects() = {Object("Cust"), Object("No")};
  EXPECT_EQ(designer.SelectionInfo(), "");

  designer.SetUnits(0);
  // From centimetres the cycle goes to inches, to pixels and back. Characters are left out, since
  // a dot matrix page sets them by itself.
  for (int expected : {1, 2, 0}) {
    EXPECT_TRUE(designer.CycleUnits());
    EXPECT_EQ(designer.Units(), expected);
  }
  designer.SelectTab(1);
  // The data page has no units to switch.
  EXPECT_FALSE(designer.CycleUnits());
}

// An object chosen in the report tree or the inspector, not on the page,
// shows its own place in the status bar, not the last one dragged; a deleted
// one's size does not stay behind.
TEST_F(DesignerFixture, TheStatusBarFollowsASelectionMadeOutsideThePage) {
  Open("export/orders_list.qx3");
  for (const char *name : {"Cust", "No"}) {
    designer.SelectedObjects() = {Object(name)};
    for (auto sender : {TqlxDesignerController::lmWindow, TqlxDesignerController::lmInspector}) {
      designer.SelectionChanged(sender);
      // The bar has to match the bounds of the present selection for both senders. The second
      // object shows that nothing of the first one stays behind.
      EXPECT_EQ(designer.CurrentStatusTexts(), designer.StatusTexts(designer.Workspace().SelectionBounds())) << name;
    }
  }
  // Guards the comparison above, which two empty texts would also pass.
  EXPECT_NE(designer.CurrentStatusTexts().Position, "") << "the last one shown is No's";

  // Deleting it leaves the page selected: the bar no longer shows its size.
  designer.DeleteSelection();
  EXPECT_EQ(designer.SelectedObjects(), std::vector<TqlxComponent *>{designer.Page()});
  EXPECT_EQ(designer.CurrentStatusTexts().Size.toStdString(), "");
}

// An object that works out its own size when it is drawn shows the size a
// change in the inspector gave it at once: in the change's undo step, in the
// status bar and in the selection, not only after the next paint.
TEST_F(DesignerFixture, AnObjectThatSizesItselfShowsItsNewSizeAtOnce) {
  Open();
  auto *dialog = new TqlxDialogPage(&report);
  dialog->SetName("Dialog1");
  auto *barcode = new TqlxBarCodeView(designer.Page());
  barcode->SetName("BarCode1");
  barcode->SetZoom(3);
  auto *cross = new TqlxCrossView(designer.Page());
  cross->SetName("Cross1");
  cross->SetTop(200);
  auto *label = new TqlxLabelControl(dialog);
  label->SetName("Label1");
  label->SetCaption("Name");
  // Each case finds its object by name: an undo or redo reloads the report, so
  // the objects made above do not outlive the first case.
  struct Case {
    // The object is named and its change is a function, so one course of steps serves all three
    // classes.
    QString name;
    std::function<void(TqlxComponent *)> change;
  };
  for (const Case &c : {Case{"BarCode1", [](TqlxComponent *o) { static_cast<TqlxBarCodeView *>(o)->SetZoom(2); }},
                        Case{"Cross1", [](TqlxComponent *o) { static_cast<TqlxCrossView *>(o)->SetRowLevels(3); }},
                        Case{"Label1", [](TqlxComponent *o) {
                               static_cast<TqlxLabelControl *>(o)->SetCaption("A much longer name");
                             }}}) {
    const QString &name = c.name;
    TqlxComponent *object = report.FindObject(name);
    ASSERT_NE(object, nullptr) << name.toStdString();
    // Shows the page that holds the object, given by its place among the report's children: the
    // bar code and the cross are on the report page, the label on the dialog.
    designer.RebuildPageTabs(
        int(std::find(report.Objects().begin(), report.Objects().end(), object->Parent()) - report.Objects().begin()));
    designer.SelectedObjects() = {object};
    designer.SelectionChanged(TqlxDesignerController::lmInspector);
    TBitmap sheet;
    sheet.SetSize(800, 800);
    // Draws the object and then reads its width, because drawing is what makes it work out its
    // size. It is looked up by name each time, so it also works after a reload.
    const auto drawnWidth = [&] {
      auto *drawn = static_cast<TqlxReportComponent *>(report.FindObject(name));
      drawn->Draw(sheet.Canvas(), 1, 1, 0, 0);
      return drawn->Width();
    };
    const double before = drawnWidth();
    c.change(object);
    designer.ObjectModified(TqlxDesignerController::lmInspector);
    // The width and the status texts are read before the object is drawn again; after a drawing
    // they would be right even without the update under test.
    const double changed = object->Width();
    const TqlxStatusTexts shown = designer.CurrentStatusTexts();
    EXPECT_EQ(changed, drawnWidth()) << name.toStdString();
    // The change has to make a difference in width, or the comparison before it would prove
    // nothing.
    EXPECT_NE(changed, before) << name.toStdString();
    EXPECT_EQ(shown, designer.StatusTexts(designer.Workspace().SelectionBounds())) << name.toStdString();
    // The step holds the new size: undone and redone without a paint between.
    designer.Undo();
    designer.Redo();
    EXPECT_EQ(report.FindObject(name)->Width(), changed) << name.toStdString();
  }
}

TEST_F(DesignerFixture, AnEditedScriptIsAChangeWhenTheCodePageIsLeftOrTheWindowCloses) {
  Open();
  designer.SelectTab(0);
  designer.ScriptEdited({"begin", "  ShowMessage('x');", "end."});
  // Typing in the script takes no snapshot; leaving the page makes the second one.
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), 1);
  designer.SelectTab(2);
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), 2);
  EXPECT_TRUE(report.ScriptText()->Text().contains("ShowMessage"));

  designer.Undo();
  EXPECT_FALSE(report.ScriptText()->Text().contains("ShowMessage"));
  designer.SelectTab(0);
  designer.ScriptEdited({"begin", "end;"});
  designer.answer = IDCANCEL;
  // The edit was never recorded, as the code page is still open. The close question has to count
  // it all the same, and is asked once.
  EXPECT_FALSE(designer.CloseQuery());
  EXPECT_EQ(designer.asked, 1);
}

// A step that leaves the report as it was is no step: Undo still takes back
// the change before it.
TEST_F(DesignerFixture, AStepThatChangesNothingIsNoUndoStep) {
  Open("export/orders_list.qx3");
  // The lock is set after the opening snapshot, so it becomes part of the first recorded step, the
  // nudge of "Cust" below.
  Object("No")->SetRestrictions(TqlxRestrictions{rfDontMove});
  designer.SelectedObjects() = {Object("Cust")};
  designer.Workspace().KeyDown(Qt::Key_Right, {ssCtrl});
  designer.Workspace().KeyUp(Qt::Key_Right, {ssCtrl});
  const std::string moved = Saved();
  const int steps = designer.UndoBuffer().UndoCount();
  // The opening state and the nudge. The three cases below must not add to them.
  ASSERT_EQ(steps, 2);
  struct Case {
    const char *what;
    std::function<void()> run;
  };
  // Each case runs a real command that has no effect: "Amt" is already in front, the two tops are
  // already level, and "No" is locked.
  const Case cases[] = {
      {"Bring to Front on the front object",
       [&] {
         designer.SelectedObjects() = {Object("Amt")};
         TqlxReportCommands(designer).BringToFront();
       }},
      {"an alignment with nothing to move",
       [&] {
         designer.SelectedObjects() = {Object("No"), Object("Amt")};
         RunAlignCommand(designer, acAlignTops);
       }},
      {"a locked object nudged",
       [&] {
         designer.SelectedObjects() = {Object("No")};
         designer.Workspace().KeyDown(Qt::Key_Down, {ssCtrl});
         designer.Workspace().KeyUp(Qt::Key_Down, {ssCtrl});
       }},
  };
  for (const Case &c : cases) {
    c.run();
    EXPECT_EQ(Saved(), moved) << c.what;
    EXPECT_EQ(designer.UndoBuffer().UndoCount(), steps) << c.what;
  }
  // One Undo takes back the nudge and reaches the opening state. A recorded empty step would have
  // used up this Undo.
  designer.Undo();
  EXPECT_NE(Saved(), moved);
  EXPECT_FALSE(designer.CanUndo());
}

// A band height typed below its objects would leave them in no band: the
// band stops at them, as its dragged edge does.
TEST_F(DesignerFixture, ABandHeightTypedBelowItsObjectsKeepsThemInTheBand) {
  Open("export/orders_list.qx3");
  auto *band = static_cast<TqlxBand *>(Object("MasterData1"));
  auto *memo = Object("Cust");
  band->SetHeight(60);
  // The memo now reaches from 30 to 50 within the band of 60.
  memo->SetBounds(memo->Left(), 30, memo->Width(), 20);
  designer.SelectedObjects() = {band};
  designer.ObjectModified(TqlxDesignerController::lmWindow);
  ASSERT_EQ(Object("Cust")->Parent(), band);
  // At a height of 10 the memo, which begins at 30, would lie wholly below the band. The height
  // stops at the memo's lower edge, 30 + 20 = 50.
  band->SetHeight(10);
  designer.ObjectModified(TqlxDesignerController::lmInspector);
  EXPECT_EQ(Object("Cust")->Parent(), band);
  EXPECT_DOUBLE_EQ(band->Height(), 50);
  // A height that leaves every object inside is taken as typed.
  memo->SetBounds(memo->Left(), 0, memo->Width(), 20);
  // The memo now begins at 0, so it still starts inside the band although its 20 pixels are more
  // than 15. That is enough to stay in it, and the height is not corrected.
  band->SetHeight(15);
  designer.ObjectModified(TqlxDesignerController::lmInspector);
  EXPECT_DOUBLE_EQ(band->Height(), 15);
}

} // namespace

