// Finding the text-object hooks of a component.
#include "report/data/text_object_hooks.h"

#include "platform/rtl/property_metadata.h"
#include "report/components/component.h"

IqlxTextObjectHooks *TextObjectHooks(const TComponent *component) {
  // A report object inside a report reaches the hooks through its report. The
  // class metadata tells report objects apart at once: a cross-cast of an
  // object that has no hooks walks its whole class hierarchy first, and this
  // runs for every text object of every printed row.
  if (component && component->ClassInfo()->InheritsFrom(TqlxComponent::StaticClassInfo()))
    if (TqlxComponent *report = static_cast<const TqlxComponent *>(component)->OwnerReport())
      return dynamic_cast<IqlxTextObjectHooks *>(report);
  return dynamic_cast<IqlxTextObjectHooks *>(const_cast<TComponent *>(component));
}
