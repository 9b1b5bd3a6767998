// The binding module of the cross-tab objects: the matrix operations a script
// feeds and queries, the cell functions and ClearBeforePrint.
#pragma once

#include "script/script.h"

namespace qlx::bindings::cross_rtti {

class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
};

} // namespace qlx::bindings::cross_rtti
