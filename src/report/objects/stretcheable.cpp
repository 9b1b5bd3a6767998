// Metadata of the stretchable view base.
#include "report/objects/stretcheable.h"

#include "platform/rtl/property_metadata.h"

// Builds the descriptions of the stretch mode and the stretchable view, each once on first use.
const TEnumInfo &GetEnumInfo(TqlxStretchMode) {
  static const TEnumInfo info("TqlxStretchMode", {"smDontStretch", "smActualHeight", "smMaxHeight"});
  return info;
}

const TClassInfo &TqlxStretcheable::StaticClassInfo() {
  using T = TqlxStretcheable;
  // The declared default matches the initial value of stretchMode_; change both together.
  static const TClassInfo info = TClassBuilder<T, TqlxView>("TqlxStretcheable")
                                     .Property("StretchMode", &T::StretchMode, &T::SetStretchMode)
                                     .Default(smDontStretch)
                                     .Abstract();
  return info;
}
