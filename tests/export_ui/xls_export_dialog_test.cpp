// The spreadsheet export's options dialog on real widgets.
#include "export_ui/xls_export_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(XLSExportDialog, ShowsEveryChoiceWithItsCaptionAndReadsItBack) {
  struct Box {
    const char *name, *caption;
    // A pointer to member lets one row tie a widget to the field it must drive, so the loops can
    // read or flip that field on any choices object. A choice without a row is not tested here.
    bool TqlxXLSExportChoices::*choice;
  };
  const Box boxes[] = {
      {"MergeCB", "Merge cells", &TqlxXLSExportChoices::MergeCells},
      {"WysiwygCB", "WYSIWYG", &TqlxXLSExportChoices::Wysiwyg},
      {"ContinuousCB", "Continuous", &TqlxXLSExportChoices::Continuous},
      {"PicturesCB", "Pictures", &TqlxXLSExportChoices::Pictures},
      {"AsTextCB", "As text", &TqlxXLSExportChoices::AsText},
      {"BackgroundCB", "Background", &TqlxXLSExportChoices::Background},
      {"FastExportCB", "Fast export", &TqlxXLSExportChoices::FastExport},
      {"PageBreaksCB", "Page breaks", &TqlxXLSExportChoices::PageBreaks},
      {"OpenExcelCB", "Open Excel after export", &TqlxXLSExportChoices::OpenAfterExport},
  };
  // Each box flipped alone, so a box wired to another choice shows.
  for (const Box &flipped : boxes) {
    TqlxXLSExportChoices choices;
    // Negating the default makes the flipped box differ from it whether the default is true or
    // false.
    choices.*flipped.choice = !(choices.*flipped.choice);
    choices.PageRange.Range = prPages;
    choices.PageRange.Pages = "2-4";
    auto dialog = CreateXLSExportDialog(nullptr, choices);
    EXPECT_EQ(dialog->windowTitle(), "Export to Excel");
    EXPECT_TRUE(dialog->findChild<QPushButton *>("OkB")->isDefault());
    const TqlxXLSExportChoices defaults;
    // Iterating by reference matters: the address comparison below recognises the flipped row only
    // if box refers to the array element itself. With MergeCB flipped, that box must show the
    // opposite of its default and the others their own.
    for (const Box &box : boxes) {
      auto *check = dialog->findChild<QCheckBox *>(box.name);
      ASSERT_NE(check, nullptr) << box.name;
      EXPECT_EQ(check->text(), box.caption);
      EXPECT_EQ(check->isChecked(), &box == &flipped ? !(defaults.*box.choice) : defaults.*box.choice) << box.name;
    }
    const TqlxXLSExportChoices read = ReadXLSExportDialog(*dialog);
    for (const Box &box : boxes)
      EXPECT_EQ(read.*box.choice, choices.*box.choice) << flipped.name << " / " << box.name;
    // The range is the same in each round, so flipping a box must not disturb it.
    EXPECT_EQ(read.PageRange.Range, prPages);
    EXPECT_EQ(read.PageRange.Pages, "2-4");
  }
}

} // namespace
