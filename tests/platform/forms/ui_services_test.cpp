// The headless UI services answer from their queues, the Qt filter text
// conversion, the Qt font dialog's answer, and the Qt save dialog's extension.
#include "platform/forms/ui_services.h"
#include "platform/forms_ui/qt_ui_services.h"
#include "platform/graphics/graphics_objects.h"
#include "support/font_dialog_answer.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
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
    qlx::test::AcceptFontDialogLater(c.chosen);
    ASSERT_TRUE(qt.FontDialog(font)) << c.name;
    EXPECT_EQ(font.Name().toStdString(), c.expected) << c.name;
    EXPECT_EQ(font.Size(), 14) << c.name;
    EXPECT_TRUE(font.Style().Contains(fsBold)) << c.name;
  }
}

// A name typed without extension gets the request's one in the save dialog
// itself, which then asks before it replaces a file of that name.
TEST(UIServices, QtSaveDialogGivesTheDefaultSuffixAndAsksBeforeReplacing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile existing(dir.filePath("totals.qd3"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  struct TCase {
    const char *typed;
    QMessageBox::StandardButton answer; // to the question whether to replace; NoButton: none asked
    const char *chosen;                 // empty: the dialog was left with Cancel
  };
  const TCase cases[] = {
      {"fresh", QMessageBox::NoButton, "fresh.qd3"},
      {"totals", QMessageBox::Yes, "totals.qd3"},
      {"totals", QMessageBox::No, ""},
      {"notes.txt", QMessageBox::NoButton, "notes.txt"},
  };
  TQtUIServices qt;
  for (const TCase &c : cases) {
    TFileDialogRequest request;
    request.save = true;
    request.filter = "Dictionary (*.qd3)|*.qd3";
    request.initialDir = dir.path();
    request.defaultSuffix = "qd3";
    bool asked = false;
    QTimer::singleShot(0, [&] {
      auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->selectFile(c.typed);
      const QPointer<QFileDialog> open(dialog);
      QTimer::singleShot(0, [&, open] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
          asked = true;
          box->button(c.answer == QMessageBox::NoButton ? QMessageBox::No : c.answer)->click();
        }
        // Turned down, the dialog is still open afterwards.
        QTimer::singleShot(0, [open] {
          if (open && open->isVisible())
            open->reject();
        });
      });
      // Accepting as the Save button does (public through QDialog).
      static_cast<QDialog *>(dialog)->accept();
    });
    const TFileDialogChoice choice = qt.FileDialogWithFilter(request);
    EXPECT_EQ(asked, c.answer != QMessageBox::NoButton) << c.typed;
    EXPECT_EQ(QFileInfo(choice.fileName).fileName().toStdString(), c.chosen) << c.typed;
  }
}
