// The image export's options dialog on real widgets.
#include "export_ui/image_export_dialog.h"

#include "platform/forms/ui_services.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ImageExportDialog, ShowsTheChoicesAndRefusesOkWithoutValidNumbers) {
  // Collects the messages the dialog raises, so that the refused OK below can be checked by count
  // and text.
  TScopedHeadlessUI ui;
  TqlxImageExportChoices choices;
  choices.Quality = "80";
  choices.Resolution = "150";
  choices.Monochrome = true;
  auto dialog = CreateImageExportDialog(nullptr, choices);
  EXPECT_EQ(dialog->windowTitle(), "Export Settings");
  EXPECT_EQ(dialog->findChild<QCheckBox *>("SeparateCB")->text(), "Separate files");
  const TqlxImageExportChoices read = ReadImageExportDialog(*dialog);
  EXPECT_EQ(read.Quality, "80");
  EXPECT_EQ(read.Resolution, "150");
  EXPECT_TRUE(read.Monochrome && read.SeparateFiles);
  EXPECT_FALSE(read.Crop);

  auto *quality = dialog->findChild<QLineEdit *>("QualityE");
  // 150 passes as a resolution above but is too large for a JPEG quality. Since 100 is accepted
  // further down, the upper bound lies between 100 and 149.
  quality->setText("150");
  dialog->findChild<QPushButton *>("OkB")->click();
  // An unfinished QDialog also reports Rejected, so it is the message below that shows OK was
  // refused rather than ignored.
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  ASSERT_EQ((*ui).messages.size(), 1u);
  EXPECT_TRUE((*ui).messages[0].text.contains("JPEG quality"));
  quality->setText("100");
  dialog->findChild<QPushButton *>("OkB")->click();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST(ImageExportDialog, QualityOnlyForJpegAndDigitsOnly) {
  TqlxImageExportChoices choices;
  choices.QualityEnabled = false;
  auto dialog = CreateImageExportDialog(nullptr, choices);
  dialog->show();
  EXPECT_FALSE(dialog->findChild<QLineEdit *>("QualityE")->isEnabled());
  auto *resolution = dialog->findChild<QLineEdit *>("ResolutionE");
  resolution->clear();
  // Key clicks go through the line edit's input handling, which setText would bypass. The letter
  // and the dash are dropped and the digits close up to 300.
  QTest::keyClicks(resolution, "3a0-0");
  EXPECT_EQ(resolution->text(), "300");
}

} // namespace
