// The report's script events: procedures named by objects' events, run with
// the object or an argument array, and the host's callbacks around them.
#include "report/document/report.h"

#include "platform/rtl/property_metadata.h"

#include "platform/rtl/code_pages.h"
#include "report/components/report_component.h"
#include "report/document/custom_engine.h"
#include "script/script.h"

// Calls script procedures by name around printing and preview clicks, next to the host's own
// callbacks. Print events reach the script only while the engine runs, whereas a preview click
// forces the call and needs no running engine. On printing the host's callback goes first; on a
// click the script does, and the flag it leaves is handed on to the host.
void TqlxReport::RunScriptEvent(TqlxComponent *object, const QString &procName, bool force) {
  if (procName.isEmpty() || !(force || (engine_ && engine_->Running())))
    return;
  Variant params = VarArrayOf({Variant(static_cast<TObject *>(object))});
  script_->CallFunction(WideToSystem(procName), params);
}

// The array goes to the script as a variable argument, so the caller can read back what the
// procedure wrote into it; an early return leaves it as it was.
void TqlxReport::RunScriptEventWithParams(const QString &procName, Variant &params, bool force) {
  if (procName.isEmpty() || !(force || (engine_ && engine_->Running())))
    return;
  script_->CallFunctionVar(WideToSystem(procName), params);
}

void TqlxReport::FireBeforePrint(TqlxComponent *object) {
  if (OnBeforePrint)
    OnBeforePrint(object);
  // Runs for every printed object: the class metadata answers at once.
  if (object && object->ClassInfo()->InheritsFrom(TqlxReportComponent::StaticClassInfo()))
    RunScriptEvent(object, static_cast<TqlxReportComponent *>(object)->OnBeforePrint(), false);
}

void TqlxReport::FireAfterPrint(TqlxComponent *object) {
  if (OnAfterPrint)
    OnAfterPrint(object);
  if (object && object->ClassInfo()->InheritsFrom(TqlxReportComponent::StaticClassInfo()))
    RunScriptEvent(object, static_cast<TqlxReportComponent *>(object)->OnAfterPrint(), false);
}

void TqlxReport::FirePreviewClick(TqlxComponent *view, int button, int shift, bool &modified, bool isDouble) {
  Variant params = VarArrayOf({Variant(static_cast<TObject *>(view)), Variant::FromByte(std::uint8_t(button)),
                               Variant::FromByte(std::uint8_t(shift)), Variant(modified)});
  if (auto *component = dynamic_cast<TqlxReportComponent *>(view))
    RunScriptEventWithParams(isDouble ? component->OnPreviewDblClick() : component->OnPreviewClick(), params, true);
  // Element 3 follows view, button and shift. If no procedure ran, it still holds the value passed
  // in, so the flag is unchanged.
  modified = VarArrayGet(params, {3}).ToBool();
  if (const TqlxClickObjectEvent &handler = isDouble ? OnDblClickObject : OnClickObject)
    handler(view, button, shift, modified);
}
