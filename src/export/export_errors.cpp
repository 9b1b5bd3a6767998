// Reporting the errors of writing an export file.
#include "export/export_errors.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/temp_files.h"
#include "report/data/report_errors.h"
#include "report/data/report_options.h"
#include "report/document/report.h"

// Turns exceptions from export work into reported messages, so that callers can pass a whole step
// as a function. ExportTargetWritable runs its check through the same path and gives the result as
// a bool.
void ReportExportError(TqlxReport *report, const QString &message) {
  if (report && report->EngineOptions().NewSilentMode() == simSilent)
    report->Errors().Add(message);
  HandleReportError(report, message);
}

void ReportingExportErrors(TqlxReport *report, const std::function<void()> &work) {
  try {
    work();
  } catch (const Exception &error) {
    // Exceptions of neither caught type pass on to the caller.
    ReportExportError(report, error.Message());
  } catch (const std::exception &error) {
    ReportExportError(report, QString::fromUtf8(error.what()));
  }
}

bool ExportTargetWritable(TqlxReport *report, const QString &fileName) {
  bool writable = false;
  ReportingExportErrors(report, [&] {
    RequireWritableTarget(fileName);
    // Reached only when the check raised nothing; otherwise the result stays false.
    writable = true;
  });
  return writable;
}
