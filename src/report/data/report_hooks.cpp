// Finding the report hooks of a component.
#include "report/data/report_hooks.h"

#include "report/components/component.h"

IqlxReportHooks *ReportHooks(const TComponent *component) {
  if (auto *hooks = dynamic_cast<IqlxReportHooks *>(const_cast<TComponent *>(component)))
    return hooks;
  auto *object = dynamic_cast<const TqlxComponent *>(component);
  return object ? dynamic_cast<IqlxReportHooks *>(object->OwnerReport()) : nullptr;
}
