// A report for the tests of options, data sets, views and styles: the report
// services and the run-time hooks, with a script stand-in whose Calc answers
// sums of integers and keeps what was made "Self".
#pragma once

#include "platform/rtl/string_lists.h"
#include "report/components/component.h"
#include "report/components/report_services.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_hooks.h"
#include "report/data/report_options.h"

namespace qlx::test {

class TRunReport : public TqlxComponent, public IqlxReportServices, public IqlxReportHooks {
  QLX_CLASS_INFO(TRunReport)
public:
  explicit TRunReport(TComponent *owner = nullptr);
  ~TRunReport() override;

  TStringList &Errors() override { return errors; }
  bool ThreadSafeMode() const override { return false; }
  TqlxXMLSerializer *LoadingSerializer() const override { return nullptr; }
  void SetLoadingSerializer(TqlxXMLSerializer *) override {}
  TPersistent *GetAncestor(const QString &) override { return nullptr; }

  TqlxEngineOptions &EngineOptions() override { return engineOptions; }
  TqlxReportDataSets &DataSets() override { return dataSets; }
  // "a+b+..." of integers; anything else raises.
  Variant Calc(const QString &expression) override;
  bool FieldValueText(const QString &, QString &) override { return false; }
  void SetSelfObject(TqlxComponent *object) override { self = object; }
  // Recorded as "procName(argument count)".
  void RunScriptEvent(TqlxComponent *, const QString &procName, bool) override { events << procName + "(1)"; }
  void RunScriptEventWithParams(const QString &procName, Variant &params, bool) override;
  void SetProgressMessage(const QString &text, bool) override { events << "progress " + text; }
  const TqlxApplyConnectionEvent &OnApplyConnection() const override { return onApplyConnection; }
  const TqlxBeforeConnectEvent &OnBeforeConnect() const override { return onBeforeConnect; }
  const TqlxAfterDisconnectEvent &OnAfterDisconnect() const override { return onAfterDisconnect; }

  TStringList errors;
  TqlxEngineOptions engineOptions;
  TqlxReportDataSets dataSets{this};
  TqlxComponent *self = nullptr;
  QStringList calculated;
  QStringList events;
  TqlxApplyConnectionEvent onApplyConnection;
  TqlxBeforeConnectEvent onBeforeConnect;
  TqlxAfterDisconnectEvent onAfterDisconnect;
};

} // namespace qlx::test
