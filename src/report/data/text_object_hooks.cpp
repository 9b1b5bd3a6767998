// Finding the text-object hooks of a component.
#include "report/data/text_object_hooks.h"

#include "report/data/owner_report_interface.h"

IqlxTextObjectHooks *TextObjectHooks(const TComponent *component) {
  return OwnerReportInterface<IqlxTextObjectHooks>(component);
}
