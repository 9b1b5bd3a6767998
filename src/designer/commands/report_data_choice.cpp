/*
 * Builds the check lists for a report's data sets and for the stored connections, and writes the
 * checks back into the report. A data set is matched by its pointer; a connection has only its
 * caption, and its pointer stays null. Both apply functions first remove what the report had from
 * the list and then set the checked entries, so whatever is unchecked falls away.
 */
#include "designer/commands/report_data_choice.h"

#include "platform/rtl/string_lists.h"
#include "platform/rtl/settings_store.h"
#include "report/data/data_set.h"
#include "report/data/model_globals.h"
#include "report/data/report_options.h"
#include "report/data/report_data_sets.h"
#include "report/data/stored_connections.h"
#include "report/components/report_services.h"
#include "report/document/report.h"

#include <algorithm>

std::vector<TqlxDataSetChoice> ReportDataChoices(TqlxReport &report) {
  TStringList candidates;
  // One enabled entry, even one without a data set, is enough to keep the wider list out.
  if (report.EnabledDataSets().Count() > 0) {
    for (int i = 0; i < report.EnabledDataSets().Count(); ++i)
      if (TqlxDataSet *dataSet = report.EnabledDataSets().Items(i)->DataSet())
        candidates.AddObject(dataSet->UserName(), dataSet);
  } else {
    report.GetEnabledDataSetList(candidates);
  }
  std::vector<TqlxDataSetChoice> choices;
  for (int i = 0; i < candidates.Count(); ++i) {
    auto *dataSet = dynamic_cast<TqlxDataSet *>(candidates.Objects(i));
    if (!dataSet)
      continue;
    // An owner that offers report services but is not this report marks a data set of another
    // report. Data sets with any other owner, or none, stay in the list.
    TComponent *owner = dataSet->Owner();
    if (owner != &report && dynamic_cast<IqlxReportServices *>(owner))
      continue;
    choices.push_back({dataSet->UserName(), dataSet, report.DataSets().FindByDataSet(dataSet) != nullptr});
  }
  // Names that differ only in case count as equal and keep the order they were found in.
  std::stable_sort(choices.begin(), choices.end(), [](const TqlxDataSetChoice &a, const TqlxDataSetChoice &b) {
    return QString::compare(a.Caption, b.Caption, Qt::CaseInsensitive) < 0;
  });
  return choices;
}

void ApplyReportDataChoices(TqlxReport &report, const std::vector<TqlxDataSetChoice> &choices) {
  // The loop below runs from the last index down, since Delete moves the later entries up.
  const auto listed = [&](TqlxDataSet *dataSet) {
    return std::any_of(choices.begin(), choices.end(),
                       [dataSet](const TqlxDataSetChoice &choice) { return choice.DataSet == dataSet; });
  };
  // What the list did not offer is none of the dialog's business.
  for (int i = report.DataSets().Count() - 1; i >= 0; --i)
    if (TqlxDataSet *dataSet = report.DataSets().Items(i)->DataSet(); dataSet && listed(dataSet))
      report.DataSets().Delete(i);
  for (const TqlxDataSetChoice &choice : choices)
    if (choice.Checked)
      report.DataSets().AddDataSet(choice.DataSet);
}

std::vector<TqlxDataSetChoice> ConnectionChoices(TqlxReport &report) {
  // A name kept in both scopes is one choice: the template stores only the name.
  QStringList names;
  for (const TqlxStoredConnection &connection : ReadStoredConnections())
    if (!names.contains(connection.Name, Qt::CaseInsensitive))
      names << connection.Name;
  std::vector<TqlxDataSetChoice> choices;
  for (const QString &name : names)
    choices.push_back(
        {name, nullptr, QString::compare(name, report.ReportOptions()->ConnectionName(), Qt::CaseInsensitive) == 0});
  return choices;
}

// Unchecking the entry at index leaves no entry checked.
void CheckOnly(std::vector<TqlxDataSetChoice> &choices, int index, bool checked) {
  for (int i = 0; i < int(choices.size()); ++i)
    choices[size_t(i)].Checked = i == index && checked;
}

void ApplyConnectionChoices(TqlxReport &report, const std::vector<TqlxDataSetChoice> &choices) {
  // Cleared first, so that a list without a check leaves no connection name.
  report.ReportOptions()->SetConnectionName(QString());
  for (const TqlxDataSetChoice &choice : choices)
    if (choice.Checked)
      report.ReportOptions()->SetConnectionName(choice.Caption);
}
