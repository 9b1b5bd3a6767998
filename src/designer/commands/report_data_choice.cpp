#include "designer/commands/report_data_choice.h"

#include "platform/rtl/string_lists.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/components/report_services.h"
#include "report/document/report.h"

#include <algorithm>

std::vector<TqlxDataSetChoice> ReportDataChoices(TqlxReport &report) {
  TStringList candidates;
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
    TComponent *owner = dataSet->Owner();
    if (owner != &report && dynamic_cast<IqlxReportServices *>(owner))
      continue;
    choices.push_back({dataSet->UserName(), dataSet, report.DataSets().FindByDataSet(dataSet) != nullptr});
  }
  std::stable_sort(choices.begin(), choices.end(), [](const TqlxDataSetChoice &a, const TqlxDataSetChoice &b) {
    return QString::compare(a.Caption, b.Caption, Qt::CaseInsensitive) < 0;
  });
  return choices;
}

void ApplyReportDataChoices(TqlxReport &report, const std::vector<TqlxDataSetChoice> &choices) {
  report.DataSets().Clear();
  for (const TqlxDataSetChoice &choice : choices)
    if (choice.Checked)
      report.DataSets().AddDataSet(choice.DataSet);
}
