// The headless UI services answer from their queues, and the Qt filter text conversion.
#include "platform/forms/ui_services.h"
#include "platform/forms_ui/qt_ui_services.h"

#include <gtest/gtest.h>

TEST(UIServices, HeadlessAnswersFromQueuesAndRecords) {
  TScopedHeadlessUI ui;
  ui->messageAnswers = {IDYES};
  EXPECT_EQ(UIServices().MessageBox("Save?", "mbConfirm", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(UIServices().MessageBox("Again?", "mbConfirm", MB_YESNO), IDNO);
  ASSERT_EQ(ui->messages.size(), 2u);
  EXPECT_EQ(ui->messages[0].caption, "mbConfirm");

  QString value = "old";
  EXPECT_FALSE(UIServices().InputQuery("c", "p", value));
  EXPECT_EQ(value, "old");
  ui->inputAnswers.push_back({true, "new"});
  EXPECT_TRUE(UIServices().InputQuery("c", "p", value));
  EXPECT_EQ(value, "new");
}

TEST(UIServices, ScopedGuardRestoresPrevious) {
  IUIServices *before = &UIServices();
  {
    TScopedHeadlessUI ui;
    EXPECT_NE(&UIServices(), before);
  }
  EXPECT_EQ(&UIServices(), before);
}

TEST(UIServices, QtFilterFromTemplateFilterText) {
  EXPECT_EQ(QtFileFilter("Report|*.qx3|All files|*.a;*.b"), "Report (*.qx3);;All files (*.a *.b)");
  EXPECT_EQ(QtFileFilter(""), "");
  // A description that already shows its patterns keeps them once.
  EXPECT_EQ(QtFileFilter("HTML file (*.html)|*.html"), "HTML file (*.html)");
  EXPECT_EQ(QtFileFilter("Pascal files (*.pas)|*.pas|All files|*.*"), "Pascal files (*.pas);;All files (*.*)");
  EXPECT_EQ(QtFileFilter("Pictures (*.png;*.jpg)|*.png;*.jpg"), "Pictures (*.png *.jpg)");
  EXPECT_EQ(QtFileFilter("Text (plain)|*.txt"), "Text (plain) (*.txt)");
}
