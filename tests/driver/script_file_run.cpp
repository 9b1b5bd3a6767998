/*
 * Carries one script from the command line to its end: the arguments are parsed, the file is read
 * and decoded, then compiled and run. The calls on TScriptFileRun go in the order Load, Compile,
 * Execute, each working on the program the one before left behind. Compile keeps its error text
 * for the caller to print or ignore, while Load and Execute print their own and return the exit
 * code.
 */
#include "script_file_run.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "script/methods.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <cstdio>
#include <exception>

namespace {

// The suffix is lowercased first, so "Test.VBS" gives BasicScript too.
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
  // Stateless makes a sequence cut off at the end of the bytes an error, rather than a state kept
  // for a next call.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The decoding happens in the conversion to QString, so hasError means something only after this
  // line.
  QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  return utf8.hasError() ? SystemToWide(bytes) : text;
}

} // namespace

void PrintLine(std::FILE *stream, const QString &text) {
  const QByteArray bytes = (text + '\n').toUtf8();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

std::optional<TScriptDriverArgs> ParseScriptDriverArgs(int argc, char **argv) {
  TScriptDriverArgs args;
  bool usage = false;
  for (int i = 1; i < argc && !usage; ++i) {
    const QString argument = QString::fromLocal8Bit(argv[i]);
    // With no name after it, "--language" fails this test and falls to the next branch, which asks
    // for the usage text; so does a second file name.
    if (argument == "--language" && i + 1 < argc)
      args.language = QString::fromLocal8Bit(argv[++i]);
    else if (argument.startsWith("--") || !args.fileName.isEmpty())
      usage = true;
    else
      args.fileName = argument;
  }
  if (usage || args.fileName.isEmpty()) {
    PrintLine(stderr, "usage: qx-script FILE [--language NAME]");
    return std::nullopt;
  }
  if (args.language.isEmpty())
    args.language = LanguageOfFile(args.fileName);
  return args;
}

// The program looks to library_ as its parent, so library_ is declared before script_ and outlives
// it.
TScriptFileRun::TScriptFileRun() : library_(nullptr), script_(nullptr) {
  library_.AddRTTI();
  script_.SetParentScript(&library_);
  script_.AddMethod("procedure WriteLn(Value: Variant)",
                    [](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) {
                      PrintLine(stdout, VarToStr(caller.ParamValue(0)));
                      return Variant::Null();
                    });
}

int TScriptFileRun::Load(const TScriptDriverArgs &args) {
  AnsiString bytes;
  try {
    bytes = ReadFileBytes(args.fileName);
  } catch (const Exception &e) {
    PrintLine(stderr, e.Message());
    return 1;
  }
  script_.Lines().SetText(DecodeScript(bytes));
  script_.SetSyntaxType(WideToSystem(args.language));
  return 0;
}

bool TScriptFileRun::Compile() {
  try {
    if (script_.Compile())
      return true;
    // The unit goes in front when there is one: an error at 3:5 in Unit1 reads "Unit1:3:5: text".
    QString place = SystemToWide(script_.ErrorPlace());
    if (!script_.ErrorUnitName().empty())
      place = SystemToWide(script_.ErrorUnitName()) + ":" + place;
    error_ = place + ": " + script_.ErrorText();
  } catch (const Exception &e) {
    error_ = e.Message();
  }
  return false;
}

int TScriptFileRun::Execute() {
  try {
    script_.Execute();
  } catch (const Exception &e) {
    // What the script wrote so far leaves the buffer first, so that the error follows it when both
    // streams share one target.
    std::fflush(stdout);
    PrintLine(stderr, e.Message());
    return 3;
  } catch (const std::exception &e) {
    std::fflush(stdout);
    PrintLine(stderr, QString::fromUtf8(e.what()));
    return 3;
  }
  return 0;
}
