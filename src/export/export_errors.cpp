// Reporting the errors of writing an export file.
#include "export/export_errors.h"

#include "platform/rtl/string_lists.h"
#include "report/data/report_errors.h"
#include "report/data/report_options.h"
#include "report/document/report.h"

void ReportExportError(TqlxReport *report, const QString &message) {
  if (report && report->EngineOptions().NewSilentMode() == simSilent)
    report->Errors().Add(message);
  HandleReportError(report, message);
}
