// The engine interface: its published state, the guards of the script-facing
// operations and the engine class variable.
#include "report/document/custom_engine.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/component.h"
#include "report/data/report_options.h"
#include "report/document/report.h"

#include <algorithm>

namespace {
// Guards the engine operations that scripts call and publishes the engine's state as properties.
// NewColumn, NewPage and ShowBand first check that a build is running, then hand over to the Do
// methods that a concrete engine supplies. SetRunning(true) must therefore come before them.
TqlxEngineClass engineClass = nullptr;
}

TqlxEngineClass EngineClass() { return engineClass; }
void SetEngineClass(TqlxEngineClass value) { engineClass = value; }

const TClassInfo &TqlxCustomEngine::StaticClassInfo() {
  using T = TqlxCustomEngine;
  // DoublePass has no setter, as its value is read from the report's options at each call.
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TqlxCustomEngine")
                                     .Property("CurColumn", &T::CurColumn, &T::SetCurColumn)
                                     .Property("CurVColumn", &T::CurVColumn, &T::SetCurVColumn)
                                     .Property("CurX", &T::CurX, &T::SetCurX)
                                     .Property("CurY", &T::CurY, &T::SetCurY)
                                     .Property("DoublePass", &T::DoublePass)
                                     .Property("FinalPass", &T::FinalPass, &T::SetFinalPass)
                                     .Property("PageHeight", &T::PageHeight, &T::SetPageHeight)
                                     .Property("PageWidth", &T::PageWidth, &T::SetPageWidth)
                                     .Property("StartDate", &T::StartDate, &T::SetStartDate)
                                     .Property("StartTime", &T::StartTime, &T::SetStartTime)
                                     .Property("TotalPages", &T::TotalPages, &T::SetTotalPages)
                                     .Property("SecondScriptCall", &T::SecondScriptCall, &T::SetSecondScriptCall)
                                     .Abstract();
  return info;
}

TqlxCustomEngine::TqlxCustomEngine(TqlxReport *report) : report_(report) {}

TqlxCustomEngine::~TqlxCustomEngine() = default;

bool TqlxCustomEngine::DoublePass() const { return report_ && report_->EngineOptions().DoublePass(); }

void TqlxCustomEngine::StopReport() {
  // Set even when there is no report, and kept until ClearStopAsked.
  stopAsked_ = true;
  if (report_)
    report_->SetTerminated(true);
}

void TqlxCustomEngine::CheckRunning(const char *operation) const {
  if (!running_)
    throw EInvalidOperation(QString("Engine.%1 is only possible while the report is being built").arg(operation));
}

void TqlxCustomEngine::NewColumn() {
  CheckRunning("NewColumn");
  DoNewColumn();
}

void TqlxCustomEngine::NewPage() {
  CheckRunning("NewPage");
  DoNewPage();
}

void TqlxCustomEngine::ShowBand(TqlxComponent *band) {
  // Runs before the nil test, so outside a build even a nil band raises.
  CheckRunning("ShowBand");
  // A script may pass a band it did not find (nil): there is nothing to show.
  if (!band)
    return;
  // Searches the whole chain, not just the innermost band: if A's output shows B and B's event
  // shows A, the list is [A, B] and the second A raises.
  if (std::find(bandsShowing_.begin(), bandsShowing_.end(), band) != bandsShowing_.end())
    throw EInvalidOperation("Engine.ShowBand: band \"" + band->Name() +
                            "\" is already being shown and cannot be shown again from its own events");
  bandsShowing_.push_back(band);
  // The destructor removes the band on a normal return and also when DoShowBand raises; otherwise
  // a failed band would count as being shown for good. Nested calls finish in reverse order, so
  // the last entry is this call's own.
  struct Pop {
    std::vector<TqlxComponent *> &bands;
    ~Pop() { bands.pop_back(); }
  } pop{bandsShowing_};
  DoShowBand(band);
}
