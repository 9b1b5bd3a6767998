// The test report with run-time hooks.
#include "run_report_support.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"

namespace qlx::test {

// The info is a local static, built on the first call, so registering and unregistering the class
// work on the same object.
const TClassInfo &TRunReport::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TRunReport, TqlxComponent>("TRunReport");
  return info;
}

TRunReport::TRunReport(TComponent *owner) : TqlxComponent(owner) {
  // Duplicates are ignored only in a sorted list, so a repeated message is kept once.
  errors.SetSorted(true);
  errors.SetDuplicates(dupIgnore);
}

TRunReport::~TRunReport() {
  // Objects go before the lists that may refer to them.
  Clear();
}

void TRunReport::RunScriptEventWithParams(const QString &procName, Variant &params, bool) {
  // The upper bound is zero-based: an array 0..2 is recorded as "name(3)", anything but an array
  // as "name(0)".
  events << procName + "(" + QString::number(params.IsArray() ? VarArrayHighBound(params, 1) + 1 : 0) + ")";
}

Variant TRunReport::Calc(const QString &expression) {
  // Recorded before evaluation, so failing expressions are listed too. "1 + 2" gives 3, while "1+"
  // raises for its empty last term.
  calculated << expression;
  int sum = 0;
  for (const QString &term : expression.split('+')) {
    bool ok = false;
    sum += term.trimmed().toInt(&ok);
    if (!ok)
      throw Exception("Cannot evaluate " + expression);
  }
  return Variant(sum);
}

} // namespace qlx::test
