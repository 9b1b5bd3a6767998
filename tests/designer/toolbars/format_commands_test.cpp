// The formatting toolbars' commands on a small report: one click changes every
// selected object and takes one snapshot, text objects lose their style and
// hand their look to the next one inserted, and what the controls show.
#include "designer/toolbars/format_commands.h"
#include "designer/toolbars/sample_format.h"
#include "designer/toolbars/toolbar_state.h"

#include "designer/commands/report_commands.h"
#include "designer/palette/palette_insertion.h"
#include "designer/new_report_fixture.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/frame.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/styles.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Sends format requests to the designer as a toolbar click would, then checks the objects, the
// undo count and the state the toolbar would show. A test adds objects to the MasterData1 band,
// selects them and only then clicks, because a command works on the designer's current selection.
// The request's tag decides which of the passed control values is used; the others are ignored.
// Undo counts are compared before and after a command, since a command that changes something adds
// one snapshot however many objects it touches, and a refused one adds none.
struct FormatFixture : qlx::test::NewReportFixture {
  // Top is 0 and height 20 for every object; tests with several objects pass different lefts to
  // keep them apart.
  template <typename T = TqlxMemoView> T *Add(const QString &name, double left = 0, double width = 40) {
    auto *object = new T(report.FindObject("MasterData1"));
    object->SetName(name);
    object->SetBounds(left, 0, width, 20);
    return object;
  }
  // The controls carry the state after the click, so Bold set to true asks for bold rather than
  // toggling it. The result is false if nothing was changed. Requests with a font or a check mark
  // are built by the tests themselves.
  bool Click(int tag, TqlxFormatControls controls = {}, TColor color = clNone) {
    TqlxFormatRequest request;
    request.Tag = tag;
    request.Controls = std::move(controls);
    request.Color = color;
    return ApplyFormat(designer, request);
  }
  int Snapshots() { return designer.UndoBuffer().UndoCount(); }
};

TEST_F(FormatFixture, BoldOnTwoMemosIsOneSnapshotAndTheNextMemoLooksLikeTheLastFormatted) {
  auto *a = Add("A"), *b = Add("B", 50);
  Select({a, b});
  const int before = Snapshots();
  TqlxFormatControls bold;
  bold.Bold = true;
  ASSERT_TRUE(Click(ftBold, bold));
  EXPECT_TRUE(a->Font()->Style().Contains(fsBold));
  EXPECT_TRUE(b->Font()->Style().Contains(fsBold));
  EXPECT_EQ(Snapshots(), before + 1);
  // The controls passed here have Bold off, yet the memos stay bold: a colour click reads the
  // colour alone.
  ASSERT_TRUE(Click(ftFontColor, {}, clRed));
  // The next text object drawn takes that look.
  TqlxPaletteInsertion insertion(designer);
  // Arms the workspace with a memo to insert; the mouse drag that follows draws it, and insertion
  // has to live until the button is released.
  designer.Workspace().SetInsertion(&TqlxMemoView::StaticClassInfo(), 0, 30, 20);
  TqlxDesignerWorkspace &ws = designer.Workspace();
  ws.MouseMove({}, 40, 300);
  ws.MouseDown(mbLeft, {}, 40, 300);
  ws.MouseMove({ssLeft}, 140, 320);
  ws.MouseUp(mbLeft, {}, 140, 320);
  auto *next = dynamic_cast<TqlxMemoView *>(designer.SelectedObjects().front());
  // The new object becomes the selection. Without the comparison with a and b the test could pass
  // on one of them, as both are red and bold already.
  ASSERT_TRUE(next && next != a && next != b);
  EXPECT_EQ(next->Font()->Color(), clRed);
  EXPECT_TRUE(next->Font()->Style().Contains(fsBold));
}

