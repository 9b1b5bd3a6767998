// File-name edit with a browse button.
#include "shell_ui/file_name_edit.h"

#include "platform/forms_ui/qt_ui_services.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QToolButton>

// Joins a line edit and a button that opens a file dialog. Typed, set and chosen names all pass
// through the edit's textChanged signal to OnChange, so a caller has one place to listen. Browse
// writes its choice into the edit and, with multi-select, also keeps the whole list, which later
// typing leaves as it was.
TQXFileNameEdit::TQXFileNameEdit(const QString &hint, const QString &dialogTitle, const QString &filter,
                                 bool multiSelect, QWidget *parent)
    : QWidget(parent), edit_(new QLineEdit(this)), browse_(new QToolButton(this)), dialogTitle_(dialogTitle),
      filter_(filter), multiSelect_(multiSelect) {
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  layout->addWidget(edit_);
  layout->addWidget(browse_);
  edit_->setToolTip(hint);
  browse_->setText("...");
  browse_->setToolTip(hint);
  // A click on the button leaves the keyboard focus where it was, and Tab skips it.
  browse_->setFocusPolicy(Qt::NoFocus);
  QObject::connect(browse_, &QToolButton::clicked, this, [this] { Browse(); });
  QObject::connect(edit_, &QLineEdit::textChanged, this, [this] {
    if (OnChange)
      OnChange();
  });
}

void TQXFileNameEdit::Browse() {
  const QString start = QFileInfo(edit_->text()).absolutePath();
  if (!multiSelect_) {
    const QString chosen = QFileDialog::getOpenFileName(window(), dialogTitle_, start, QtFileFilter(filter_));
    if (!chosen.isEmpty())
      edit_->setText(QDir::toNativeSeparators(chosen));
    return;
  }
  const QStringList chosen = QFileDialog::getOpenFileNames(window(), dialogTitle_, start, QtFileFilter(filter_));
  if (chosen.isEmpty())
    return;
  // Stored before the edit's text is set, because setText runs OnChange at once and a handler may
  // read SelectedFiles.
  selectedFiles_ = chosen;
  edit_->setText(chosen.first());
}
