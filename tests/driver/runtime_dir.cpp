#include "runtime_dir.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtGlobal>
#include <sys/stat.h>
#include <unistd.h>

void EnsureRuntimeDir() {
  if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
    return;
  const QByteArray path = QFile::encodeName(QDir::tempPath() + "/qlx-runtime-" + QString::number(getuid()));
  mkdir(path.constData(), 0700);
  struct stat info {};
  // Someone else's folder, or not a folder: leave it to Qt to say so.
  if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
    return;
  if ((info.st_mode & 0777) != 0700 && chmod(path.constData(), 0700) != 0)
    return;
  qputenv("XDG_RUNTIME_DIR", path);
}
