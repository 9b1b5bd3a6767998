// How every new report starts, whether New Report, an empty-report wizard or
// the report wizard makes it: an unnamed report with the data page "Data" and
// the page "Page1" on the designer component's defaults.
#pragma once

class TqlxReport;
class TqlxReportPage;

// The designer component's margins, paper and orientation for page and its
// script language for report (PascalScript when it names none, or without a
// component).
void ApplyNewReportDefaults(TqlxReport &report, TqlxReportPage &page);
// Clears report, the objects it inherited included (it has no parent report
// afterwards), and forgets its file name; dotMatrix makes it a dot-matrix
// report whose page is a dot-matrix page. Answers the new "Page1".
TqlxReportPage &StartEmptyReport(TqlxReport &report, bool dotMatrix);
