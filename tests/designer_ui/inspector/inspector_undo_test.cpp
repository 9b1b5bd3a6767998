// Values typed into the designer's object inspector, as a user types them:
// each is one step that one Undo takes back whole.
#include "designer_ui/inspector/object_inspector.h"

#include "designer/inspector/inspector_model.h"
#include "designer/inspector/property_editor.h"

#include "designer_ui/designer_ui_steps.h"
#include "designer_ui/orders_window_fixture.h"

#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qlx::test::RowOf;

using DesignerInspectorUndo = qlx::test::OrdersWindowFixture;

TEST_F(DesignerInspectorUndo, ATypedValueIsOneStepForThePageAndForAnObject) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  TqlxObjectInspector *inspector = window->Inspector();

  struct Case {
    const char *object, *property, *typed;
    std::function<QString()> value;
  };
  const Case cases[] = {
      {"Page1", "Name", "Summary", [&] { return report.Objects().back()->Name(); }},
      {"Cust", "Name", "Customer", [&] { return report.FindObject("Customer") ? QString("Customer") : QString("Cust"); }},
  };
  for (const Case &c : cases) {
    TqlxComponent *object = report.FindObject(c.object);
    ASSERT_NE(object, nullptr) << c.object;
    form.SelectedObjects() = {object};
    form.SelectionChanged(TqlxDesignerController::lmWindow);
    const QString before = c.value();
    const int steps = form.UndoBuffer().UndoCount();
    const int row = RowOf(inspector, c.property);
    ASSERT_GE(row, 0) << c.object;
    inspector->SetItemIndex(row);
    // Typed where the user types: the edit has the focus.
    inspector->Edit()->setFocus();
    inspector->Edit()->selectAll();
    QTest::keyClicks(inspector->Edit(), c.typed);
    QTest::keyClick(inspector->Edit(), Qt::Key_Return);
    EXPECT_EQ(c.value().toStdString(), c.typed) << c.object;
    EXPECT_EQ(form.UndoBuffer().UndoCount(), steps + 1) << c.object;
    form.Undo();
    EXPECT_EQ(c.value(), before) << c.object;
  }
}

} // namespace
