// The find dialog: it offers the last text confirmed with OK, Cancel keeps
// that text, and only find-and-replace shows the replace field.
#include "engine_ui/dialogs/search_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks how the find dialog shares its search text with later dialogs: the text is read when a
// dialog is made and stored when OK is clicked. The dialogs are never shown; their widgets are
// found by name, filled and clicked directly. Choices can be read after OK, and it gives the
// replacement text even when that field is hidden.
TEST(SearchDialog, OffersTheLastConfirmedText) {
  SetLastSearchText("Total");
  {
    TqlxSearchDialog dialog;
    auto *text = dialog.findChild<QLineEdit *>("TextE");
    EXPECT_EQ(text->text(), "Total");
    text->setText("Invoice");
    dialog.findChild<QCheckBox *>("CaseCB")->setChecked(true);
    QTest::mouseClick(dialog.findChild<QPushButton *>("OkB"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Choices().CaseSensitive);
    EXPECT_FALSE(dialog.Choices().FromBeginning);
  }
  EXPECT_EQ(LastSearchText(), "Invoice");
  TqlxSearchDialog cancelled;
  cancelled.findChild<QLineEdit *>("TextE")->setText("other");
  QTest::mouseClick(cancelled.findChild<QPushButton *>("CancelB"), Qt::LeftButton);
  EXPECT_EQ(LastSearchText(), "Invoice");
  // The text outlives the dialogs, so it is cleared for whatever runs next.
  SetLastSearchText(QString());
}

TEST(SearchDialog, OnlyFindAndReplaceShowsTheReplaceField) {
  for (bool withReplace : {false, true}) {
    TqlxSearchDialog dialog(nullptr, withReplace);
    // isVisibleTo tells whether the field would show if the dialog did; isVisible would be false
    // in both rounds, as the dialog is not shown.
    EXPECT_EQ(dialog.findChild<QLineEdit *>("ReplaceE")->isVisibleTo(&dialog), withReplace);
    dialog.findChild<QLineEdit *>("ReplaceE")->setText("x");
    EXPECT_EQ(dialog.Choices().ReplaceWith, "x");
  }
}

} // namespace
