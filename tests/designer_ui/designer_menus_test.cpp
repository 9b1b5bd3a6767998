// The designer window's menus: the recent files of the File menu and their
// place in the settings, the menus' order with the commands whose dialogs are
// missing disabled, the Data and page dialogs (a page left as shown in inches
// kept exactly), and the editing commands on the code page.
#include "designer_ui/code/syntax_memo.h"
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"

#include "designer/settings/designer_component.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/ini_files.h"
#include "report/document/report.h"
#include "support/test_support.h"

#include "designer_ui/dialogs/report_data_dialog.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/objects/report_page.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using qlx::designer_ui::TDesignerWindow;

// The entries between the two separators above Exit, top first; the upper
// separator's visibility in visible.
QStringList RecentEntries(QMenu *menu, bool *separatorVisible = nullptr) {
  const QList<QAction *> items = menu->actions();
  int i = int(items.size()) - 1;
  while (i >= 0 && items[i]->text() != "Exit")
    --i;
  QStringList entries;
  for (i -= 2; i >= 0 && !items[i]->isSeparator(); --i)
    entries.prepend(items[i]->text());
  if (separatorVisible)
    *separatorVisible = i >= 0 && items[i]->isVisible();
  return entries;
}

struct DesignerWindowFixture : testing::Test {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;

  // A designer over a report that keeps its settings in the scratch folder.
  struct TDesigner {
    TqlxReport report;
    TqlxDesignerForm form{nullptr};
    TDesignerWindow *window = nullptr;
    explicit TDesigner(const QString &iniFile) {
      report.SetIniFile(iniFile);
      form.Setup(&report, false);
      window = static_cast<TDesignerWindow *>(form.Window());
    }
  };

  QString Template(const QString &name) {
    const QString file = dir.File(name);
    qlx::test::WriteFile(file, qlx::test::ReadFile(qlx::test::FixturePath("export/orders_list.qx3")));
    return file;
  }
};

TEST_F(DesignerWindowFixture, RecentFilesStandAboveExitNewestFirstAndComeBackWithTheSettings) {
  const QString a = Template("a.qx3"), b = Template("b.qx3");
  {
    TDesigner designer(dir.File("designer.ini"));
    auto &[report, form, window] = designer;
    bool separator = true;
    EXPECT_TRUE(RecentEntries(window->FileMenu(), &separator).isEmpty());
    EXPECT_FALSE(separator);
    ASSERT_TRUE(form.Commands().OpenReport(a, true));
    ASSERT_TRUE(form.Commands().OpenReport(b, true));
    EXPECT_EQ(RecentEntries(window->FileMenu(), &separator), (QStringList{b, a}));
    EXPECT_TRUE(separator);
    window->SetCodeFont("Monospace", 13);
    window->close();
  }
  TIniFile ini(dir.File("designer.ini"));
  // The reader takes the quotes the writer put around the list off again.
  EXPECT_EQ(ini.ReadString("Form4.TqlxDesignerForm", "RecentFiles", ""), a + "," + b);
  EXPECT_EQ(ini.ReadInteger("Form4.TqlxDesignerForm", "ScriptFontSize", 0), 13);

  TDesigner designer(dir.File("designer.ini"));
  auto &[report, form, window] = designer;
  EXPECT_EQ(window->CodeFont().pointSize(), 13);
  ASSERT_EQ(RecentEntries(window->FileMenu()), (QStringList{b, a}));
  // A click on an entry opens that file and moves it to the top.
  for (QAction *action : window->FileMenu()->actions())
    if (action->text() == a)
      action->trigger();
  EXPECT_EQ(report.FileName(), a);
  EXPECT_EQ(RecentEntries(window->FileMenu()), (QStringList{a, b}));

  // Hidden by the host, yet still kept.
  TqlxDesigner component(nullptr);
  component.SetRestrictions(TqlxDesignerRestrictions{drDontShowRecentFiles});
  window->RefreshRecentFiles();
  EXPECT_TRUE(RecentEntries(window->FileMenu()).isEmpty());
  EXPECT_EQ(form.Commands().RecentFiles().Names().size(), 2);
  window->close();
}

// Captions of a menu's entries, "-" for a visible separator, "(x)" around a disabled entry.
QStringList Entries(QMenu *menu) {
  QStringList entries;
  for (QAction *action : menu->actions()) {
    if (!action->isVisible())
      continue;
    const QString caption = action->isSeparator() ? "-" : action->text();
    entries << (action->isEnabled() || action->isSeparator() ? caption : "(" + caption + ")");
  }
  return entries;
}

QMenu *MenuOf(QMainWindow *window, const QString &title) {
  for (QAction *action : window->menuBar()->actions())
    if (action->text() == title)
      return action->menu();
  return nullptr;
}

