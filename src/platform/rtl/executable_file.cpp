// The program's file from Qt when it has an application, else from /proc.
#include "platform/rtl/executable_file.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ExecutableFileName() {
  if (QCoreApplication::instance())
    return QCoreApplication::applicationFilePath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}
