// The binding modules of the barcode, check box and gradient objects: each
// makes its object class known under TqlxView, with the enumeration types of
// its published properties so that scripts assign them by name.
#pragma once

#include "script/script.h"

namespace qlx::bindings::barcode_rtti {
class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
};
} // namespace qlx::bindings::barcode_rtti

namespace qlx::bindings::check_box_rtti {
class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
};
} // namespace qlx::bindings::check_box_rtti

namespace qlx::bindings::gradient_rtti {
class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
};
} // namespace qlx::bindings::gradient_rtti
