// Export files written beside their target and renamed over it.
#include "export/export_file.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/temp_files.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// Writes export files under a temporary name and puts them in place only when complete, so a
// failed export leaves the earlier file intact. Writers that take a device go through QSaveFile;
// those that need a file name get a temporary file that is renamed here. Both ways check the
// target first.
QString CreateErrorText(const QString &fileName, const QString &reason) {
  return QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason);
}

// A replaced file keeps its permissions; a new one gets those the user's mask allows.
void TakeTargetPermissions(const QString &temporaryName, const QString &fileName) {
  if (QFile::exists(fileName)) {
    QFile::setPermissions(temporaryName, QFile::permissions(fileName));
    return;
  }
  // QTemporaryFile creates files for the owner alone, so a new target needs the usual permissions:
  // a mask of 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(QFile::encodeName(temporaryName).constData(), 0666 & ~mask);
}

} // namespace

void SaveExportFile(const QString &fileName, const std::function<void(QIODevice &out)> &write) {
  RequireWritableTarget(fileName);
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly))
    throw EFCreateError(CreateErrorText(fileName, file.errorString()));
  // If write raises, commit is not reached and QSaveFile discards the temporary file.
  write(file);
  if (!file.commit())
    throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}

void SaveExportFile(const QString &fileName, const QByteArray &data) {
  SaveExportFile(fileName, [&data, &fileName](QIODevice &out) {
    if (out.write(data) != data.size())
      throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, out.errorString()));
  });
}

void SaveExportFileByName(const QString &fileName, const std::function<void(const QString &temporaryName)> &write) {
  RequireWritableTarget(fileName);
  QString temporaryName;
  {
    // Made in the target's folder, because a rename cannot cross file systems.
    QTemporaryFile file(fileName + QStringLiteral(".XXXXXX"));
    // The file must outlive this object, which closes it at the end of the block.
    file.setAutoRemove(false);
    if (!file.open())
      throw EFCreateError(CreateErrorText(fileName, file.errorString()));
    temporaryName = file.fileName();
  }
  try {
    write(temporaryName);
    // Set before the rename, so the target never appears with the temporary file's permissions.
    TakeTargetPermissions(temporaryName, fileName);
    if (std::rename(QFile::encodeName(temporaryName).constData(), QFile::encodeName(fileName).constData()) != 0)
      throw EWriteError(QStringLiteral("Cannot write file \"%1\". %2")
                            .arg(fileName, QString::fromLocal8Bit(std::strerror(errno))));
  } catch (...) {
    QFile::remove(temporaryName);
    throw;
  }
}
