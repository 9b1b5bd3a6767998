// The main window under the offscreen platform: started on a template, a
// sample table added from a packet and shown in the grid, and "Design now..."
// opening the logging stand-in designer on the template with the table in its data list.
#include "shell_ui/main_window.h"

#include "platform/forms/ui_services.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/document/run_machinery_support.h"
#include "shell_ui/about_window.h"
#include "support/test_support.h"
#include "support/qt_print.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;
using qlx::test::TLogDesigner;

// A template listing the data set Kupci and printing its customers.
void WriteCustomerTemplate(const QString &fileName, TqlxDataSet &kupci) {
  // The report lives only for this function. What the tests work with afterwards is the saved
  // file, in which the data set is known by its name.
  TqlxReport report;
  report.DataSets().AddDataSet(&kupci);
  auto *page = new TqlxReportPage(&report);
  page->SetName("Page1");
  auto *band = new TqlxMasterData(page);
  band->SetName("MasterData1");
  band->SetBounds(0, 20, 700, 20);
  band->SetDataSet(&kupci);
  auto *memo = new TqlxMemoView(band);
  memo->SetName("Memo1");
  memo->SetBounds(0, 0, 300, 18);
  memo->SetText("[Kupci.\"Customer\"]");
  report.SaveToFile(fileName);
}

// Gives each test a scratch folder with the packet Kupci.xml and the template kupci.qx3 written
// from it. The designer hook is set afresh in SetUp, so a test may put its own in place, as
// ShowsItselfDisabledWhileTheDesignerIsOpen does, without changing what the next test of this
// fixture sees.
class MainWindow : public testing::Test {
protected:
  void SetUp() override {
    // The data sets in the report's own list when the designer opens.
    TLogDesigner::onShowModal = [this](TLogDesigner &designer) {
      // Entries with no data set behind them are skipped. A data set with an owner gets a suffix,
      // so a test expecting plain "Kupci" fails when the designer works on a data set of the
      // template instead of the main window's table.
      for (int i = 0; i < designer.Report()->DataSets().Count(); ++i)
        if (TqlxDataSet *dataSet = designer.Report()->DataSets().Items(i)->DataSet())
          designedDataSets_ << dataSet->UserName() + (dataSet->Owner() ? " (template's own)" : "");
    };
    // The copy comes first because the table is read from it, and the template is then written
    // from that table's data set.
    QFile::copy(FixturePath("data/orders_changes.xml"), dir_.File("Kupci.xml"));
    auto kupci = TqlxTablica::CreateFromFile(dir_.File("Kupci.xml"));
    WriteCustomerTemplate(dir_.File("kupci.qx3"), *kupci->DBDataset());
  }
  // Members are built in this order and destroyed in reverse, so the machinery is up before the
  // other members and outlives them.
  qlx::test::TRunMachinery machinery_;
  TScopedHeadlessUI ui_;
  qlx::test::ScratchDir dir_;
  // Stays empty both when the designer never opens and when it opens on a report without data
  // sets.
  QStringList designedDataSets_;
};

TEST_F(MainWindow, OpensOnATemplateAndDesignsItWithASampleTable) {
  TfmQX_Des window(dir_.File("kupci.qx3"));
  EXPECT_EQ(window.windowTitle(), "Quillax Designer - kupci");
  EXPECT_EQ(window.size(), QSize(625, 402));
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
  // The template lists Kupci, but no table has been inserted yet to supply it.
  EXPECT_EQ(window.Controller().MissingDataSets(), QStringList({"Kupci"}));
  window.show();
  auto *list = window.findChild<QListWidget *>("lvCDS");
  auto *grid = window.findChild<QTableView *>("DBGrid1");
  ASSERT_TRUE(list && grid);
  EXPECT_FALSE(list->isVisible());
  EXPECT_FALSE(grid->isVisible());

  window.findChild<QWidget *>("edCDS")->findChild<QLineEdit *>()->setText(dir_.File("Kupci.xml"));
  QTest::mouseClick(window.findChild<QWidget *>("jiInsertCDS"), Qt::LeftButton);
  ASSERT_TRUE(list->isVisible());
  EXPECT_TRUE(grid->isVisible());
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "Kupci");

  // An item view takes mouse clicks on its viewport, and visualItemRect() gives the entry's place
  // in the viewport's coordinates.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  const QAbstractItemModel *rows = grid->model();
  ASSERT_EQ(rows->rowCount(), 4);
  ASSERT_EQ(rows->columnCount(), 5);
  EXPECT_EQ(rows->headerData(1, Qt::Horizontal).toString(), "Customer");
  EXPECT_EQ(rows->index(0, 1).data().toString(), "Kauai Dive Shoppe");
  EXPECT_EQ(rows->index(3, 1).data().toString(), "Tom Sawyer");

  QTest::mouseClick(window.findChild<QWidget *>("jiReportDesign"), Qt::LeftButton);
  // The streamed text is evaluated only when the check fails, and then there is at least one
  // message, so messages[0] exists.
  EXPECT_TRUE(ui_->messages.empty()) << ui_->messages[0].text.toStdString();
  EXPECT_EQ(designedDataSets_, QStringList({"Kupci"}));
  EXPECT_EQ(window.Controller().Report().FileName(), dir_.File("kupci.qx3"));

  // Deleting the table empties the grid and hides both.
  QTest::mouseClick(window.findChild<QWidget *>("jiDeleteCDS"), Qt::LeftButton);
  // Read through the model pointer taken before the deletion: the grid's model has to stay the
  // same object and merely lose its rows.
  EXPECT_EQ(rows->rowCount(), 0);
  EXPECT_FALSE(list->isVisible());
}

