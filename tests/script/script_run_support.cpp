// Script hosts for tests, intermediate programs as text, and the qx-script driver.
#include "script_run_support.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "script/il_parser.h"
#include "script/methods.h"
#include "script/xml_document.h"
#include "script_test_support.h"

namespace qlx::test {

TScriptHost::TScriptHost(const char *dialect) : script_(std::make_unique<TvnScript>(nullptr)) {
  // Tests of the script program replace the compiler; these scripts use the real one.
  InstallScriptCompiler();
  script_->SetSyntaxType(dialect);
  script_->AddRTTI();
  // The vocabulary goes in only when AddRTTI left no "Integer" behind, so the names are not
  // registered twice.
  if (!script_->Find("Integer"))
    AddCoreVocabulary(*script_);
  // The lambda keeps this, so the host must stay at its address while the script can run; the
  // unique_ptr member rules out copying and the declared destructor suppresses the implicit move.
  script_->AddMethod("procedure WriteLn(Value: Variant)",
                     [this](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) {
                       output_ += VarToStr(caller.ParamValue(0)).toStdString() + "\n";
                       return Variant::Null();
                     });
}

TScriptHost::~TScriptHost() = default;

bool TScriptHost::Compile(const std::string &text) {
  script_->Lines().SetText(QString::fromStdString(text));
  return script_->Compile();
}

void TScriptHost::Run() {
  // Only the error is reset: output_ keeps growing over several runs until ClearOutput. Exceptions
  // not derived from Exception still pass through to the caller.
  runError_.clear();
  try {
    script_->Execute();
  } catch (const Exception &e) {
    runError_ = e.Message();
  }
}

bool TScriptHost::CompileAndRun(const std::string &text) {
  if (!Compile(text))
    return false;
  Run();
  return true;
}

std::string TScriptHost::CompileError() const {
  if (script_->ErrorText().isEmpty())
    return {};
  return script_->ErrorPlace() + ": " + script_->ErrorText().toStdString();
}

std::string IntermediateProgram(const std::string &source, const char *dialect) {
  InstallScriptCompiler();
  TvnScript script(nullptr);
  script.SetSyntaxType(dialect);
  script.Lines().SetText(QString::fromStdString(source));
  TvnILParser parser(script);
  parser.SelectLanguage(dialect);
  // A failed walk returns its message through the same string as a program, so a caller tells them
  // apart by content.
  if (!parser.MakeILScript(script.ProgramText()))
    return script.ErrorPlace() + ": " + script.ErrorText().toStdString();
  TvnXMLDocument copy;
  copy.SetAutoIndent(true);
  copy.Root()->CopyFrom(parser.ILProgram().Root());
  TMemoryStream stream;
  copy.SaveToStream(stream);
  std::string text = stream.Bytes();
  // Carriage returns are dropped so that expected texts can be written with plain LF line ends.
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

ToolResult RunQxScript(const QStringList &arguments) {
  // qputenv changes the test process itself, so both settings stay in force after the call.
  qputenv("LC_ALL", "C");
  qputenv("LANG", "C");
  return RunTool(ScriptDriverPath(), arguments);
}

} // namespace qlx::test
