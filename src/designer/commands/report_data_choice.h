// The list of the report-data dialog: the data sets a report may use, sorted
// by user name, each checked when the report uses it. OK makes the checked
// ones the report's data sets, in list order.
#pragma once

#include <QString>
#include <vector>

class TqlxDataSet;
class TqlxReport;

struct TqlxDataSetChoice {
  QString Caption;
  TqlxDataSet *DataSet = nullptr;
  bool Checked = false;
};

// The report's enabled data sets when it names any, else those it may see;
// data sets that belong to another report are never offered.
std::vector<TqlxDataSetChoice> ReportDataChoices(TqlxReport &report);
void ApplyReportDataChoices(TqlxReport &report, const std::vector<TqlxDataSetChoice> &choices);
