// The binding module of controls and forms: modal results, cursors, border
// styles and key codes, the control enumerations, and the control and form
// classes with their events, so scripts build and run forms.
#pragma once

#include "script/script.h"

namespace qlx::bindings::forms_rtti {

class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
};

} // namespace qlx::bindings::forms_rtti
