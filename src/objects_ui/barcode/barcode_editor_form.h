// The barcode dialog ("Barcode Editor"): the code (typed or made in the
// expression editor), the symbology, checksum and text switches, zoom and
// rotation, with a live example of the chosen symbology and rotation.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class TqlxBarCodeView;
class TqlxCustomDesigner;

namespace qlx::objects_ui {

class TqlxBarcodeEditorForm : public QDialog {
public:
  // designer may be null: the code button then stays disabled.
  TqlxBarcodeEditorForm(TqlxBarCodeView &barcode, TqlxCustomDesigner *designer, QWidget *parent);

private:
  // The chosen rotation in degrees.
  int ChosenRotation() const;
  // Writes the choices to the barcode; false (and a message) when the zoom is no number.
  bool Confirm();

  TqlxBarCodeView &barcode_;
  QLineEdit *code_ = nullptr, *zoom_ = nullptr;
  QComboBox *type_ = nullptr;
  QCheckBox *calcCheckSum_ = nullptr, *viewText_ = nullptr;
  QSpinBox *upDown_ = nullptr;
  QRadioButton *rotations_[4] = {};
  QWidget *example_ = nullptr;
};

// Edits the barcode modally; true on OK (the barcode then changed).
bool ShowBarcodeEditor(TqlxBarCodeView &barcode, TqlxCustomDesigner *designer, QWidget *parent);

} // namespace qlx::objects_ui
