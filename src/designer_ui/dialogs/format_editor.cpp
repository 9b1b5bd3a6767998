/*
 * Edits a display format by category, preset or free text. The model holds the state and the
 * widgets show it: a category refills the preset list, and a preset writes its string into the
 * edit. Typed text reaches the model only in ShowPresets and Commit. Hiding the dialog commits
 * into its own format_, which EditDisplayFormat hands to the caller after OK. The controls sit in
 * a separate body that can be moved into another window.
 */
#include "designer_ui/dialogs/format_editor.h"

#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"
#include "report/resources/resources.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace qlx::designer_ui {

namespace {

// Wide enough for its longest text, so that no entry is cut at the right.
void FitFormatListToTexts(QListWidget &list, const QStringList &texts) {
  int widest = 0;
  for (const QString &text : texts)
    widest = std::max(widest, list.fontMetrics().horizontalAdvance(text));
  // Room for the style's text margin plus one pixel on both sides. With a widest text of 100, a
  // margin of 2 and a frame of 1, the minimum is 100 + 6 + 2 + 4 = 112.
  const int itemMargins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
  list.setMinimumWidth(widest + itemMargins + 2 * list.frameWidth() + 4);
}

// The samples of every category, so the list keeps its width when the category changes.
QStringList AllPresetSamples() {
  QStringList samples;
  for (TqlxFormatKind kind : {fkText, fkNumeric, fkDateTime, fkBoolean})
    for (const TqlxFormatPreset &preset : TqlxFormatEditorModel::PresetsOf(kind, qlxResources()))
      samples << preset.Sample;
  return samples;
}

} // namespace

TqlxFormatEditorForm::TqlxFormatEditorForm(TqlxReport *report, const TqlxFormat &format, QWidget *parent)
    : QDialog(parent), model_(format) {
  // Assign takes a non-const pointer, hence the cast. The dialog stores into this object, not into
  // the caller's.
  format_.Assign(const_cast<TqlxFormat *>(&format));
  setObjectName("TqlxFormatEditorForm");
  setWindowTitle(UIText("4500"));
  body_ = new QWidget(this);
  auto *bodyLayout = new QGridLayout(body_);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  auto *category = Named(new QGroupBox(UIText("4501"), body_), "CategoryGB");
  categories_ = Named(new QListWidget(category), "CategoryLB");
  (new QVBoxLayout(category))->addWidget(categories_);
  auto *formats = Named(new QGroupBox(UIText("4502"), body_), "FormatGB");
  presets_ = Named(new QListWidget(formats), "FormatLB");
  (new QVBoxLayout(formats))->addWidget(presets_);
  auto *strings = Named(new QGroupBox(body_), "StringsGB");
  auto *stringsLayout = new QGridLayout(strings);
  formatEdit_ = Named(new QLineEdit(strings), "FormatE");
  separator_ = Named(new QLineEdit(",", strings), "SeparatorE");
  separator_->setFixedWidth(40);
  separatorLabel_ = new QLabel(UIText("4504"), strings);
  stringsLayout->addWidget(new QLabel(UIText("4503"), strings), 0, 0);
  stringsLayout->addWidget(formatEdit_, 0, 1);
  stringsLayout->addWidget(separatorLabel_, 1, 0);
  stringsLayout->addWidget(separator_, 1, 1, Qt::AlignLeft);
  bodyLayout->addWidget(category, 0, 0);
  bodyLayout->addWidget(formats, 0, 1);
  bodyLayout->addWidget(strings, 1, 0, 1, 2);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(body_, 1);
  layout->addLayout(OkCancelRow(*this, "OkB", [this] { accept(); }));
  resize(420, 330);

  FitFormatListToTexts(*categories_, TqlxFormatEditorModel::Categories());
  FitFormatListToTexts(*presets_, AllPresetSamples());
  filling_ = true;
  categories_->addItems(TqlxFormatEditorModel::Categories());
  categories_->setCurrentRow(model_.Category());
  formatEdit_->setText(model_.FormatStr);
  separator_->setText(model_.Separator);
  filling_ = false;
  // The format edit must be filled by now, as ShowPresets copies its text back into the model.
  ShowPresets();
  connect(categories_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (filling_)
      return;
    model_.SetCategory(row);
    ShowPresets();
  });
  connect(presets_, &QListWidget::currentRowChanged, this, [this](int row) {
    // The row is -1 when the list has no current item, which is no preset to choose.
    if (filling_ || row < 0)
      return;
    model_.ChoosePreset(row);
    formatEdit_->setText(model_.FormatStr);
  });
  KeepDialogPlace(*this, report);
}

void TqlxFormatEditorForm::ShowPresets() {
  // clear() and setCurrentRow() both emit currentRowChanged. Without the flag the handler would
  // choose a preset and overwrite the text the user typed.
  filling_ = true;
  presets_->clear();
  for (const TqlxFormatPreset &preset : model_.Presets())
    presets_->addItem(preset.Sample);
  // The edit's text wins over the model's, so a custom format survives a change of category; it is
  // set before the model is asked which preset to select.
  model_.FormatStr = formatEdit_->text();
  presets_->setCurrentRow(model_.SelectedPreset());
  separator_->setEnabled(model_.SeparatorEnabled());
  separatorLabel_->setEnabled(model_.SeparatorEnabled());
  filling_ = false;
}

// Moves the controls, without the OK row, into sheet, which then owns and deletes them. Hiding the
// sheet does not run this dialog's hideEvent, so here only a call to Commit updates format_, and
// it must come while the sheet exists.
void TqlxFormatEditorForm::EmbedInto(QWidget *sheet) {
  auto *layout = sheet->layout() ? sheet->layout() : new QVBoxLayout(sheet);
  body_->setParent(sheet);
  layout->addWidget(body_);
  // setParent hides a widget, so it has to be shown again.
  body_->show();
}

void TqlxFormatEditorForm::Commit() {
  model_.FormatStr = formatEdit_->text();
  model_.Separator = separator_->text();
  model_.Store(format_);
}

void TqlxFormatEditorForm::hideEvent(QHideEvent *event) {
  // Runs after Cancel too; that does no harm to the caller's format, as EditDisplayFormat then
  // never reads format_.
  Commit();
  QDialog::hideEvent(event);
}

bool EditDisplayFormat(TqlxReport *report, TqlxFormat &format, QWidget *parent) {
  TqlxFormatEditorForm dialog(report, format, parent);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  // exec() has hidden the dialog by now, so hideEvent has already committed the edits.
  format.Assign(const_cast<TqlxFormat *>(&dialog.Format()));
  return true;
}

} // namespace qlx::designer_ui
