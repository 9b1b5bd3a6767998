// LibreOffice conversions, kept by their inputs.
#include "support/libreoffice.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace qlx::test {

namespace {

// What names the installed LibreOffice: its version file, or the program's
// own size and time where there is none.
QByteArray LibreOfficeIdentity() {
  // The link is resolved first, so versionrc is looked for beside the real program and not beside
  // a link to it.
  const QFileInfo program(QFileInfo(QStandardPaths::findExecutable("soffice")).canonicalFilePath());
  QFile version(program.dir().filePath("versionrc"));
  if (version.open(QIODevice::ReadOnly))
    return version.readAll();
  return program.filePath().toUtf8() + QByteArray::number(program.size()) +
         QByteArray::number(program.lastModified().toSecsSinceEpoch());
}

// Builds the name under which a conversion is kept. Each part carries its length, so neighbours
// cannot run together: "ab","c" hashes as 2:ab1:c, but "a","bc" as 1:a2:bc. File names count as
// well as bytes because the outputs are named after them, and the order of the files matters too.
QString ConversionKey(const QStringList &files, const QString &format, const QString &inFilter) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(LibreOfficeIdentity());
  for (const QString &part : {format, inFilter})
    hash.addData(QByteArray::number(part.size()) + ':' + part.toUtf8());
  for (const QString &file : files) {
    const QByteArray bytes = QByteArray::fromStdString(ReadFile(file));
    hash.addData(QFileInfo(file).fileName().toUtf8() + '\0' + QByteArray::number(bytes.size()) + ':');
    hash.addData(bytes);
  }
  return QString::fromLatin1(hash.result().toHex().left(24));
}

// Copies the plain files of one folder, not its subfolders. QFile::copy refuses to overwrite, so
// an older target is removed first. On false, the files copied so far stay in place.
bool CopyFolderFiles(const QString &from, const QString &to) {
  QDir().mkpath(to);
  for (const QFileInfo &file : QDir(from).entryInfoList(QDir::Files)) {
    const QString target = to + "/" + file.fileName();
    QFile::remove(target);
    if (!QFile::copy(file.filePath(), target))
      return false;
  }
  return true;
}

} // namespace

ToolResult ConvertWithLibreOffice(const QStringList &files, const QString &format, const QString &outDir,
                                  const QString &inFilter, int timeoutMs) {
  const QString kept = QDir::tempPath() + "/qlx-libreoffice-" + ConversionKey(files, format, inFilter);
  const QString keptOutputs = kept + "/outputs";
  QDir().mkpath(kept);
  // Two test processes converting the same files wait for one conversion.
  QLockFile lock(kept + "/.lock");
  // Zero stops a lock from expiring by age; with Qt's default of 30 seconds a second process could
  // break in on a conversion that may take 120.
  lock.setStaleLockTime(0);
  lock.lock();
  // The marker is written last and under the lock, so finding it means that the kept outputs were
  // copied whole.
  if (QFileInfo::exists(kept + "/complete")) {
    ToolResult reused;
    reused.exitCode = CopyFolderFiles(keptOutputs, outDir) ? 0 : -1;
    return reused;
  }
  ScratchDir scratch;
  QStringList arguments{"-env:UserInstallation=file://" + scratch.File("profile"), "--headless"};
  if (!inFilter.isEmpty())
    arguments << "--infilter=" + inFilter;
  // Output goes to a scratch folder first, so files already in outDir are not kept as results of
  // this conversion.
  arguments << "--convert-to" << format << "--outdir" << scratch.File("out") << files;
  ToolResult result = RunTool("soffice", arguments, {}, timeoutMs);
  if (result.exitCode != 0)
    return result;
  if (!CopyFolderFiles(scratch.File("out"), outDir)) {
    result.exitCode = -1;
    result.err += "\ncannot copy LibreOffice's outputs to " + outDir.toStdString();
    return result;
  }
  // A run that wrote nothing may have failed without saying so: not kept.
  if (!QDir(scratch.File("out")).isEmpty() && CopyFolderFiles(scratch.File("out"), keptOutputs))
    QFile(kept + "/complete").open(QIODevice::WriteOnly);
  return result;
}

} // namespace qlx::test
