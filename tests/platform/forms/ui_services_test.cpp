// The headless UI services answer from their queues, the Qt filter text
// conversion, and the Qt font dialog's answer.
#include "platform/forms/ui_services.h"
#include "platform/forms_ui/qt_ui_services.h"
#include "platform/graphics/graphics_objects.h"

#include <QApplication>
#include <QFontDialog>
#include <QTimer>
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

// A family kept in the font dialog stays the one the object named, although the
// dialog shows its installed stand-in; another family chosen there is taken.
TEST(UIServices, QtFontDialogKeepsTheNamedFamilyUnlessAnotherIsChosen) {
  struct TCase {
    const char *name;
    const char *chosen; // the family picked in the dialog; nullptr: left as shown
    const char *expected;
  };
  const TCase cases[] = {
      {"Arial", nullptr, "Arial"},
      {"Courier New", nullptr, "Courier New"},
      {"Arial", "DejaVu Serif", "DejaVu Serif"},
  };
  TQtUIServices qt;
  for (const TCase &c : cases) {
    TFont font;
    font.SetName(c.name);
    font.SetSize(14);
    font.SetStyle(TFontStyles{fsBold});
    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      if (c.chosen) {
        QFont other = dialog->currentFont();
        other.setFamily(c.chosen);
        dialog->setCurrentFont(other);
      }
      dialog->accept();
    });
    ASSERT_TRUE(qt.FontDialog(font)) << c.name;
    EXPECT_EQ(font.Name().toStdString(), c.expected) << c.name;
    EXPECT_EQ(font.Size(), 14) << c.name;
    EXPECT_TRUE(font.Style().Contains(fsBold)) << c.name;
  }
}
