// The binding module of the platform's basic classes: objects, persistent
// objects, collections, lists, string lists, streams, components and the script
// engine's XML classes. It runs before every other binding module, so their
// classes find these ancestors.
#pragma once

#include "script/script.h"

namespace qlx::bindings::classes_rtti {

class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
};

} // namespace qlx::bindings::classes_rtti