TEST_F(DesignerWindowFixture, MenusListTheirCommandsInOrderAndDisableThoseWithoutADialog) {
  TDesigner designer(dir.File("designer.ini"));
  auto &[report, form, window] = designer;
  form.Commands().NewReport();
  QStringList titles;
  for (QAction *action : window->menuBar()->actions())
    titles << action->text();
  EXPECT_EQ(titles, (QStringList{"File", "Edit", "Report", "View", "Help"}));
  EXPECT_EQ(Entries(MenuOf(window, "File")).mid(0, 11),
            (QStringList{"New...", "New Report", "New Page", "New Dialog", "-", "Open...", "(Save)", "Save As...",
                         "-", "Preview", "Page Settings..."})); // nothing changed yet: nothing to save
  // The new page is selected, and its editor opens the page dialog.
  EXPECT_EQ(Entries(MenuOf(window, "Edit")).mid(9, 3), (QStringList{"(Group)", "(Ungroup)", "Edit..."}));
  EXPECT_EQ(Entries(MenuOf(window, "Report")),
            (QStringList{"Data...", "Variables...", "Styles...", "Options..."}));
  EXPECT_EQ(Entries(MenuOf(window, "View")),
            (QStringList{"Toolbars", "-", "Rulers", "Guides", "Delete Guides", "-", "Options..."}));
  EXPECT_EQ(Entries(MenuOf(window, "Help")), (QStringList{"Help Contents...", "-", "About Quillax..."}));
  EXPECT_EQ(Entries(window->ToolbarsMenu()),
            (QStringList{"Standard", "Text", "Frame", "Alignment Palette", "Extra Tools", "Object Inspector",
                         "Data Tree", "Report Tree"}));

  // A dialog the window is given enables its command; a restriction disables it again.
  window->Dialogs().Variables = [](TqlxReport &) { return true; };
  window->RefreshControls();
  EXPECT_TRUE(window->Action(dcVariables)->isEnabled());
  // The designer options reach the window's own settings too.
  window->Dialogs().DesignerOptions = [](TqlxDesignerSettingsValues &v) { return v.Units = 1, v.ScriptFontSize = 15, true; };
  window->RefreshControls();
  window->Action(dcOptions)->trigger();
  EXPECT_EQ(form.Units(), 1);
  EXPECT_EQ(window->findChild<QLabel *>("UnitsPanel")->text(), "Inches");
  EXPECT_EQ(window->CodeFont().pointSize(), 15);
  TqlxDesigner component(nullptr);
  component.SetRestrictions({drDontEditVariables, drDontEditReportData});
  window->RefreshControls();
  EXPECT_FALSE(window->Action(dcVariables)->isEnabled());
  EXPECT_FALSE(window->Action(dcReportData)->isEnabled());
}

TEST_F(DesignerWindowFixture, TheDataDialogMakesTheCheckedDataSetsTheReports) {
  TqlxUserDataSet orders(nullptr), customers(nullptr);
  orders.SetUserName("Orders");
  customers.SetUserName("Customers");
  TqlxReport report;
  report.SetIniFile(dir.File("designer.ini"));
  report.DataSets().AddDataSet(&customers);
  TqlxDesignerForm form(nullptr);
  form.Setup(&report, false);
  auto *window = static_cast<TDesignerWindow *>(form.Window());
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto *dialog = dynamic_cast<qlx::designer_ui::TReportDataDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    EXPECT_EQ(dialog->windowTitle(), "Select Report Datasets");
    auto *list = dialog->findChild<QListWidget *>("DatasetsLB");
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem *item = list->item(i);
      if (item->text() == "Customers") {
        EXPECT_EQ(item->checkState(), Qt::Checked);
      }
      if (item->text() == "Customers" || item->text() == "Orders") {
        // A click on the check box toggles it.
        const QRect row = list->visualItemRect(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 10, row.center().y()));
      }
    }
    dialog->findChild<QPushButton *>("OkB")->click();
  });
  window->Action(dcReportData)->trigger();
  EXPECT_TRUE(seen);
  ASSERT_EQ(report.DataSets().Count(), 1);
  EXPECT_EQ(report.DataSets().Items(0)->DataSet(), &orders);
  EXPECT_TRUE(form.Modified());
  ui->messageAnswers = {IDNO};
  window->close();
}

