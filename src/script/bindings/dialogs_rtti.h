// The binding module of dialogs: the option sets of the common dialogs, the
// common dialog classes, and the message and input boxes scripts call.
#pragma once

#include "script/script.h"

namespace qlx::bindings::dialogs_rtti {

class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
};

} // namespace qlx::bindings::dialogs_rtti