TEST_F(FormatFixture, AFontOrFrameChangeClearsTheStyleAndTheComboShowsNoStyle) {
  auto *memo = Add("A");
  Select({memo});
  for (int tag : {int(ftFontName), int(ftFrameAll), int(ftShadow)}) {
    // Set anew in each round, because the click of the round before has cleared it. The ASSERT
    // below makes sure there is a style to lose.
    memo->SetStyle("Title");
    ASSERT_EQ(memo->Style(), "Title");
    TqlxFormatControls controls;
    controls.FontName = "Courier New";
    Click(tag, controls);
    EXPECT_EQ(memo->Style(), "") << tag;
  }
  EXPECT_EQ(memo->Font()->Name(), "Courier New");
  EXPECT_EQ(ToolbarStateOf(designer).Shown.StyleIndex, 0);
  // Alignment keeps the style.
  memo->SetStyle("Title");
  Click(ftAlignRight);
  EXPECT_EQ(memo->Style(), "Title");
}

TEST_F(FormatFixture, AFontChosenInTheFontDialogOutlivesReloadingTheTemplate) {
  TqlxStyleItem *title = report.Styles().Add();
  title->SetName("Title");
  title->Font()->SetName("Times New Roman");
  auto *memo = Add("Styled");
  memo->SetStyle("Title");
  // The memo starts with the style's font, so Courier New after reloading can come only from the
  // font dialog.
  ASSERT_EQ(memo->Font()->Name(), "Times New Roman");
  Select({memo});
  TFont chosen;
  chosen.SetName("Courier New");
  chosen.SetSize(20);
  TqlxFormatRequest request;
  request.Tag = ftFont;
  // The request holds just a pointer, so chosen must outlive the ApplyFormat call.
  request.Font = &chosen;
  ASSERT_TRUE(ApplyFormat(designer, request));
  TMemoryStream stream;
  report.SaveToStream(stream);
  // Saving leaves the position at the end of the stream, where loading would find nothing.
  stream.SetPosition(0);
  TqlxReport reloaded;
  reloaded.LoadFromStream(stream);
  auto *again = dynamic_cast<TqlxMemoView *>(reloaded.FindObject("Styled"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Font()->Name(), "Courier New");
  EXPECT_EQ(again->Font()->Size(), 20);
  // Looks at the memo in the designer, not at the reloaded one: it has lost its style as well.
  EXPECT_EQ(ToolbarStateOf(designer).Shown.StyleIndex, 0);
}

TEST_F(FormatFixture, TextAlignmentButtonsMapToTheirAlignmentsNotToTheEnumOrder) {
  auto *memo = Add("A");
  Select({memo});
  struct Case {
    int tag;
    // The flags stand in button order: left, centre, right, justify here, and top, middle, bottom
    // in v.
    std::array<bool, 4> h;
    std::array<bool, 3> v;
    TqlxHAlign hAlign;
    TqlxVAlign vAlign;
  };
  // The memo is not reset between rows, so their order matters: the vertical rows expect the
  // haBlock left by the justify row. Justify and bottom are sent with all flags off and still take
  // effect, so there the tag alone decides.
  const Case cases[] = {
      {ftAlignLeft, {true, false, false, false}, {}, haLeft, vaTop},
      {ftAlignCenter, {false, true, false, false}, {}, haCenter, vaTop},
      {ftAlignRight, {false, false, true, false}, {}, haRight, vaTop},
      {ftAlignJustify, {}, {}, haBlock, vaTop},
      {ftAlignMiddle, {}, {false, true, false}, haBlock, vaCenter},
      {ftAlignBottom, {}, {}, haBlock, vaBottom},
      {ftAlignTop, {}, {true, false, false}, haBlock, vaTop},
  };
  for (const Case &c : cases) {
    TqlxFormatControls controls;
    controls.HAlign = c.h;
    controls.VAlign = c.v;
    ASSERT_TRUE(Click(c.tag, controls));
    EXPECT_EQ(memo->HAlign(), c.hAlign) << c.tag;
    EXPECT_EQ(memo->VAlign(), c.vAlign) << c.tag;
  }
  // The buttons show it back.
  memo->SetHAlign(haCenter);
  // Set on the memo directly, so that reading the state is checked apart from the click handling.
  memo->SetVAlign(vaBottom);
  const TqlxFormatControls shown = ToolbarStateOf(designer).Shown;
  EXPECT_EQ(shown.HAlign, (std::array<bool, 4>{false, true, false, false}));
  EXPECT_EQ(shown.VAlign, (std::array<bool, 3>{false, false, true}));
}

TEST_F(FormatFixture, TextsThatAreNoNumberOrNoSizeChangeNothingAndTakeNoSnapshot) {
  auto *memo = Add("A");
  Select({memo});
  struct Case {
    int tag;
    QString text;
    bool changes;
    double frameWidth;
  };
  // Both a comma and a point are taken as the decimal separator. The rejected rows expect 2.5, the
  // width set by the last accepted one.
  const Case cases[] = {{ftFrameWidth, "1,5", true, 1.5}, {ftFrameWidth, "2.5", true, 2.5},
                        {ftFrameWidth, "wide", false, 2.5}, {ftFontSize, "10.5", false, 2.5},
                        {ftFontSize, "", false, 2.5}, {ftFontSize, "0", false, 2.5}};
  for (const Case &c : cases) {
    const int before = Snapshots();
    TqlxFormatControls controls;
    // Both fields get the same text; the tag picks the one that is read.
    controls.FrameWidth = controls.FontSize = c.text;
    EXPECT_EQ(Click(c.tag, controls), c.changes) << c.text.toStdString();
    EXPECT_EQ(Snapshots(), before + (c.changes ? 1 : 0));
    EXPECT_DOUBLE_EQ(memo->Frame()->Width(), c.frameWidth);
  }
  // The size the memo started with. Cutting 10.5 to 10 would leave the same value, which is why
  // the loop also checks the click's result and the snapshots.
  EXPECT_EQ(memo->Font()->Size(), 10);
}

TEST_F(FormatFixture, ProtectedObjectsStayAndFitToGridNeverLeavesAnEmptySize) {
  auto *kept = Add("Kept");
  kept->SetRestrictions(TqlxRestrictions{rfDontModify});
  // Left 5 and width 1 are both off the grid of 4, as is the height of 9 set below.
  auto *fitted = Add("Fitted", 5, 1);
  fitted->SetHeight(9);
  designer.Workspace().SetGrid(4, 4);
  Select({kept, fitted});
  ASSERT_TRUE(Click(ftFitToGrid));
  EXPECT_EQ(kept->Width(), 40);
  EXPECT_EQ(fitted->Left(), 4);
  // A width of 1 would be fitted to 0, so it becomes one grid step instead, while left goes from 5
  // to 4 and height from 9 to 8.
  EXPECT_EQ(fitted->Width(), 4);
  EXPECT_EQ(fitted->Height(), 8);
  Select({kept});
  // With nothing but a protected object selected there is nothing to change, so the click reports
  // false.
  EXPECT_FALSE(Click(ftFrameAll));
  EXPECT_TRUE(kept->Frame()->Typ().Empty());
}

TEST_F(FormatFixture, FillColourOnADialogPageRecoloursTheWorkspace) {
  auto *dialog = new TqlxDialogPage(&report);
  dialog->SetName("Dialog1");
  designer.SetPage(dialog);
  Select({dialog});
  ASSERT_TRUE(Click(ftFillColor, {}, 0x00FF00));
  EXPECT_EQ(dialog->Color(), TColor(0x00FF00));
  // The workspace has a page colour of its own, which must follow the dialog's.
  EXPECT_EQ(designer.Workspace().PageColor(), TColor(0x00FF00));
}

TEST_F(FormatFixture, DotMatrixBitsToggleByTheItemsCheckMark) {
  auto *memo = Add<TqlxDMPMemoView>("D");
  Select({memo});
  TqlxFormatRequest request;
  // The tag is ftDMPBold plus the style's enum value, so these tags depend on the order of that
  // enum.
  request.Tag = ftDMPBold + int(fsxWide);
  ASSERT_TRUE(ApplyFormat(designer, request));
  EXPECT_TRUE(memo->FontStyle().Contains(fsxWide));
  EXPECT_TRUE(ToolbarStateOf(designer).DotMatrixChecks[fsxWide]);
  // The check mark is the one from before the click: an unchecked item adds its style, a checked
  // one removes it.
  request.DMPChecked = true;
  ASSERT_TRUE(ApplyFormat(designer, request));
  EXPECT_FALSE(memo->FontStyle().Contains(fsxWide));
}

TEST_F(FormatFixture, ControlsAreEnabledByTheFirstObjectOrBySeveral) {
  auto *line = Add<TqlxLineView>("Line");
  auto *memo = Add("Memo", 50);
  struct Case {
    std::vector<TqlxComponent *> selection;
    // Expected states in the order in which the loop below compares them.
    bool font, textAlign, frameLines, frameLook, fill;
  };
  const Case cases[] = {
      // A line has a frame but neither font nor fill colour.
      {{line}, false, false, false, true, false},
      // With several selected the formatting buttons are enabled although the first is a line.
      {{line, memo}, true, true, true, true, false},
      {{memo}, true, true, true, true, true},
      {{designer.Page()}, true, false, true, true, true},
  };
  for (const Case &c : cases) {
    Select(c.selection);
    const TqlxFormatToolbarState state = ToolbarStateOf(designer);
    // Names the case in a failure message: Line1 is the line alone, Line2 the line together with
    // the memo.
    const std::string name = c.selection.front()->Name().toStdString() + std::to_string(c.selection.size());
    EXPECT_EQ(state.FontEnabled, c.font) << name;
    EXPECT_EQ(state.TextAlignEnabled, c.textAlign) << name;
    EXPECT_EQ(state.FrameLinesEnabled, c.frameLines) << name;
    EXPECT_EQ(state.FrameLookEnabled, c.frameLook) << name;
    EXPECT_EQ(state.FillEnabled, c.fill) << name;
  }
  // With several selected, the buttons are released and the combos empty.
  memo->Font()->SetStyle(TFontStyles{fsBold});
  // The bold memo comes first here, so the released button is due to the number of objects and not
  // to a first object without a font.
  Select({memo, line});
  EXPECT_FALSE(ToolbarStateOf(designer).Shown.Bold);
  EXPECT_TRUE(ToolbarStateOf(designer).Shown.FontName.isEmpty());
  Select({memo});
  EXPECT_TRUE(ToolbarStateOf(designer).Shown.Bold);
}

} // namespace

