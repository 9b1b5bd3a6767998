// Scratch folders, fixture paths and running independent checking tools.
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <stdexcept>

namespace qlx::test {

ScratchDir::ScratchDir() {
  QTemporaryDir dir(QDir::tempPath() + "/qlx-test-XXXXXX");
  dir.setAutoRemove(false);
  if (!dir.isValid())
    throw std::runtime_error("cannot create a scratch folder");
  path_ = dir.path();
}

ScratchDir::~ScratchDir() { QDir(path_).removeRecursively(); }

QString FixturePath(const QString &relative) { return QString(QLX_FIXTURES_DIR) + "/" + relative; }

std::string ReadFile(const QString &fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read " + fileName.toStdString());
  return file.readAll().toStdString();
}

void WriteFile(const QString &fileName, const std::string &bytes) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error("cannot write " + fileName.toStdString());
  file.write(bytes.data(), qint64(bytes.size()));
}

bool HaveTool(const QString &program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

ToolResult RunTool(const QString &program, const QStringList &arguments, const std::string &stdinBytes,
                   int timeoutMs) {
  QProcess process;
  process.start(program, arguments);
  ToolResult result;
  if (!process.waitForStarted(10000))
    return result;
  if (!stdinBytes.empty())
    process.write(stdinBytes.data(), qint64(stdinBytes.size()));
  process.closeWriteChannel();
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished();
    return result;
  }
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

} // namespace qlx::test
