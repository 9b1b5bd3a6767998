// The Text, Frame and Align toolbars clicked as a user would: every selected
// object changes in one undo step, the colour button's selector colours the
// selection, the controls show the selection, and the saved template holds it;
// the Standard toolbar holds the page, edit and grid commands as pictures.
#include "designer_ui/toolbars/format_toolbars.h"

#include "designer_ui/orders_window_fixture.h"
#include "designer/settings/designer_component.h"
#include "designer/toolbars/align_commands.h"
#include "designer_ui/selectors/color_selector.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/forms/ui_services.h"
#include "report/document/report.h"
#include "report/objects/frame.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/styles.h"
#include "report/resources/resources.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using qlx::designer_ui::TFormatToolbars;

// Drives the designer window's toolbars with mouse clicks, key presses and triggered actions, then
// reads the outcome back from the report objects, the undo buffer, the controls and, where xmllint
// is installed, the saved template. SetUp leaves the memos No and Cust selected, so a test starts
// with a selection of two unless it selects something else. A command is found as a QAction and
// clicked through the widget its toolbar made for it. Further down, a second fixture works on a
// dot-matrix report, and the gradient test builds its own form after setting up a designer
// component.
struct ToolbarsFixture : qlx::test::OrdersWindowFixture {
  TFormatToolbars *bars = nullptr;
  TqlxMemoView *no = nullptr, *cust = nullptr;

