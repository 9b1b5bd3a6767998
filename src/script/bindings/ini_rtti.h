// The binding module of ini files: the typed reads and writes, sections, string
// lists kept as numbered keys, and the lines to and from streams.
#pragma once

#include "script/script.h"

namespace qlx::bindings::ini_rtti {

class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
};

} // namespace qlx::bindings::ini_rtti
