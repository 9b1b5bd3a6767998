/*
 * Edits a list of strings as one plain text, a line for each string. EditLines joins the strings
 * into the memo through SetLines, runs the dialog modally and splits the text again through Lines.
 * Its result tells a cancelled dialog, which gives nullopt, from an emptied box, which gives an
 * empty list.
 */
#include "designer_ui/dialogs/strings_editor.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qlx::designer_ui {

TqlxStringsEditorForm::TqlxStringsEditorForm(TqlxReport *report, QWidget *parent) : QDialog(parent) {
  setObjectName("TqlxStringsEditorForm");
  setWindowTitle(UIText("4800"));
  resize(432, 226);
  auto *toolBar = Named(new QToolBar(this), "ToolBar");
  auto addButton = [&](const char *name, const char *caption, void (QDialog::*slot)()) {
    auto *button = Named(new QToolButton(toolBar), name);
    button->setText(UIText(caption));
    button->setToolTip(UIText(caption));
    connect(button, &QToolButton::clicked, this, slot);
    toolBar->addWidget(button);
  };
  addButton("CancelB", "2", &QDialog::reject);
  addButton("OkB", "1", &QDialog::accept);
  memo_ = Named(new QPlainTextEdit(this), "Memo");
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The memo has the focus and gets the keys first, so Ctrl+Enter has to be caught before the memo
  // handles it.
  memo_->installEventFilter(this);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar);
  layout->addWidget(memo_, 1);
  // Typing goes into the lines at once, not to the toolbar's first button.
  memo_->setFocus();
  KeepDialogPlace(*this, report);
}

void TqlxStringsEditorForm::SetLines(const QStringList &lines) { memo_->setPlainText(lines.join('\n')); }

// Blank lines survive the split: "a", a newline and nothing more gives two strings, "a" and an
// empty one.
QStringList TqlxStringsEditorForm::Lines() const {
  const QString text = RawEditText(*memo_);
  // An empty box is no line at all, not one empty line.
  return text.isEmpty() ? QStringList() : text.split('\n');
}

bool TqlxStringsEditorForm::eventFilter(QObject *watched, QEvent *event) {
  if (watched == memo_ && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    // Key_Return is the main key, Key_Enter the one on the keypad.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && key->modifiers().testFlag(Qt::ControlModifier)) {
      accept();
      // Returning true keeps the key from the memo, which could otherwise still change the text
      // just confirmed.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::optional<QStringList> EditLines(TqlxReport *report, const QStringList &lines, QWidget *parent) {
  TqlxStringsEditorForm dialog(report, parent);
  dialog.SetLines(lines);
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  // The dialog is hidden by now but still exists, so its memo can be read.
  return dialog.Lines();
}

} // namespace qlx::designer_ui
