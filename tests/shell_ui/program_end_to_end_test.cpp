// The program as a user works with it, through the real windows: the main
// window on a template with its sample table, "Design now...", the designer's
// Preview, the preview's PDF export, the designer's "Tablice" item with the
// table editor, and closing everything. The PDF must hold the sample rows.
// The main window and the designer are kept as pictures in the build folder
// (tests/artifacts) for whoever changes them.
#include "shell_ui/main_window.h"

#include "designer_ui/designer_window.h"
#include "engine_ui/preview/preview.h"
#include "engine_ui/preview/preview_form.h"
#include "export/pdf/pdf_export.h"
#include "platform/forms/ui_services.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "shell_ui/tablice_window.h"
#include "support/test_support.h"
#include "support/qt_print.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;

// The PDF settings dialog, answered as a user pressing OK.
int AcceptPdfSettings(TqlxPDFExport &) { return IDOK; }

template <typename T> T *VisibleWindow() {
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (auto *window = dynamic_cast<T *>(widget); window && widget->isVisible())
      return window;
  return nullptr;
}

QAction *ActionNamed(QWidget *window, const QString &name) {
  for (QAction *action : window->findChildren<QAction *>())
    if (action->objectName() == name)
      return action;
  return nullptr;
}

// Triggers an action that opens a modal window from a call of its own: a
// timer does not fire again while its own call waits in a modal window.
void Later(QAction *action) {
  ASSERT_NE(action, nullptr);
  QTimer::singleShot(0, action, &QAction::trigger);
}

// A list of the orders: a title and one row per order with its customer.
void WriteOrdersTemplate(const QString &fileName, TqlxDataSet &orders) {
  TqlxReport report;
  report.DataSets().AddDataSet(&orders);
  auto *page = new TqlxReportPage(&report);
  page->SetName("Page1");
  auto *title = new TqlxReportTitle(page);
  title->SetName("ReportTitle1");
  title->SetBounds(0, 0, 700, 30);
  auto *caption = new TqlxMemoView(title);
  caption->SetName("Caption");
  caption->SetBounds(0, 0, 400, 24);
  caption->SetText("Narudzbe");
  auto *band = new TqlxMasterData(page);
  band->SetName("MasterData1");
  band->SetBounds(0, 40, 700, 20);
  band->SetDataSet(&orders);
  auto *memo = new TqlxMemoView(band);
  memo->SetName("Customer");
  memo->SetBounds(0, 0, 300, 18);
  memo->SetText("[Orders.\"OrderNo\"] [Orders.\"Customer\"]");
  report.SaveToFile(fileName);
}

void SaveArtifact(QWidget *window, const QString &name) {
  window->grab().save(qlx::test::ArtifactPath(name));
}

