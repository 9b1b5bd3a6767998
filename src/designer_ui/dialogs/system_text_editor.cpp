/*
 * Lets the user compose a text from one of three sources and hands the result back to the caller.
 * The controls hold the working state: TakeControls copies them all into the model, and ShowSample
 * does this on changes to preview the aggregate. Choosing a band can choose its data set, which in
 * turn refills the field list and clears the expression. OK copies the controls once more and
 * closes only if the model confirms, at which point the confirmed text is available to
 * EditSystemText.
 */
#include "designer_ui/dialogs/system_text_editor.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/string_lists.h"
#include "report/document/custom_designer.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qlx::designer_ui {

// Fills the controls before connecting their signals, so the initial values do not set off the
// band and data set handlers. The sample is therefore computed once, explicitly, at the end. The
// result text starts as the text passed in.
TqlxSysMemoEditorForm::TqlxSysMemoEditorForm(TqlxCustomDesigner &designer, const QString &text, bool aggregateOnly,
                                             QWidget *parent)
    : QDialog(parent), designer_(designer), report_(designer.Report()), page_(designer.Page()),
      model_(text, aggregateOnly), text_(text) {
  setObjectName("TqlxSysMemoEditorForm");
  setWindowTitle(aggregateOnly ? UIText("agAggregate") : UIText("3300"));
  auto *layout = new QVBoxLayout(this);
  // The dialog always takes the size its content asks for. It cannot be resized by hand, and it is
  // smaller when the aggregate-only layout hides two of the three sections.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The three radio buttons are children of the dialog and not of the group boxes beside them. Qt
  // makes radio buttons exclusive among siblings, so a different parent for one of them would
  // break the choice.
  variableRB_ = Named(new QRadioButton(UIText("3307"), this), "SysVariableRB");
  auto *variableBox = new QGroupBox(this);
  variable_ = Named(new QComboBox(variableBox), "SysVariableCB");
  variable_->setEditable(true);
  variable_->addItems(TqlxSystemTextModel::SystemVariables());
  // Set after addItems, because filling an empty combo box selects its first entry and would
  // replace this text.
  variable_->setEditText(model_.Variable);
  (new QVBoxLayout(variableBox))->addWidget(variable_);

  aggregateRB_ = Named(new QRadioButton(UIText("3306"), this), "AggregateRB");
  auto *aggregate = Named(new QGroupBox(this), "AggregatePanel");
  auto *grid = new QGridLayout(aggregate);
  auto row = [&](int at, const char *caption, QWidget *control) {
    grid->addWidget(new QLabel(UIText(caption), aggregate), at, 0);
    grid->addWidget(control, at, 1);
  };
  function_ = Named(new QComboBox(aggregate), "FunctionCB");
  function_->addItems(TqlxSystemTextModel::Functions());
  // Filling an empty combo box selects its first entry. Resetting to -1 leaves the current text
  // empty, so a function, band or data set counts as chosen only once the user picks it.
  function_->setCurrentIndex(-1);
  band_ = Named(new QComboBox(aggregate), "DataBandCB");
  band_->addItems(DataBandNames(page_));
  band_->setCurrentIndex(-1);
  dataSet_ = Named(new QComboBox(aggregate), "DataSetCB");
  // Without a report the data set list stays empty; BandChosen and DataSetChosen make the same
  // test.
  if (report_) {
    TStringList dataSets;
    report_->GetDataSetList(dataSets);
    for (int i = 0; i < dataSets.Count(); ++i)
      dataSet_->addItem(dataSets.Strings(i));
  }
  dataSet_->setCurrentIndex(-1);
  field_ = Named(new QComboBox(aggregate), "DataFieldCB");
  auto *expressionRow = new QWidget(aggregate);
  auto *expressionLayout = new QHBoxLayout(expressionRow);
  expressionLayout->setContentsMargins(0, 0, 0, 0);
  expression_ = Named(new QLineEdit(expressionRow), "ExpressionE");
  auto *expressionB = Named(new QToolButton(expressionRow), "ExpressionB");
  expressionB->setText("...");
  expressionLayout->addWidget(expression_, 1);
  expressionLayout->addWidget(expressionB);
  row(0, "3304", function_);
  row(1, "3301", band_);
  row(2, "3302", dataSet_);
  row(3, "3303", field_);
  row(4, "3305", expressionRow);
  invisible_ = Named(new QCheckBox(UIText("3308"), aggregate), "CountInvisibleCB");
  running_ = Named(new QCheckBox(UIText("3310"), aggregate), "RunningTotalCB");
  grid->addWidget(invisible_, 5, 0, 1, 2);
  grid->addWidget(running_, 6, 0, 1, 2);
  sample_ = Named(new QLabel(aggregate), "SampleL");
  grid->addWidget(sample_, 7, 0, 1, 2);

  textRB_ = Named(new QRadioButton(UIText("3309"), this), "TextRB");
  auto *textBox = new QGroupBox(this);
  textEdit_ = Named(new QLineEdit(model_.FreeText, textBox), "TextE");
  (new QVBoxLayout(textBox))->addWidget(textEdit_);

  for (QWidget *w : std::initializer_list<QWidget *>{variableRB_, variableBox, aggregateRB_, aggregate, textRB_, textBox})
    layout->addWidget(w);
  layout->addLayout(OkCancelRow(*this, "OkB", [this] {
    // The model is brought up to date before it is asked to confirm. On failure the dialog stays
    // open with the user's entries intact.
    TakeControls();
    if (!model_.Confirm(text_)) {
      // The user learns what the aggregate still lacks, and its control takes the focus.
      const TqlxAggregateGap gap = AggregateGap(model_.Aggregate);
      UIServices().MessageBox(AggregateGapText(gap), windowTitle(), MB_OK | MB_ICONERROR);
      switch (gap) {
      case agFunction: function_->setFocus(); break;
      // A missing value can be cured in two places: with no data set the focus goes to the data
      // set box, and with one already chosen it goes to the field box.
      case agValue: (model_.Aggregate.DataSet.isEmpty() ? dataSet_ : field_)->setFocus(); break;
      default: band_->setFocus(); break;
      }
      return;
    }
    accept();
  }));
  if (aggregateOnly)
    for (QWidget *w : std::initializer_list<QWidget *>{variableRB_, variableBox, textRB_, textBox})
      w->hide();
  (model_.Kind == stText ? textRB_ : model_.Kind == stAggregate ? aggregateRB_ : variableRB_)->setChecked(true);
  if (model_.Kind == stText)
    textEdit_->setFocus();

  connect(band_, &QComboBox::currentTextChanged, this, [this] { BandChosen(); });
  connect(dataSet_, &QComboBox::currentTextChanged, this, [this] { DataSetChosen(); });
  // Picking a field discards a typed expression. While DataSetChosen refills the list, filling_
  // holds this back, and that method clears the expression itself when it is done.
  connect(field_, &QComboBox::currentTextChanged, this, [this] {
    if (!filling_)
      expression_->clear();
    ShowSample();
  });
  for (QComboBox *combo : {function_})
    connect(combo, &QComboBox::currentTextChanged, this, [this] { ShowSample(); });
  connect(expression_, &QLineEdit::textChanged, this, [this] { ShowSample(); });
  for (QCheckBox *box : {invisible_, running_})
    connect(box, &QCheckBox::toggled, this, [this] { ShowSample(); });
  // One click toggles two buttons, the one switched off and the one switched on, so ShowSample
  // runs for both. It reads the whole state afresh, and the last run settles the sample.
  for (QRadioButton *radio : {variableRB_, aggregateRB_, textRB_})
    connect(radio, &QRadioButton::toggled, this, [this] { ShowSample(); });
  connect(expressionB, &QToolButton::clicked, this, [this] {
    RunGuarded(*this, [this] {
      const QString chosen = designer_.EditExpression(expression_->text());
      // An empty result keeps the existing expression. A new one updates the sample through
      // textChanged.
      if (!chosen.isEmpty())
        expression_->setText(chosen);
    });
  });
  KeepDialogPlace(*this, report_);
  ShowSample();
}

