// Values typed into the designer's object inspector, or picked from its
// drop-down lists with the mouse, as a user does: each is one step that one
// Undo takes back whole.
#include "designer_ui/inspector/object_inspector.h"

#include "designer/inspector/inspector_model.h"
#include "designer/inspector/property_editor.h"

#include "designer_ui/designer_ui_steps.h"
#include "designer_ui/orders_window_fixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qlx::test::RowOf;

using DesignerInspectorUndo = qlx::test::OrdersWindowFixture;

// Opens the current row's drop-down list and clicks the entry chosen from its
// entries, as the user does; the entry's text, empty when none was chosen.
QString PickWithTheMouse(TqlxObjectInspector *inspector,
                         const std::function<bool(const QString &entry)> &chosen) {
  // A row without a list hides the button; the empty result tells the caller that nothing was
  // picked.
  if (!inspector->ListButton()->isVisible())
    return {};
  // A click soon after another list closed counts as the closing click and would open nothing.
  qlx::test::WaitPastListClose();
  QTest::mouseClick(inspector->ListButton(), Qt::LeftButton);
  auto *list = inspector->DropDown() ? inspector->DropDown()->findChild<QListWidget *>() : nullptr;
  if (!list || !QTest::qWaitForWindowExposed(inspector->DropDown()))
    return {};
  // The first entry that fits wins, so a test for "not the present value" takes the first other
  // entry.
  QListWidgetItem *pick = nullptr;
  for (int i = 0; i < list->count() && !pick; ++i)
    if (chosen(list->item(i)->text()))
      pick = list->item(i);
  if (!pick)
    return {};
  // Copied before the click, which may close the list and free its items.
  const QString picked = pick->text();
  const QPoint at = list->visualItemRect(pick).center();
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
  // The value is taken only once the click is over, so the queued work has to run before the
  // caller looks.
  QCoreApplication::processEvents();
  return picked;
}

TEST_F(DesignerInspectorUndo, ATypedValueIsOneStepForThePageAndForAnObject) {
  // Without an active window the edit cannot get the keyboard focus.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  TqlxObjectInspector *inspector = window->Inspector();

  struct Case {
    const char *object, *property, *typed;
    // Reads the value from the report each time instead of through a kept pointer, because the
    // object's name changes and Undo reloads the report.
    std::function<QString()> value;
  };
  const Case cases[] = {
      {"Page1", "Name", "Summary", [&] { return report.Objects().back()->Name(); }},
      {"Cust", "Name", "Customer", [&] { return report.FindObject("Customer") ? QString("Customer") : QString("Cust"); }},
  };
  for (const Case &c : cases) {
    TqlxComponent *object = report.FindObject(c.object);
    ASSERT_NE(object, nullptr) << c.object;
    // Setting the list alone is not enough; SelectionChanged brings the inspector to the new
    // selection.
    form.SelectedObjects() = {object};
    form.SelectionChanged(TqlxDesignerController::lmWindow);
    const QString before = c.value();
    const int steps = form.UndoBuffer().UndoCount();
    const int row = RowOf(inspector, c.property);
    ASSERT_GE(row, 0) << c.object;
    inspector->SetItemIndex(row);
    // Typed where the user types: the edit has the focus.
    inspector->Edit()->setFocus();
    // Selected whole, so that the typed text replaces the old value instead of being added to it.
    inspector->Edit()->selectAll();
    QTest::keyClicks(inspector->Edit(), c.typed);
    QTest::keyClick(inspector->Edit(), Qt::Key_Return);
    EXPECT_EQ(c.value().toStdString(), c.typed) << c.object;
    // The seven keys of "Summary" and the Enter add one step together, not one for each key.
    EXPECT_EQ(form.UndoBuffer().UndoCount(), steps + 1) << c.object;
    form.Undo();
    EXPECT_EQ(c.value(), before) << c.object;
  }
}

