// The editors registered as at the designer's start-up, and the row of one
// property of an object.
#pragma once

#include "designer/editors/builtin_editors.h"
#include "designer/inspector/editor_registries.h"
#include "designer/inspector/property_list.h"
#include "designer/inspector/type_editors.h"
#include "designer/inspector/unit_editors.h"

#include <stdexcept>
#include <string>

namespace qlx::test {

// The standard property editors, the objects' component editors, then the
// designer's property editors, as start-up registers them. Tests that empty
// the registries put this back: the tests after them rely on all of it.
inline void RegisterStartUpEditors() {
  FreeEditorRegistries();
  RegisterStandardPropertyEditors();
  RegisterBuiltinComponentEditors();
  RegisterDesignerPropertyEditors();
}

// The editor of the row captioned name once list shows object; the list owns it.
inline TqlxPropertyEditor &RowOf(TqlxPropertyList &list, TObject *object, const char *name) {
  list.SetComponent(object);
  TqlxPropertyItem *row = list.FindItem(name);
  if (!row)
    throw std::runtime_error(std::string("no row ") + name);
  return *row->Editor;
}

} // namespace qlx::test
