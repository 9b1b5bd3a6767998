// The new-item dialog and the report wizard as a person uses them: File ›
// New... on the designer, a wizard through its tabs, Finish, and Undo. The
// pictures taken are kept in tests/artifacts in the build folder and compared
// with the references that were looked at.
#include "designer/fake_designer.h"
#include "designer/wizards/sample_customers.h"
#include "designer/wizards/std_wizard_model.h"
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/wizards/new_item_form.h"
#include "designer_ui/wizards/std_wizard_form.h"
#include "platform/forms/ui_services.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using qlx::designer_ui::TqlxNewItemForm;
using qlx::designer_ui::TqlxStdWizardForm;

// The share of pixels whose colour differs clearly; 1 for pictures of other sizes.
double WizardDifferentPixels(const QImage &a, const QImage &b) {
  // Beyond giving the answer for unequal sizes, this protects the loop, which reads both pictures
  // at the coordinates of the first.
  if (a.size() != b.size())
    return 1;
  // One common format makes the pixels comparable whatever format the pictures were loaded or
  // taken in.
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  qint64 different = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int column = 0; column < x.width(); ++column) {
      const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
      // One channel more than 64 apart is enough: 100 against 164 still counts as equal, 100
      // against 165 does not. Small differences in smoothing are passed over this way.
      if (std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64 ||
          std::abs(qBlue(p) - qBlue(q)) > 64)
        ++different;
    }
  // In a picture of 200 by 100, 400 different pixels give 400 / 20000 = 0.02, which LooksAsBefore
  // already rejects, as it asks for less.
  return double(different) / (double(x.width()) * x.height());
}

// Takes the picture and compares it with its reference, when there is one.
void LooksAsBefore(QWidget &widget, const QString &name) {
  const QImage taken = widget.grab().toImage();
  // Saved before the comparison, so the picture is there to look at when the check fails, and also
  // when no reference exists yet.
  taken.save(qlx::test::ArtifactPath(name));
  const QImage reference(qlx::test::FixturePath("designer_ui/" + name));
  if (!reference.isNull()) {
    EXPECT_LT(WizardDifferentPixels(taken, reference), 0.02) << name.toStdString();
  }
}

// Runs act on the modal dialog of type T once it shows.
template <class T> void WhenShown(std::function<void(T &)> act) {
  // Must be called before the dialog is opened, since opening a modal dialog blocks the caller.
  // The timer then polls every 20 ms from the dialog's event loop, goes on until a visible dialog
  // of type T is the active one, and acts once.
  auto *timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (auto *dialog = dynamic_cast<T *>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
      // Stopped before act runs: act may open another modal dialog, whose event loop would
      // otherwise fire this timer again. deleteLater is used because the timer is still emitting
      // the signal that runs this lambda.
      timer->stop();
      timer->deleteLater();
      act(*dialog);
    }
  });
  timer->start(20);
}

QPushButton *ButtonOf(QWidget &dialog, const char *name) { return dialog.findChild<QPushButton *>(name); }

