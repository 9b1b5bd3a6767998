// HandleReportError: the one place where load and export errors of a report
// are shown, swallowed or raised again, by the report's NewSilentMode.
#pragma once

#include <QString>

class TComponent;

// simMessageBoxes (and a report without engine options): an error box;
// simSilent: nothing; simReThrow: raises Exception(message).
void HandleReportError(TComponent *report, const QString &message);
// "The following error(s) have occured:", a line break and the report's error
// lines, handed to HandleReportError.
void ReportErrorList(TComponent *report);
