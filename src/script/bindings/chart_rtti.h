// The binding modules of charts: the chart kit's classes and enumerations
// (their published properties do the rest; a series adds Clear, Delete,
// Count, Add and Active), and the chart report object with its bindings.
#pragma once

#include "script/script.h"

namespace qlx::bindings::chart_kit_rtti {
class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
};
} // namespace qlx::bindings::chart_kit_rtti

namespace qlx::bindings::chart_rtti {
class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
};
} // namespace qlx::bindings::chart_rtti
