// Finding the prepared pictures of a component's report.
#include "report/objects/prepared_pictures.h"

#include "report/components/component.h"

IqlxPreparedPictures *PreparedPictures(const TComponent *component) {
  // A null component is fine here: dynamic_cast of a null pointer yields null, so both lookups
  // fall through to nullptr.
  if (auto *pictures = dynamic_cast<IqlxPreparedPictures *>(const_cast<TComponent *>(component)))
    return pictures;
  auto *object = dynamic_cast<const TqlxComponent *>(component);
  return object ? dynamic_cast<IqlxPreparedPictures *>(object->OwnerReport()) : nullptr;
}
