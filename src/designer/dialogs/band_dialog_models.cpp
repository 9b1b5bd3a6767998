// The group and data-band dialogs' decisions.
#include "designer/dialogs/band_dialog_models.h"

#include "platform/rtl/string_lists.h"
#include "report/data/data_set.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/resources/resources.h"

#include <algorithm>

namespace {

TqlxReport *ReportOf(const TqlxComponent &band) { return dynamic_cast<TqlxReport *>(band.OwnerReport()); }

// The split takes everything after the first `."` as the field, less the last
// character: only a condition that ends in the field's closing quote is a field
// alone. Any other (`Orders."Amount" + 1`) stays an expression, so that OK does
// not rewrite it into a field reference of the wrong text.
bool NamesOneField(const QString &condition, const QString &field) {
  return !field.isEmpty() && !field.contains('"') && condition.endsWith('"');
}

} // namespace

// --- Group ------------------------------------------------------------------------

TqlxGroupEditorModel::TqlxGroupEditorModel(TqlxGroupHeader &band) : band_(band), report_(ReportOf(band)) {
  if (report_) {
    TStringList list;
    report_->GetDataSetList(list);
    for (int i = 0; i < list.Count(); ++i)
      dataSets_ << list.Strings(i);
  }
  const QString condition = band.Condition();
  TqlxDataSet *dataSet = nullptr;
  QString field;
  if (report_)
    report_->GetDataSetAndField(condition, dataSet, field);
  if (condition.isEmpty()) {
    DataSet = dataSets_.value(0);
  } else if (dataSet && NamesOneField(condition, field)) {
    DataSet = report_->DataSetUserName(dataSet);
    Field = field;
  } else {
    ByField = false;
    Expression = condition;
  }
  KeepTogether = band.KeepTogether();
  StartNewPage = band.StartNewPage();
  ShowInOutline = !band.OutlineText().trimmed().isEmpty();
  DrillDown = band.DrillDown();
  ResetPageNumbers = band.ResetPageNumbers();
}

QStringList TqlxGroupEditorModel::Fields(const QString &dataSet) const {
  TqlxDataSet *found = report_ && !dataSet.isEmpty() ? report_->GetDataset(dataSet) : nullptr;
  return found ? found->ListedFieldNames() : QStringList();
}

QString TqlxGroupEditorModel::Condition() const {
  return ByField ? DataSet + ".\"" + Field + "\"" : Expression;
}

QString TqlxGroupEditorModel::InputError() const {
  // A condition of just `."` would break on nothing and fail while the report runs.
  if (ByField && (DataSet.trimmed().isEmpty() || Field.trimmed().isEmpty()))
    return QStringLiteral("Choose the data set and the field the group breaks on.");
  return {};
}

void TqlxGroupEditorModel::Apply() {
  const QString condition = Condition();
  band_.SetCondition(condition);
  band_.SetKeepTogether(KeepTogether);
  band_.SetStartNewPage(StartNewPage);
  band_.SetOutlineText(ShowInOutline ? condition : QString());
  band_.SetDrillDown(DrillDown);
  band_.SetResetPageNumbers(ResetPageNumbers);
}

// --- Data band --------------------------------------------------------------------

TqlxDataBandEditorModel::TqlxDataBandEditorModel(TqlxDataBand &band) : band_(band) {
  entries_.push_back({qlxResources().Get("dbNotAssigned"), nullptr});
  if (TqlxReport *report = ReportOf(band)) {
    TStringList list;
    report->GetDataSetList(list);
    std::vector<Entry> sets;
    for (int i = 0; i < list.Count(); ++i)
      sets.push_back({list.Strings(i), dynamic_cast<TqlxDataSet *>(list.Objects(i))});
    std::stable_sort(sets.begin(), sets.end(), [](const Entry &a, const Entry &b) {
      return QString::compare(a.Caption, b.Caption, Qt::CaseInsensitive) < 0;
    });
    entries_.insert(entries_.end(), sets.begin(), sets.end());
  }
  // A data set the list does not show, or a name the designer cannot resolve
  // (the host attaches that data set when the report runs), selects no entry:
  // OK without a choice keeps the band's binding.
  if (band.DataSet() || !band.DataSetName().isEmpty())
    Selected = -1;
  for (size_t i = 1; i < entries_.size(); ++i)
    if (band.DataSet() && entries_[i].DataSet == band.DataSet())
      Selected = int(i);
  RowCount = band.RowCount();
}

void TqlxDataBandEditorModel::Choose(int index) {
  Selected = std::clamp(index, 0, int(entries_.size()) - 1);
  if (Selected > 0)
    RowCount = 0;
}

void TqlxDataBandEditorModel::Apply() {
  if (Selected >= 0 && Selected < int(entries_.size()))
    band_.SetDataSet(entries_[size_t(Selected)].DataSet);
  band_.SetRowCount(std::clamp(RowCount, 0, 32767));
}
