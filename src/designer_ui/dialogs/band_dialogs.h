// The group dialog ("Group": what a group header breaks on and its options)
// and the data-band dialog ("Select DataSet": a data set or a number of records).
#pragma once

#include "designer/dialogs/band_dialog_models.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

namespace qlx::designer_ui {

class TGroupEditorDialog : public QDialog {
public:
  // editExpression: the designer's expression editor (empty on cancel).
  TGroupEditorDialog(TqlxGroupEditorModel &model, std::function<QString(const QString &)> editExpression,
                     QWidget *parent);

private:
  void FillFields();
  void EnableChoices();
  bool Confirm();

  TqlxGroupEditorModel &model_;
  std::function<QString(const QString &)> editExpression_;
  QRadioButton *byField_ = nullptr, *byExpression_ = nullptr;
  QComboBox *dataSets_ = nullptr, *fields_ = nullptr;
  QLineEdit *expression_ = nullptr;
  QCheckBox *keepTogether_ = nullptr, *startNewPage_ = nullptr, *outline_ = nullptr, *drillDown_ = nullptr,
            *resetPageNumbers_ = nullptr;
};

class TDataBandEditorDialog : public QDialog {
public:
  TDataBandEditorDialog(TqlxDataBandEditorModel &model, QWidget *parent);

private:
  TqlxDataBandEditorModel &model_;
  QListWidget *list_ = nullptr;
  QSpinBox *records_ = nullptr;
};

// Each edits the band modally; true on OK (the band then changed).
bool ShowGroupEditor(TqlxGroupHeader &band, QWidget *parent);
bool ShowDataBandEditor(TqlxDataBand &band, QWidget *parent);

} // namespace qlx::designer_ui