TEST(ReportWizardWindow, TabsStepThroughWithBackAndNext) {
  TScopedHeadlessUI ui;
  qlx::test::TSampleCustomers sample;
  for (bool dotMatrix : {false, true}) {
    TqlxReport report;
    qlx::test::TFakeDesigner designer{nullptr};
    designer.Setup(&report, false);
    TqlxStdWizardModel model(report, dotMatrix, sample.Folder());
    TqlxStdWizardForm form(model, designer, nullptr);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTabWidget *pages = form.Pages();
    // The dot-matrix wizard has one tab less, which is why the steps below count against
    // pages->count() and not a fixed number.
    ASSERT_EQ(pages->count(), dotMatrix ? 4 : 5);
    QPushButton *back = ButtonOf(form, "BackB"), *next = ButtonOf(form, "NextB");
    const QString kind = dotMatrix ? "dmp" : "std";
    for (int step = 0; step < pages->count(); ++step) {
      EXPECT_EQ(pages->currentIndex(), step);
      EXPECT_EQ(back->isEnabled(), step > 0) << step;
      EXPECT_EQ(next->isEnabled(), step < pages->count() - 1) << step;
      // All fields are taken here because the next step offers only chosen fields and expects four
      // of them.
      if (step == 1)
        QTest::mouseClick(ButtonOf(form, "AddAllFieldsB"), Qt::LeftButton);
      if (step == 2) {
        // The groups step offers the chosen fields, the first selected.
        auto *candidates = form.findChild<QListWidget *>("GroupFieldsLB");
        ASSERT_EQ(candidates->count(), 4);
        EXPECT_EQ(candidates->currentRow(), 0);
        // Picks the third of the four candidates, which is City, so the check also shows that the
        // selected row is used and not the preselected first.
        candidates->setCurrentRow(2);
        QTest::mouseClick(ButtonOf(form, "AddGroupB"), Qt::LeftButton);
        EXPECT_EQ(model.Groups(), QStringList({"City"}));
      }
      if (!dotMatrix)
        LooksAsBefore(form, QString("wizard_%1_step%2.png").arg(kind).arg(step + 1));
      if (step < pages->count() - 1)
        QTest::mouseClick(next, Qt::LeftButton);
    }
    // The loop ends on the last tab, so one step back from index 4 of five tabs leads to 3, where
    // Next must work again.
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(pages->currentIndex(), pages->count() - 2);
    EXPECT_TRUE(next->isEnabled());
  }
}

TEST(ReportWizardWindow, NewItemRunsTheWizardAndUndoBringsTheReportBack) {
  TScopedHeadlessUI ui;
  qlx::test::TSampleCustomers sample;
  TqlxReport report;
  report.SetIniFile(sample.dir.File("designer.ini"));
  TqlxDesignerForm form(nullptr);
  form.Setup(&report, false);
  QMainWindow *window = form.Window();
  window->resize(1000, 720);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  form.LoadReportIntoDesigner();
  const int pagesBefore = report.PagesCount();

  auto *newItem = window->findChild<QAction *>("NewItemCmd");
  ASSERT_NE(newItem, nullptr);
  EXPECT_TRUE(newItem->isEnabled());
  bool sawDialog = false, sawWizard = false;
  // Both handlers are set up ahead of the action they wait for: this one before the trigger, the
  // wizard's before the click on OK. The flags they set by reference stay valid because the
  // trigger returns only when the dialogs are done.
  WhenShown<TqlxNewItemForm>([&](TqlxNewItemForm &dialog) {
    sawDialog = true;
    auto *items = dialog.findChild<QListWidget *>("ItemsLV");
    ASSERT_GE(items->count(), 4);
    EXPECT_EQ(items->item(0)->text(), "Standard Report Wizard");
    items->setCurrentRow(0);
    LooksAsBefore(dialog, "new_item_dialog.png");
    WhenShown<TqlxStdWizardForm>([&](TqlxStdWizardForm &wizard) {
      sawWizard = true;
      // Goes straight to the tab with the fields; the wizard can be finished from there without
      // visiting the remaining tabs.
      wizard.Pages()->setCurrentIndex(1);
      QTest::mouseClick(ButtonOf(wizard, "AddAllFieldsB"), Qt::LeftButton);
      QTest::mouseClick(ButtonOf(wizard, "FinishB"), Qt::LeftButton);
    });
    QTest::mouseClick(ButtonOf(dialog, "OkB"), Qt::LeftButton);
  });
  newItem->trigger();
  EXPECT_TRUE(sawDialog);
  EXPECT_TRUE(sawWizard);
  EXPECT_EQ(report.FileName(), "");
  ASSERT_EQ(report.DataSets().Count(), 1);
  EXPECT_EQ(report.DataSets().Items(0)->DataSetName(), "Customers");
  EXPECT_TRUE(form.Modified());
  LooksAsBefore(*window, "wizard_report_in_designer.png");

  form.Undo();
  // A single Undo must take back all the wizard did, the added data set as well as the pages.
  EXPECT_EQ(report.DataSets().Count(), 0);
  EXPECT_EQ(report.PagesCount(), pagesBefore);
  // The answer No is kept ready for a question about saving when the form is closed.
  ui->messageAnswers = {IDNO};
}

} // namespace
