// TfmModifyAll: asks which field the "Modify All" action sets in every record
// of a data set, and to what; on OK the records are changed.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class TDataSet;

class TfmModifyAll : public QDialog {
public:
  // Offers the visible fields of dataSet that can take a typed value.
  TfmModifyAll(TDataSet &dataSet, QWidget *owner);

  QComboBox *FieldBox() const { return field_; }
  QLineEdit *ValueEdit() const { return value_; }

  // Asks, then sets the field in every record, showing the error a record
  // raises. False when nothing ran (no records to change, or cancelled).
  static bool Run(TDataSet &dataSet, QWidget *owner);

private:
  QComboBox *field_ = nullptr;
  QLineEdit *value_ = nullptr;
};
