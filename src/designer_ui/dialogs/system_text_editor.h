// TqlxSysMemoEditorForm: the system text dialog (a system variable, an
// aggregate over a data band, or free text); in its aggregate-only layout it
// serves the memo dialog's "Insert Aggregate".
#pragma once

#include "designer/dialogs/system_text_model.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TqlxCustomDesigner;
class TqlxReport;

namespace qlx::designer_ui {

class TqlxSysMemoEditorForm : public QDialog {
public:
  // The data bands offered are those of the designer's current page.
  TqlxSysMemoEditorForm(TqlxCustomDesigner &designer, const QString &text, bool aggregateOnly, QWidget *parent);
  TqlxSystemTextModel &Model() { return model_; }
  QString Sample() const;
  // The text OK gave.
  const QString &Text() const { return text_; }

private:
  void TakeControls();
  void ShowSample();
  void BandChosen();
  void DataSetChosen();

  TqlxCustomDesigner &designer_;
  TqlxReport *report_;
  TqlxComponent *page_;
  TqlxSystemTextModel model_;
  QString text_;
  QRadioButton *variableRB_ = nullptr, *aggregateRB_ = nullptr, *textRB_ = nullptr;
  QComboBox *variable_ = nullptr, *function_ = nullptr, *band_ = nullptr, *dataSet_ = nullptr, *field_ = nullptr;
  QLineEdit *expression_ = nullptr, *textEdit_ = nullptr;
  QCheckBox *invisible_ = nullptr, *running_ = nullptr;
  QLabel *sample_ = nullptr;
  bool filling_ = false;
};

// The text after OK, nothing after Cancel.
std::optional<QString> EditSystemText(TqlxCustomDesigner &designer, const QString &text, bool aggregateOnly,
                                      QWidget *parent);

} // namespace qlx::designer_ui
