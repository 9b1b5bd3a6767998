// The binding module of the OLE object: its size modes by name and the
// object under TqlxView with its stand-in container as OleContainer.
#pragma once

#include "script/script.h"

namespace qlx::bindings::ole_rtti {
class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
};
} // namespace qlx::bindings::ole_rtti
