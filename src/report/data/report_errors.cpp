// Reporting a report's errors by its silent mode.
#include "report/data/report_errors.h"

#include "platform/rtl/exceptions.h"
#include "report/components/report_services.h"
#include "report/data/report_hooks.h"
#include "report/data/report_options.h"
#include "report/resources/message_boxes.h"
#include "report/resources/resources.h"

#include "platform/rtl/string_lists.h"

// Turns a message into a box, an exception or nothing, as the report's options ask;
// ReportErrorList builds its text and ends here too. Callers must be ready for the exception,
// since simReThrow leaves through it.
void HandleReportError(TComponent *report, const QString &message) {
  IqlxReportHooks *hooks = ReportHooks(report);
  TqlxSilentMode mode = hooks ? hooks->EngineOptions().NewSilentMode() : simMessageBoxes;
  if (mode == simSilent)
    return;
  if (mode == simReThrow)
    throw Exception(message);
  ShowErrorBox(message);
}

void ReportErrorList(TComponent *report) {
  auto *services = dynamic_cast<IqlxReportServices *>(report);
  // A report without the services interface still gets the heading reported, with no lines below
  // it. The error list is only read, not emptied.
  QString lines = services ? services->Errors().Text() : QString();
  HandleReportError(report, qlxResources().Get("clErrors") + "\r\n" + lines);
}
