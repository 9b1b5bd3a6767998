// The library's conversion (ctConv) and formatting (ctFormat) functions, over the platform's converters.
#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/edit_mask.h"
#include "platform/rtl/format.h"
#include "script/library.h"
#include "script/value_conversions.h"

namespace {

using Caller = TvnMethodHelper;
using Library = TvnSysFunctions;

// An index in a lambda is the position of the parameter in the declaration beside it, so the two
// must change together. IntToStr reads 64 bits where ParamInt would give an int, so that
// 5000000000 from StrToInt64 prints in full. The StrToDate group returns its results through
// FromDate, although declared Extended, so that they stay recognizable as dates.
constexpr TvnLibraryFunction kConversions[] = {
    {"function IntToStr(i: Integer): String",
     [](Library &, Caller &c) { return Variant(IntToStr(c.ParamValue(0).ToInt64())); }},
    {"function FloatToStr(e: Extended): String", [](Library &, Caller &c) { return Variant(FloatToStr(ParamFloat(c, 0))); }},
    {"function DateToStr(e: Extended): String", [](Library &, Caller &c) { return Variant(DateToStr(ParamFloat(c, 0))); }},
    {"function TimeToStr(e: Extended): String", [](Library &, Caller &c) { return Variant(TimeToStr(ParamFloat(c, 0))); }},
    {"function DateTimeToStr(e: Extended): String",
     [](Library &, Caller &c) { return Variant(DateTimeToStr(ParamFloat(c, 0))); }},
    {"function VarToStr(v: Variant): String", [](Library &, Caller &c) { return Variant(VarToStr(c.ParamValue(0))); }},
    {"function StrToInt(s: String): Integer", [](Library &, Caller &c) { return Variant(StrToInt(ParamText(c, 0))); }},
    // 64 bits despite the declared Integer.
    {"function StrToInt64(s: String): Integer", [](Library &, Caller &c) { return Variant(StrToInt64(ParamText(c, 0))); }},
    {"function StrToFloat(s: String): Extended", [](Library &, Caller &c) { return Variant(StrToFloat(ParamText(c, 0))); }},
    {"function StrToDate(s: String): Extended",
     [](Library &, Caller &c) { return Variant::FromDate(StrToDate(ParamText(c, 0))); }},
    {"function StrToTime(s: String): Extended",
     [](Library &, Caller &c) { return Variant::FromDate(StrToTime(ParamText(c, 0))); }},
    {"function StrToDateTime(s: String): Extended",
     [](Library &, Caller &c) { return Variant::FromDate(StrToDateTime(ParamText(c, 0))); }},
};

// Format takes its arguments as one script array in parameter 1, which VariantsToFormatArgs turns
// into the list that the platform's Format expects.
constexpr TvnLibraryFunction kFormats[] = {
    {"function Format(Fmt: String; Args: array): String",
     [](Library &, Caller &c) { return Variant(Format(ParamText(c, 0), VariantsToFormatArgs(c.ParamValue(1)))); }},
    {"function FormatFloat(Fmt: String; Value: Extended): String",
     [](Library &, Caller &c) {
       // A currency amount (a decimal field's value) by its exact decimals.
       const Variant value = c.ParamValue(1);
       // The type has to be tested on the variant itself, before any conversion to double.
       // Currency counts ten-thousandths, so 0.1 is held exactly as 1000, while a double can only
       // come close to it.
       if (value.VarType() == varCurrency)
         return Variant(FormatCurr(ParamText(c, 0), Currency{value.ToCurrency()}));
       // Every other type goes through double, so an integer 5 is formatted as 5.0 and whole
       // numbers beyond 2^53 may lose their last digits.
       return Variant(FormatFloat(ParamText(c, 0), value.ToDouble()));
     }},
    {"function FormatDateTime(Fmt: String; DateTime: TDateTime): String",
     [](Library &, Caller &c) { return Variant(FormatDateTime(ParamText(c, 0), ParamFloat(c, 1))); }},
    {"function FormatMaskText(EditMask: string; Value: string): string",
     [](Library &, Caller &c) { return Variant(FormatMaskText(ParamText(c, 0), ParamText(c, 1))); }},
};

} // namespace

// The span takes its length from the array, so a new row needs no count changed elsewhere, and the
// array lives as long as the program.
std::span<const TvnLibraryFunction> ConversionFunctions() { return kConversions; }
std::span<const TvnLibraryFunction> FormatFunctions() { return kFormats; }
