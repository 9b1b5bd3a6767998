// Answering the Qt font dialog a test opens: the answer is scheduled before
// the call that shows the dialog modally, and given once its event loop runs.
#pragma once

#include <QApplication>
#include <QFontDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace qlx::test {

// Accepts the modal font dialog, with family picked in it first; a null
// family leaves the dialog's font as it shows it.
inline void AcceptFontDialogLater(const char *family) {
  QTimer::singleShot(0, [family] {
    auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no font dialog is shown";
      return;
    }
    if (family) {
      QFont other = dialog->currentFont();
      other.setFamily(family);
      dialog->setCurrentFont(other);
    }
    // Accepting as its OK button does (public through QDialog).
    static_cast<QDialog *>(dialog)->accept();
  });
}

} // namespace qlx::test
