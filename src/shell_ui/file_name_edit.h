// TQXFileNameEdit: a line edit for a file name with a browse button beside it
// that opens the file dialog on the edit's folder. With multi-select the
// dialog's whole choice is kept (SelectedFiles) and its first file goes into
// the edit; the edit's hint is the tool tip.
#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QWidget>
#include <functional>

class QToolButton;

class TQXFileNameEdit : public QWidget {
public:
  // filter in the "Description|*.ext|..." form.
  TQXFileNameEdit(const QString &hint, const QString &dialogTitle, const QString &filter, bool multiSelect,
                  QWidget *parent);

  QString FileName() const { return edit_->text(); }
  void SetFileName(const QString &value) { edit_->setText(value); }
  // The files the browse dialog chose last; ClearSelectedFiles empties the list.
  const QStringList &SelectedFiles() const { return selectedFiles_; }
  void ClearSelectedFiles() { selectedFiles_.clear(); }
  QLineEdit *Edit() const { return edit_; }
  QToolButton *BrowseButton() const { return browse_; }

  // Runs after every change of the edit's text, typed or chosen.
  std::function<void()> OnChange;

private:
  void Browse();

  QLineEdit *edit_;
  QToolButton *browse_;
  QString dialogTitle_;
  QString filter_;
  bool multiSelect_;
  QStringList selectedFiles_;
};
