// Test helpers for compiled scripts: a main script with the built-in library
// (the core vocabulary while no library module is registered) and a WriteLn
// procedure that collects output; the intermediate program of a source text;
// and running the qx-script driver.
#pragma once

#include "script/script.h"
#include "support/test_support.h"

#include <QString>
#include <memory>
#include <string>

namespace qlx::test {

class TScriptHost {
public:
  explicit TScriptHost(const char *dialect = "PascalScript");
  ~TScriptHost();

  TvnScript &Script() { return *script_; }
  // Compiles text (LF line ends are fine); false with the error fields set.
  bool Compile(const std::string &text);
  // Runs the main block; a run-time error is kept (RunError), not raised.
  void Run();
  // Compile, then Run when it compiled.
  bool CompileAndRun(const std::string &text);

  // "line:col: text" of the last compile error, empty when it compiled.
  std::string CompileError() const;
  const std::string &Output() const { return output_; }
  void ClearOutput() { output_.clear(); }
  const QString &RunError() const { return runError_; }

private:
  std::unique_ptr<TvnScript> script_;
  std::string output_;
  QString runError_;
};

// The intermediate program of source in dialect, written one tag per line;
// the compile error ("line:col: text") when the walk fails.
std::string IntermediateProgram(const std::string &source, const char *dialect);

// Runs build/tests/qx-script with arguments under the C locale.
ToolResult RunQxScript(const QStringList &arguments);

} // namespace qlx::test