TEST(ProgramEndToEnd, DesignsPreviewsAndExportsASampleReport) {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  const QString templatePath = dir.File("orders_list.qx3"), pdfPath = dir.File("orders_list.pdf");
  QFile::copy(FixturePath("data/orders_changes.xml"), dir.File("Orders.xml"));
  WriteOrdersTemplate(templatePath, *TqlxTablica::CreateFromFile(dir.File("Orders.xml"))->DBDataset());
  const TqlxPDFExportDialogHook previousHook = PdfExportDialogHook();
  SetPdfExportDialogHook(&AcceptPdfSettings);
  ui->fileAnswers = {pdfPath};   // the PDF's save dialog
  ui->inputAnswers = {{true, "Gradovi"}}; // the table editor's new table

  TfmQX_Des window(templatePath);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(window.windowTitle(), "Quillax Designer - orders_list");
  window.findChild<QWidget *>("edCDS")->findChild<QLineEdit *>()->setText(dir.File("Orders.xml"));
  QTest::mouseClick(window.findChild<QWidget *>("jiInsertCDS"), Qt::LeftButton);
  auto *list = window.findChild<QListWidget *>("lvCDS");
  ASSERT_EQ(list->count(), 1);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  ASSERT_EQ(window.findChild<QTableView *>("DBGrid1")->model()->rowCount(), 4);
  SaveArtifact(&window, "program_main_window.png");

  // What the user does while "Design now..." runs, step by step as each window comes up.
  QStringList done, menuBar, editorTables;
  int stage = 0, ticks = 0;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    auto *designer = VisibleWindow<qlx::designer_ui::TDesignerWindow>();
    auto *preview = VisibleWindow<TqlxPreviewForm>();
    auto *editor = VisibleWindow<TfmTablice>();
    if (++ticks > 600) { // a step that never comes: close what is open so the test ends
      for (QWidget *open : {static_cast<QWidget *>(editor), static_cast<QWidget *>(preview),
                            static_cast<QWidget *>(designer)})
        if (open)
          open->close();
      user.stop();
      return;
    }
    if (stage == 0 && designer) {
      for (QAction *action : designer->menuBar()->actions())
        menuBar << action->text();
      SaveArtifact(designer, "program_designer.png");
      done << "designer";
      stage = 1;
      Later(ActionNamed(designer, "PreviewCmd"));
    } else if (stage == 1 && preview && !preview->PreviewControl()->Building() &&
               preview->PreviewControl()->PageCount() > 0) {
      stage = 2;
      for (QAction *action : preview->ExportMenu()->actions())
        if (action->text().contains("PDF", Qt::CaseInsensitive)) {
          action->trigger();
          done << "exported";
        }
      preview->close();
    } else if (stage == 2 && designer && !preview) {
      stage = 3;
      Later(designer->menuBar()->actions().last()); // "Tablice"
    } else if (stage == 3 && editor) {
      stage = 4;
      ActionNamed(editor, "aiDodajTablicu")->trigger(); // asks for the name: answered above
      auto *tree = editor->findChild<QTreeWidget *>("treeView");
      for (int i = 0; i < tree->topLevelItemCount(); ++i)
        editorTables << tree->topLevelItem(i)->text(0);
      editor->close();
    } else if (stage == 4 && designer && !editor) {
      stage = 5;
      done << "closed";
      designer->close();
      user.stop();
    }
  });
  user.start(20);
  QTest::mouseClick(window.findChild<QWidget *>("jiReportDesign"), Qt::LeftButton);
  user.stop();
  SetPdfExportDialogHook(previousHook);

  EXPECT_EQ(done, QStringList({"designer", "exported", "closed"}));
  ASSERT_FALSE(menuBar.isEmpty());
  EXPECT_EQ(menuBar.last(), "Tablice");
  EXPECT_EQ(editorTables, QStringList({"Orders", "Gradovi"}));
  // The main window's list follows what the editor changed.
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(1)->text(), "Gradovi");
  EXPECT_TRUE(ui->messages.empty()) << ui->messages[0].text.toStdString();

  QProcess pdftotext;
  pdftotext.start("pdftotext", {"-layout", pdfPath, "-"});
  ASSERT_TRUE(pdftotext.waitForFinished(30000));
  const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
  for (const char *customer : {"Narudzbe", "1001 Kauai Dive Shoppe", "1002 Unisco & Co", "1004 Cayman Divers",
                               "1005 Tom Sawyer"})
    EXPECT_TRUE(text.contains(customer)) << customer << " missing from:\n" << text.toStdString();
  window.close();
}

// Opening and closing the designer leaves the main window as it was: its
// captions keep their bold white letters.
TEST(ProgramEndToEnd, TheMainWindowLooksAsBeforeOnceTheDesignerCloses) {
  TScopedHeadlessUI ui;
  TfmQX_Des window;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QStringList captions;
  std::vector<QImage> before;
  for (const char *name : {"Label1", "Label2", "cb_DotMatrix"}) {
    auto *widget = window.findChild<QWidget *>(name);
    ASSERT_NE(widget, nullptr) << name;
    before.push_back(widget->grab().toImage());
  }
  const bool boldBefore = window.findChild<QWidget *>("Label1")->font().bold();
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto *designer = VisibleWindow<qlx::designer_ui::TDesignerWindow>()) {
      closer.stop();
      designer->close();
    }
  });
  closer.start(20);
  QTest::mouseClick(window.findChild<QWidget *>("jiReportDesign"), Qt::LeftButton);
  closer.stop();
  EXPECT_TRUE(boldBefore);
  EXPECT_TRUE(window.findChild<QWidget *>("Label1")->font().bold());
  int i = 0;
  for (const char *name : {"Label1", "Label2", "cb_DotMatrix"})
    EXPECT_EQ(window.findChild<QWidget *>(name)->grab().toImage(), before[i++]) << name;
  window.close();
}

} // namespace
