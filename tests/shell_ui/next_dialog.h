// Acting on the modal dialog that the next step opens.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace qlx::test {

// Runs act on the modal dialog once the event loop turns, that is inside the
// dialog's own loop when the caller's next step opens one.
inline void OnNextDialog(std::function<void(QDialog *)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(dialog);
  });
}

} // namespace qlx::test