TEST_F(DesignerWindowFixture, PageSettingsTurnThePageAndTheWorkspaceFollows) {
  TDesigner designer(dir.File("designer.ini"));
  auto &[report, form, window] = designer;
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  form.Commands().NewReport();
  const double width = form.Workspace().PageWidth();
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QWidget *dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    seen = dialog->objectName() == "TqlxPageEditorForm";
    dialog->findChild<QRadioButton *>("LandscapeRB")->click();
    EXPECT_EQ(dialog->findChild<QLineEdit *>("WidthE")->text(), "29.70");
    dialog->findChild<QPushButton *>("OkB")->click();
  });
  window->Action(dcPageSettings)->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(dynamic_cast<TqlxReportPage *>(form.Page())->Orientation(), poLandscape);
  EXPECT_GT(form.Workspace().PageWidth(), width);
  EXPECT_TRUE(form.Modified());
  ui->messageAnswers = {IDNO};
  window->close();
}

TEST_F(DesignerWindowFixture, PageSettingsInInchesLeaveAPageThatWasNotEditedAsItWas) {
  TDesigner designer(dir.File("designer.ini"));
  auto &[report, form, window] = designer;
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  form.Commands().NewReport();
  form.SetUnits(1);
  auto *page = dynamic_cast<TqlxReportPage *>(form.Page());
  ASSERT_NE(page, nullptr);
  const double width = page->PaperWidth(), left = page->LeftMargin();
  QTimer::singleShot(0, [&] {
    QWidget *dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit *>("MarginLeftE")->text(), "0.39");
    dialog->findChild<QPushButton *>("OkB")->click();
  });
  window->Action(dcPageSettings)->trigger();
  EXPECT_DOUBLE_EQ(page->PaperWidth(), width);
  EXPECT_DOUBLE_EQ(page->LeftMargin(), left);
  ui->messageAnswers = {IDNO};
  window->close();
}

TEST_F(DesignerWindowFixture, OnTheCodePageTheEditingCommandsActOnTheCodeEditor) {
  TDesigner designer(dir.File("designer.ini"));
  auto &[report, form, window] = designer;
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_TRUE(window->ClipboardTimer()->isActive());
  EXPECT_EQ(window->ClipboardTimer()->interval(), 1000);
  // A report page with nothing of the designer's on the clipboard: nothing to paste.
  QApplication::clipboard()->setText("plain text");
  window->RefreshPaste();
  EXPECT_FALSE(window->Action(dcPaste)->isEnabled());

  window->Tabs()->setCurrentIndex(0);
  ASSERT_EQ(form.Page(), nullptr);
  auto *code = window->findChild<TqlxSyntaxMemo *>("CodePage");
  ASSERT_NE(code, nullptr);
  code->AssignLines({"begin", "end."});
  auto text = [code] { return code->Model().Text(); };
  window->RefreshPaste();
  EXPECT_TRUE(window->Action(dcPaste)->isEnabled());
  window->Action(dcSelectAll)->trigger();
  EXPECT_EQ(code->Model().SelectedText(), text());
  window->Action(dcCopy)->trigger();
  EXPECT_EQ(UIServices().ClipboardText(), "begin\r\nend.");
  window->Action(dcCut)->trigger();
  EXPECT_EQ(text(), "");
  window->Action(dcPaste)->trigger();
  window->Action(dcPaste)->trigger();
  EXPECT_EQ(text(), "begin\r\nend.begin\r\nend.");
  ASSERT_TRUE(window->Action(dcUndo)->isEnabled());
  window->Action(dcUndo)->trigger();
  EXPECT_EQ(text(), "begin\r\nend.");
  // The report's own history was not touched.
  EXPECT_FALSE(form.CanUndo());

  // Replace... changes the script in the editor and selects the replacement.
  QTimer::singleShot(0, [] {
    QWidget *dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit *>("TextE")->setText("end");
    dialog->findChild<QLineEdit *>("ReplaceE")->setText("finish");
    dialog->findChild<QCheckBox *>("TopCB")->setChecked(true);
    dialog->findChild<QPushButton *>("OkB")->click();
  });
  // The question is asked with the occurrence it is about selected.
  QString selectedWhenAsked;
  ui->onMessage = [&] { selectedWhenAsked = code->Model().SelectedText(); };
  ui->messageAnswers = {IDYES};
  window->Action(dcReplace)->trigger();
  ui->onMessage = nullptr;
  EXPECT_EQ(selectedWhenAsked, "end");
  EXPECT_EQ(text(), "begin\r\nfinish.");
  EXPECT_EQ(code->Model().SelectedText(), "finish");
  // The replacement is an edit of the editor: its Undo takes it back, and the
  // earlier edits stay undoable.
  ASSERT_TRUE(window->Action(dcUndo)->isEnabled());
  window->Action(dcUndo)->trigger();
  EXPECT_EQ(text(), "begin\r\nend.");
  EXPECT_EQ(form.ScriptLines(), (QStringList{"begin", "end."}));
  window->Action(dcUndo)->trigger();
  EXPECT_EQ(text(), "");
  ui->messageAnswers = {IDNO};
  window->close();
}

} // namespace