namespace {

TEST_F(FormatFixture, TheHighlightEditedOnTheFirstMemoGoesToTheOtherSelectedMemosInOneStep) {
  auto *a = Add("A"), *b = Add("B", 50), *locked = Add("Locked", 100);
  auto *line = Add<TqlxLineView>("Line", 150);
  locked->SetRestrictions({rfDontModify});
  Select({a, b, locked, line});
  const int before = Snapshots();
  int opened = 0;
  auto edit = [&](bool ok) {
    return [&, ok](TqlxMemoView &memo) {
      ++opened;
      // The dialog works on the first selected memo itself; the others get its highlight
      // afterwards.
      EXPECT_EQ(&memo, a);
      memo.Highlight()->SetCondition("Value < 0");
      memo.Highlight()->SetColor(clRed);
      return ok;
    };
  };
  // Cancel copies nothing and takes no snapshot.
  EXPECT_FALSE(EditSelectionHighlight(designer, edit(false)));
  EXPECT_TRUE(b->Highlight()->Condition().isEmpty());
  EXPECT_EQ(Snapshots(), before);
  ASSERT_TRUE(EditSelectionHighlight(designer, edit(true)));
  EXPECT_EQ(b->Highlight()->Condition(), "Value < 0");
  EXPECT_EQ(b->Highlight()->Color(), clRed);
  // The protected memo is skipped, and the line, which is no memo, does not stop the others from
  // getting the highlight.
  EXPECT_TRUE(locked->Highlight()->Condition().isEmpty());
  EXPECT_EQ(Snapshots(), before + 1);
  // OK is a step of its own even when it changed nothing.
  ASSERT_TRUE(EditSelectionHighlight(designer, edit(true)));
  EXPECT_EQ(Snapshots(), before + 2);
  // A first object that is no text, or one protected, opens nothing.
  Select({line, a});
  EXPECT_FALSE(EditSelectionHighlight(designer, edit(true)));
  Select({locked, a});
  EXPECT_FALSE(EditSelectionHighlight(designer, edit(true)));
  // One Cancel and two OKs. The last two selections never reached the dialog, although a, which
  // can be edited, was their second object.
  EXPECT_EQ(opened, 3);
}

} // namespace