// Copies every control whatever the kind, so switching between the radio buttons loses no entry.
// If neither free text nor aggregate is checked, the kind is a system variable.
void TqlxSysMemoEditorForm::TakeControls() {
  model_.Kind = textRB_->isChecked() ? stText : aggregateRB_->isChecked() ? stAggregate : stSystemVariable;
  model_.Variable = variable_->currentText();
  model_.FreeText = textEdit_->text();
  // The values are matched by position: function, band, data set, field, expression, invisible,
  // running. Five of them are strings, so a swapped pair would still compile.
  model_.Aggregate = {function_->currentText(), band_->currentText(),   dataSet_->currentText(),
                      field_->currentText(),    expression_->text(),    invisible_->isChecked(),
                      running_->isChecked()};
}

QString TqlxSysMemoEditorForm::Sample() const { return sample_->text(); }

// Refreshes the model before composing the preview, so callers need not call TakeControls. For the
// other two kinds the sample is blank.
void TqlxSysMemoEditorForm::ShowSample() {
  TakeControls();
  sample_->setText(aggregateRB_->isChecked() ? AggregateText(model_.Aggregate) : QString());
}

// Selects the data set that belongs to the band, which triggers DataSetChosen if the selection
// really changes. A band without a data set leaves the earlier choice alone. The closing
// ShowSample covers the cases where the data set stays the same.
void TqlxSysMemoEditorForm::BandChosen() {
  if (report_) {
    const QString dataSet = DataSetOfBand(*report_, page_, band_->currentText());
    if (!dataSet.isEmpty())
      dataSet_->setCurrentText(dataSet);
  }
  ShowSample();
}

// Replaces the field list with that of the new data set and leaves both field and expression
// blank. The expression is cleared here explicitly, since the field handler is muted by filling_
// during the refill.
void TqlxSysMemoEditorForm::DataSetChosen() {
  filling_ = true;
  field_->clear();
  if (report_)
    field_->addItems(FieldsOf(*report_, dataSet_->currentText()));
  field_->setCurrentIndex(-1);
  filling_ = false;
  expression_->clear();
  ShowSample();
}

// The result is copied out of the dialog before the dialog is destroyed on return. An empty
// optional differs from an empty text, so callers can tell Cancel from a confirmed text.
std::optional<QString> EditSystemText(TqlxCustomDesigner &designer, const QString &text, bool aggregateOnly,
                                      QWidget *parent) {
  TqlxSysMemoEditorForm dialog(designer, text, aggregateOnly, parent);
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  return dialog.Text();
}

} // namespace qlx::designer_ui
