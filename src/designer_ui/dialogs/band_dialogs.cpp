// The group and data-band dialogs' widgets.
#include "designer_ui/dialogs/band_dialogs.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "platform/forms/ui_services.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/resources/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace qlx::designer_ui {

// --- Group ------------------------------------------------------------------------

TGroupEditorDialog::TGroupEditorDialog(TqlxGroupEditorModel &model,
                                       std::function<QString(const QString &)> editExpression, QWidget *parent)
    : QDialog(parent), model_(model), editExpression_(std::move(editExpression)) {
  setObjectName("TqlxGroupEditorForm");
  setWindowTitle(UIText("3200"));
  auto *breakOn = Named(new QGroupBox(UIText("3201"), this), "GroupBox1");
  auto *breakLayout = new QGridLayout(breakOn);
  byField_ = Named(new QRadioButton(UIText("3203"), breakOn), "DataFieldRB");
  byExpression_ = Named(new QRadioButton(UIText("3204"), breakOn), "ExpressionRB");
  dataSets_ = Named(new QComboBox(breakOn), "DataSetCB");
  dataSets_->addItems(model_.DataSets());
  // A data set missing from the list gives index -1, which clears the box; otherwise it would keep
  // the first entry, made current when the items were added.
  dataSets_->setCurrentIndex(int(model_.DataSets().indexOf(model_.DataSet)));
  fields_ = Named(new QComboBox(breakOn), "DataFieldCB");
  // Being editable, the box can show and return a field name that its list does not contain.
  fields_->setEditable(true);
  expression_ = Named(new QLineEdit(model_.Expression, breakOn), "ExpressionE");
  auto *expressionButton = Named(new QToolButton(breakOn), "ExpressionB");
  expressionButton->setText("...");
  breakLayout->addWidget(byField_, 0, 0, 1, 2);
  breakLayout->addWidget(dataSets_, 1, 0);
  breakLayout->addWidget(fields_, 1, 1);
  breakLayout->addWidget(byExpression_, 2, 0, 1, 2);
  auto *expressionRow = new QHBoxLayout;
  expressionRow->addWidget(expression_, 1);
  expressionRow->addWidget(expressionButton);
  breakLayout->addLayout(expressionRow, 3, 0, 1, 2);

  auto *options = Named(new QGroupBox(UIText("3202"), this), "GroupBox2");
  auto *optionsLayout = new QVBoxLayout(options);
  // Each call appends its box to the layout, so the order of the calls below is the order on
  // screen.
  const auto check = [&](const char *name, const char *key, bool value) {
    auto *box = Named(new QCheckBox(UIText(key), options), name);
    box->setChecked(value);
    optionsLayout->addWidget(box);
    return box;
  };
  keepTogether_ = check("KeepGroupTogetherCB", "3205", model_.KeepTogether);
  startNewPage_ = check("StartNewPageCB", "3206", model_.StartNewPage);
  outline_ = check("OutlineCB", "3207", model_.ShowInOutline);
  drillDown_ = check("DrillCB", "bvDrillDown", model_.DrillDown);
  resetPageNumbers_ = check("ResetCB", "bvResetPageNo", model_.ResetPageNumbers);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(breakOn);
  layout->addWidget(options);
  layout->addStretch();
  // A failed Confirm leaves the dialog open with the entries as typed, ready to be corrected.
  layout->addLayout(OkCancelRow(*this, "OkB", [this] {
    if (Confirm())
      accept();
  }));
  resize(365, 307);

  // The list has to be filled before the field's name is set, because FillFields clears the edit
  // text too.
  FillFields();
  fields_->setCurrentText(model_.Field);
  (model_.ByField ? byField_ : byExpression_)->setChecked(true);
  // Called directly because the toggled signal is connected only afterwards, so the setChecked
  // above did not trigger it.
  EnableChoices();
  (model_.ByField ? static_cast<QWidget *>(fields_) : expression_)->setFocus();
  // The two radio buttons share a parent and exclude each other, so watching one of them catches a
  // switch in either direction.
  connect(byField_, &QRadioButton::toggled, this, [this] { EnableChoices(); });
  connect(dataSets_, &QComboBox::currentTextChanged, this, [this] { FillFields(); });
  connect(expressionButton, &QToolButton::clicked, this, [this] {
    RunGuarded(*this, [&] {
      // Without a callback, as when the report has no designer, the button does nothing.
      if (!editExpression_)
        return;
      const QString result = editExpression_(expression_->text());
      // An empty result keeps the present text; the expression can still be emptied by hand in the
      // edit.
      if (!result.isEmpty())
        expression_->setText(result);
    });
  });
}

// Replaces the list with the fields of the data set now shown. Text typed into the field box is
// lost, so a caller that wants to keep a name must set it again afterwards, as the constructor
// does.
void TGroupEditorDialog::FillFields() {
  fields_->clear();
  fields_->addItems(model_.Fields(dataSets_->currentText()));
}

