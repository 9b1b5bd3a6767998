// The HTML export's options dialog on real widgets.
#include "export_ui/html_export_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <gtest/gtest.h>

namespace {

TEST(HTMLExportDialog, ShowsTheChoicesAndReadsThemBack) {
  TqlxHTMLExportChoices choices;
  choices.Multipage = true;
  choices.Styles = false;
  choices.Pictures = hpfGif;
  auto dialog = CreateHTMLExportDialog(nullptr, choices);
  EXPECT_EQ(dialog->windowTitle(), "Export to HTML table");
  auto *pictures = dialog->findChild<QComboBox *>("PicturesCB");
  EXPECT_EQ(pictures->currentText(), "GIF");
  EXPECT_EQ(pictures->itemText(0), "None");
  EXPECT_FALSE(pictures->isEditable());
  TqlxHTMLExportChoices read = ReadHTMLExportDialog(*dialog);
  // FixedWidth was not set above, so this also checks that its default of true survives the round
  // trip, as the next line does for Navigator's default of false.
  EXPECT_TRUE(read.Multipage && read.FixedWidth);
  EXPECT_FALSE(read.Styles || read.Navigator);
  EXPECT_EQ(read.Pictures, hpfGif);
  // Index 0 is the "None" entry checked above. The second read must follow the widgets as they
  // stand now, not the choices the dialog was created with.
  pictures->setCurrentIndex(0);
  dialog->findChild<QCheckBox *>("NavigatorCB")->setChecked(true);
  read = ReadHTMLExportDialog(*dialog);
  EXPECT_EQ(read.Pictures, hpfNone);
  EXPECT_TRUE(read.Navigator);
}

} // namespace
