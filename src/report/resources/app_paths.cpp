// Executable and temporary-file paths.
#include "report/resources/app_paths.h"

#include "platform/rtl/executable_file.h"

#include <QFileInfo>

// Wraps the platform's file functions for the running program's path and for temporary files.
QString AppFileName() { return ExecutableFileName(); }

QString GetAppPath() {
  QString folder = QFileInfo(AppFileName()).absolutePath();
  // A root folder already ends with a slash, so adding one unconditionally would double it.
  return folder.endsWith('/') ? folder : folder + '/';
}

QString GetTempFile() { return GetTempFileIn(QString()); }

QString GetTempFileIn(const QString &folder) { return CreateTempFile(folder, QStringLiteral("qx")); }
