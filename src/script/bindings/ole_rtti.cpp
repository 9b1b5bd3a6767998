// Registrations of the OLE object. The container's server operations are
// not available on this platform: scripts calling them get that error.
#include "script/bindings/ole_rtti.h"

#include "objects/ole/ole_view.h"
#include "script/bindings/binding_support.h"

namespace qlx::bindings::ole_rtti {
TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  AddEnumType(script, GetEnumInfo(TqlxSizeMode()));
  RegisterClass(script, HostClass<TOleContainer>(), "TPersistent", [](TvnClassVariable &c) {
    c.AddMethod("procedure InsertObjectDialog", Method<TOleContainer>([](TOleContainer &self, TvnMethodHelper &) {
                  self.InsertObjectDialog();
                  return Variant(0);
                }));
    c.AddMethod("procedure DoVerb(Verb: Integer)", Method<TOleContainer>([](TOleContainer &self, TvnMethodHelper &caller) {
                  self.DoVerb(IntArg(caller, 0));
                  return Variant(0);
                }));
  });
  RegisterClass(script, HostClass<TqlxOLEView>(), "TqlxView", [](TvnClassVariable &c) {
    c.AddProperty("OleContainer", "TOleContainer",
                  Getter<TqlxOLEView>([](TqlxOLEView &self) { return ObjectValue(self.OleContainer()); }));
  });
}
} // namespace qlx::bindings::ole_rtti
