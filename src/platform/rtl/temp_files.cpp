// Temporary files over mkstemp, and the atomic replace used by every file writer.
#include "platform/rtl/temp_files.h"

#include "platform/rtl/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Replaces files by writing the new content under another name first. A TSafeFileWriter checks
// that the target's folder exists, gets a uniquely named file there from CreateTempFile and opens
// a stream on it. Commit() closes the stream, sets the permissions and renames, and committed_
// tells the destructor whether the temporary file still has to be removed. The writer itself runs
// only the folder check, not RequireWritableTarget.
QString TempFolderPath() {
  const char *env = std::getenv("TMPDIR");
  QString folder = env && *env ? QString::fromLocal8Bit(env) : QStringLiteral("/tmp");
  while (folder.size() > 1 && folder.endsWith('/'))
    folder.chop(1);
  return folder;
}

QString CreateTempFile(const QString &folder, const QString &prefix) {
  QString dir = folder;
  if (dir.isEmpty() || !QFileInfo(dir).isDir())
    dir = TempFolderPath();
  if (!dir.endsWith('/'))
    dir += '/';
  QByteArray pattern = QFile::encodeName(dir + prefix + "XXXXXX");
  // mkstemp overwrites the X's in pattern, which afterwards holds the real name.
  int fd = ::mkstemp(pattern.data());
  if (fd < 0)
    throw EFCreateError(QString("Cannot create a temporary file in \"%1\". %2")
                            .arg(dir, QString::fromLocal8Bit(std::strerror(errno))));
  ::close(fd);
  return QFile::decodeName(pattern);
}

void RequireTargetFolder(const QString &targetFileName) {
  if (!QFileInfo(QFileInfo(targetFileName).absolutePath()).isDir())
    throw EFCreateError(QString("Cannot create file \"%1\". No such folder").arg(targetFileName));
}

void RequireWritableTarget(const QString &targetFileName) {
  RequireTargetFolder(targetFileName);
  const QFileInfo target(targetFileName);
  if (target.isDir())
    throw EFCreateError(QString("Cannot create file \"%1\". Is a folder").arg(targetFileName));
  // For root isWritable() is true even with mode 0444, so the permission bits are tested as well.
  constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  if (target.exists() && (!target.isWritable() || !(target.permissions() & anyWrite)))
    throw EFCreateError(QString("Cannot create file \"%1\". Is read-only").arg(targetFileName));
}

TSafeFileWriter::TSafeFileWriter(const QString &targetFileName) : targetFileName_(targetFileName) {
  RequireTargetFolder(targetFileName);
  QFileInfo target(targetFileName);
  // A sibling is used because rename() cannot cross file systems.
  tempFileName_ = CreateTempFile(target.absolutePath(), "." + target.fileName() + ".");
  stream_ = std::make_unique<TFileStream>(tempFileName_, fmOpenReadWrite);
}

TSafeFileWriter::~TSafeFileWriter() {
  stream_.reset();
  if (!committed_)
    QFile::remove(tempFileName_);
}

void TSafeFileWriter::Commit() {
  // Stream() must not be used from here on, as it dereferences stream_.
  stream_.reset();
  QByteArray from = QFile::encodeName(tempFileName_);
  QByteArray to = QFile::encodeName(targetFileName_);
  struct stat info;
  // Keep the permissions of a file that is being replaced.
  mode_t mode = ::stat(to.constData(), &info) == 0 ? (info.st_mode & 07777) : mode_t(0644);
  ::chmod(from.constData(), mode);
  // On failure committed_ stays false and the destructor deletes the temporary file.
  if (std::rename(from.constData(), to.constData()) != 0)
    throw EFCreateError(QString("Cannot create file \"%1\". %2")
                            .arg(targetFileName_, QString::fromLocal8Bit(std::strerror(errno))));
  committed_ = true;
}
