// The binding modules of database access, in module-list order: the
// platform's data sets, fields and parameters with their event adapters
// (db_rtti), the report's database components (custom_db_rtti), the
// platform's ADO classes (ado_rtti) and the report's ADO components
// (ado_report_rtti). Bookmarks travel to scripts as handles of objects the
// script owns: a freed, stale or invented handle is a script error.
#pragma once

#include "platform/db/data_set.h"
#include "script/bindings/event_adapters.h"
#include "script/script.h"

// (DataSet).
class TvnDatasetNotifyEvent : public TvnCustomEvent {
public:
  using TEvent = TDataSetNotifyEvent;
  using TvnCustomEvent::TvnCustomEvent;
  TEvent HandlerAddress() { return Bind(this, &TvnDatasetNotifyEvent::DoEvent); }
  void DoEvent(TDataSet *dataSet);
};

// (DataSet, var Accept).
class TvnFilterRecordEvent : public TvnCustomEvent {
public:
  using TEvent = TFilterRecordEvent;
  using TvnCustomEvent::TvnCustomEvent;
  TEvent HandlerAddress() { return Bind(this, &TvnFilterRecordEvent::DoEvent); }
  void DoEvent(TDataSet *dataSet, bool &accept);
};

// (Sender, var Text, DisplayText).
class TvnFieldGetTextEvent : public TvnCustomEvent {
public:
  using TEvent = std::function<void(TField *, QString &, bool)>;
  using TvnCustomEvent::TvnCustomEvent;
  TEvent HandlerAddress() { return Bind(this, &TvnFieldGetTextEvent::DoEvent); }
  void DoEvent(TField *field, QString &text, bool displayText);
};

#define QLX_BINDING_MODULE(name)                                                                                       \
  namespace qlx::bindings::name {                                                                                      \
  class TFunctions : public TvnRTTIModule {                                                                            \
  public:                                                                                                              \
    explicit TFunctions(TvnScript &script);                                                                            \
  };                                                                                                                   \
  }

QLX_BINDING_MODULE(db_rtti)
QLX_BINDING_MODULE(custom_db_rtti)
QLX_BINDING_MODULE(ado_rtti)
QLX_BINDING_MODULE(ado_report_rtti)
QLX_BINDING_MODULE(dialog_controls_rtti)

#undef QLX_BINDING_MODULE
