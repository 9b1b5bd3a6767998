/*
 * Restores and saves a dialog's place through an event filter, and carries text with its selection
 * between a plain text edit and the insertion code. The filter opens the report's settings store
 * afresh for each show and hide and closes it again afterwards. For text, SelectionOf takes a
 * snapshot, the caller changes it, and ShowSelection writes the difference back. Both directions
 * rely on RawEditText keeping string indexes equal to cursor positions.
 */
#include "designer_ui/dialogs/dialog_placement.h"

#include "designer/dialogs/text_insertion.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "engine_ui/docking/layout_persistence.h"
#include "platform/rtl/ini_files.h"
#include "report/document/report.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace qlx::designer_ui {

namespace {

class TDialogPlaceKeeper : public QObject {
public:
  // Made a child of the dialog, which thus deletes it; nobody else holds a pointer to it.
  TDialogPlaceKeeper(QDialog &dialog, TqlxReport *report, std::function<void(TCustomIniFile &)> onShow,
                     std::function<void(TCustomIniFile &)> onHide)
      : QObject(&dialog), dialog_(dialog), report_(report), onShow_(std::move(onShow)), onHide_(std::move(onHide)) {
    dialog.installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (watched != &dialog_)
      return false;
    if (event->type() == QEvent::Show)
      WithStore([this](TCustomIniFile &store) {
        store.WriteBool("Form4." + dialog_.objectName(), "Visible", true);
        RestoreFormLayout(store, dialog_, true);
        if (onShow_)
          onShow_(store);
      });
    else if (event->type() == QEvent::Hide)
      WithStore([this](TCustomIniFile &store) {
        if (onHide_)
          onHide_(store);
        // The filter runs before the dialog's own hideEvent, so the layout is saved before the
        // dialog reacts to being hidden.
        SaveFormLayout(store, dialog_);
        // What the dialog was while it showed, not the hiding it is in now.
        store.WriteBool("Form4." + dialog_.objectName(), "Visible", true);
        store.UpdateFile();
      });
    // Returning false lets the dialog handle the event as usual.
    return false;
  }

private:
  // Without a report or a store the work is skipped, onShow and onHide included, so a dialog must
  // not need them in order to function. The store is gone on return; callbacks must not keep it.
  void WithStore(const std::function<void(TCustomIniFile &)> &work) {
    std::unique_ptr<TCustomIniFile> store = report_ ? report_->OpenSettingsStore() : nullptr;
    if (store)
      RunGuarded(dialog_, [&] { work(*store); });
  }

  QDialog &dialog_;
  TqlxReport *report_;
  std::function<void(TCustomIniFile &)> onShow_, onHide_;
};

} // namespace

void KeepDialogPlace(QDialog &dialog, TqlxReport *report, std::function<void(TCustomIniFile &)> onShow,
                     std::function<void(TCustomIniFile &)> onHide) {
  dialog.setLayoutDirection(QApplication::layoutDirection());
  AddHelpKey(dialog, dialog.objectName());
  new TDialogPlaceKeeper(dialog, report, std::move(onShow), std::move(onHide));
}

QString RawEditText(const QPlainTextEdit &edit) {
  // One character replaces one character, so indexes in the result still match cursor positions.
  return edit.document()->toRawText().replace(QChar::ParagraphSeparator, '\n');
}

TqlxTextSelection SelectionOf(const QPlainTextEdit &edit) {
  const QTextCursor cursor = edit.textCursor();
  return {RawEditText(edit), cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
}

void ShowSelection(QPlainTextEdit &edit, const TqlxTextSelection &selection) {
  // Only the part that changed is replaced, so the edit's undo takes it back.
  const QString old = RawEditText(edit);
  // From "a + b" to "a + c + b" the prefix is 4 and the suffix 1, so nothing is removed and "c + "
  // goes in at position 4.
  const QString &now = selection.Text;
  int prefix = 0;
  while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix])
    ++prefix;
  int suffix = 0;
  // Stopping at the prefix keeps a character from counting twice. From "aa" to "aaa" the suffix
  // would otherwise be 2 and the inserted length -1.
  while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
         old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
    ++suffix;
  QTextCursor cursor = edit.textCursor();
  if (prefix < old.size() - suffix || prefix < now.size() - suffix) {
    cursor.setPosition(prefix);
    cursor.setPosition(int(old.size()) - suffix, QTextCursor::KeepAnchor);
    cursor.insertText(now.mid(prefix, now.size() - suffix - prefix));
  }
  // Start and Length count in the new text, so they are applied after the replacement.
  cursor.setPosition(selection.Start);
  cursor.setPosition(selection.Start + selection.Length, QTextCursor::KeepAnchor);
  edit.setTextCursor(cursor);
  edit.ensureCursorVisible();
}

} // namespace qlx::designer_ui
