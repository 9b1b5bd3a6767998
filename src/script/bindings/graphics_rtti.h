// The binding module of graphics: colour names, font, pen and brush types,
// canvases and pictures.
#pragma once

#include "script/script.h"

namespace qlx::bindings::graphics_rtti {

class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
};

} // namespace qlx::bindings::graphics_rtti
