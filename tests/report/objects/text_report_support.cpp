// The test report with text-object hooks.
#include "text_report_support.h"

#include "platform/rtl/property_metadata.h"

namespace qlx::test {

const TClassInfo &TTextReport::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTextReport, TRunReport>("TTextReport");
  return info;
}

TTextReport::TTextReport(TComponent *owner) : TRunReport(owner) {
  auto fixed = std::make_unique<TFixedTextMetrics>();
  metrics = fixed.get();
  renderer = std::make_unique<TqlxDrawText>(std::move(fixed));
}

TTextReport::~TTextReport() {
  // Objects go before the renderer and the styles they refer to.
  Clear();
}

Variant TTextReport::Calc(const QString &expression) {
  auto found = values.constFind(expression);
  if (found == values.constEnd())
    return TRunReport::Calc(expression);
  calculated << expression;
  return *found;
}

} // namespace qlx::test
