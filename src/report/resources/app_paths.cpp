// Executable and temporary-file paths.
#include "report/resources/app_paths.h"

#include <QCoreApplication>
#include <QFileInfo>

QString AppFileName() {
  if (QCoreApplication::instance())
    return QCoreApplication::applicationFilePath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString GetAppPath() {
  QString folder = QFileInfo(AppFileName()).absolutePath();
  return folder.endsWith('/') ? folder : folder + '/';
}

QString GetTempFile() { return GetTempFileIn(QString()); }

QString GetTempFileIn(const QString &folder) { return CreateTempFile(folder, QStringLiteral("qx")); }
