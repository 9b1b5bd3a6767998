// The library's arithmetic functions (ctMath): rounding over the platform's Round and Trunc, and the usual functions.
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "script/library.h"

#include <climits>
#include <cmath>

namespace {

using Caller = TvnMethodHelper;
using Library = TvnSysFunctions;

// Round and Trunc answer 32-bit integers: a result beyond them is an error, never a wrapped value.
Variant Int32Result(const char *function, double argument, Int64 result) {
  // The comparison is made on the 64-bit result, before the narrowing below. 3000000000 exceeds
  // 2147483647 and raises, while -2147483648 is still accepted. The argument serves only the
  // message.
  if (result < INT_MIN || result > INT_MAX)
    throw ERangeError(QString("%1(%2): %3 is outside the 32-bit integer range")
                          .arg(function, FloatToStr(argument), IntToStr(result)));
  return Variant(int(result));
}

// The platform's floating point raises where the C library answers NaN or an infinity.
double Checked(const char *function, double argument, double result) {
  // Only a finite argument with a non-finite result raises: Ln(0), Sqrt(-1) and Exp(1000) do. A
  // NaN or infinity that comes in as the argument passes through, and so does an underflow such as
  // Exp(-1000), which gives 0.
  if (std::isfinite(argument) && !std::isfinite(result))
    throw EInvalidOp(QString("Invalid floating point operation: %1(%2)").arg(function, FloatToStr(argument)));
  return result;
}

// F is a template parameter, so each instantiation is a plain function that captures nothing, and
// the table's lambdas can call it and still convert to function pointers.
template <double (*F)(double)> Variant Apply(const char *function, const Caller &caller) {
  const double argument = ParamFloat(caller, 0);
  return Variant(Checked(function, argument, F(argument)));
}

// No double equals pi/2 exactly, so Tan(Pi / 2) gives a huge finite number and does not raise.
double Tangent(double x) { return std::sin(x) / std::cos(x); }
// This returns the square root and serves Sqrt. The wrappers give Apply one plain double function
// each, where the std names are overloaded.
double Square(double x) { return std::sqrt(x); }
double Exponential(double x) { return std::exp(x); }
double Logarithm(double x) { return std::log(x); }

// Sqrt, Tan, Exp and Ln go through Apply because a finite argument can take them out of the finite
// range. Abs, Sin, Cos and ArcTan cannot leave it and are called directly.
constexpr TvnLibraryFunction kMath[] = {
    {"function Round(e: Extended): Integer",
     [](Library &, Caller &c) { return Int32Result("Round", ParamFloat(c, 0), Round(ParamFloat(c, 0))); }},
    {"function Trunc(e: Extended): Integer",
     [](Library &, Caller &c) { return Int32Result("Trunc", ParamFloat(c, 0), Trunc(ParamFloat(c, 0))); }},
    // A floating value despite the declared Integer.
    {"function Int(e: Extended): Integer", [](Library &, Caller &c) { return Variant(std::trunc(ParamFloat(c, 0))); }},
    {"function Frac(X: Extended): Extended",
     [](Library &, Caller &c) {
       // std::trunc cuts toward zero, so the fraction keeps the sign: Frac(-2.75) is -0.75, and
       // Int(-2.75) is -2.
       const double x = ParamFloat(c, 0);
       return Variant(x - std::trunc(x));
     }},
    {"function Sqrt(e: Extended): Extended", [](Library &, Caller &c) { return Apply<Square>("Sqrt", c); }},
    {"function Abs(e: Extended): Extended", [](Library &, Caller &c) { return Variant(std::fabs(ParamFloat(c, 0))); }},
    {"function Sin(e: Extended): Extended", [](Library &, Caller &c) { return Variant(std::sin(ParamFloat(c, 0))); }},
    {"function Cos(e: Extended): Extended", [](Library &, Caller &c) { return Variant(std::cos(ParamFloat(c, 0))); }},
    {"function ArcTan(X: Extended): Extended", [](Library &, Caller &c) { return Variant(std::atan(ParamFloat(c, 0))); }},
    {"function Tan(X: Extended): Extended", [](Library &, Caller &c) { return Apply<Tangent>("Tan", c); }},
    {"function Exp(X: Extended): Extended", [](Library &, Caller &c) { return Apply<Exponential>("Exp", c); }},
    {"function Ln(X: Extended): Extended", [](Library &, Caller &c) { return Apply<Logarithm>("Ln", c); }},
    {"function Pi: Extended", [](Library &, Caller &) { return Variant(3.1415926535897932385); }},
};

} // namespace

std::span<const TvnLibraryFunction> MathFunctions() { return kMath; }
