// Scratch folders, fixture paths and running independent checking tools.
#include "support/test_support.h"

#include "support/test_paths.h"

#include <QCryptographicHash>
#include <QLockFile>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <stdexcept>

namespace qlx::test {

ScratchDir::ScratchDir() {
  QTemporaryDir dir(QDir::tempPath() + "/qlx-test-XXXXXX");
  // The local QTemporaryDir would otherwise delete the folder as the constructor returns; from
  // here only path_ refers to it and ~ScratchDir removes it.
  dir.setAutoRemove(false);
  if (!dir.isValid())
    throw std::runtime_error("cannot create a scratch folder");
  path_ = dir.path();
}

ScratchDir::~ScratchDir() { QDir(path_).removeRecursively(); }

QString FixturePath(const QString &relative) { return SourcePath("tests/fixtures/" + relative); }

QString SourcePath(const QString &relative) { return QString(paths::kSourceDir) + "/" + relative; }

QString TestToolPath(const QString &relative) { return SourcePath("tests/tools/" + relative); }

QString ReportDriverPath() { return QString(paths::kReportDriver); }

QString ScriptDriverPath() { return QString(paths::kScriptDriver); }

QString ArtifactPath(const QString &name) {
  const QString folder = QString(paths::kBuildDir) + "/artifacts";
  QDir().mkpath(folder);
  return folder + "/" + name;
}

// Opened without the Text flag, so the bytes arrive unchanged, line endings and zero bytes
// included.
std::string ReadFile(const QString &fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read " + fileName.toStdString());
  return file.readAll().toStdString();
}

// Replaces any earlier content. The parent folder must already exist, since QFile does not create
// it.
void WriteFile(const QString &fileName, const std::string &bytes) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw std::runtime_error("cannot write " + fileName.toStdString());
  file.write(bytes.data(), qint64(bytes.size()));
}

bool HaveTool(const QString &program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

// An exitCode of -1 covers a program that did not start within 10 seconds, ran past timeoutMs or
// crashed. Only the crash still returns the output collected.
ToolResult RunTool(const QString &program, const QStringList &arguments, const std::string &stdinBytes,
                   int timeoutMs) {
  QProcess process;
  process.start(program, arguments);
  ToolResult result;
  if (!process.waitForStarted(10000))
    return result;
  if (!stdinBytes.empty())
    process.write(stdinBytes.data(), qint64(stdinBytes.size()));
  // Gives the program end of file on stdin, even when there was nothing to send; a tool that reads
  // to the end would otherwise wait until the timeout.
  process.closeWriteChannel();
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    // Lets the killed child finish before the QProcess is destroyed.
    process.waitForFinished();
    return result;
  }
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

bool RunPascalProgram(const QString &sourceFile, const QStringList &arguments, std::string &output,
                      std::string &why) {
  if (!HaveTool("fpc")) {
    why = "fpc (Free Pascal) is not installed";
    return false;
  }
  QString source = QFileInfo(sourceFile).isAbsolute() ? sourceFile : TestToolPath(sourceFile);
  // Keyed by the source's content, so tests running in parallel processes share
  // one build and an edited program is rebuilt.
  QFile sourceData(source);
  if (!sourceData.open(QIODevice::ReadOnly)) {
    why = "cannot read " + source.toStdString();
    return false;
  }
  QString key = QCryptographicHash::hash(sourceData.readAll(), QCryptographicHash::Sha1).toHex().left(16);
  QString outDir = QDir::tempPath() + "/qlx-fpc-" + key;
  // The folder has to exist before the lock file can be created in it.
  QDir().mkpath(outDir);
  QString exe = outDir + "/" + QFileInfo(source).completeBaseName();
  QLockFile lock(outDir + "/.lock");
  // Age alone never makes the lock stale, so a waiting process does not take it over during a long
  // compile.
  lock.setStaleLockTime(0);
  lock.lock();
  // Checked while holding the lock: a process that waited for another's build finds the program
  // and skips compiling. The early return below releases the lock through QLockFile's destructor.
  if (!QFileInfo::exists(exe)) {
    ToolResult built = RunTool("fpc", {"-Mdelphi", "-O1", "-v0", "-FE" + outDir, "-o" + exe, source});
    if (built.exitCode != 0 || !QFileInfo::exists(exe)) {
      why = "fpc could not build " + sourceFile.toStdString() + ": " + built.out + built.err;
      return false;
    }
  }
  // Released before the run, so parallel tests share the build but run the program at the same
  // time.
  lock.unlock();
  ToolResult run = RunTool(exe, arguments);
  // A non-zero exit, a crash or a timeout of the program itself also returns false, with why set
  // and output left untouched.
  if (run.exitCode != 0) {
    why = sourceFile.toStdString() + " failed: " + run.err;
    return false;
  }
  output = run.out;
  return true;
}

} // namespace qlx::test
