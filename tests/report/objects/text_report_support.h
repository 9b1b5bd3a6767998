// A report for the text-object tests: the run-time hooks of the test report,
// plus the text-object hooks with a renderer that measures with fixed advances
// (a 12-point character is 8 pixels wide and 16 high), a style set, the script
// variables the objects set, and a Calc that answers from a table of values
// (integer sums otherwise).
#pragma once

#include "report/text/fixed_text_metrics.h"
#include "report/data/text_object_hooks.h"
#include "report/objects/styles.h"
#include "report/text/draw_text.h"
#include "run_report_support.h"

#include <QHash>
#include <QMap>
#include <memory>

namespace qlx::test {

class TTextReport : public TRunReport, public IqlxTextObjectHooks {
  QLX_CLASS_INFO(TTextReport)
public:
  explicit TTextReport(TComponent *owner = nullptr);
  ~TTextReport() override;

  Variant Calc(const QString &expression) override;
  TqlxDrawText &DrawText() override { return *renderer; }
  TqlxStyles &Styles() override { return styles; }
  void SetScriptVariable(const QString &name, const Variant &value) override { scriptVariables[name] = value; }

  // Expression -> value answered by Calc.
  QHash<QString, Variant> values;
  QMap<QString, Variant> scriptVariables;
  TqlxStyles styles{this};
  TFixedTextMetrics *metrics = nullptr;
  std::unique_ptr<TqlxDrawText> renderer;
};

} // namespace qlx::test
