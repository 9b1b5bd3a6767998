// The section names of the prepared-report document and the number attributes
// its elements carry (page, top, n, t of outline items, anchors and logical
// page numbers; l, t, w, h of object elements).
#pragma once

#include "platform/rtl/types.h"

#include <string_view>

class TqlxXMLItem;

namespace qlx::prepared {

inline constexpr std::string_view PagesSection = "previewpages";
inline constexpr std::string_view OutlineSection = "outline";
inline constexpr std::string_view AnchorsSection = "anchors";
inline constexpr std::string_view LogicalPagesSection = "logicalpagenumbers";
inline constexpr std::string_view CutSection = "cutted";
inline constexpr std::string_view ReportSection = "report";
inline constexpr std::string_view SourcePagesSection = "sourcepages";
inline constexpr std::string_view DictionarySection = "dictionary";
inline constexpr std::string_view PictureCacheSection = "picturecache";

// Sets value from the integer attribute name; an empty or missing value
// leaves it unchanged; one that is no integer raises EConvertError.
void ReadIntProp(const TqlxXMLItem &item, std::string_view name, int &value);
// The integer attribute, or fallback when it is empty or missing.
int IntProp(const TqlxXMLItem &item, std::string_view name, int fallback = 0);
// Adds delta to the integer attribute (missing counts as 0).
void AddToIntProp(TqlxXMLItem &item, std::string_view name, int delta);
// The float attribute read with either decimal separator, or fallback when
// it is empty or missing; EConvertError for one that is no number.
double FloatProp(const TqlxXMLItem &item, std::string_view name, double fallback = 0);
// Writes value as the platform's float text.
void SetFloatProp(TqlxXMLItem &item, std::string_view name, double value);

} // namespace qlx::prepared
