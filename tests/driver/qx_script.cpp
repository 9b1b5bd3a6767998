// qx-script, the script test driver: compiles and runs one script file with the
// built-in function library and a WriteLn host procedure; the tests and
// benchmarks run it.
//
//   qx-script FILE [--language NAME]
//
// The dialect is NAME, else the one the file's extension names (.js JScript,
// .bas and .vbs BasicScript, .cpp C++Script), else PascalScript; a "#language"
// first line in the file overrides it. WriteLn(Value) prints the value's text
// and a line end to standard output (UTF-8). Exit codes: see script_file_run.h.
//
// This program loads Qt Core and nothing of the user interface, which takes a
// script run most of its start-up. A script that names anything beyond the
// language and its built-in library (a class, a dialog, the report model), or
// does not compile here, is handed whole to qx-script-full beside it, which has
// every binding and says what it makes of the script: the output is the same
// either way.
#include "platform/rtl/startup.h"
#include "script/startup.h"
#include "script_file_run.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Replaces this process with qx-script-full on the same arguments; returns
// only when that fails, with the reason printed.
int HandOver(char **argv) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::string full = (self.parent_path() / "qx-script-full").string();
  if (!error)
    execv(full.c_str(), argv);
  PrintLine(stderr, QStringLiteral("qx-script: cannot start %1: %2")
                        .arg(QString::fromLocal8Bit(full.c_str()),
                             QString::fromLocal8Bit(std::strerror(error ? error.value() : errno))));
  return 1;
}

int Run(const TScriptDriverArgs &args, char **argv) {
  TScriptFileRun run;
  if (const int code = run.Load(args))
    return code;
  // A name the program had to leave open might be one a binding gives a meaning.
  if (!run.Compile() || !run.Program().UnresolvedNames().empty())
    return HandOver(argv);
  return run.Execute();
}

} // namespace

int main(int argc, char **argv) {
  std::setlocale(LC_ALL, "");
  const std::optional<TScriptDriverArgs> args = ParseScriptDriverArgs(argc, argv);
  if (!args)
    return 1;
  qlx::rtl::Startup();
  qlx::script::Startup();
  const int code = Run(*args, argv);
  std::fflush(stdout);
#if !defined(__SANITIZE_ADDRESS__)
  // As qx-script-full: the process ends without freeing every registry; the
  // sanitizer build shuts down in full for its leak check.
  std::fflush(stderr);
  std::_Exit(code);
#endif
  qlx::script::Shutdown();
  qlx::rtl::Shutdown();
  return code;
}
