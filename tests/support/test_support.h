// Helpers shared by the test binaries: scratch folders, fixtures, external tools.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace qlx::test {

// A fresh folder removed again when the object goes away.
class ScratchDir {
public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir &) = delete;
  ScratchDir &operator=(const ScratchDir &) = delete;
  const QString &Path() const { return path_; }
  QString File(const QString &name) const { return path_ + "/" + name; }

private:
  QString path_;
};

QString FixturePath(const QString &relative);
// A file of the source tree, such as the tables the built-in data is made from.
QString SourcePath(const QString &relative);
// A helper program or script under tests/tools.
QString TestToolPath(const QString &relative);
// The test drivers qx-report and qx-script, built beside the test binaries.
QString ReportDriverPath();
QString ScriptDriverPath();
// Where a test keeps a picture or file for people to look at (tests/artifacts
// in the build folder); the folder is made on first use.
QString ArtifactPath(const QString &name);
std::string ReadFile(const QString &fileName);
void WriteFile(const QString &fileName, const std::string &bytes);

// True when an executable of that name is on PATH.
bool HaveTool(const QString &program);

struct ToolResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};
// Runs a program with arguments, feeding stdin; waits at most timeoutMs.
ToolResult RunTool(const QString &program, const QStringList &arguments,
                   const std::string &stdinBytes = {}, int timeoutMs = 120000);

// Compiles a Free Pascal program (a file under tests/tools/, or an absolute
// path) once per test run and returns what it prints for the given arguments.
// Returns false and sets why when fpc is missing or the program does not
// build; the caller then skips with that message.
bool RunPascalProgram(const QString &sourceFile, const QStringList &arguments, std::string &output,
                      std::string &why);

} // namespace qlx::test
