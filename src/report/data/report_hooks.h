// IqlxReportHooks: what options, data sets and views need of the report
// document at run time (its engine options, its data-set list, expression
// evaluation, the script's "Self", script events, progress messages and the
// host's callbacks). The report
// implements it beside its component class; these layers find it through the
// object's OwnerReport, so they need not know the report's class.
#pragma once

#include "platform/rtl/variant.h"

#include <QString>
#include <functional>

class TComponent;
class TqlxComponent;
class TqlxCustomDatabase;
class TqlxEngineOptions;
class TqlxReportDataSets;

// Host callbacks of the report; never written to templates.
using TqlxApplyConnectionEvent = std::function<void(const QString &connectionText)>;
using TqlxBeforeConnectEvent = std::function<void(TqlxCustomDatabase *sender, bool &connected)>;
using TqlxAfterDisconnectEvent = std::function<void(TqlxCustomDatabase *sender)>;

class IqlxReportHooks {
public:
  virtual ~IqlxReportHooks() = default;

  virtual TqlxEngineOptions &EngineOptions() = 0;
  // The data sets the report uses.
  virtual TqlxReportDataSets &DataSets() = 0;
  // Evaluates an expression of the report's script; errors raise.
  virtual Variant Calc(const QString &expression) = 0;
  // When expression is a lone data field of the report (`Alias."Field"`, also in
  // angle brackets), that data set's TqlxDataSet::FieldValueText of the field.
  virtual bool FieldValueText(const QString &expression, QString &text) = 0;
  // Makes object the value of the script variable "Self".
  virtual void SetSelfObject(TqlxComponent *object) = 0;
  // Runs the script procedure procName with the object as its one argument, when
  // the engine is running or force is set; an empty name runs nothing.
  virtual void RunScriptEvent(TqlxComponent *object, const QString &procName, bool force) = 0;
  // The same with an argument array (a variant array) whose elements the procedure
  // may change (var parameters); the changed values are copied back into params.
  virtual void RunScriptEventWithParams(const QString &procName, Variant &params, bool force) = 0;
  // Shows text as progress message (isHint: as a hint in the preview's status bar).
  virtual void SetProgressMessage(const QString &text, bool isHint) = 0;
  virtual const TqlxApplyConnectionEvent &OnApplyConnection() const = 0;
  virtual const TqlxBeforeConnectEvent &OnBeforeConnect() const = 0;
  virtual const TqlxAfterDisconnectEvent &OnAfterDisconnect() const = 0;
};

// The hooks of component's report (the component itself when it is a report);
// nullptr outside a report or for a report without them.
IqlxReportHooks *ReportHooks(const TComponent *component);
