// Writing an export file whole or not at all: the content goes to a file
// beside the target, renamed over it when everything was written.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

// Raises EFCreateError (RequireWritableTarget first) or EWriteError naming the
// file; an existing file stays as it was then.
void SaveExportFile(const QString &fileName, const std::function<void(QIODevice &out)> &write);
void SaveExportFile(const QString &fileName, const QByteArray &data);
// For writers that open the file by name: write gets the name of a new empty
// file beside fileName, which is renamed over fileName when write returns and
// removed when it raises.
void SaveExportFileByName(const QString &fileName, const std::function<void(const QString &temporaryName)> &write);
