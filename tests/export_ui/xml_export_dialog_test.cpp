// The XML spreadsheet export's options dialog on real widgets.
#include "export_ui/xml_export_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(XMLExportDialog, ShowsTheChoicesAndReadsThemBack) {
  TqlxXMLExportChoices choices;
  choices.PageRange.Range = prCurrentPage;
  choices.Continuous = true;
  choices.PageBreaks = false;
  choices.Wysiwyg = false;
  choices.OpenAfterExport = true;
  auto dialog = CreateXMLExportDialog(nullptr, choices);
  EXPECT_EQ(dialog->windowTitle(), "Export to Excel");
  EXPECT_EQ(dialog->findChild<QCheckBox *>("ContinuousCB")->text(), "Continuous");
  EXPECT_TRUE(dialog->findChild<QPushButton *>("OkB")->isDefault());
  const TqlxXMLExportChoices read = ReadXMLExportDialog(*dialog);
  EXPECT_EQ(read.PageRange.Range, prCurrentPage);
  EXPECT_TRUE(read.Continuous);
  EXPECT_FALSE(read.PageBreaks);
  EXPECT_FALSE(read.Wysiwyg);
  EXPECT_TRUE(read.OpenAfterExport);
  // Background was not set above, so this checks that its default of true survives the round trip.
  EXPECT_TRUE(read.Background);
}

TEST(XMLExportDialog, TypingPageNumbersSelectsPagesAndDropsOtherKeys) {
  auto dialog = CreateXMLExportDialog(nullptr, {});
  dialog->show();
  auto *edit = dialog->findChild<QLineEdit *>("PageNumbersE");
  EXPECT_TRUE(dialog->findChild<QRadioButton *>("AllRB")->isChecked());
  // The "a", the space and the "x" are dropped and the rest closes up, so 3 and 5 become 35 and
  // the text reads 1,35-12.
  QTest::keyClicks(edit, "1,3a 5-x12");
  EXPECT_EQ(edit->text(), "1,35-12");
  const TqlxXMLExportChoices read = ReadXMLExportDialog(*dialog);
  // No radio button was clicked; typing alone moved the choice from AllRB to the page numbers.
  EXPECT_EQ(read.PageRange.Range, prPages);
  // The pages come back as the text stands: 35-12 runs backwards and is neither reordered nor
  // rejected.
  EXPECT_EQ(read.PageRange.Pages, "1,35-12");
}

} // namespace
