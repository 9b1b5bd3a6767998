// The bound-script host of the binding tests.
#include "binding_test_support.h"

#include "platform/rtl/exceptions.h"
#include "script/methods.h"

namespace qlx::test {

TBoundScript::TBoundScript() : script_(std::make_unique<TvnScript>(nullptr)) {
  script_->AddRTTI();
  // The callback captures this, so the host has to stay at the address where it was built.
  script_->AddMethod("procedure WriteLn(Value: Variant)",
                     [this](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) {
                       output_ += VarToStr(caller.ParamValue(0)).toStdString() + "\n";
                       return Variant::Null();
                     });
}

std::string TBoundScript::Run(const std::string &text) {
  output_.clear();
  runError_.clear();
  script_->Lines().SetText(QString::fromStdString(text));
  // A text that does not compile is never executed, so its output and run error stay empty.
  if (!script_->Compile())
    return script_->ErrorPlace() + ": " + script_->ErrorText().toStdString();
  try {
    script_->Execute();
  } catch (const Exception &e) {
    // Only the message is kept and Run still returns empty, so callers must check RunError too.
    runError_ = e.Message();
  }
  return {};
}

} // namespace qlx::test