  // The base SetUp has to run first, because window, form and report are used right after it. The
  // memos are borrowed from the report; if one is missing or of another type, the cast gives null
  // and the test stops here instead of crashing later.
  void SetUp() override {
    OrdersWindowFixture::SetUp();
    // Hidden at first start; the user shows it from the Toolbars menu.
    window->findChild<QToolBar *>("AlignTB")->show();
    bars = window->FormatToolbars();
    no = dynamic_cast<TqlxMemoView *>(report.FindObject("No"));
    cust = dynamic_cast<TqlxMemoView *>(report.FindObject("Cust"));
    ASSERT_TRUE(no && cust);
    Select({no, cust});
  }
  // Clicks the widget that the named toolbar holds for the action, so an action that is not on
  // that bar fails the assertion. The assertion leaves only this helper: the calling test runs on,
  // and its own expectations then fail too.
  void ClickButton(const char *bar, QAction *action) {
    QWidget *button = window->findChild<QToolBar *>(bar)->widgetForAction(action);
    ASSERT_TRUE(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // The value of an XPath over the saved template.
  std::string Saved(const QString &xpath) {
    // Each call saves the report as it stands at that moment, over the file of the call before.
    // Callers check for xmllint first; its output ends in a line break, which is trimmed so that
    // results compare as plain values.
    const QString file = dir.File("saved.qx3");
    report.SaveToFile(file);
    const auto result = qlx::test::RunTool("xmllint", {"--xpath", xpath, file});
    return QString::fromStdString(result.out).trimmed().toStdString();
  }
};

TEST_F(ToolbarsFixture, BoldOnTwoMemosIsOneUndoStepAndIsSaved) {
  const int before = form.UndoBuffer().UndoCount();
  ClickButton("TextTB", bars->Button(ftBold));
  EXPECT_TRUE(no->Font()->Style().Contains(fsBold));
  EXPECT_TRUE(cust->Font()->Style().Contains(fsBold));
  EXPECT_EQ(form.UndoBuffer().UndoCount(), before + 1);
  // Two selected: the button is released again, as for any selection of several.
  EXPECT_FALSE(bars->Button(ftBold)->isChecked());
  Select({no});
  EXPECT_TRUE(bars->Button(ftBold)->isChecked());
  // The skip stands after the checks in memory, so those count on a machine without xmllint too.
  // GTEST_SKIP returns from the test at once, and what follows runs only with the tool.
  if (!qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(Saved("string(//TqlxMemoView[@Name='Cust']/@Font.Style)"), "1");
  form.Undo();
  // The memo is looked up again by name, so the check does not depend on the old pointer surviving
  // the undo.
  EXPECT_FALSE(dynamic_cast<TqlxMemoView *>(report.FindObject("Cust"))->Font()->Style().Contains(fsBold));
}

TEST_F(ToolbarsFixture, FrameWidthTypedWithACommaAndTheAlignPaletteAct) {
  QComboBox *width = bars->FrameWidthCombo();
  ASSERT_TRUE(width->isEnabled());
  width->lineEdit()->setText("1,5");
  // Setting the text only fills the edit line; the Return key is what enters it. The comma is read
  // as a decimal separator, so "1,5" becomes 1.5, and the template checked below holds it with a
  // dot.
  QTest::keyClick(width->lineEdit(), Qt::Key_Return);
  EXPECT_DOUBLE_EQ(cust->Frame()->Width(), 1.5);
  // The palette's actions are found by object name, "Align" followed by the command's number.
  QAction *alignLefts = window->findChild<QToolBar *>("AlignTB")->findChild<QAction *>("Align0");
  ASSERT_TRUE(alignLefts);
  ClickButton("AlignTB", alignLefts);
  EXPECT_EQ(cust->Left(), no->Left());
  if (!qlx::test::HaveTool("xmllint"))
    GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(Saved("string(//TqlxMemoView[@Name='Cust']/@Frame.Width)"), "1.5");
}

TEST_F(ToolbarsFixture, TheAlignPaletteEnablesACommandOnlyForASelectionItCanActOn) {
  TqlxComponent *amt = report.FindObject("Amt");
  auto *palette = window->findChild<QToolBar *>("AlignTB");
  // Gives one digit for each command in the order of the command numbers, twelve in all. Comparing
  // the whole string shows at a glance which command is wrongly on or off.
  const auto enabled = [palette] {
    QString shown;
    for (int i = 0; i <= acSameHeight; ++i)
      shown += palette->findChild<QAction *>(QStringLiteral("Align%1").arg(i))->isEnabled() ? '1' : '0';
    return shown.toStdString();
  };
  // Lefts, centres, rights, tops, middles, bottoms, spacing (2), centring in the band (2), sizes (2).
  const struct {
    std::vector<TqlxComponent *> selection;
    // Positions count from 0. For {no} only 8 and 9 are set: centring in the band works on one
    // object, while aligning and sizing need a second one to go by. With two objects everything
    // but the spacing at 6 and 7 is on, and the third object turns that on as well.
    const char *expected;
  } cases[] = {
      {{form.Page()}, "000000000000"},
      {{no}, "000000001100"},
      {{no, cust}, "111111001111"},
      {{no, cust, amt}, "111111111111"},
  };
  for (const auto &c : cases) {
    Select(c.selection);
    EXPECT_EQ(enabled(), c.expected) << c.selection.size() << " selected";
  }
  // The last case left three objects selected with every command enabled, so the zeros expected
  // here come from the change of tab.
  form.SelectTab(0);
  EXPECT_EQ(enabled(), "000000000000") << "the code page";
}

TEST_F(ToolbarsFixture, TheFillColourButtonsSelectorColoursTheSelection) {
  ClickButton("FrameTB", bars->Button(ftFillColor));
  TqlxColorSelector *selector = nullptr;
  // The selector's popup is a window of its own.
  for (QWidget *top : QApplication::topLevelWidgets())
    if (top->isVisible())
      if (auto *found = dynamic_cast<TqlxColorSelector *>(top->findChild<QWidget *>("ColorSelector")))
        selector = found;
  // The loop accepts a selector only by both object name and type, inside a visible top-level
  // window. Without this stop a popup that failed to open would lead to a click on a null widget.
  ASSERT_TRUE(selector);
  // Row 1, column 3: red.
  QTest::mouseClick(selector, Qt::LeftButton, {}, QPoint(3 * 18 + 12, 18 + 12));
  // The click went to x = 3 * 18 + 12 = 66 and y = 18 + 12 = 30 within the selector. Both memos
  // must take the colour, not just the first.
  EXPECT_EQ(no->Color(), clRed);
  EXPECT_EQ(cust->Color(), clRed);
}

TEST_F(ToolbarsFixture, ControlsFollowTheSelectionAndTheCodePageDisablesThem) {
  // Not a dot-matrix report: the font-settings button drops nothing down.
  EXPECT_EQ(bars->Button(ftFont)->menu(), nullptr);
  // From here one object is selected instead of the two from SetUp, so the controls have a single
  // set of values to show.
  Select({report.FindObject("Amt")});
  EXPECT_TRUE(bars->Button(ftAlignRight)->isChecked());
  EXPECT_FALSE(bars->Button(ftAlignLeft)->isChecked());
  EXPECT_TRUE(bars->Button(ftFrameTop)->isChecked());
  EXPECT_EQ(bars->FontSizeCombo()->currentText(), "10");
  EXPECT_EQ(bars->StyleCombo()->currentText(), "No style");
  // Found by type alone, without a name: this relies on the first combo box of the Standard
  // toolbar being the zoom.
  auto *zoom = window->findChild<QToolBar *>("StandardTB")->findChild<QComboBox *>();
  ASSERT_NE(zoom, nullptr);
  EXPECT_TRUE(zoom->isEnabled());
  // Tab 0 is the code page and tab 1 the data page. The zoom was enabled just before, so its state
  // here is a real change.
  form.SelectTab(0);
  EXPECT_FALSE(bars->Button(ftBold)->isEnabled());
  EXPECT_FALSE(zoom->isEnabled()) << "the code page has nothing to zoom";
  form.SelectTab(1);
  EXPECT_FALSE(zoom->isEnabled()) << "the data page is shown at its own size";
}

// The highlight button shows on the Text toolbar and opens the highlight
// dialog on the first selected text; after OK every selected text has its
// highlight, in one undo step.
TEST_F(ToolbarsFixture, TheHighlightButtonGivesEverySelectedTextTheEditedHighlight) {
  window->RefreshControls();
  QAction *button = bars->Button(ftHighlight);
  ASSERT_TRUE(button->isVisible());
  const int before = form.UndoBuffer().UndoCount();
  const QString condition = "<Orders.\"Amount\"> > 100";
  bool answered = false;
  // The timer is set before the click because the click does not return while the modal dialog is
  // open; the lambda then runs from the dialog's own event loop. Its captures by reference stay
  // valid, since the test waits in that click.
  QTimer::singleShot(0, [&] {
    QWidget *dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "TqlxHighlightEditorForm");
    dialog->findChild<QLineEdit *>("ConditionE")->setText(condition);
    dialog->findChild<QCheckBox *>("BoldCB")->setChecked(true);
    answered = true;
    // Accepting ends the modal loop, which lets ClickButton return. Without it the test would hang
    // in the click.
    static_cast<QDialog *>(dialog)->accept();
  });
  ClickButton("TextTB", button);
  // An assertion that fails inside the lambda leaves only the lambda, and a dialog that never
  // opened would run none of it. The flag shows that the values were really entered.
  EXPECT_TRUE(answered);
  for (TqlxMemoView *memo : {no, cust}) {
    EXPECT_EQ(memo->Highlight()->Condition(), condition) << memo->Name().toStdString();
    EXPECT_TRUE(memo->Highlight()->Font()->Style().Contains(fsBold)) << memo->Name().toStdString();
  }
  EXPECT_EQ(form.UndoBuffer().UndoCount(), before + 1);
}

// Its command buttons are pictures (the menus show the same ones), and so are
// the code page's.
TEST_F(ToolbarsFixture, EveryButtonOfTheShownToolbarsFitsAWindowAsWideAsTheScreen) {
  window->resize(1280, 800);
  // The new size reaches the toolbars' layout through events, so these are handled before any
  // visibility is read.
  QApplication::processEvents();
  for (const char *name : {"StandardTB", "AlignTB", "TextTB", "FrameTB"}) {
    auto *bar = window->findChild<QToolBar *>(name);
    ASSERT_TRUE(bar && bar->isVisible()) << name;
    for (QAction *action : bar->actions())
      if (!action->isSeparator() && action->isVisible()) {
        // A QToolBar that is too narrow keeps the widgets of the actions that do not fit but hides
        // them behind its extension button. Visibility, not mere existence, is therefore what
        // tells whether a button fits.
        EXPECT_TRUE(bar->widgetForAction(action) && bar->widgetForAction(action)->isVisible())
            << name << " hides " << action->toolTip().toStdString() << " behind its arrow";
      }
  }
}

TEST_F(ToolbarsFixture, TheStandardAndCodeToolbarsShowTheirPictures) {
  auto *bar = window->findChild<QToolBar *>("StandardTB");
  const TImageList &images = qlxResources().DesgnButtonsList();
  // Pairs each command with the index of its picture in the shared image list: 0 to 15 here, and
  // 16 to 18 for the three grid buttons checked after the loop.
  const std::pair<TqlxDesignerCommandId, int> pictures[] = {
      {dcNewReport, 0},  {dcOpen, 1},         {dcSave, 2},       {dcPreview, 3}, {dcNewPage, 4}, {dcNewDialog, 5},
      {dcDeletePage, 6}, {dcPageSettings, 7}, {dcVariables, 8},  {dcCut, 9},     {dcCopy, 10},   {dcPaste, 11},
      {dcUndo, 12},      {dcRedo, 13},        {dcGroup, 14},     {dcUngroup, 15}};
  // Captures bar by reference on purpose: bar is pointed at CodeTB further down, and the same
  // lambda then looks up the buttons there. A capture by value would go on searching the Standard
  // toolbar.
  auto expectPicture = [&](QAction *action, int image) {
    const auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
    ASSERT_NE(button, nullptr) << action->text().toStdString();
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // Icons cannot be compared directly, so both are rendered at 16 by 16 and compared pixel by
    // pixel.
    EXPECT_EQ(button->icon().pixmap(16, 16).toImage(), ImageListIcon(images, image).pixmap(16, 16).toImage())
        << action->text().toStdString();
  };
  for (const auto &[id, image] : pictures)
    expectPicture(window->Action(id), image);
  expectPicture(bars->ShowGridButton(), 16);
  expectPicture(bars->AlignToGridButton(), 17);
  expectPicture(bars->Button(ftFitToGrid), 18);

  // The code page's toolbar likewise.
  bar = window->findChild<QToolBar *>("CodeTB");
  ASSERT_NE(bar, nullptr);
  // Open and Save of the script use pictures 1 and 2, the same ones as the report's Open and Save
  // above.
  const std::pair<const char *, int> codeButtons[] = {{"OpenScriptB", 1},  {"SaveScriptB", 2},  {"RunScriptB", 71},
                                                      {"RunToCursorB", 82}, {"StepScriptB", 75}, {"StopScriptB", 76},
                                                      {"EvaluateB", 77},   {"BreakPointB", 81}};
  for (const auto &[name, image] : codeButtons) {
    auto *action = bar->findChild<QAction *>(name);
    ASSERT_NE(action, nullptr) << name;
    expectPicture(action, image);
  }
}

} // namespace

namespace {

struct DotMatrixToolbarsFixture : qlx::test::OrdersWindowFixture {
  // Set in the fixture's hook and not in the test body, so that the designer is set up on a report
  // that is already dot-matrix.
  void BeforeDesigning() override { report.SetDotMatrixReport(true); }
};

TEST_F(DotMatrixToolbarsFixture, FontSettingsDropDownTheDotMatrixStylesOnADotMatrixReport) {
  Select({report.FindObject("Cust")});
  QAction *fontSettings = window->FormatToolbars()->Button(ftFont);
  // On other reports this button has no menu at all, so the pointer is checked before its actions
  // are read.
  ASSERT_TRUE(fontSettings->menu());
  const QList<QAction *> items = fontSettings->menu()->actions();
  ASSERT_EQ(items.size(), 9);
  EXPECT_EQ(items.at(0)->text(), "Bold");
  // Clicking the button itself opens no font dialog.
  const int before = form.UndoBuffer().UndoCount();
  fontSettings->trigger();
  EXPECT_EQ(form.UndoBuffer().UndoCount(), before);
}

} // namespace

namespace {

TEST_F(ToolbarsFixture, TheStandardToolbarHoldsThePageEditAndGridCommands) {
  auto *bar = window->findChild<QToolBar *>("StandardTB");
  QStringList texts;
  // Separators and actions without a text are left out; the rest is joined in toolbar order, so a
  // moved command fails the comparison just like a missing one.
  for (QAction *action : bar->actions())
    if (!action->isSeparator() && !action->text().isEmpty())
      texts << action->text();
  EXPECT_EQ(texts.join('|').toStdString(),
            "New Report|Open...|Save|Preview|New Page|New Dialog|Delete Page|Page Settings...|Variables...|Cut|Copy|"
            "Paste|Undo|Redo|Group|Ungroup|Show Grid|Align to Grid|Fit to Grid");
  TqlxDesignerWorkspace &ws = form.Workspace();
  const bool grid = ws.ShowGrid(), align = ws.GridAlign();
  // The starting state is read, not assumed: the buttons must agree with the workspace first, and
  // after one click each setting must be the opposite of what was read.
  ASSERT_TRUE(bars->ShowGridButton()->isChecked() == grid && bars->AlignToGridButton()->isChecked() == align);
  QTest::mouseClick(bar->widgetForAction(bars->ShowGridButton()), Qt::LeftButton);
  QTest::mouseClick(bar->widgetForAction(bars->AlignToGridButton()), Qt::LeftButton);
  EXPECT_EQ(ws.ShowGrid(), !grid);
  EXPECT_EQ(ws.GridAlign(), !align);
  // Fit to Grid: one snapshot for the selection, an empty width becomes one step.
  cust->SetWidth(1);
  // Counted after SetWidth, so the difference of one belongs to the click alone.
  const int before = form.UndoBuffer().UndoCount();
  QTest::mouseClick(bar->widgetForAction(bars->Button(ftFitToGrid)), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(cust->Width(), ws.GridX());
  EXPECT_EQ(form.UndoBuffer().UndoCount(), before + 1);
  // Only the page selected: nothing to fit.
  Select({form.Page()});
  EXPECT_FALSE(bars->Button(ftFitToGrid)->isEnabled());
}

} // namespace

namespace {

TEST_F(ToolbarsFixture, TheStyleListShowsWhatTheStyleEditorMade) {
  // This callback takes the place of the style editor: it changes the report it is given and
  // returns true, as if the dialog had been confirmed.
  window->Dialogs().Styles = [](TqlxReport &edited) {
    edited.Styles().Add()->SetName("Emphasis");
    return true;
  };
  window->RefreshControls();
  window->Action(dcReportStyles)->trigger();
  // findText gives -1 when the text is absent. The entry for no style must still come first, ahead
  // of the added one.
  EXPECT_NE(bars->StyleCombo()->findText("Emphasis"), -1);
  EXPECT_EQ(bars->StyleCombo()->itemText(0), qlxResources().Get("dsNoStyle"));
}

} // namespace

namespace {

TEST(ToolbarGradient, WithGradientSetTheToolbarsFadeIntoGradientEnd) {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  TqlxDesigner component(nullptr);
  // The gradient is set before the form is created. The component is not passed to the form
  // anywhere in this test, so the form has to find the settings by itself.
  component.SetGradient(true);
  component.SetGradientEnd(clRed);
  TqlxReport report;
  report.SetIniFile(dir.File("designer.ini"));
  ASSERT_TRUE(report.LoadFromFile(qlx::test::FixturePath("export/orders_list.qx3")));
  TqlxDesignerForm form(nullptr);
  form.Setup(&report, false);
  QMainWindow *window = form.Window();
  window->resize(1200, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  // The palette toolbar stands at the left: its gradient runs across, red at its right edge.
  QToolBar *objects = nullptr;
  for (QToolBar *bar : window->findChildren<QToolBar *>())
    if (bar->orientation() == Qt::Vertical)
      objects = bar;
  ASSERT_TRUE(objects);
  // The picture is taken from the window, so the toolbar's rectangle is first mapped into window
  // coordinates.
  const QImage painted = window->grab(QRect(objects->mapTo(window, QPoint(0, 0)), objects->size())).toImage();
  const QColor edge = painted.pixelColor(painted.width() - 1, painted.height() - 2);
  // Pure red has no green in it, so green tells the two ends apart: below 60 at the red edge,
  // above 150 at the start, where the light button face still shows.
  EXPECT_GT(edge.red(), 200);
  EXPECT_LT(edge.green(), 60);
  const QColor start = painted.pixelColor(0, painted.height() - 2);
  EXPECT_GT(start.green(), 150);
  // The Text toolbar runs down from the button face to red below its last control.
  auto *text = window->findChild<QToolBar *>("TextTB");
  const QImage textBar = window->grab(QRect(text->mapTo(window, QPoint(0, 0)), text->size())).toImage();
  EXPECT_GT(textBar.pixelColor(textBar.width() - 2, textBar.height() - 1).red(), 200);
  EXPECT_GT(textBar.pixelColor(textBar.width() - 2, 0).green(), 150);
  // An answer kept ready for a question the form may ask as it goes away. ui was declared first
  // and so outlives the form.
  ui->messageAnswers = {IDNO};
}

} // namespace
