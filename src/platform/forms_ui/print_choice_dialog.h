// The dialog of the print and printer setup common dialogs: a printer box and,
// for printing, the page range, copies, collation and print to file, each part
// shown as the request offers it.
#pragma once

#include "platform/forms/ui_services.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

class TPrintChoiceDialog : public QDialog {
public:
  TPrintChoiceDialog(QWidget *parent, const TPrintDialogRequest &request);
  // The request with what the dialog shows now.
  TPrintDialogRequest Choices() const;

private:
  TPrintDialogRequest request_;
  QComboBox *printer_ = nullptr;
  QRadioButton *all_ = nullptr;
  QRadioButton *selection_ = nullptr;
  QRadioButton *pages_ = nullptr;
  QSpinBox *from_ = nullptr;
  QSpinBox *to_ = nullptr;
  QSpinBox *copies_ = nullptr;
  QCheckBox *collate_ = nullptr;
  QCheckBox *toFile_ = nullptr;
};
