// Finding the report hooks of a component.
#include "report/report_hooks.h"

#include "report/component.h"

// Asks the component itself first, so its own hooks win over its owner report's; null comes back
// when neither has any.
IqlxReportHooks *ReportHooks(const TComponent *component) {
  if (auto *hooks = dynamic_cast<IqlxReportHooks *>(const_cast<TComponent *>(component)))
    return hooks;
  auto *object = dynamic_cast<const TqlxComponent *>(component);
  return object ? dynamic_cast<IqlxReportHooks *>(object->OwnerReport()) : nullptr;
}
