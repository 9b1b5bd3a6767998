// The "Modify All" dialog.
#include "shell_ui/modify_all_dialog.h"

#include "platform/db/data_set.h"
#include "platform/db/modify_all.h"
#include "report/resources/message_boxes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

// Writes one typed value into a chosen field of the data set's records. Run checks the data set,
// shows the dialog modally and on OK hands the choice to ModifyAllRecords. The constructor offers
// the visible, writable fields that are not blobs: the label is what the user sees, the field name
// is the item's data, which Run reads back.
TfmModifyAll::TfmModifyAll(TDataSet &dataSet, QWidget *owner) : QDialog(owner) {
  setObjectName("fmModifyAll");
  setWindowTitle("Modify All");
  auto *form = new QFormLayout(this);
  field_ = new QComboBox(this);
  field_->setObjectName("cbField");
  for (int i = 0; i < dataSet.Fields().Count(); ++i) {
    const TField *field = dataSet.Fields()[i];
    if (field->Visible() && !field->ReadOnly() && !field->IsBlob())
      field_->addItem(field->DisplayLabel(), field->FieldName());
  }
  value_ = new QLineEdit(this);
  value_->setObjectName("edValue");
  form->addRow("Field:", field_);
  form->addRow("New value:", value_);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // With no field to offer, OK stays off and only Cancel is left.
  buttons->button(QDialogButtonBox::Ok)->setEnabled(field_->count() > 0);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

bool TfmModifyAll::Run(TDataSet &dataSet, QWidget *owner) {
  if (!CanModifyAllRecords(&dataSet))
    return false;
  TfmModifyAll dialog(dataSet, owner);
  if (dialog.exec() != QDialog::Accepted || dialog.field_->currentIndex() < 0)
    return false;
  try {
    ModifyAllRecords(dataSet, dialog.field_->currentData().toString(), dialog.value_->text());
  } catch (const std::exception &e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  // Also returned after an error box: true tells that the change was tried, not that it succeeded.
  return true;
}
