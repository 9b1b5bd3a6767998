// Finding the text-object hooks of a component.
#include "report/text_object_hooks.h"

#include "report/component.h"

// Asks the component itself first and then the report that owns it; a null component, or neither
// having hooks, gives null.
IqlxTextObjectHooks *TextObjectHooks(const TComponent *component) {
  if (auto *hooks = dynamic_cast<IqlxTextObjectHooks *>(const_cast<TComponent *>(component)))
    return hooks;
  auto *object = dynamic_cast<const TqlxComponent *>(component);
  return object ? dynamic_cast<IqlxTextObjectHooks *>(object->OwnerReport()) : nullptr;
}
