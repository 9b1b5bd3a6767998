// The PDF export options dialog: it shows a filter's options, writes them back
// on OK only, and filters what is typed as page numbers.
#include "export/pdf/pdf_export.h"
#include "export_ui/pdf/pdf_export_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Both the object name and the widget class must match, otherwise the result is null and the name
// goes into the failure message. EXPECT is used because gtest's fatal ASSERT macros cannot stand
// in a function that returns a value.
template <typename T> T *Control(QWidget &dialog, const char *name) {
  T *control = dialog.findChild<T *>(name);
  EXPECT_NE(control, nullptr) << name;
  return control;
}

TEST(PdfExportDialog, CaptionsAndTheFiltersOptions) {
  TqlxPDFExport filter{TqlxCustomExportFilter::Unregistered{}};
  filter.SetEmbeddedFonts(true);
  filter.SetOwnerPassword("secret");
  // Two flags are given and the modify flag is left out, so the checks below meet ticked boxes as
  // well as a clear one.
  filter.SetProtectionFlags({ePrint, eAnnot});
  filter.SetTitle("The title");
  // A range that is not empty is enough to select PageNumbersRB when the dialog opens; with an
  // untouched filter, the next test finds AllRB selected.
  filter.PageRange = "2-3";
  TqlxPDFExportDialog dialog(filter);
  EXPECT_EQ(dialog.windowTitle(), "Export to PDF");
  auto *tabs = Control<QTabWidget>(dialog, "PageControl1");
  ASSERT_EQ(tabs->count(), 4);
  EXPECT_EQ(tabs->tabText(0), "Export");
  EXPECT_EQ(tabs->tabText(1), "Information");
  EXPECT_EQ(tabs->tabText(2), "Security");
  EXPECT_EQ(tabs->tabText(3), "Viewer");
  EXPECT_EQ(Control<QCheckBox>(dialog, "EmbeddedCB")->text(), "Embedded fonts");
  EXPECT_TRUE(Control<QCheckBox>(dialog, "EmbeddedCB")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(dialog, "CompressedCB")->isChecked());
  EXPECT_EQ(Control<QLineEdit>(dialog, "OwnPassE")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(Control<QLineEdit>(dialog, "OwnPassE")->text(), "secret");
  EXPECT_TRUE(Control<QCheckBox>(dialog, "PrintCB")->isChecked());
  EXPECT_FALSE(Control<QCheckBox>(dialog, "ModCB")->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(dialog, "AnnotCB")->isChecked());
  EXPECT_EQ(Control<QLineEdit>(dialog, "TitleE")->text(), "The title");
  EXPECT_TRUE(Control<QRadioButton>(dialog, "PageNumbersRB")->isChecked());
  // Without a preview outline the outline box is off and cannot be switched on.
  EXPECT_FALSE(Control<QCheckBox>(dialog, "OutlineCB")->isEnabled());
  EXPECT_FALSE(Control<QCheckBox>(dialog, "OutlineCB")->isChecked());
}

TEST(PdfExportDialog, PageNumbersTakeDigitsCommasAndDashesOnly) {
  TqlxPDFExport filter{TqlxCustomExportFilter::Unregistered{}};
  TqlxPDFExportDialog dialog(filter);
  auto *edit = Control<QLineEdit>(dialog, "PageNumbersE");
  auto *pages = Control<QRadioButton>(dialog, "PageNumbersRB");
  EXPECT_TRUE(Control<QRadioButton>(dialog, "AllRB")->isChecked());
  // A dropped key must not count as input: the text stays empty and PageNumbersRB stays off.
  QTest::keyClicks(edit, "x");
  EXPECT_EQ(edit->text(), "");
  EXPECT_FALSE(pages->isChecked());
  // Only the "a" is dropped here, and the accepted characters move the choice from AllRB to
  // PageNumbersRB without a click on it.
  QTest::keyClicks(edit, "1,3-5a");
  EXPECT_EQ(edit->text(), "1,3-5");
  EXPECT_TRUE(pages->isChecked());
}

TEST(PdfExportDialog, OkWritesTheOptionsBack) {
  TqlxPDFExport filter{TqlxCustomExportFilter::Unregistered{}};
  // Without a preview outline the outline box is off, as the first test shows. Saving must
  // therefore leave this true standing instead of writing the clear box over it.
  filter.SetOutline(true);
  filter.PageRange = "4";
  {
    // The inner scope destroys this dialog before the checks, so a change signal or a destructor
    // that wrote to the filter would show up there.
    TqlxPDFExportDialog dialog(filter);
    Control<QCheckBox>(dialog, "CompressedCB")->setChecked(false);
    Control<QCheckBox>(dialog, "OutlineCB")->setChecked(false);
    Control<QCheckBox>(dialog, "CopyCB")->setChecked(false);
    Control<QCheckBox>(dialog, "FitWindowCB")->setChecked(true);
    Control<QLineEdit>(dialog, "UserPassE")->setText("open");
    Control<QLineEdit>(dialog, "KeywordsE")->setText("k1 k2");
    Control<QRadioButton>(dialog, "CurPageRB")->setChecked(true);
    // Closing without OK changes nothing.
  }
  EXPECT_TRUE(filter.Compressed());
  EXPECT_EQ(filter.PageRange, "4");

  TqlxPDFExportDialog dialog(filter);
  Control<QCheckBox>(dialog, "CompressedCB")->setChecked(false);
  Control<QCheckBox>(dialog, "CopyCB")->setChecked(false);
  Control<QCheckBox>(dialog, "FitWindowCB")->setChecked(true);
  Control<QLineEdit>(dialog, "UserPassE")->setText("open");
  Control<QLineEdit>(dialog, "KeywordsE")->setText("k1 k2");
  Control<QRadioButton>(dialog, "CurPageRB")->setChecked(true);
  // Stands in for the click on OK: this call moves the edits from the widgets into the filter.
  dialog.SaveOptions();
  EXPECT_FALSE(filter.Compressed());
  EXPECT_TRUE(filter.Outline());
  // Clearing CopyCB takes away the copy permission alone; the other three come from the filter's
  // default flags and must survive the save.
  EXPECT_EQ(filter.ProtectionFlags(), (TqlxPDFEncBits{ePrint, eModify, eAnnot}));
  EXPECT_TRUE(filter.FitWindow());
  EXPECT_EQ(filter.UserPassword(), "open");
  EXPECT_EQ(filter.Keywords(), "k1 k2");
  EXPECT_TRUE(filter.CurrentPageOnly);
  // Choosing the current page also clears the range "4" set at the start, so no old range lingers
  // beside CurrentPageOnly.
  EXPECT_EQ(filter.PageRange, "");
}

} // namespace
