// qx-script-full, the script driver with the whole vocabulary: the built-in
// library, the bindings of the platform's classes (lists, streams, ini files,
// dialogs, graphics, forms) and of the report model. qx-script hands it the
// scripts that need more than the language and its built-in library; it takes
// the same arguments (see script_file_run.h). The bindings live in a library
// script above the program, so that the program's own declarations (a "var
// sum") hide library names (the SUM aggregate) rather than clash with them.
#include "platform/db/startup.h"
#include "platform/graphics/gui_application.h"
#include "platform/graphics/startup.h"
#include "platform/rtl/startup.h"
#include "report/document/startup.h"
#include "runtime_dir.h"
#include "script/bindings/startup.h"
#include "script/startup.h"
#include "script_file_run.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

int Run(const TScriptDriverArgs &args) {
  TScriptFileRun run;
  if (const int code = run.Load(args))
    return code;
  if (!run.Compile()) {
    PrintLine(stderr, run.Error());
    return 2;
  }
  return run.Execute();
}

} // namespace

int main(int argc, char **argv) {
  // Scripts may build forms and measure text: a widget application, on the
  // offscreen platform unless another one is asked for (dialogs are answered by
  // the headless UI services).
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  EnsureRuntimeDir();
  // What the application would set up at once: the user's locale and the
  // name message boxes show.
  std::setlocale(LC_ALL, "");
  QCoreApplication::setApplicationName(QStringLiteral("qx-script"));
  // Most scripts open no window and measure no text: the application (its
  // platform plugin, screens and fonts) is made when a font, a text document or
  // a control first needs it. Never destroyed: freeing it frees the platform's
  // font database, which first reads the whole font configuration when no
  // script measured text; the process ends right after.
  MakeGuiApplicationOnFirstUse([&argc, argv] { new QApplication(argc, argv); });
  const std::optional<TScriptDriverArgs> args = ParseScriptDriverArgs(argc, argv);
  if (!args)
    return 1;
  // Only the layers the bindings need.
  qlx::rtl::Startup();
  qlx::graphics::Startup();
  qlx::db::Startup();
  qlx::script::Startup();
  qlx::report::Startup();
  qlx::bindings::Startup();
  const int code = Run(*args);
  std::fflush(stdout);
#if !defined(__SANITIZE_ADDRESS__)
  // The scripts are freed (what they made and left open is closed and
  // written); the process ends now rather than freeing every registry and
  // running each library's static destructors. The sanitizer build shuts
  // down in full, so that its leak check sees what the libraries still hold.
  std::fflush(stderr);
  std::_Exit(code);
#endif
  qlx::bindings::Shutdown();
  qlx::report::Shutdown();
  qlx::script::Shutdown();
  qlx::db::Shutdown();
  qlx::graphics::Shutdown();
  qlx::rtl::Shutdown();
  return code;
}
