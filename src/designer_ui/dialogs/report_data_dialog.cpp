/*
 * Offers the data a report may use as a check list and applies the ticks after OK. The constructor
 * settles once whether the rows are connections or data sets; standalone_ keeps the answer, and
 * ShowReportDataDialog picks the matching apply function by it. Row i of the list stands for entry
 * i of choices_, so the rows must keep their order. Choices() lays the current ticks over a copy
 * of choices_, which itself stays as first read.
 */
#include "designer_ui/dialogs/report_data_dialog.h"

#include "designer/settings/designer_component.h"
#include "designer_ui/dialogs/dialog_placement.h"
#include "engine_ui/dialogs/dialog_parts.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace qlx::designer_ui {

namespace {

// The size the user gave the dialog last, for the rest of the run.
QSize &RememberedSize() {
  // Starts out invalid, which makes the constructor fall back to 260x280 the first time.
  static QSize size;
  return size;
}

} // namespace

TReportDataDialog::TReportDataDialog(TqlxReport &report, QWidget *parent)
    : QDialog(parent), standalone_(CurrentDesigner() && CurrentDesigner()->Standalone()),
      choices_(standalone_ ? ConnectionChoices(report) : ReportDataChoices(report)) {
  setObjectName("TqlxReportDataForm");
  setWindowTitle(UIText(standalone_ ? "5800" : "2800"));
  list_ = Named(new QListWidget(this), "DatasetsLB");
  for (const TqlxDataSetChoice &choice : choices_) {
    auto *item = new QListWidgetItem(choice.Caption, list_);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(choice.Checked ? Qt::Checked : Qt::Unchecked);
  }
  // One connection at a time.
  if (standalone_)
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem *changed) {
      // The list already holds the new tick here, so two rows may be checked until CheckOnly has
      // settled the copy.
      std::vector<TqlxDataSetChoice> choices = Choices();
      CheckOnly(choices, list_->row(changed), changed->checkState() == Qt::Checked);
      // Without the blocker each setCheckState that changes a row would emit itemChanged and enter
      // this handler again.
      const QSignalBlocker blocker(list_);
      for (int i = 0; i < list_->count(); ++i)
        list_->item(i)->setCheckState(choices[size_t(i)].Checked ? Qt::Checked : Qt::Unchecked);
    });
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(OkCancelRow(*this, "OkB", [this] { accept(); }));
  KeepDialogPlace(*this, &report);
  resize(RememberedSize().isValid() ? RememberedSize() : QSize(260, 280));
}

std::vector<TqlxDataSetChoice> TReportDataDialog::Choices() const {
  std::vector<TqlxDataSetChoice> choices = choices_;
  for (int i = 0; i < list_->count(); ++i)
    choices[size_t(i)].Checked = list_->item(i)->checkState() == Qt::Checked;
  return choices;
}

void TReportDataDialog::hideEvent(QHideEvent *event) {
  // OK and Cancel both hide the dialog, so the size is kept either way.
  RememberedSize() = size();
  QDialog::hideEvent(event);
}

bool ShowReportDataDialog(TqlxReport &report, QWidget *parent) {
  TReportDataDialog dialog(report, parent);
  if (dialog.exec() != QDialog::Accepted)
    return false;
  if (dialog.Standalone())
    ApplyConnectionChoices(report, dialog.Choices());
  else
    ApplyReportDataChoices(report, dialog.Choices());
  return true;
}

} // namespace qlx::designer_ui
