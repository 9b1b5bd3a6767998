// The tab-order dialog on a dialog page: after OK the page's controls are its
// children in the new order, so a run of the saved page tabs through them so;
// Cancel puts children and Tab chain back.
#include "designer_ui/dialogs/tab_order_editor.h"

#include "objects/dialog_controls.h"
#include "platform/forms/ui_services.h"
#include "platform/forms_ui/qt_ui_services.h"
#include "report/dialogs/dialog_form.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"
#include "support/test_support.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using qlx::designer_ui::TqlxTabOrderEditorForm;

struct TabOrderFixture : testing::Test {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  TqlxReport report;
  TqlxDialogPage *page = nullptr;

  void SetUp() override {
    page = new TqlxDialogPage(&report);
    page->SetName("DialogPage1");
    for (int i = 1; i <= 3; ++i) {
      auto *edit = new TqlxEditControl(page);
      edit->SetName(QStringLiteral("Edit%1").arg(i));
      edit->SetTop(10 + 30 * i);
    }
    // A label takes no focus and is not listed.
    new TqlxLabelControl(page);
  }
  static QStringList Names(const TqlxComponent &container) {
    QStringList names;
    for (TqlxComponent *child : container.Objects())
      if (dynamic_cast<TqlxEditControl *>(child))
        names << child->Name();
    return names;
  }
  // The names the focus visits from the first edit on, pressing Tab.
  static QStringList TabWalk(TqlxDialogPage &dialog, const QString &first, int steps) {
    QWidget &form = dialog.Form()->Widget();
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    auto *control = dynamic_cast<TqlxDialogControl *>(dialog.FindObject(first));
    control->Control()->Widget().setFocus();
    QStringList visited{first};
    for (int i = 0; i < steps; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      for (TqlxComponent *child : dialog.Objects())
        if (auto *c = dynamic_cast<TqlxDialogControl *>(child); c && &c->Control()->Widget() == QApplication::focusWidget())
          visited << child->Name();
    }
    form.hide();
    return visited;
  }
  // Edit1 moved below Edit2, then OK or Cancel.
  void MoveFirstDown(bool ok) {
    QTimer::singleShot(0, [ok] {
      auto *dialog = dynamic_cast<TqlxTabOrderEditorForm *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->List()->count(), 3);
      EXPECT_EQ(dialog->List()->item(0)->text(), "Edit1: " + dialog->List()->item(0)->text().section(": ", 1));
      dialog->List()->setCurrentRow(0);
      // Not above the first.
      dialog->findChild<QPushButton *>("UpB")->click();
      EXPECT_TRUE(dialog->List()->item(0)->text().startsWith("Edit1: "));
      dialog->findChild<QPushButton *>("DownB")->click();
      EXPECT_EQ(dialog->List()->currentRow(), 1);
      EXPECT_TRUE(dialog->List()->item(0)->text().startsWith("Edit2: "));
      dialog->findChild<QPushButton *>(ok ? "OkB" : "CancelB")->click();
    });
  }
};

TEST_F(TabOrderFixture, AfterOkARunOfTheSavedPageTabsInTheNewOrder) {
  TQtUIServices qt;
  SetUIServices(&qt);
  MoveFirstDown(true);
  EXPECT_TRUE(qlx::designer_ui::EditTabOrder(&report, *page, nullptr));
  EXPECT_EQ(Names(*page), QStringList({"Edit2", "Edit1", "Edit3"}));
  // The designer's own widgets are chained so already.
  EXPECT_EQ(TabWalk(*page, "Edit2", 2), QStringList({"Edit2", "Edit1", "Edit3"}));

  const QString file = dir.File("tabs.qx3");
  report.SaveToFile(file);
  TqlxReport run;
  ASSERT_TRUE(run.LoadFromFile(file));
  auto *loaded = dynamic_cast<TqlxDialogPage *>(run.FindObject("DialogPage1"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(TabWalk(*loaded, "Edit2", 2), QStringList({"Edit2", "Edit1", "Edit3"}));
  SetUIServices(&*ui);
}

TEST_F(TabOrderFixture, CancelPutsChildrenAndTabChainBack) {
  TQtUIServices qt;
  SetUIServices(&qt);
  MoveFirstDown(false);
  EXPECT_FALSE(qlx::designer_ui::EditTabOrder(&report, *page, nullptr));
  EXPECT_EQ(Names(*page), QStringList({"Edit1", "Edit2", "Edit3"}));
  EXPECT_EQ(TabWalk(*page, "Edit1", 2), QStringList({"Edit1", "Edit2", "Edit3"}));
  SetUIServices(&*ui);
}

} // namespace
