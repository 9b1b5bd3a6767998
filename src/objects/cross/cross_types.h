// The cross-tab's shared vocabulary: cell functions, sort orders, the level
// limit and the marker of total keys.
#pragma once

#include "platform/rtl/property_metadata.h"
#include "platform/rtl/variant.h"

#include <QString>
#include <array>
#include <vector>

enum TqlxCrossFunction { cfNone, cfSum, cfMin, cfMax, cfAvg, cfCount };
enum TqlxCrossSortOrder { csoAscending, csoDescending, csoNone, csoGrouping };
const TEnumInfo &GetEnumInfo(TqlxCrossFunction);
const TEnumInfo &GetEnumInfo(TqlxCrossSortOrder);

using TqlxVariantArray = std::vector<Variant>;

namespace qlx::cross {

// The per-level settings are fixed arrays of this many entries.
constexpr int MaxLevels = 32;
using TFunctions = std::array<TqlxCrossFunction, MaxLevels>;
using TSortOrders = std::array<TqlxCrossSortOrder, MaxLevels>;

// A key level holding exactly this text is a subtotal or grand-total key; a
// header value starting with it makes a total node.
inline const QString TotalMarker = QStringLiteral("@@@");

// The objects' images in the designer's object image list.
constexpr int CrossImage = 42, DBCrossImage = 49;

// Level counts the matrix accepts: rows and columns 0..32, cells 1..32.
inline int ClampKeyLevels(int value) { return value < 0 ? 0 : value > MaxLevels ? MaxLevels : value; }
inline int ClampCellLevels(int value) { return value < 1 ? 1 : value > MaxLevels ? MaxLevels : value; }

} // namespace qlx::cross
