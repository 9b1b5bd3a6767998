// The object inspector's model over real report objects: rows of a selection,
// the current row across selections, committing and restoring typed values,
// keys, clicks on Boolean rows and expand boxes at several resolutions.
#include "designer/inspector/editor_rows.h"
#include "editor_test_classes.h"

#include "designer/inspector/editor_registries.h"
#include "designer/inspector/inspector_model.h"
#include "designer/inspector/type_editors.h"
#include "platform/forms/ui_services.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/resources/resources.h"

#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// Drives the inspector's model with a headless user interface: a test selects objects, finds rows
// by caption, then types, presses keys or clicks, and checks both the model's state and the
// objects themselves. The fixture cuts the shared editor registries down to the standard property
// editors and restores the full start-up set afterwards. A counter of change notices shows whether
// an action was reported once, or not at all. The last test needs no fixture, since it only
// computes a drop-down rectangle from a filled-in request.
class InspectorModel : public testing::Test {
protected:
  InspectorModel() : model(nullptr) {
    Reset();
    memo1.SetName("Memo1");
    memo2.SetName("Memo2");
    band.SetName("MasterData1");
    // Tests that replace this callback must count for themselves, or modified stays at 0.
    model.OnModify = [this] { ++modified; };
  }
  // Runs after each test, also when an ASSERT ended it early, so later tests find the full set of
  // editors again.
  ~InspectorModel() override { qlx::test::RegisterStartUpEditors(); }
  // Empties the registries first, so that component editors and the designer's property editors
  // left by earlier tests are gone and only the standard ones serve the rows.
  static void Reset() {
    FreeEditorRegistries();
    RegisterStandardPropertyEditors();
  }
  // Searches the rows shown now, from the top, and returns the first match or -1. The index goes
  // stale as soon as the selection, the tab or an expanded row changes, so tests look it up again
  // after each of these.
  int IndexOf(const QString &caption) const {
    for (int i = 0; i < model.RowCount(); ++i)
      if (model.Row(i)->Editor->GetPropName() == caption)
        return i;
    return -1;
  }
  QStringList Captions() const {
    QStringList captions;
    for (int i = 0; i < model.RowCount(); ++i)
      captions << model.Row(i)->Editor->GetPropName();
    return captions;
  }

  // Members are built in this order and destroyed in reverse: the headless interface is there
  // before the objects and the model, and the model goes before the objects it shows.
  TScopedHeadlessUI ui;
  TqlxMemoView memo1{nullptr}, memo2{nullptr};
  TqlxMasterData band{nullptr};
  TqlxInspectorModel model;
  int modified = 0;
};

TEST_F(InspectorModel, KeepsTheCurrentPropertyAcrossSelections) {
  model.SetObjects({&memo1});
  model.SetItemIndex(IndexOf("HAlign"));
  ASSERT_EQ(model.PropCaption(), "HAlign");

  model.SetObjects({&memo1, &memo2});
  EXPECT_EQ(model.PropCaption(), "HAlign");
  EXPECT_EQ(IndexOf("Name"), -1) << "a name belongs to one object only";

  // The first row becomes current, yet LastPosition still holds the caption. That is why selecting
  // memo2 next lands on HAlign again rather than on row 0.
  model.SetObjects({&band}); // a band has no HAlign
  EXPECT_EQ(model.ItemIndex(), 0);
  EXPECT_EQ(model.LastPosition(), "HAlign");

  model.SetObjects({&memo2});
  EXPECT_EQ(model.PropCaption(), "HAlign");
  model.SetObjects({});
  EXPECT_EQ(model.RowCount(), 0);
  EXPECT_EQ(model.ItemIndex(), -1);
}

TEST_F(InspectorModel, EventsHaveTheirOwnTab) {
  model.SetObjects({&memo1});
  EXPECT_EQ(IndexOf("OnBeforePrint"), -1);
  EXPECT_NE(IndexOf("Left"), -1);
  model.SetTab(TqlxInspectorTab::Events);
  // Switching the tab leaves no row current, so a test has to choose one before it types.
  EXPECT_EQ(model.ItemIndex(), -1);
  const QStringList events = Captions();
  EXPECT_TRUE(events.contains("OnBeforePrint"));
  EXPECT_TRUE(events.contains("OnAfterData"));
  for (const QString &caption : events)
    EXPECT_TRUE(caption.startsWith("On")) << caption.toStdString();

  // Without a designer's handler the event name is simply typed.
  model.SetItemIndex(IndexOf("OnBeforePrint"));
  model.SetEditText("Memo1OnBeforePrint");
  model.KeyDown(Qt::Key_Return, 10);
  EXPECT_EQ(memo1.OnBeforePrint(), "Memo1OnBeforePrint");

  QString asked;
  // The callback stands in for the designer: it sets the value through the editor it is given, and
  // its true result makes RunDialog report a change. EditText must then show the new name without
  // another selection.
  model.OnEditEventHandler = [&asked](TqlxPropertyEditor &editor) {
    asked = editor.GetPropName();
    editor.SetValueText("Handler");
    return true;
  };
  model.SetItemIndex(IndexOf("OnAfterData"));
  EXPECT_TRUE(model.RunDialog());
  EXPECT_EQ(asked, "OnAfterData");
  EXPECT_EQ(model.EditText, "Handler");
  // One notice for the name typed and entered, one for the handler set through RunDialog.
  EXPECT_EQ(modified, 2);
}

