// The password query: the Qt dialog's masked edit, layout and answers, and
// the headless answers from a queue.
#include "platform/forms/ui_services.h"
#include "platform/forms_ui/qt_ui_services.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// The texts are, in order, the window title, the prompt, the OK button and the Cancel button.
const TPasswordRequest kRequest{"Password", "Enter the password:", "OK", "Cancel"};
} // namespace

TEST(PasswordDialog, MaskedEditAndLayout) {
  for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    QApplication::setLayoutDirection(direction);
    auto dialog = CreatePasswordDialog(nullptr, kRequest);
    // Put back before any check, so that a failing ASSERT cannot leave later tests right-to-left.
    // The dialog is expected to keep the layout it was built with.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    auto *edit = dialog->findChild<QLineEdit *>("PasswordE");
    auto *ok = dialog->findChild<QPushButton *>("OkB");
    ASSERT_TRUE(edit && ok && dialog->findChild<QPushButton *>("CancelB"));
    EXPECT_EQ(dialog->windowTitle(), "Password");
    EXPECT_EQ(dialog->size(), QSize(252, 92));
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(ok->isDefault());
    // Right-to-left mirrors the edit inside the 252 pixel width: its right edge is 88 from the
    // right side, which puts its left at 252 - 88 - 157 = 7.
    const int editLeft = direction == Qt::LeftToRight ? 88 : 252 - 88 - 157;
    EXPECT_EQ(edit->geometry(), QRect(editLeft, 28, 157, 21));
  }
}

TEST(PasswordDialog, EveryTextComesFromTheRequest) {
  auto dialog = CreatePasswordDialog(nullptr, {"Lozinka", "Unesite lozinku:", "U redu", "Odustani"});
  EXPECT_EQ(dialog->windowTitle(), "Lozinka");
  EXPECT_EQ(dialog->findChild<QLabel *>("PasswordL")->text(), "Unesite lozinku:");
  EXPECT_EQ(dialog->findChild<QPushButton *>("OkB")->text(), "U redu");
  EXPECT_EQ(dialog->findChild<QPushButton *>("CancelB")->text(), "Odustani");
}

// Answers the next modal dialog: types text and presses the named button.
void AnswerNextDialog(const QString &text, const char *button) {
  // The timer fires only once an event loop runs, which is the dialog's own modal loop, so call
  // this before the query. The lambda outlives this function and therefore captures by value.
  QTimer::singleShot(0, [text, button] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    ASSERT_TRUE(dialog);
    dialog->findChild<QLineEdit *>("PasswordE")->setText(text);
    dialog->findChild<QPushButton *>(button)->click();
  });
}

TEST(PasswordDialog, QtQueryReturnsTheTypedTextOnlyOnOk) {
  TQtUIServices services;
  // A non-empty start value shows that Cancel leaves the caller's string alone instead of clearing
  // it.
  QString value = "unchanged";
  AnswerNextDialog("typed", "CancelB");
  EXPECT_FALSE(services.PasswordQuery(kRequest, value));
  EXPECT_EQ(value, "unchanged");
  AnswerNextDialog("s3cret", "OkB");
  EXPECT_TRUE(services.PasswordQuery(kRequest, value));
  EXPECT_EQ(value, "s3cret");
}

TEST(PasswordDialog, HeadlessQueryAnswersFromItsQueue) {
  TScopedHeadlessUI ui;
  ui->passwordAnswers = {{true, "pw"}, {false, "ignored"}};
  QString value;
  // Three prompts meet two answers: p1 is accepted with "pw", p2 is refused and its text is not
  // stored, and p3 finds the queue empty and is refused too.
  for (const char *prompt : {"p1", "p2", "p3"}) {
    const bool accepted = UIServices().PasswordQuery({"c", prompt, "OK", "Cancel"}, value);
    EXPECT_EQ(accepted, QString(prompt) == "p1") << prompt;
    EXPECT_EQ(value, "pw");
  }
  // Requests are recorded even when no answer was queued for them.
  ASSERT_EQ(ui->passwordRequests.size(), 3u);
  EXPECT_EQ(ui->passwordRequests[2].prompt, "p3");
}
