// Registrations of the barcode, check box and gradient objects.
#include "script/bindings/addon_objects_rtti.h"

#include "objects/barcode/barcode_view.h"
#include "objects/check_box_view.h"
#include "objects/gradient_view.h"
#include "script/bindings/binding_support.h"

namespace qlx::bindings::barcode_rtti {
// Each module does its whole work in its constructor: it adds the enumerations to the given
// script, then registers the object class with "TqlxView" named as its parent. AddEnumType hands
// the script the type name and the value names as one comma-separated list.
TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  AddEnumType(script, GetEnumInfo(TqlxBarcodeType()));
  RegisterClass(script, HostClass<TqlxBarCodeView>(), "TqlxView");
}
} // namespace qlx::bindings::barcode_rtti

namespace qlx::bindings::check_box_rtti {
TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  // The two styles are separate enumeration types, so each needs its own registration.
  AddEnumType(script, GetEnumInfo(TqlxCheckStyle()));
  AddEnumType(script, GetEnumInfo(TqlxUncheckStyle()));
  RegisterClass(script, HostClass<TqlxCheckBoxView>(), "TqlxView");
}
} // namespace qlx::bindings::check_box_rtti

namespace qlx::bindings::gradient_rtti {
TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  AddEnumType(script, GetEnumInfo(TqlxGradientStyle()));
  RegisterClass(script, HostClass<TqlxGradientView>(), "TqlxView");
}
} // namespace qlx::bindings::gradient_rtti