TEST_F(InspectorModel, CommitsAndRestoresTypedValues) {
  memo1.SetLeft(8);
  model.SetObjects({&memo1});
  const int left = IndexOf("Left");
  model.SetItemIndex(left);
  ASSERT_EQ(model.EditText, "8");

  // Escape before Enter: the old text, without a message.
  model.SetEditText("40");
  EXPECT_TRUE(model.KeyDown(Qt::Key_Escape, 10));
  // Enter after Escape finds nothing pending, so it is still handled but writes nothing and
  // reports no change.
  EXPECT_TRUE(model.KeyDown(Qt::Key_Return, 10));
  EXPECT_EQ(model.EditText, "8");
  EXPECT_FALSE(model.EditModified);
  EXPECT_TRUE(ui->messages.empty());
  EXPECT_EQ(memo1.Left(), 8);

  // An invalid number: the error is shown and the old value comes back.
  model.SetEditText("4x");
  model.KeyDown(Qt::Key_Return, 10);
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_TRUE(ui->messages[0].text.contains("4x"));
  EXPECT_EQ(model.EditText, "8");
  // Neither the cancelled text nor the refused one may count as a change; the first notice comes
  // with the 40 below.
  EXPECT_EQ(modified, 0);

  // Leaving the row commits what was typed.
  model.SetEditText("40");
  model.KeyDown(Qt::Key_Down, 10);
  EXPECT_EQ(memo1.Left(), 40);
  EXPECT_EQ(modified, 1);
  EXPECT_EQ(model.ItemIndex(), left + 1);
}

// The designer redraws when told of a change, and the edit losing the focus
// then asks for a commit of its own: the typing was taken once already.
TEST_F(InspectorModel, ACommitAskedForWhileAChangeIsToldWritesNothingMore) {
  model.SetObjects({&memo1});
  model.SetItemIndex(IndexOf("Left"));
  model.OnModify = [this] {
    ++modified;
    // Making the current row current again is the nested request to commit. If the typed text were
    // still pending at this point, it would be written a second time and modified would pass 1.
    model.SetItemIndex(model.ItemIndex());
  };
  model.SetEditText("40");
  model.KeyDown(Qt::Key_Return, 10);
  EXPECT_EQ(memo1.Left(), 40);
  EXPECT_EQ(modified, 1);
  EXPECT_FALSE(model.EditModified);
}

TEST_F(InspectorModel, KeysMoveWithinTheRows) {
  model.SetObjects({&memo1});
  const int last = model.RowCount() - 1;
  struct Step {
    int key;
    int expected;
  };
  // The second argument of KeyDown is the page size, here 5. Up at row 0 stays there; a page down
  // gives 5, Down 6, a page up 6 - 5 = 1, and the next one stops at 0 instead of -4. The steps
  // build on each other, so their order matters.
  for (const Step &step : {Step{Qt::Key_Up, 0}, Step{Qt::Key_PageDown, 5}, Step{Qt::Key_Down, 6},
                           Step{Qt::Key_PageUp, 1}, Step{Qt::Key_PageUp, 0}, Step{Qt::Key_PageDown, 5}}) {
    EXPECT_TRUE(model.KeyDown(step.key, 5));
    EXPECT_EQ(model.ItemIndex(), step.expected) << step.key;
  }
  model.SetItemIndex(last);
  model.KeyDown(Qt::Key_Down, 5);
  model.KeyDown(Qt::Key_PageDown, 5);
  EXPECT_EQ(model.ItemIndex(), last);
  // A key that does not move the row is reported as not handled.
  EXPECT_FALSE(model.KeyDown(Qt::Key_A, 5));
}

