// The page settings dialog on real widgets: size fields in the designer's
// units follow the orientation, typing a size chooses the custom paper, OK
// writes the page and refuses a field that is not a number.
#include "engine/dialogs/page_settings_model.h"
#include "engine_ui/dialogs/page_settings_dialog.h"
#include "platform/forms/ui_services.h"
#include "report/document/report.h"
#include "report/objects/printers.h"
#include "report/objects/report_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Finds a control by type and object name. The check is an EXPECT because gtest's fatal assertions
// cannot be used in a function that returns a value; the name in the output tells which control is
// missing.
template <typename T> T *Control(QWidget &dialog, const char *name) {
  T *control = dialog.findChild<T *>(QString::fromLatin1(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

// A portrait page of paper 9 on a virtual printer. The UI guard is the first member and so is
// destroyed last, after the report and the printer.
struct TPageFixture {
  TPageFixture() {
    printer.LoadDeviceZozo();
    page = new TqlxReportPage(&report);
    // Comes first, so that the paper and the orientation set below are not overwritten by the
    // defaults.
    page->SetDefaults();
    page->SetPaperSize(9);
    page->SetOrientation(poPortrait);
  }
  TScopedHeadlessUI ui;
  TqlxReport report;
  TqlxVirtualPrinter printer;
  TqlxReportPage *page;
};

// Follows one dialog from its first fill to OK. The fields are in inches while the page keeps
// millimetres, so both the shown and the written values pass through the conversion.
TEST(PageSettingsForm, OrientationTypedSizesAndOk) {
  TPageFixture f;
  TqlxPageSettingsModel model(*f.page, f.printer, TqlxPageSettingsModel::muInches);
  TqlxPageSettingsForm dialog(model);
  auto *width = Control<QLineEdit>(dialog, "WidthE");
  auto *height = Control<QLineEdit>(dialog, "HeightE");
  auto *papers = Control<QComboBox>(dialog, "SizeCB");
  // The paper is 210 x 297 mm: 210 / 25.4 = 8.27 and 297 / 25.4 = 11.69, rounded to two decimals.
  EXPECT_EQ(width->text(), "8.27");
  EXPECT_EQ(height->text(), "11.69");
  EXPECT_EQ(Control<QLabel>(dialog, "UnitL6")->text(), "in");
  EXPECT_EQ(papers->currentData().toInt(), 9);

  QTest::mouseClick(Control<QRadioButton>(dialog, "LandscapeRB"), Qt::LeftButton);
  EXPECT_EQ(width->text(), "11.69");
  EXPECT_EQ(height->text(), "8.27");
  EXPECT_EQ(papers->currentData().toInt(), 9) << "filling the fields is no typing";

  width->clear();
  // Sends real key presses, since only typing may switch to the custom paper; the fields filled by
  // the orientation change above left the paper at 9.
  QTest::keyClicks(width, "10");
  EXPECT_EQ(papers->currentData().toInt(), CustomPaperSize);
  Control<QLineEdit>(dialog, "MarginLeftE")->setText("1");
  Control<QRadioButton>(dialog, "ApplyToAllRB")->setChecked(true);
  QTest::mouseClick(Control<QPushButton>(dialog, "OKB"), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(model.ApplyToAll);
  EXPECT_EQ(f.page->Orientation(), poLandscape);
  EXPECT_EQ(f.page->PaperSize(), CustomPaperSize);
  // 10 inches x 25.4 = 254 mm; the margin of 1 inch becomes 25.4 mm in the same way.
  EXPECT_DOUBLE_EQ(f.page->PaperWidth(), 254);
  EXPECT_DOUBLE_EQ(f.page->LeftMargin(), 25.4);
}

// OK with an unreadable margin must give one message and leave the dialog unaccepted, with the
// page as it was.
TEST(PageSettingsForm, AFieldThatIsNotANumberKeepsTheDialogOpen) {
  TPageFixture f;
  TqlxPageSettingsModel model(*f.page, f.printer, TqlxPageSettingsModel::muCentimetres);
  TqlxPageSettingsForm dialog(model);
  Control<QLineEdit>(dialog, "MarginTopE")->setText("1.2.3");
  QTest::mouseClick(Control<QPushButton>(dialog, "OKB"), Qt::LeftButton);
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(f.ui->messages.size(), 1u);
  // Still the margin from before the dialog: the refused text did not reach the page.
  EXPECT_DOUBLE_EQ(f.page->TopMargin(), 10);
}

} // namespace
