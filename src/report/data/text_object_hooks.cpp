// Finding the text-object hooks of a component.
#include "report/data/text_object_hooks.h"

#include "report/components/component.h"

IqlxTextObjectHooks *TextObjectHooks(const TComponent *component) {
  if (auto *hooks = dynamic_cast<IqlxTextObjectHooks *>(const_cast<TComponent *>(component)))
    return hooks;
  auto *object = dynamic_cast<const TqlxComponent *>(component);
  return object ? dynamic_cast<IqlxTextObjectHooks *>(object->OwnerReport()) : nullptr;
}
