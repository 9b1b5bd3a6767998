// The text export's options dialog and its live preview, and the print dialog
// of its raw printing, on real widgets.
#include "export_ui/text/txt_export_dialog.h"

#include "export/text/txt_export.h"
#include "export_ui/text/prn_init_dialog.h"
#include "platform/forms/ui_services.h"
#include "report/document/custom_preview.h"
#include "report/document/report.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The search is recursive, so controls nested in other containers are found too. A wrong name or
// class gives null, and the tests use the result at once, so the names must match the dialog's
// object names exactly.
template <typename T> T *Child(const QObject &parent, const char *name) {
  return parent.findChild<T *>(QString::fromLatin1(name));
}

TEST(TXTExportDialog, ShowsTheChoicesAndKeepsGraphicFramesToTheOEMCodepage) {
  TqlxTXTExportChoices choices;
  choices.PageRange = "2-3";
  // Graphic frames are kept only while the OEM codepage is on, so the two are set together here;
  // the clicks on CB_OEM below take the codepage away and give it back.
  choices.Frames = tfGraphic;
  choices.OEMCodepage = true;
  choices.ScaleX = 150;
  choices.PrintAfter = true;
  TqlxTXTExportDialog dialog(nullptr, choices, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Export to text (dot-matrix printer)");
  EXPECT_EQ(Child<QCheckBox>(dialog, "CB_OEM")->text(), "OEM codepage");
  EXPECT_EQ(Child<QSpinBox>(dialog, "E_ScaleY")->maximum(), 500);
  TqlxTXTExportChoices read = dialog.Choices();
  EXPECT_EQ(read.PageRange, "2-3");
  EXPECT_EQ(read.Frames, tfGraphic);
  EXPECT_EQ(read.ScaleX, 150);
  // ScaleY was not set, so it must still hold its default of 100 and not pick up the 150 given to
  // ScaleX.
  EXPECT_EQ(read.ScaleY, 100);
  EXPECT_TRUE(read.PrintAfter);

  // The box starts ticked, so this click clears it. The graphic button is then disabled and the
  // frame choice falls back to tfSimple.
  Child<QCheckBox>(dialog, "CB_OEM")->click();
  EXPECT_FALSE(Child<QRadioButton>(dialog, "RB_Graphic")->isEnabled());
  EXPECT_EQ(dialog.Choices().Frames, tfSimple);
  Child<QCheckBox>(dialog, "CB_OEM")->click();
  EXPECT_TRUE(Child<QRadioButton>(dialog, "RB_Graphic")->isEnabled());
}

TEST(TXTExportDialog, PreviewShowsThePageAsTheExportWritesIt) {
  TqlxReport report;
  ASSERT_TRUE(report.LoadFromFile(qlx::test::FixturePath("report/templates/text_objects.qx3")));
  // Loading and preparing come before the dialog and are asserted, since the checks below need
  // pages for the preview to show.
  ASSERT_TRUE(report.Prepare(true));
  TqlxTXTExportDialog dialog(nullptr, {}, &report);
  dialog.show();
  auto *memo = Child<QPlainTextEdit>(dialog, "PreviewMemo");
  EXPECT_FALSE(dialog.PreviewShown());
  Child<QToolButton>(dialog, "BtnPreview")->click();
  ASSERT_TRUE(dialog.PreviewShown());
  const QString text = memo->toPlainText();
  EXPECT_TRUE(text.contains("Zweite Zeile")) << text.toStdString();
  const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
  // Empty parts are left out of the expected count, such as the one after a final line break,
  // while a line of spaces still counts.
  EXPECT_EQ(Child<QLabel>(dialog, "HeightL")->text(), QString::number(lines.size()));

  // Taken before the scale changes, because the refresh rewrites the label.
  const QString width = Child<QLabel>(dialog, "WidthL")->text();
  Child<QSpinBox>(dialog, "E_ScaleX")->setValue(200); // every option refreshes the preview
  EXPECT_NE(memo->toPlainText().toStdString(), text.toStdString());
  // Compared as numbers, because as strings "98" would sort above "120".
  EXPECT_GT(Child<QLabel>(dialog, "WidthL")->text().toInt(), width.toInt());
  const int size = memo->font().pointSize();
  Child<QToolButton>(dialog, "ZoomInB")->click();
  EXPECT_EQ(memo->font().pointSize(), size + 1);
  Child<QToolButton>(dialog, "BtnPreview")->click();
  EXPECT_FALSE(dialog.PreviewShown());
}

// The preview window a report shows its pages in, locked or not.
class TLockablePreview : public TqlxCustomPreview {
public:
  TLockablePreview() : TqlxCustomPreview(nullptr) {}
  void AttachReport() override {}
  // Lock and Unlock set a plain flag rather than a counter, so locked tells which of the two was
  // called last, not whether the calls were balanced.
  void Lock() override { locked = true; }
  void Unlock() override { locked = false; }
  void Rebuild() override {}
  void ProgressStart(TqlxReport *, int, int) override {}
  void ProgressStep(TqlxReport *, int, int) override {}
  void ProgressStop(TqlxReport *, int, int) override {}
  bool locked = false;
};

TEST(TXTExportDialog, ThePreviewWindowBehindKeepsShowingItsPageWhileTheTextPreviewRefreshes) {
  TqlxReport report;
  ASSERT_TRUE(report.LoadFromFile(qlx::test::FixturePath("report/templates/text_objects.qx3")));
  ASSERT_TRUE(report.Prepare(true));
  TLockablePreview window;
  report.SetPreview(&window);
  TqlxTXTExportDialog dialog(nullptr, {}, &report);
  dialog.show();
  Child<QToolButton>(dialog, "BtnPreview")->click();
  // Text in the memo shows that the refresh really ran; without it, an unlocked window would prove
  // nothing.
  ASSERT_FALSE(Child<QPlainTextEdit>(dialog, "PreviewMemo")->toPlainText().isEmpty());
  EXPECT_FALSE(window.locked);
  Child<QSpinBox>(dialog, "E_ScaleX")->setValue(200);
  EXPECT_FALSE(window.locked);
  // window is declared after report and so is destroyed first. Detaching it keeps the report from
  // holding a pointer to a dead preview.
  report.SetPreview(nullptr);
}

TEST(PrnInitDialog, TypesAndTickedCommandsGoIntoTheFilterAndOKKeepsTheCopies) {
  TqlxTXTExport filter(TqlxCustomExportFilter::Unregistered{});
  auto dialog = CreatePrnInitDialog(nullptr, filter);
  auto *types = Child<QComboBox>(*dialog, "TypeCB");
  auto *commands = Child<QListWidget>(*dialog, "CommandsLB");
  ASSERT_EQ(types->count(), 4);
  EXPECT_EQ(commands->count(), 0); // NONE
  types->setCurrentIndex(1);
  // The selection reaches the filter as soon as it changes, before OK is clicked.
  EXPECT_EQ(filter.PrinterTypes().Selected(), 1);
  // Asserted because item(4) below would be null in a shorter list.
  ASSERT_EQ(commands->count(), 12);
  // Rows match the command index of the selected type: ticking row 4 while type 1 is selected
  // enables Commands[4] of type 1.
  commands->item(4)->setCheckState(Qt::Checked); // Condensed
  EXPECT_TRUE(filter.PrinterTypes().Type(1).Commands[4].Enabled);
  Child<QSpinBox>(*dialog, "CopiesE")->setValue(3);
  Child<QPushButton>(*dialog, "OkB")->click();
  EXPECT_EQ(filter.Copies, 3);
}

// The template's save dialog gives a bare name the template extension itself,
// so it can ask before replacing that file; the template is written under the
// name the dialog answers, and the open dialog adds no extension.
TEST(PrnInitDialog, TemplatesAreSavedUnderTheNameTheDialogGivesWithItsExtension) {
  TScopedHeadlessUI ui;
  QTemporaryDir dir;
  TqlxTXTExport filter(TqlxCustomExportFilter::Unregistered{});
  auto dialog = CreatePrnInitDialog(nullptr, filter);
  Child<QComboBox>(*dialog, "TypeCB")->setCurrentIndex(1);
  const QString chosen = dir.filePath("epson");
  // The answer has to be queued before the click, as the file name is asked for while the click is
  // handled.
  ui->fileAnswers.push_back(chosen);
  Child<QToolButton>(*dialog, "SaveB")->click();
  ASSERT_EQ(ui->fileRequests.size(), 1u);
  EXPECT_TRUE(ui->fileRequests[0].save);
  EXPECT_EQ(ui->fileRequests[0].defaultSuffix, "qpi");
  // Listing the whole directory also shows that no second file, such as epson.qpi, was written.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"epson"});

  ui->fileAnswers.push_back(chosen);
  Child<QToolButton>(*dialog, "LoadB")->click();
  // Requests accumulate over both clicks, so the load request is at index 1.
  ASSERT_EQ(ui->fileRequests.size(), 2u);
  EXPECT_FALSE(ui->fileRequests[1].save);
  EXPECT_TRUE(ui->fileRequests[1].defaultSuffix.isEmpty());
  EXPECT_TRUE(ui->messages.empty());
}

} // namespace
