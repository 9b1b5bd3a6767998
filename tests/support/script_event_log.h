// A report run-time stand-in for tests of script events: it logs each
// procedure the report is asked to run as "Proc(arg, arg, ...)" (objects by
// their name or, without one, their class; other values as text) and lets the test play the procedure,
// changing its var arguments.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/variant.h"
#include "report/components/component.h"
#include "report/document/report_runtime.h"

#include <QStringList>
#include <functional>
#include <map>

namespace qlx::test {

struct TScriptEventLog {
  QStringList calls;
  QStringList hints;
  // What a procedure of that name does with its arguments.
  std::map<QString, std::function<void(Variant &params)>> procedures;
};

class TScriptEventRunTime : public IqlxReportRunTime {
public:
  explicit TScriptEventRunTime(TScriptEventLog &log) : log_(log) {}
  Variant Calc(const QString &expression) override { return Variant(expression); }
  void SetSelfObject(TqlxComponent *) override {}
  void SetVariable(const QString &, const Variant &) override {}
  void CallProcedure(const QString &procName, Variant &params) override {
    QStringList args;
    for (int i = VarArrayLowBound(params, 1); i <= VarArrayHighBound(params, 1); ++i) {
      const Variant arg = VarArrayGet(params, {i});
      auto *component = arg.VarType() == varObject ? dynamic_cast<TComponent *>(arg.ToObject()) : nullptr;
      args << (!component ? VarToStr(arg) : component->Name().isEmpty() ? component->ClassName() : component->Name());
    }
    log_.calls << procName + "(" + args.join(", ") + ")";
    if (auto procedure = log_.procedures.find(procName); procedure != log_.procedures.end())
      procedure->second(params);
  }
  void ShowProgressMessage(const QString &text, bool isHint) override {
    if (isHint)
      log_.hints << text;
  }

private:
  TScriptEventLog &log_;
};

} // namespace qlx::test
