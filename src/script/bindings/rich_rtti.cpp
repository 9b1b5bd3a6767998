// Registrations of the rich text object.
#include "script/bindings/rich_rtti.h"

#include "objects/rich/rich_view.h"
#include "script/bindings/binding_support.h"

namespace qlx::bindings::rich_rtti {
TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  // No callback is passed here, so this module adds no members of its own to the control's class.
  RegisterClass(script, HostClass<TRxRichEdit>(), "TWinControl");
  RegisterClass(script, HostClass<TqlxRichView>(), "TqlxView", [](TvnClassVariable &c) {
    // Only a getter is supplied: scripts reach the view's own control through it and have no
    // setter here to replace it.
    c.AddProperty("RichEdit", "TrxRichEdit",
                  Getter<TqlxRichView>([](TqlxRichView &self) { return ObjectValue(self.RichEdit()); }));
  });
}
} // namespace qlx::bindings::rich_rtti
