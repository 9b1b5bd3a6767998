// Errors of the designer's model end in a message box at the widget that
// started the work, never in the Qt event loop.
#pragma once

#include <QMessageBox>
#include <QString>
#include <exception>

namespace qlx::designer_ui {

template <typename F> void Guarded(QWidget *parent, F work) {
  try {
    work();
  } catch (const std::exception &error) {
    QMessageBox::warning(parent, "Designer", QString::fromUtf8(error.what()));
  }
}

} // namespace qlx::designer_ui
