// The list of the report-data dialog: the data sets a report may use, sorted
// by user name, each checked when the report uses it. OK makes the checked
// ones the report's data sets, in list order; data sets of the report that
// the list did not offer stay. A stand-alone designer lists the stored
// database connections instead, the report's own checked.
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

// The connection names stored in the settings store (the machine-wide list is
// the user's own here, so each name comes once), checked when it is the
// report's ConnectionName (case-insensitive).
std::vector<TqlxDataSetChoice> ConnectionChoices(TqlxReport &report);
// Checking one connection unchecks the others.
void CheckOnly(std::vector<TqlxDataSetChoice> &choices, int index, bool checked);
// The report's ConnectionName becomes the checked entry's, empty for none.
void ApplyConnectionChoices(TqlxReport &report, const std::vector<TqlxDataSetChoice> &choices);
