// The tab-order dialog from the page menu of a dialog page in the designer
// window: its OK is a change of the report that Save and Undo offer at once.
#include "designer_ui/designer_ui_steps.h"
#include "designer_ui/orders_window_fixture.h"

#include "designer/commands/command_table.h"
#include "objects/dialog_controls.h"
#include "report/dialogs/dialog_page.h"

#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

namespace {

struct TabOrderWindow : qlx::test::OrdersWindowFixture {
  TqlxDialogPage *dialogPage = nullptr;

  void BeforeDesigning() override {
    dialogPage = new TqlxDialogPage(&report);
    dialogPage->SetName("DialogPage1");
    for (int i = 1; i <= 2; ++i) {
      auto *edit = new TqlxEditControl(dialogPage);
      edit->SetName(QStringLiteral("Edit%1").arg(i));
      edit->SetBounds(10, 30 * i, 121, 21);
    }
  }
};

TEST_F(TabOrderWindow, OkOnTheTabOrderEnablesSaveAndUndo) {
  for (int tab = 0; tab < form.TabTexts().size() && form.Page() != dialogPage; ++tab)
    form.SelectTab(tab);
  ASSERT_EQ(form.Page(), dialogPage);
  ASSERT_FALSE(window->Action(dcSave)->isEnabled());
  ASSERT_FALSE(window->Action(dcUndo)->isEnabled());

  const QPoint empty = window->Sheet()->WorkspaceOrigin() + QPoint(250, 150);
  QTest::mouseClick(window->Sheet(), Qt::RightButton, {}, empty);
  QMenu *menu = window->findChild<QMenu *>("PagePopup");
  ASSERT_TRUE(menu && menu->isVisible());
  // Edit1 moved below Edit2, then OK, once the dialog is up.
  bool answered = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || answered)
      return;
    answered = true;
    dialog->findChild<QListWidget *>("ControlsLB")->setCurrentRow(0);
    dialog->findChild<QPushButton *>("DownB")->click();
    dialog->findChild<QPushButton *>("OkB")->click();
  });
  poll.start(10);
  qlx::test::ClickMenuItem(menu, "Tab Order...");
  poll.stop();
  ASSERT_TRUE(answered);
  EXPECT_EQ(dialogPage->Objects().front()->Name(), "Edit2");
  EXPECT_TRUE(form.Modified());
  EXPECT_TRUE(window->Action(dcSave)->isEnabled());
  EXPECT_TRUE(window->Action(dcUndo)->isEnabled());
}

} // namespace