TEST_F(MainWindow, ShowsItselfDisabledWhileTheDesignerIsOpen) {
  TfmQX_Des window(dir_.File("kupci.qx3"));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  auto *insert = window.findChild<QWidget *>("jiInsertCDS");
  const QImage enabled = insert->grab().toImage();
  // Starts as true, and the picture below as null, so that the checks fail if the designer never
  // opens and the hook never runs.
  bool enabledMeanwhile = true;
  QImage meanwhile;
  // Runs inside the mouse click below, while the designer counts as open, so the locals it refers
  // to are still alive.
  TLogDesigner::onShowModal = [&](TLogDesigner &) {
    enabledMeanwhile = window.isEnabled();
    meanwhile = insert->grab().toImage();
  };
  // No table has been inserted for the template's Kupci here, so an answer is ready should a
  // question come up before the designer opens.
  ui_->messageAnswers = {IDNO};
  QTest::mouseClick(window.findChild<QWidget *>("jiReportDesign"), Qt::LeftButton);
  EXPECT_FALSE(enabledMeanwhile);
  ASSERT_FALSE(meanwhile.isNull());
  // Grey instead of its colour: the disc holds no coloured pixel.
  auto coloured = [](const QImage &image) {
    int count = 0;
    // Only the middle half each way is looked at: a 40 by 40 picture is cut to the 20 by 20 pixels
    // from 10 to 29.
    const QRect disc = image.rect().adjusted(image.width() / 4, image.height() / 4, -image.width() / 4,
                                             -image.height() / 4);
    // QRect's bottom() and right() are the last pixels inside the rectangle, hence <= in both
    // loops.
    for (int y = disc.top(); y <= disc.bottom(); ++y)
      for (int x = disc.left(); x <= disc.right(); ++x)
        count += image.pixelColor(x, y).saturation() > 30;
    return count;
  };
  // Shows that the measure finds colour at all; without it, a button that is always grey would
  // pass the next check.
  EXPECT_GT(coloured(enabled), 20);
  EXPECT_EQ(coloured(meanwhile), 0);
  EXPECT_TRUE(window.isEnabled());
}

TEST_F(MainWindow, StartsWithoutTemplateAndAsksAboutNothing) {
  TfmQX_Des window;
  EXPECT_EQ(window.windowTitle(), "Quillax Designer");
  EXPECT_EQ(window.Controller().Requirements().Count(), 0);
  QTest::mouseClick(window.findChild<QWidget *>("jiReportDesign"), Qt::LeftButton);
  EXPECT_TRUE(ui_->messages.empty());
  EXPECT_TRUE(designedDataSets_.isEmpty());
}

TEST_F(MainWindow, DragsByItsPictureBeyondTheTolerance) {
  TfmQX_Des window;
  window.show();
  const QPoint start = window.pos();
  const QPoint press(300, 80); // on the picture, between the title and the edits
  // No child widget lies under the point, so a real press there would reach the window itself.
  ASSERT_EQ(window.childAt(press), nullptr);
  auto send = [&window](QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons) {
    // The global position is worked out from where the window stands at that moment. After the
    // drag by (40, 25), the same local point therefore lies (40, 25) further on the screen.
    QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
  };
  send(QEvent::MouseButtonPress, press, Qt::LeftButton);
  send(QEvent::MouseMove, press + QPoint(2, 2), Qt::LeftButton);
  EXPECT_EQ(window.pos(), start);
  send(QEvent::MouseMove, press + QPoint(40, 25), Qt::LeftButton);
  // The window follows by the whole distance from the press; the first (2, 2), which did not move
  // it, is not taken off.
  EXPECT_EQ(window.pos(), start + QPoint(40, 25));
  send(QEvent::MouseButtonRelease, press + QPoint(40, 25), Qt::NoButton);
  // With the button released, a further move must leave the window where it was dropped.
  send(QEvent::MouseMove, press + QPoint(90, 90), Qt::NoButton);
  EXPECT_EQ(window.pos(), start + QPoint(40, 25));
}

TEST_F(MainWindow, PopupMenuOffersAboutAndExit) {
  TfmQX_Des window;
  window.show();
  auto *menu = window.findChild<QMenu *>("PopupMenu1");
  ASSERT_NE(menu, nullptr);
  QStringList texts;
  for (QAction *action : menu->actions())
    texts << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(texts, QStringList({"About QX Designer", "-", "Exit program"}));
  menu->actions().last()->trigger();
  EXPECT_FALSE(window.isVisible());
}

