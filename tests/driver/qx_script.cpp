// qx-script, the script test driver: compiles and runs one script file with the
// built-in library, the bindings of the platform's classes (lists, streams, ini
// files, dialogs, graphics, forms) and of the report model, and a WriteLn host
// procedure; the tests and benchmarks run it. The bindings live in a library
// script above the program, so that the program's own declarations (a "var
// sum") hide library names (the SUM aggregate) rather than clash with them.
//
//   qx-script FILE [--language NAME]
//
// The dialect is NAME, else the one the file's extension names (.js JScript,
// .bas and .vbs BasicScript, .cpp C++Script), else PascalScript; a "#language"
// first line in the file overrides it. WriteLn(Value) prints the value's text
// and a line end to standard output (UTF-8). Exit codes: 0 success, 1 usage or
// unreadable file, 2 compile error ("line:col: text" on standard error, the
// unit first when the error lies in a used unit), 3 run-time error (its
// message on standard error).
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "script/methods.h"
#include "script/script.h"
#include "platform/db/startup.h"
#include "platform/graphics/gui_application.h"
#include "platform/graphics/startup.h"
#include "platform/rtl/startup.h"
#include "report/document/startup.h"
#include "script/bindings/startup.h"
#include "script/startup.h"
#include "runtime_dir.h"

#include <QApplication>
#include <QFileInfo>
#include <QStringDecoder>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

void PrintTo(std::FILE *stream, const QString &text) {
  const QByteArray bytes = (text + '\n').toUtf8();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

QString LanguageOfFile(const QString &fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == "js")
    return "JScript";
  if (suffix == "bas" || suffix == "vbs")
    return "BasicScript";
  if (suffix == "cpp")
    return "C++Script";
  return "PascalScript";
}

// UTF-8 when the bytes are valid UTF-8, else the system code page.
QString DecodeScript(const AnsiString &bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  return utf8.hasError() ? SystemToWide(bytes) : text;
}

int Run(const QString &fileName, const QString &language) {
  AnsiString bytes;
  try {
    bytes = ReadFileBytes(fileName);
  } catch (const Exception &e) {
    PrintTo(stderr, e.Message());
    return 1;
  }
  TvnScript library(nullptr);
  library.AddRTTI();
  TvnScript script(nullptr);
  script.SetParentScript(&library);
  script.AddMethod("procedure WriteLn(Value: Variant)",
                   [](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) {
                     PrintTo(stdout, VarToStr(caller.ParamValue(0)));
                     return Variant::Null();
                   });
  script.Lines().SetText(DecodeScript(bytes));
  script.SetSyntaxType(WideToSystem(language));
  try {
    if (!script.Compile()) {
      QString place = SystemToWide(script.ErrorPlace());
      if (!script.ErrorUnitName().empty())
        place = SystemToWide(script.ErrorUnitName()) + ":" + place;
      PrintTo(stderr, place + ": " + script.ErrorText());
      return 2;
    }
  } catch (const Exception &e) {
    PrintTo(stderr, e.Message());
    return 2;
  }
  try {
    script.Execute();
  } catch (const Exception &e) {
    std::fflush(stdout);
    PrintTo(stderr, e.Message());
    return 3;
  } catch (const std::exception &e) {
    std::fflush(stdout);
    PrintTo(stderr, QString::fromUtf8(e.what()));
    return 3;
  }
  return 0;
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
  QString fileName;
  QString language;
  bool usage = false;
  for (int i = 1; i < argc && !usage; ++i) {
    const QString argument = QString::fromLocal8Bit(argv[i]);
    if (argument == "--language" && i + 1 < argc)
      language = QString::fromLocal8Bit(argv[++i]);
    else if (argument.startsWith("--") || !fileName.isEmpty())
      usage = true;
    else
      fileName = argument;
  }
  if (usage || fileName.isEmpty()) {
    PrintTo(stderr, "usage: qx-script FILE [--language NAME]");
    return 1;
  }
  if (language.isEmpty())
    language = LanguageOfFile(fileName);
  // Only the layers the bindings need.
  qlx::rtl::Startup();
  qlx::graphics::Startup();
  qlx::db::Startup();
  qlx::script::Startup();
  qlx::report::Startup();
  qlx::bindings::Startup();
  const int code = Run(fileName, language);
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