void TGroupEditorDialog::EnableChoices() {
  const bool byField = byField_->isChecked();
  dataSets_->setEnabled(byField);
  fields_->setEnabled(byField);
  expression_->setEnabled(!byField);
  // The button is not kept as a member, so it is looked up by its object name; the name must match
  // the one given in the constructor, or the lookup yields null.
  findChild<QToolButton *>("ExpressionB")->setEnabled(!byField);
}

// Copies every widget into the model, the disabled choice included, and then lets the model check
// itself. Apply runs only without an error. After an error the model holds the rejected values
// until the next attempt overwrites them.
bool TGroupEditorDialog::Confirm() {
  model_.ByField = byField_->isChecked();
  model_.DataSet = dataSets_->currentText();
  model_.Field = fields_->currentText();
  model_.Expression = expression_->text();
  model_.KeepTogether = keepTogether_->isChecked();
  model_.StartNewPage = startNewPage_->isChecked();
  model_.ShowInOutline = outline_->isChecked();
  model_.DrillDown = drillDown_->isChecked();
  model_.ResetPageNumbers = resetPageNumbers_->isChecked();
  const QString error = model_.InputError();
  if (!error.isEmpty()) {
    UIServices().MessageBox(error, windowTitle(), MB_OK | MB_ICONERROR);
    return false;
  }
  model_.Apply();
  return true;
}

// --- Data band --------------------------------------------------------------------

TDataBandEditorDialog::TDataBandEditorDialog(TqlxDataBandEditorModel &model, QWidget *parent)
    : QDialog(parent), model_(model) {
  setObjectName("TqlxDataBandEditorForm");
  setWindowTitle(UIText("3100"));
  list_ = Named(new QListWidget(this), "DatasetsLB");
  const QIcon dataSetIcon(ImageListPixmap(qlxResources().DesgnButtonsList(), 53));
  // Rows are added in the order of the entries, so a row number is also the entry's index;
  // Selected and Choose depend on that.
  for (size_t i = 0; i < model_.Entries().size(); ++i) {
    auto *item = new QListWidgetItem(model_.Entries()[i].Caption, list_);
    item->setSizeHint(QSize(0, 18));
    // Entry 0 stays without the icon that all later entries get.
    if (i > 0)
      item->setIcon(dataSetIcon);
  }
  list_->setCurrentRow(model_.Selected);
  records_ = Named(new QSpinBox(this), "RecordsE");
  // The range must be set before the value: a new spin box ends at 99, so a row count of 500 would
  // be cut to 99.
  records_->setRange(0, 32767);
  records_->setValue(model_.RowCount);
  auto *recordsRow = new QHBoxLayout;
  recordsRow->addWidget(new QLabel(UIText("3101"), this));
  recordsRow->addWidget(records_);
  recordsRow->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(recordsRow);
  const auto confirm = [this] {
    // No entry chosen (the band's data set is not listed) keeps the band's own;
    // the list's current row alone is no choice, as focus sets it to the first.
    const QList<QListWidgetItem *> chosen = list_->selectedItems();
    // With the third row selected this stores 2, with none selected -1.
    model_.Selected = chosen.isEmpty() ? -1 : list_->row(chosen.front());
    model_.RowCount = records_->value();
    model_.Apply();
    accept();
  };
  layout->addLayout(OkCancelRow(*this, "OkB", confirm));
  resize(261, 221);
  connect(list_, &QListWidget::itemClicked, this, [this] {
    // The count is read back after Choose, so a number typed before the click gives way to the
    // model's.
    model_.Choose(list_->currentRow());
    records_->setValue(model_.RowCount);
  });
  // Confirms like the OK button. The lambda is captured by value because the constructor's local
  // is gone by the time of the click.
  connect(list_, &QListWidget::itemDoubleClicked, this, [this, confirm] { RunGuarded(*this, confirm); });
}

// --- Entries ----------------------------------------------------------------------

bool ShowGroupEditor(TqlxGroupHeader &band, QWidget *parent) {
  // The dialog keeps a reference to the model, so the model is declared first and outlives it.
  TqlxGroupEditorModel model(band);
  auto *report = dynamic_cast<TqlxReport *>(band.OwnerReport());
  TqlxCustomDesigner *designer = report ? report->Designer() : nullptr;
  // Stays empty when the band's owner is not a TqlxReport or that report has no designer.
  std::function<QString(const QString &)> editExpression;
  if (designer)
    editExpression = [designer](const QString &text) { return designer->EditExpression(text); };
  TGroupEditorDialog dialog(model, editExpression, parent);
  KeepDialogPlace(dialog, report);
  // True means that Confirm has already applied the model; on cancel Apply is never reached.
  return dialog.exec() == QDialog::Accepted;
}

// Works like ShowGroupEditor but needs no expression callback. The model is applied inside the
// dialog, before exec returns.
bool ShowDataBandEditor(TqlxDataBand &band, QWidget *parent) {
  TqlxDataBandEditorModel model(band);
  TDataBandEditorDialog dialog(model, parent);
  KeepDialogPlace(dialog, dynamic_cast<TqlxReport *>(band.OwnerReport()));
  return dialog.exec() == QDialog::Accepted;
}

} // namespace qlx::designer_ui
