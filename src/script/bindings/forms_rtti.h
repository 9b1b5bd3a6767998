// The binding module of controls and forms: modal results, cursors, border
// styles and key codes, the control enumerations, and the control and form
// classes with their events, so scripts build and run forms; and the
// application object ("Application").
#pragma once

#include "script/script.h"

#include <memory>

class TApplication;

namespace qlx::bindings::forms_rtti {

class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
  ~TFunctions() override;

private:
  // The program's application object as this script sees it.
  std::unique_ptr<TApplication> application_;
};

} // namespace qlx::bindings::forms_rtti
