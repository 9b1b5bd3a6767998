// The library's date and time functions (ctDate), over the platform's serial dates.
#include "platform/rtl/date_time.h"
#include "script/library.h"

namespace {

using Caller = TvnMethodHelper;
using Library = TvnSysFunctions;

// Decoded parts go back as the 16-bit values the declarations promise.
void SetWord(Caller &caller, int index, int value) { caller.SetParamValue(index, Variant::FromWord(std::uint16_t(value))); }

// Results that are dates or times are wrapped by FromDate, which marks the variant as a date and
// not a plain number; ValidDate in the ctOther table depends on that mark.
constexpr TvnLibraryFunction kDates[] = {
    {"function EncodeDate(Year, Month, Day: Word): TDateTime",
     [](Library &, Caller &c) { return Variant::FromDate(EncodeDate(ParamInt(c, 0), ParamInt(c, 1), ParamInt(c, 2))); }},
    {"procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)",
     [](Library &, Caller &c) {
       // The parts are decoded into locals first and written back afterwards. If DecodeDate
       // throws, none of the script's three variables has been changed.
       int year = 0, month = 0, day = 0;
       DecodeDate(ParamFloat(c, 0), year, month, day);
       // Parameter 0 is the date itself, so the var parameters start at index 1, in the order of
       // the declaration.
       SetWord(c, 1, year);
       SetWord(c, 2, month);
       SetWord(c, 3, day);
       // A procedure has no result, but the table's function type must return a Variant, so it
       // hands back Null.
       return Variant::Null();
     }},
    {"function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime",
     [](Library &, Caller &c) { return Variant::FromDate(EncodeTime(ParamInt(c, 0), ParamInt(c, 1), ParamInt(c, 2), ParamInt(c, 3))); }},
    {"procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)",
     [](Library &, Caller &c) {
       // The time is the fraction of a day: 0.75 gives 18, 0, 0 and 0, written to parameters 1 to
       // 4. As with DecodeDate, nothing is written back until the decoding has succeeded.
       int hour = 0, minute = 0, second = 0, msec = 0;
       DecodeTime(ParamFloat(c, 0), hour, minute, second, msec);
       SetWord(c, 1, hour);
       SetWord(c, 2, minute);
       SetWord(c, 3, second);
       SetWord(c, 4, msec);
       return Variant::Null();
     }},
    {"function Date: TDateTime", [](Library &, Caller &) { return Variant::FromDate(Date()); }},
    {"function Time: TDateTime", [](Library &, Caller &) { return Variant::FromDate(Time()); }},
    {"function Now: TDateTime", [](Library &, Caller &) { return Variant::FromDate(Now()); }},
    {"function DayOfWeek(aDate: TDateTime): Integer",
     [](Library &, Caller &c) { return Variant::FromWord(std::uint16_t(DayOfWeek(ParamFloat(c, 0)))); }},
    {"function IsLeapYear(Year: Word): Boolean", [](Library &, Caller &c) { return Variant(IsLeapYear(ParamInt(c, 0))); }},
    // A month outside 1..12 raises EConvertError rather than reading past the table.
    {"function DaysInMonth(nYear, nMonth: Integer): Integer",
     [](Library &, Caller &c) { return Variant(DaysInAMonth(ParamInt(c, 0), ParamInt(c, 1))); }},
};

} // namespace

std::span<const TvnLibraryFunction> DateFunctions() { return kDates; }