TEST_F(InspectorModel, ABooleanClickRightOfTheDividerTogglesWithoutMakingItCurrent) {
  model.Geometry = {16, 100, 250, 96};
  model.SetObjects({&memo1});
  const int current = model.ItemIndex();
  const int wordWrap = IndexOf("WordWrap");
  const bool before = memo1.WordWrap();
  // Five pixels below the row's top, so that the click falls inside the row.
  const int y = model.Geometry.RowTop(wordWrap) + 5;

  // The divider is at x 100: a click at 105 hits the part that toggles, one at 130 lies beyond it.
  EXPECT_EQ(model.MouseDown(105, y), TqlxGridClick::Toggled);
  EXPECT_EQ(memo1.WordWrap(), !before);
  EXPECT_EQ(model.ItemIndex(), current);
  EXPECT_EQ(modified, 1);

  // Further right the click only makes the row current.
  EXPECT_EQ(model.MouseDown(130, y), TqlxGridClick::MadeCurrent);
  EXPECT_EQ(memo1.WordWrap(), !before);
  EXPECT_EQ(model.ItemIndex(), wordWrap);
  // The first click already inverted the value, so the edit shows the opposite of before.
  EXPECT_EQ(model.EditText, before ? "False" : "True");
}

TEST_F(InspectorModel, MultipleSelectionShowsTheMergedRowsAndWritesAll) {
  memo1.SetLeft(3);
  memo2.SetLeft(7);
  model.SetObjects({&memo1, &memo2, &band});
  const QStringList captions = Captions();
  EXPECT_TRUE(captions.contains("Left"));
  EXPECT_FALSE(captions.contains("HAlign"));
  EXPECT_FALSE(captions.contains("Name"));
  model.SetItemIndex(IndexOf("Left"));
  // The objects hold different values, 3 and 7; the edit shows that of the first one selected.
  EXPECT_EQ(model.EditText, "3");
  model.SetEditText("12");
  model.KeyDown(Qt::Key_Return, 10);
  EXPECT_EQ(memo1.Left(), 12);
  EXPECT_EQ(memo2.Left(), 12);
  EXPECT_EQ(band.Left(), 12);
  EXPECT_EQ(model.ComboObject(), nullptr);
}

// The first object takes 50, then the second refuses it because its limit is 10. The error is
// shown once, but the change must still be reported, since the first object keeps its new value.
TEST_F(InspectorModel, AnIncompleteWriteCountsAsAModification) {
  TEditable first, second;
  second.limit = 10;
  model.SetObjects({&first, &second});
  model.SetItemIndex(IndexOf("Count"));
  model.SetEditText("50");
  model.KeyDown(Qt::Key_Return, 10);
  EXPECT_EQ(first.count, 50);
  EXPECT_EQ(second.count, 0);
  EXPECT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(modified, 1);
}

// A styled text takes its style's colour, font and frame again whenever the
// template is read: writing one of them, or one field of one, unbinds the style of
// every selected text; other properties keep it.
TEST_F(InspectorModel, WritingALookTheStyleSetsUnbindsTheStyle) {
  struct Case {
    const char *row, *subRow, *value;
    bool unbinds;
  };
  const Case cases[] = {{"Color", nullptr, "clLime", true},
                        {"Font", "Name", "Courier New", true},
                        {"Frame", "Width", "3", true},
                        {"Left", nullptr, "12", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.row);
    // Bound again for every case, because the case before may have cleared the style.
    memo1.SetStyle("Title");
    memo2.SetStyle("Title");
    model.SetObjects({&memo1, &memo2});
    int row = IndexOf(c.row);
    ASSERT_GE(row, 0);
    if (c.subRow) {
      ASSERT_TRUE(model.ToggleExpanded(row));
      const int top = row;
      // Walks down the rows that expanding inserted until the wanted caption turns up. The level
      // check fails the test if the walk leaves the sub-rows, so a top-level row of the same name
      // cannot be taken by mistake.
      for (++row; row < model.RowCount() && model.Row(row)->Editor->GetPropName() != c.subRow; ++row)
        ASSERT_EQ(model.RowLevel(row), 1) << "no " << c.subRow << " under " << c.row;
      ASSERT_LT(row, model.RowCount());
      ASSERT_GT(row, top);
    }
    ASSERT_TRUE(model.SetItemValue(*model.Row(row), c.value));
    EXPECT_EQ(memo1.Style(), c.unbinds ? "" : "Title");
    EXPECT_EQ(memo2.Style(), c.unbinds ? "" : "Title");
  }
  // Shows that the values themselves arrived, and not only that the style was cleared; both
  // objects are sampled.
  EXPECT_EQ(memo1.Color(), clLime);
  EXPECT_EQ(memo2.Font()->Name(), "Courier New");
  EXPECT_EQ(memo1.Frame()->Width(), 3);
}

