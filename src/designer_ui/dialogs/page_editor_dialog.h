// TqlxPageEditorForm: the designer's page dialog ("Page Settings..."), the
// paper, margins and trays on one tab, columns and print options on the other.
#pragma once

#include "designer/commands/page_editor_model.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class TqlxReportPage;

namespace qlx::designer_ui {

class TPageEditorDialog : public QDialog {
public:
  TPageEditorDialog(TqlxPageEditorModel &model, QWidget *parent);

private:
  QWidget *CreatePaperTab();
  QWidget *CreateOtherTab();
  QLineEdit *LengthEdit(QWidget *parent, const char *name, const QString &text);
  void ShowSize();
  void ShowColumns();
  // The controls into the model; false (with a message) when a length is no number.
  bool Confirm();

  TqlxPageEditorModel &model_;
  QComboBox *papers_ = nullptr;
  QLineEdit *width_ = nullptr, *height_ = nullptr;
  QRadioButton *portrait_ = nullptr, *landscape_ = nullptr;
  QLineEdit *margins_[4] = {};
  QComboBox *bin_ = nullptr, *binOther_ = nullptr;
  QSpinBox *columns_ = nullptr;
  QLineEdit *columnWidth_ = nullptr;
  QPlainTextEdit *positions_ = nullptr;
  QComboBox *duplex_ = nullptr;
  QCheckBox *printOnPrevious_ = nullptr, *mirror_ = nullptr, *largeHeight_ = nullptr;
  QCheckBox *endlessWidth_ = nullptr, *endlessHeight_ = nullptr;
};

// Edits page modally in the designer's units; true on OK (the page then changed).
bool ShowPageEditor(TqlxReportPage &page, int units, QWidget *parent);

} // namespace qlx::designer_ui
