// qx-report's --export: a prepared report driven through an export filter
// chosen by format name, its published properties set by name, no dialog.
#pragma once

#include <QList>
#include <QString>
#include <utility>

class TqlxReport;

// The format names --export accepts, for the usage text.
QString ExportFormatNames();
bool IsExportFormat(const QString &format);
// Exports the report's prepared pages to fileName. Returns 0 on success, 7 when
// an option names no published property of the filter or its value is refused,
// or when the export fails (the reason on standard error).
int ExportPreparedReport(TqlxReport &report, const QString &format, const QString &fileName,
                         const QList<std::pair<QString, QString>> &options);
