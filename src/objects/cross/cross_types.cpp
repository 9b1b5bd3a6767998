// Enumeration metadata of the cross-tab's settings.
#include "objects/cross/cross_types.h"

// Names follow the enum's order, so that cfAvg is ordinal 4.
const TEnumInfo &GetEnumInfo(TqlxCrossFunction) {
  static const TEnumInfo info("TqlxCrossFunction", {"cfNone", "cfSum", "cfMin", "cfMax", "cfAvg", "cfCount"});
  return info;
}

// The unnamed parameter only selects the overload.
const TEnumInfo &GetEnumInfo(TqlxCrossSortOrder) {
  static const TEnumInfo info("TqlxCrossSortOrder", {"csoAscending", "csoDescending", "csoNone", "csoGrouping"});
  return info;
}
