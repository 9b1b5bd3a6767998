// The report wizard's choices.
#include "designer/wizards/std_wizard_model.h"

#include "designer/palette/wizard_buttons.h"
#include "designer/wizards/wizard_lists.h"
#include "designer/wizards/wizard_styles.h"
#include "platform/rtl/string_lists.h"
#include "report/data/db_data_set.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"

#include <algorithm>

using namespace qlx::designer;

namespace {

// The first entry with exactly this class name, or null; entries without a class are skipped. The
// pointer refers to the registry's own item.
const TqlxWizardItem *RegisteredWizard(const QString &className) {
  TqlxWizardCollection &registry = WizardRegistry();
  for (int i = 0; i < registry.Count(); ++i)
    if (registry.GetItem(i).WizardClass && registry.GetItem(i).WizardClass->ClassName() == className)
      return &registry.GetItem(i);
  return nullptr;
}

} // namespace

TqlxStdWizardModel::TqlxStdWizardModel(TqlxReport &report, bool dotMatrix, const QString &styleFolder)
    : report_(report), dotMatrix_(dotMatrix) {
  LoadDataSets();
  // Needs the list loaded just before, since the index is checked against its size; -1 leaves the
  // wizard without a data set.
  SelectDataSet(dataSets_.empty() ? -1 : 0);
  styleSheetError_ = LoadWizardStyleSheet(styleSheet_, styleFolder);
}

void TqlxStdWizardModel::LoadDataSets() {
  dataSets_.clear();
  dataSetNames_.clear();
  TStringList list;
  report_.GetEnabledDataSetList(list);
  // Enabled data sets that are not database ones are dropped here, so positions in this list
  // differ from those in the report's.
  for (int i = 0; i < list.Count(); ++i)
    if (auto *dataSet = dynamic_cast<TqlxCustomDBDataSet *>(list.Objects(i)))
      dataSets_.push_back(dataSet);
  // Being stable, the sort keeps names that differ only in case in the report's order.
  std::stable_sort(dataSets_.begin(), dataSets_.end(), [](TqlxDataSet *a, TqlxDataSet *b) {
    return a->UserName().compare(b->UserName(), Qt::CaseInsensitive) < 0;
  });
  // Filled after the sort, so that one index serves both the names and the data sets.
  for (TqlxDataSet *dataSet : dataSets_)
    dataSetNames_.append(dataSet->UserName());
}

bool TqlxStdWizardModel::DatabaseWizardRegistered(const QString &className) {
  return RegisteredWizard(className) != nullptr;
}

bool TqlxStdWizardModel::RunDatabaseWizard(TqlxDesignerController &designer, const QString &className) {
  const TqlxWizardItem *item = RegisteredWizard(className);
  if (!item)
    return false;
  TqlxReportDataSets &list = report_.DataSets();
  // Holds the data sets themselves, not the list's items, because Clear empties the list while
  // they are still needed. Entries without a data set are not put back.
  std::vector<TqlxDataSet *> kept;
  for (int i = 0; i < list.Count(); ++i)
    kept.push_back(list.Items(i)->DataSet());
  // With the list emptied, whatever stands first after the wizard was put there by it.
  list.Clear();
  auto restore = [&] {
    list.Clear();
    for (TqlxDataSet *dataSet : kept)
      if (dataSet)
        list.AddDataSet(dataSet);
    // The wizard showed the report with its emptied list; the data tree
    // lists the report's own data sets again.
    designer.RefreshDataTree();
  };
  // The name is copied out before restore() clears the list again, and serves to find the data set
  // once the lists are reloaded.
  QString added;
  bool changed = false;
  try {
    changed = ExecuteWizard(designer, *item);
    if (changed && list.Count() > 0 && list.Items(0)->DataSet())
      added = list.Items(0)->DataSet()->UserName();
  } catch (...) {
    // A wizard that throws must not leave the report with the emptied list.
    restore();
    throw;
  }
  restore();
  // Marked only now: the undo history must hold the report's own data-set
  // list, never the one emptied for the wizard.
  if (changed)
    designer.SetModified(true);
  // A wizard that changed the report without listing a data set also returns false, though the
  // report is already marked modified.
  if (added.isEmpty())
    return false;
  LoadDataSets();
  // If the new data set is not among the enabled database ones, indexOf gives -1 and no data set
  // is chosen.
  SelectDataSet(int(dataSetNames_.indexOf(added)));
  return true;
}