// The grid shows the table whose entry the list marks, however it became
// current: by the keyboard, or as the one left after the shown table went.
TEST_F(MainWindow, TheGridShowsTheTableTheListMarks) {
  QFile::copy(FixturePath("data/all_types.xml"), dir_.File("Racuni.xml"));
  TfmQX_Des window;
  window.show();
  window.Controller().InsertCDS(false, dir_.File("Kupci.xml"), {dir_.File("Racuni.xml")});
  auto *list = window.findChild<QListWidget *>("lvCDS");
  auto *grid = window.findChild<QTableView *>("DBGrid1");
  ASSERT_TRUE(list && grid);
  ASSERT_EQ(list->count(), 2);
  const QAbstractItemModel *rows = grid->model();
  struct Shown {
    int rows;
    QString firstTitle;
  };
  // Reads the model anew at each call, so every check sees what the grid holds at that moment.
  auto shown = [rows] { return Shown{rows->rowCount(), rows->headerData(0, Qt::Horizontal).toString()}; };

  // Makes the entry current without a click, so the grid has to follow the list's current row and
  // not the mouse.
  list->setCurrentRow(0);
  EXPECT_EQ(shown().rows, 4);
  EXPECT_EQ(shown().firstTitle, "OrderNo");
  QTest::keyClick(list->viewport(), Qt::Key_Down);
  ASSERT_EQ(list->currentRow(), 1);
  EXPECT_EQ(shown().rows, 3);
  EXPECT_EQ(shown().firstTitle, "Name");

  // Racuni goes; Kupci, marked now, fills the grid.
  QTest::mouseClick(window.findChild<QWidget *>("jiDeleteCDS"), Qt::LeftButton);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(shown().rows, 4);
  EXPECT_EQ(shown().firstTitle, "OrderNo");
}

// Ending the program drops the sample tables: changes not yet saved keep it
// open unless the user says so, whether the close button or the menu ends it.
TEST_F(MainWindow, ExitAsksFirstWhenATableHoldsUnsavedChanges) {
  TfmQX_Des window;
  window.show();
  window.findChild<QWidget *>("edCDS")->findChild<QLineEdit *>()->setText(dir_.File("Kupci.xml"));
  QTest::mouseClick(window.findChild<QWidget *>("jiInsertCDS"), Qt::LeftButton);
  ASSERT_EQ(window.Controller().TableCount(), 1);
  TClientDataSet &kupci = *window.Controller().Tables(0)->CDS();
  kupci.First();
  // Leaves 3 of the 4 records and a change that is not in the file, which is what the question on
  // exit depends on.
  kupci.Delete();
  const QString question = TQXDesController::UnsavedTablesOnExitQuestion({"Kupci"});
  EXPECT_EQ(question, "Promjene nisu snimljene u tablicama\r\nKupci\r\n\r\nŽelite li ipak izaći iz programa?");

  ui_->messageAnswers = {IDNO};
  QTest::mouseClick(window.findChild<QWidget *>("jiCloseForm"), Qt::LeftButton);
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_EQ(ui_->messages[0].text, question);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.Controller().TableCount(), 1);
  // The refused exit keeps the table together with its unsaved deletion. The reference taken above
  // is valid here because the table is still there.
  EXPECT_EQ(kupci.RecordCount(), 3);

  // Cleared so that the count below covers the second attempt alone.
  ui_->messages.clear();
  ui_->messageAnswers = {IDYES};
  window.findChild<QMenu *>("PopupMenu1")->actions().last()->trigger();
  EXPECT_EQ(ui_->messages.size(), 1u);
  EXPECT_FALSE(window.isVisible());

  // Saved, the table has nothing to lose: the window closes without a word.
  window.show();
  // The closed window's controller still holds the table, so it can be saved and the exit tried
  // again with no answer queued.
  window.Controller().SaveCDS(0);
  ui_->messages.clear();
  QTest::mouseClick(window.findChild<QWidget *>("jiCloseForm"), Qt::LeftButton);
  EXPECT_TRUE(ui_->messages.empty());
  EXPECT_FALSE(window.isVisible());
}

TEST(AboutWindow, CreditsScrollOnceShown) {
  TfmAbout about(nullptr);
  EXPECT_EQ(about.size(), QSize(319, 186));
  EXPECT_FALSE(about.Credits()->Scrolling());
  about.show();
  EXPECT_TRUE(about.Credits()->Scrolling());
  // The event loop does not turn between show() and these checks, so the single Step() accounts
  // for the offset growing by one.
  EXPECT_EQ(about.Credits()->Offset(), about.Credits()->height()); // the first line in the strip
  about.Credits()->Step();
  EXPECT_EQ(about.Credits()->Offset(), about.Credits()->height() + 1);
}

} // namespace