TEST_F(InspectorModel, ExpandBoxesAreClickedWhereTheyAreDrawn) {
  for (int dpi : {96, 120, 144, 192}) {
    SCOPED_TRACE(dpi);
    TqlxMemoView memo(nullptr);
    // The first number grows with the resolution: 19 at 96 dpi, 23 at 120, 27 at 144 and 35 at
    // 192.
    model.Geometry = {dpi / 6 + 3, 200, 400, dpi};
    model.SetObjects({&memo});
    const int font = IndexOf("Font");
    const TRect box = model.Geometry.ExpandBox(font, 0);
    ASSERT_EQ(model.MouseDown(box.Left + 4, box.Top + 4), TqlxGridClick::Expanded);
    // Looked up only after Font is expanded, as the row does not exist before. Level 1 proves that
    // the match is a sub-row.
    const int style = IndexOf("Style");
    ASSERT_EQ(model.RowLevel(style), 1);
    const TRect styleBox = model.Geometry.ExpandBox(style, 1);
    // The top left pixel of the box expands it, and the pixel just inside its bottom right corner,
    // clicked below, collapses it again; together they pin down the whole box.
    EXPECT_EQ(model.MouseDown(styleBox.Left, styleBox.Top), TqlxGridClick::Expanded);
    EXPECT_EQ(model.RowLevel(style + 1), 2);
    const TRect elementRow = model.Geometry.NameRect(style + 1);
    EXPECT_EQ(model.HitTest(styleBox.Left + 4, elementRow.Top + 4), TqlxInspectorHit::Name) << "elements have no box";
    EXPECT_EQ(model.HitTest(model.Geometry.SplitPos, elementRow.Top + 1), TqlxInspectorHit::Splitter);
    EXPECT_EQ(model.MouseDown(styleBox.Right - 1, styleBox.Bottom - 1), TqlxGridClick::Expanded);
    EXPECT_LT(model.RowLevel(style + 1), 2);
  }
}

TEST_F(InspectorModel, DescriptionPrefersTheClassText) {
  qlxResources().Add("propHeight.TqlxMemoView", "Text height");
  model.SetObjects({&memo1});
  model.SetItemIndex(IndexOf("Height"));
  EXPECT_EQ(model.Description(), "Text height");
  model.SetItemIndex(IndexOf("Width"));
  // No text was added for Width in this class, so the general one is used.
  EXPECT_EQ(model.Description(), qlxResources().Get("propWidth"));
  TEditable editable;
  model.SetObjects({&editable});
  model.SetItemIndex(IndexOf("Mood"));
  EXPECT_EQ(model.Description(), "") << "no hint shows no key";
}

TEST_F(InspectorModel, PickingAnObjectSelectsItAlone) {
  bool changed = false;
  model.OnSelectionChanged = [&changed] { changed = true; };
  model.SetObjects({&memo1, &memo2});
  EXPECT_EQ(TqlxInspectorModel::ObjectCaption(&memo2), "Memo2: TqlxMemoView");
  model.SelectObject(&memo2);
  EXPECT_TRUE(changed);
  EXPECT_EQ(model.ComboObject(), &memo2);
  // The Name row is back because only one object is selected now.
  EXPECT_NE(IndexOf("Name"), -1);
}

} // namespace

namespace {

TEST(InspectorDropDown, PlacedUnderTheEditWithinTheScreen) {
  TqlxDropDownRequest base;
  base.ItemHeight = 16;
  base.ScrollBarWidth = 12;
  base.Edit = Rect(500, 300, 600, 314);
  base.ValueColumnWidth = 110;
  base.GridRight = 610;
  base.Screen = Rect(0, 0, 1024, 768);
  struct Case {
    const char *name;
    int widest, sample, count;
    TRect screen;
    TRect expected;
  };
  // Worked from the base request: three entries need 3 * 16 + 2 = 50 in height, and twenty are cut
  // to eight, 8 * 16 + 2 = 130. The wide list is 140 + 18 + 8 = 166 across, the long one 140 + 12
  // + 8 = 160 with its scroll bar. On the screen 400 high the top moves to 400 - 130 = 270. A
  // width of 708 would start at 610 - 708 = -98, so the left edge becomes 0.
  const Case cases[] = {
      {"narrow: the value column's width", 40, 0, 3, base.Screen, Bounds(497, 314, 111, 50)},
      {"wide: right-aligned to the grid", 140, 18, 3, base.Screen, Bounds(610 - 166, 314, 166, 50)},
      {"long: eight entries and a scroll bar", 140, 0, 20, base.Screen, Bounds(610 - 160, 314, 160, 130)},
      {"near the bottom: moved up", 40, 0, 20, Rect(0, 0, 1024, 400), Bounds(497, 270, 111, 130)},
      {"off the left: moved right", 700, 0, 1, base.Screen, Bounds(0, 314, 708, 18)},
  };
  for (const Case &c : cases) {
    TqlxDropDownRequest request = base;
    request.WidestEntry = c.widest;
    request.SampleWidth = c.sample;
    request.Count = c.count;
    request.Screen = c.screen;
    EXPECT_EQ(DropDownRect(request), c.expected) << c.name;
  }
}

} // namespace
