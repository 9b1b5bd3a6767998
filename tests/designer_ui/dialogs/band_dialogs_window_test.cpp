// The built-in editors in the designer window: a double click on a group
// header or a data band opens its dialog, whose OK changes the band as one
// undo step, and the page menu's band switches apply.
#include "designer_ui/designer_ui_steps.h"
#include "designer_ui/orders_window_fixture.h"

#include "report/data/data_set.h"
#include "report/objects/bands.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {

struct BandDialogsWindow : qlx::test::OrdersWindowFixture {
  TqlxGroupHeader *group = nullptr;

  void BeforeDesigning() override {
    // A group header above the data band.
    auto *page = report.FindObject("Page1");
    group = new TqlxGroupHeader(page);
    group->SetName("GroupHeader1");
    group->SetBounds(0, 40, 700, 18);
    group->SetCondition("[Year]");
  }
  QPoint Inside(TqlxComponent *object) {
    const double s = form.Scale();
    return window->Sheet()->WorkspaceOrigin() +
           QPoint(int((object->AbsLeft() + 600) * s), int((object->AbsTop() + 4) * s));
  }
  // Double-clicks object; then runs answer on the modal dialog of that name.
  void DoubleClickAndAnswer(TqlxComponent *object, const char *dialogName,
                            const std::function<void(QDialog &)> &answer) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->objectName(), dialogName);
      seen = true;
      answer(*dialog);
    });
    // A double click's first click selects the band.
    QTest::mouseClick(window->Sheet(), Qt::LeftButton, {}, Inside(object));
    QTest::mouseDClick(window->Sheet(), Qt::LeftButton, {}, Inside(object));
    EXPECT_TRUE(seen) << dialogName;
  }
};

TEST_F(BandDialogsWindow, DoubleClicksOpenTheGroupAndDataBandDialogs) {
  const int undo = form.UndoBuffer().UndoCount();
  DoubleClickAndAnswer(group, "TqlxGroupEditorForm", [](QDialog &dialog) {
    EXPECT_TRUE(dialog.findChild<QRadioButton *>("ExpressionRB")->isChecked());
    dialog.findChild<QLineEdit *>("ExpressionE")->setText("[Month]");
    dialog.findChild<QCheckBox *>("StartNewPageCB")->setChecked(true);
    dialog.findChild<QPushButton *>("OkB")->click();
  });
  EXPECT_EQ(group->Condition(), "[Month]");
  EXPECT_TRUE(group->StartNewPage());
  EXPECT_EQ(form.UndoBuffer().UndoCount(), undo + 1);

  auto *data = static_cast<TqlxDataBand *>(report.FindObject("MasterData1"));
  DoubleClickAndAnswer(data, "TqlxDataBandEditorForm", [](QDialog &dialog) {
    auto *list = dialog.findChild<QListWidget *>("DatasetsLB");
    EXPECT_EQ(list->item(0)->text(), "[not assigned]");
    list->setCurrentRow(0);
    dialog.findChild<QSpinBox *>("RecordsE")->setValue(5);
    dialog.findChild<QPushButton *>("OkB")->click();
  });
  EXPECT_EQ(data->DataSet(), nullptr);
  EXPECT_EQ(data->RowCount(), 5);

  // Cancel changes nothing and records nothing.
  const int after = form.UndoBuffer().UndoCount();
  DoubleClickAndAnswer(group, "TqlxGroupEditorForm", [](QDialog &dialog) {
    dialog.findChild<QLineEdit *>("ExpressionE")->setText("[Day]");
    dialog.reject();
  });
  EXPECT_EQ(group->Condition(), "[Month]");
  EXPECT_EQ(form.UndoBuffer().UndoCount(), after);
}

// A data band bound to a data set the report does not list keeps it through
// OK on its dialog when no entry was chosen.
TEST_F(BandDialogsWindow, OkKeepsADataSetTheReportDoesNotList) {
  TqlxUserDataSet unlisted{nullptr};
  unlisted.SetUserName("Dropped");
  auto *data = static_cast<TqlxDataBand *>(report.FindObject("MasterData1"));
  data->SetDataSet(&unlisted);
  DoubleClickAndAnswer(data, "TqlxDataBandEditorForm", [](QDialog &dialog) {
    auto *list = dialog.findChild<QListWidget *>("DatasetsLB");
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // What the list's focus does: the first entry current, but not chosen.
    list->selectionModel()->setCurrentIndex(list->model()->index(0, 0), QItemSelectionModel::NoUpdate);
    dialog.findChild<QPushButton *>("OkB")->click();
  });
  EXPECT_EQ(data->DataSet(), &unlisted);
  data->SetDataSet(nullptr);
}

TEST_F(BandDialogsWindow, ThePageMenusStretchAppliesToTheBand) {
  auto *data = report.FindObject("MasterData1");
  ASSERT_FALSE(static_cast<TqlxBand *>(data)->Stretched());
  QTest::mouseClick(window->Sheet(), Qt::RightButton, {}, Inside(data));
  QMenu *menu = window->findChild<QMenu *>("PagePopup");
  ASSERT_TRUE(menu && menu->isVisible());
  qlx::test::ClickMenuItem(menu, "Stretch");
  EXPECT_TRUE(static_cast<TqlxBand *>(data)->Stretched());
  QTest::mouseClick(window->Sheet(), Qt::RightButton, {}, Inside(data));
  ASSERT_TRUE(menu->isVisible());
  for (QAction *action : menu->actions())
    if (action->text() == "Stretch") {
      EXPECT_TRUE(action->isChecked());
    }
  menu->close();
}

} // namespace
