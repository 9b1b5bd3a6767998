// The library's other functions (ctOther): Inc and Dec, errors, the message box,
// random numbers, validity tests, automation objects and variant arrays.
#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "script/automation_servers.h"
#include "script/library.h"

#include <chrono>
#include <random>

namespace {

// One sink serves every script in the process; the ShowMessage entry tests it for null at each
// call.
TvnMessageSink messageSink = nullptr;

using Caller = TvnMethodHelper;
using Library = TvnSysFunctions;

// The random generator of all scripts; the same sequence every run until Randomize.
std::mt19937_64 &RandomGenerator() {
  // The default constructor uses a fixed seed, which is what makes the sequence repeat. The
  // generator is created at the first Random or Randomize.
  static std::mt19937_64 generator;
  return generator;
}

// The shift drops 11 of the 64 bits and leaves the 53 that a double holds exactly, so the largest
// result is 1 - 2^-53.
double RandomFraction() {
  // 53 random bits scaled into [0, 1): never 1.
  return double(RandomGenerator()() >> 11) * 0x1.0p-53;
}

// A date value is written out by DateToStr and parsed again, while other values are tested by
// their text. The parsed date is dropped; only the success counts.
bool ValidDate(const Variant &value) {
  const QString text = value.VarType() == varDate ? DateToStr(value.ToDouble()) : VarToStr(value);
  TDateTime date = 0;
  return TryStrToDate(text, date);
}

// Bounds: low and high bound per dimension, as a one-dimensional array of integers.
Variant ArrayCreate(const Variant &bounds, const Variant &type) {
  // The check comes first because the loop below reads with a single index. The pairs are flat: 0,
  // 9, 1, 3 asks for two dimensions, 0..9 and 1..3. The loop follows the array's own bounds, so it
  // need not start at 0.
  if (!bounds.IsArray() || VarArrayDimCount(bounds) != 1)
    throw EVariantInvalidArgError("VarArrayCreate needs its bounds as a one-dimensional array of integer pairs");
  std::vector<int> pairs;
  for (int i = VarArrayLowBound(bounds, 1); i <= VarArrayHighBound(bounds, 1); ++i)
    pairs.push_back(VarArrayGet(bounds, {i}).ToInt());
  const int code = type.ToInt();
  // The range is checked before the cast to the 16-bit type code, which would otherwise wrap:
  // 65548 would turn into 12.
  if (code < 0 || code > 0xFFFF)
    throw EVariantArrayCreateError(QString("VarArrayCreate: %1 is no variant type code").arg(code));
  return VarArrayCreate(pairs, TVarType(code));
}

// Script texts are the platform's strings to the scripts that test for varString.
int ScriptVarType(const Variant &value) { return value.VarType() == varOleStr ? varString : value.VarType(); }

constexpr TvnLibraryFunction kOther[] = {
    {"procedure Inc(var i: Integer; incr: Integer = 1)",
     [](Library &, Caller &c) {
       // The sum is left as VarAdd returns it, with no conversion to int here, so the variable's
       // new type follows variant arithmetic and not the declared Integer.
       c.SetParamValue(0, VarAdd(c.ParamValue(0), c.ParamValue(1)));
       return Variant::Null();
     }},
    {"procedure Dec(var i: Integer; decr: Integer = 1)",
     [](Library &, Caller &c) {
       c.SetParamValue(0, VarSub(c.ParamValue(0), c.ParamValue(1)));
       return Variant::Null();
     }},
    {"procedure RaiseException(Param: String)",
     [](Library &, Caller &c) -> Variant { throw Exception(VarToStr(c.ParamValue(0))); }},
    {"procedure ShowMessage(Msg: Variant)",
     [](Library &, Caller &c) {
       if (messageSink)
         messageSink(VarToStr(c.ParamValue(0)));
       return Variant::Null();
     }},
    {"procedure Randomize",
     [](Library &, Caller &) {
       // The generator is shared, so this changes the sequence for all scripts, not just the
       // caller's.
       RandomGenerator().seed(std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
       return Variant::Null();
     }},
    {"function Random: Extended", [](Library &, Caller &) { return Variant(RandomFraction()); }},
    {"function ValidInt(cInt: String): Boolean",
     [](Library &, Caller &c) {
       // The parsed number is discarded. The argument is turned into text first, so a number is
       // accepted as well as a string: ValidInt(12) tests "12".
       int value = 0;
       return Variant(TryStrToInt(VarToStr(c.ParamValue(0)), value));
     }},
    {"function ValidFloat(cFlt: String): Boolean",
     [](Library &, Caller &c) {
       double value = 0;
       return Variant(TryStrToFloat(VarToStr(c.ParamValue(0)), value));
     }},
    {"function ValidDate(cDate: String): Boolean", [](Library &, Caller &c) { return Variant(ValidDate(c.ParamValue(0))); }},
    {"function CreateOleObject(ClassName: String): Variant",
     [](Library &library, Caller &c) { return Variant(library.Keep(CreateAutomationObject(ParamText(c, 0)))); }},
    {"function VarArrayCreate(Bounds: Array; Typ: Integer): Variant",
     [](Library &, Caller &c) { return ArrayCreate(c.ParamValue(0), c.ParamValue(1)); }},
    {"function VarType(V: Variant): Integer",
     [](Library &, Caller &c) { return Variant::FromWord(std::uint16_t(ScriptVarType(c.ParamValue(0)))); }},
};

} // namespace

std::span<const TvnLibraryFunction> OtherFunctions() { return kOther; }

// The new sink replaces the old one, which is not returned; passing null makes ShowMessage silent
// again.
void SetScriptMessageSink(TvnMessageSink sink) { messageSink = sink; }
