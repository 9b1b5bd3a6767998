// Private helpers of the variant sources: payload access, value classes and the errors they raise.
#pragma once

#include "platform/rtl/variant.h"

#include <cstdint>

// The only way past Variant's private payload, for variant.cpp, variant_ops.cpp
// and variant_array.cpp.
struct VariantAccess {
  static const auto &Payload(const Variant &v) { return v.u_; }
  static auto &Payload(Variant &v) { return v.u_; }
  static Variant MakeArray(std::shared_ptr<TVarArrayData> data, TVarType elementType);
  static const std::shared_ptr<TVarArrayData> &Array(const Variant &v) { return v.u_.array; }
  static std::shared_ptr<TVarArrayData> &Array(Variant &v) { return v.u_.array; }
};

namespace qlx::variants {

// Groups of type codes that follow the same conversion and operator rules.
enum class VarClass : std::uint8_t {
  Empty,
  Null,
  Boolean,
  Int32,    // ShortInt, Byte, Smallint, Word, Integer
  Int64,    // LongWord, Int64
  Float,    // Single, Double
  Currency,
  Date,
  String,   // OleStr, String
  Object,
  Other     // arrays, errors, automation interfaces: no conversions, no operators
};

VarClass ClassOf(TVarType type);

// The integer in the payload of Boolean (-1 / 0), integer and object (handle) values.
Int64 IntegerPayload(const Variant &v);
// The floating payload of Single, Double and Date values.
double FloatPayload(const Variant &v);
// The text of OleStr and String values (String decoded from the system code page).
QString TextPayload(const Variant &v);

[[noreturn]] void RaiseCastError(TVarType from, TVarType to);
[[noreturn]] void RaiseOverflowError(TVarType from, TVarType to);
[[noreturn]] void RaiseInvalidOp();

// Nearest integer, halves to even; EVariantOverflowError(from, to) for values
// outside Int64, infinities and NaN.
Int64 RoundToInt64(double value, TVarType from, TVarType to);
// A currency amount (times 10000) rounded to a whole number, halves to even.
Int64 RoundCurrency(Int64 scaled);

} // namespace qlx::variants
