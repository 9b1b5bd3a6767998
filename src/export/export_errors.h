// Errors of writing an export file, reported by the report's silent mode.
#pragma once

#include <QString>
#include <functional>

class TqlxReport;

// The message in an error box, as a line of the report's error list, or
// raised again, by the report's NewSilentMode; an error box without a report.
void ReportExportError(TqlxReport *report, const QString &message);
// Runs work; an exception it raises is reported through ReportExportError.
void ReportingExportErrors(TqlxReport *report, const std::function<void()> &work);
// False, reported through ReportExportError, when fileName cannot be written
// (RequireWritableTarget: its folder does not exist, it is a folder or a
// read-only file): an export never makes the folder it was pointed at, never
// replaces a read-only file, and stops before it writes anything.
bool ExportTargetWritable(TqlxReport *report, const QString &fileName);