TqlxDataSet *TqlxStdWizardModel::DataSet() const {
  return dataSetIndex_ >= 0 ? dataSets_[size_t(dataSetIndex_)] : nullptr;
}

void TqlxStdWizardModel::SelectDataSet(int index) {
  // An index out of range becomes -1, which DataSet() relies on when it subscripts the vector. The
  // fields are reloaded even when the same data set is chosen again, which discards the chosen
  // fields and groups.
  dataSetIndex_ = index >= 0 && index < int(dataSets_.size()) ? index : -1;
  LoadFields();
}

void TqlxStdWizardModel::LoadFields() {
  available_.clear();
  selected_.clear();
  if (TqlxDataSet *dataSet = DataSet())
    available_ = dataSet->ListedFieldNames();
  ResetGroups();
}

void TqlxStdWizardModel::ResetGroups() {
  // Every chosen field starts as a candidate. From here on, candidates_ and groups_ together hold
  // the fields of selected_, each in one of the two.
  candidates_ = selected_;
  groups_.clear();
}

void TqlxStdWizardModel::ResetGroupsIfChanged(const QStringList &selectedBefore) {
  // A click that moved no field (Add with nothing to add, Up on the first
  // field) keeps the groups the user made.
  if (selected_ != selectedBefore)
    ResetGroups();
}

int TqlxStdWizardModel::AddFields(const std::vector<int> &rows) {
  const QStringList before = selected_;
  const int next = MoveRows(available_, selected_, rows);
  ResetGroupsIfChanged(before);
  return next;
}

int TqlxStdWizardModel::RemoveFields(const std::vector<int> &rows) {
  const QStringList before = selected_;
  const int next = MoveRows(selected_, available_, rows);
  ResetGroupsIfChanged(before);
  return next;
}

void TqlxStdWizardModel::AddAllFields() {
  // With nothing left to add, the order and the groups the user made stay as they are.
  if (available_.isEmpty())
    return;
  // Reloading first restores the data set's order: with fields A, B, C, and C and A already
  // chosen, the result is A, B, C and not C, A, B.
  LoadFields();
  selected_ = available_;
  available_.clear();
  ResetGroups();
}

// Reloading instead of moving rows back returns the available fields to the data set's order.
void TqlxStdWizardModel::RemoveAllFields() { LoadFields(); }

int TqlxStdWizardModel::MoveField(int row, int step) {
  const QStringList before = selected_;
  const int next = ExchangeRow(selected_, row, step);
  ResetGroupsIfChanged(before);
  return next;
}

int TqlxStdWizardModel::AddGroup(int row) {
  MoveRows(candidates_, groups_, {row});
  // The row to highlight next: the same one, or the new last one. Moving row 2 of three leaves two
  // rows and gives 1; moving the only row gives -1.
  return std::min(row, int(candidates_.size()) - 1);
}

int TqlxStdWizardModel::RemoveGroup(int row) {
  MoveRows(groups_, candidates_, {row});
  return std::min(row, int(groups_.size()) - 1);
}

// Reordering groups leaves selected_ alone, so nothing is reset.
int TqlxStdWizardModel::MoveGroup(int row, int step) { return ExchangeRow(groups_, row, step); }

TqlxStdWizardChoices TqlxStdWizardModel::Choices() const {
  TqlxStdWizardChoices choices;
  choices.DataSet = DataSet();
  // The candidates, not selected_, are laid out: with A, B, C chosen and B made a group, Fields is
  // A, C and Groups is B.
  choices.Fields = candidates_;
  choices.Groups = groups_;
  choices.Portrait = Portrait;
  choices.Tabular = Tabular;
  choices.FitToWidth = FitToWidth;
  choices.DotMatrix = dotMatrix_;
  // A StyleIndex outside the sheet leaves Style null, as a dot-matrix report does. Otherwise it
  // refers to an entry of this model's own sheet, so the choices should be used while the model
  // exists.
  if (!dotMatrix_ && StyleIndex >= 0 && StyleIndex < styleSheet_.Count())
    choices.Style = styleSheet_.Items(StyleIndex);
  return choices;
}
