// The binding module of the rich text object: its rich edit control under
// TWinControl and the object under TqlxView with the control as RichEdit.
#pragma once

#include "script/script.h"

namespace qlx::bindings::rich_rtti {
class TFunctions : public TvnRTTIModule {
public:
  explicit TFunctions(TvnScript &script);
};
} // namespace qlx::bindings::rich_rtti