TEST_F(DesignerInspectorUndo, AValuePickedWithTheMouseIsSetAndIsOneStep) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  TqlxObjectInspector *inspector = window->Inspector();
  // Undo reloads the report: the object is looked up and shown again.
  auto select = [&](const char *name) {
    TqlxComponent *object = report.FindObject(name);
    form.SelectedObjects() = {object};
    form.SelectionChanged(TqlxDesignerController::lmWindow);
    return object;
  };
  auto valueOf = [&](const char *name, const char *property) {
    select(name);
    const int row = RowOf(inspector, property);
    // A missing row gives an empty string, which the check on the starting value catches.
    return row < 0 ? QString() : inspector->Model().Row(row)->Editor->GetValueText();
  };

  struct Case {
    const char *object, *property;
  };
  // Booleans both ways, and an enumeration.
  const Case cases[] = {{"Cust", "WordWrap"}, {"Cust", "WordWrap"}, {"MasterData1", "Visible"}, {"Cust", "HAlign"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.object) + "." + c.property);
    const QString before = valueOf(c.object, c.property);
    ASSERT_FALSE(before.isEmpty());
    const int steps = form.UndoBuffer().UndoCount();
    // The row is looked up again, since its index belongs to the selection that valueOf has just
    // shown.
    inspector->SetItemIndex(RowOf(inspector, c.property));
    const QString picked = PickWithTheMouse(inspector, [&](const QString &entry) { return entry != before; });
    ASSERT_FALSE(picked.isEmpty());
    EXPECT_EQ(inspector->Edit()->text(), picked);
    EXPECT_EQ(valueOf(c.object, c.property), picked);
    EXPECT_EQ(form.UndoBuffer().UndoCount(), steps + 1);
    form.Undo();
    EXPECT_EQ(valueOf(c.object, c.property), before);
    // Redo must bring the picked value back, again on a freshly looked up object.
    form.Redo();
    EXPECT_EQ(valueOf(c.object, c.property), picked);
  }
}

// The value already shown, picked again or typed again, changes nothing: it
// is no step, right after the template opened as after a change, and Undo
// takes back the change before it.
TEST_F(DesignerInspectorUndo, TheValueAlreadyShownPickedOrTypedAgainIsNoStep) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  TqlxObjectInspector *inspector = window->Inspector();
  TqlxComponent *cust = report.FindObject("Cust");
  form.SelectedObjects() = {cust};
  form.SelectionChanged(TqlxDesignerController::lmWindow);
  auto pickShown = [&](const char *property) {
    SCOPED_TRACE(property);
    inspector->SetItemIndex(RowOf(inspector, property));
    const QString shown = inspector->Edit()->text();
    // The helper returns the entry it clicked, so the comparison also proves that the list opened
    // and the shown value was in it.
    EXPECT_EQ(PickWithTheMouse(inspector, [&](const QString &entry) { return entry == shown; }), shown);
  };
  auto typeShown = [&](const char *property) {
    SCOPED_TRACE(property);
    inspector->SetItemIndex(RowOf(inspector, property));
    const QString shown = inspector->Edit()->text();
    inspector->Edit()->setFocus();
    inspector->Edit()->selectAll();
    // The same characters are really typed over the selection, so the edit was touched and only
    // the equal value can keep this from being a step.
    QTest::keyClicks(inspector->Edit(), shown);
    QTest::keyClick(inspector->Edit(), Qt::Key_Return);
    EXPECT_EQ(inspector->Edit()->text(), shown);
  };

  pickShown("Align");
  typeShown("Name");
  // A count of 1 with nothing to undo is the state after opening; the first real change makes it
  // 2.
  EXPECT_EQ(form.UndoBuffer().UndoCount(), 1);
  EXPECT_FALSE(form.CanUndo());

  const double left = cust->Left();
  inspector->SetItemIndex(RowOf(inspector, "Left"));
  inspector->Edit()->setFocus();
  inspector->Edit()->selectAll();
  QTest::keyClicks(inspector->Edit(), "3");
  QTest::keyClick(inspector->Edit(), Qt::Key_Return);
  // The checks below need a real change, so a Left that was 3 already would stop the test here.
  ASSERT_NE(report.FindObject("Cust")->Left(), left);
  EXPECT_EQ(form.UndoBuffer().UndoCount(), 2);
  // Repeated after a change, when there is a step that a needless one could pile on.
  for (const char *property : {"HAlign", "WordWrap"})
    pickShown(property);
  for (const char *property : {"Name", "Left"})
    typeShown(property);
  EXPECT_EQ(form.UndoBuffer().UndoCount(), 2);
  // One Undo has to reach the old Left and leave nothing more to take back; a step recorded for an
  // unchanged value would use up this Undo.
  form.Undo();
  EXPECT_EQ(report.FindObject("Cust")->Left(), left);
  EXPECT_FALSE(form.CanUndo());
}

} // namespace
