// Variant operators and conversions compared case by case with Free Pascal's Variants unit
// (tests/tools/variant_reference.pas), plus the cases where we deliberately answer differently.
#include "platform/rtl/variant.h"
#include "support/test_support.h"
#include "variant_test_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using qlx::test::MakeVariant;
using qlx::test::Outcome;

class VariantReferenceTest : public qlx::test::VariantTest {};

// Parses "op|A|B" and computes it with our variant; the text format is the
// reference program's.
std::string OurOutcome(const std::string &caseText) {
  std::vector<std::string> parts;
  std::stringstream stream(caseText);
  for (std::string part; std::getline(stream, part, '|');)
    parts.push_back(part);
  const std::string op = parts.at(0);
  return Outcome([&]() -> Variant {
    const Variant a = MakeVariant(parts.at(1));
    if (op == "not")
      return VarNot(a);
    if (op == "neg")
      return VarNeg(a);
    if (op == "cast")
      return VarAsType(a, static_cast<TVarType>(std::stoi(parts.at(2))));
    const Variant b = MakeVariant(parts.at(2));
    static const std::pair<const char *, TVarOp> ops[] = {
        {"+", opAdd},        {"-", opSubtract},  {"*", opMultiply}, {"/", opDivide},  {"div", opIntDivide},
        {"mod", opModulus},  {"shl", opShiftLeft}, {"shr", opShiftRight}, {"and", opAnd}, {"or", opOr},
        {"xor", opXor},      {"=", opCmpEq},     {"<>", opCmpNe},   {"<", opCmpLt},   {">", opCmpGt},
        {"<=", opCmpLe},     {">=", opCmpGe}};
    for (const auto &[name, code] : ops)
      if (op == name)
        return VarBinaryOp(a, b, code);
    throw std::invalid_argument("unknown operation " + op);
  });
}

// Cases where Free Pascal is the reference. Values: E Empty, N Null, else
// "typecode:text" (3 Integer, 5 Double, 8 OleStr, 256 String, 11 Boolean, ...).
const char *const kReferenceCases[] = {
    // Integer promotion: small kinds widen to Integer, Integer overflow to Int64, Int64 overflow to Double.
    "+|3:1|3:2", "+|3:2147483647|3:1", "+|2:3|17:200", "+|19:4000000000|3:3", "-|20:5000000000|3:7",
    "*|20:9223372036854775807|3:2", "*|18:60000|18:60000", "-|20:5000000000|20:5000000000",
    "*|11:F|19:4000000000",
    // Floating, text and Boolean operands.
    "+|3:1|5:2.5", "+|8:1|3:2", "+|8:1|8:2", "+|256:a|256:b", "+|256:a|8:b", "+|8:abc|3:1", "+|8:|3:1",
    "+|11:T|3:1", "+|11:T|11:T", "-|5:2.5|4:1.5",
    // Beyond the double range.
    "*|5:1e308|3:10", "+|5:1.7e308|5:1.7e308", "-|5:-1e308|5:1e308", "*|5:1e-200|5:1e-200",
    // Null propagates through arithmetic and concatenation.
    "+|N|3:1", "*|8:x|N", "-|N|N",
    // Currency and dates.
    "*|6:1.25|3:3", "*|6:1.25|6:1.25", "+|6:1.25|5:2.5", "/|6:1|3:3", "/|3:3|6:1.25", "+|7:2|3:1", "-|7:5|7:2",
    "+|7:2|6:0.5", "*|7:2|3:3",
    // Division.
    "/|3:7|3:2", "div|3:7|3:2", "/|5:1e308|5:0.1", "div|3:1|3:0", "mod|3:-7|3:3", "mod|3:7|3:-3",
    "div|5:7.5|3:2", "div|8:12|3:5", "div|8:2.5|3:1", "div|20:5000000000|3:2", "div|19:4000000000|5:2.5", "mod|20:5000000000|8:12", "mod|3:5|N",
    // Shifts and bit logic.
    "shl|3:1|3:4", "shr|3:-8|3:28", "shl|3:1|3:33", "shl|3:1|3:31", "and|3:12|3:10", "or|3:12|3:3",
    "xor|3:12|3:10", "and|11:T|3:6", "and|8:12|3:10",
    // Boolean logic with Null.
    "or|11:T|11:F", "and|11:F|N", "and|N|11:F", "and|N|11:T", "or|11:T|N", "xor|11:T|11:T", "and|11:T|8:1",
    // Unary operators.
    "not|3:1", "not|11:T", "not|17:200", "not|2:3", "not|N", "not|8:12", "neg|3:5", "neg|6:1.25", "neg|8:2.5",
    "neg|N",
    // Comparisons.
    "<|8:a|8:b", "<|8:10|3:9", ">|8:10|8:9", "=|N|N", "=|N|3:1", "<|N|3:1", ">|N|3:1", "<>|N|3:1",
    "=|8:2.5|5:2.5", "=|256:3|2:3", "<|11:F|11:T", "<|8:12|11:T", "=|8:abc|3:1", "<|6:1.25|4:1.5",
    "=|20:5000000000|5:5000000000", ">=|3:3|5:3", "<=|8:b|8:b", "=|256:abc|8:abc", "<|7:2|3:3", "+|7:2|20:5",
    // Conversions.
    "cast|8:12|3", "cast|8:1.5|3", "cast|8:$1F|3", "cast|5:2.5|3", "cast|5:3.5|3", "cast|5:-7.5|3",
    "cast|11:T|3", "cast|3:2|11", "cast|8:true|11", "cast|8:abc|11", "cast|N|3", "cast|N|8", "cast|E|3",
    "cast|E|8", "cast|6:1.25|8", "cast|5:0.1|8", "cast|5:1e20|8", "cast|3:-1|256", "cast|11:F|8",
    "cast|3:5|1", "cast|8:x|0", "cast|5:2.5|20",
};

TEST_F(VariantReferenceTest, MatchesFreePascalVariants) {
  QStringList arguments;
  for (const char *caseText : kReferenceCases)
    arguments << QString::fromLatin1(caseText);
  std::string output;
  std::string why;
  if (!qlx::test::RunPascalProgram("variant_reference.pas", arguments, output, why))
    GTEST_SKIP() << why;
  std::stringstream lines(output);
  for (const char *caseText : kReferenceCases) {
    std::string expected;
    ASSERT_TRUE(std::getline(lines, expected)) << "no reference line for " << caseText;
    EXPECT_EQ(std::string(caseText) + " => " + OurOutcome(caseText), expected);
  }
}

// Where Free Pascal wraps silently, is asymmetric or ignores Empty, we keep the
// platform's documented rules (and raise rather than return a wrong number).
struct Difference {
  const char *caseText;
  const char *ours;
  const char *freePascal;
};

const Difference kDifferences[] = {
    {"+|E|3:1", "3 1", "0 (Empty: Empty acts as 0 in arithmetic)"},
    {"+|E|8:ab", "8 ab", "0 (Empty acts as the empty text)"},
    {"*|E|5:2.5", "5 0", "0"},
    {"=|E|3:0", "11 True", "11 False"},
    {"=|E|8:", "11 True", "11 False"},
    {"cast|3:300|17", "!EVariantOverflowError", "17 44 (wrapped)"},
    {"cast|20:5000000000|3", "!EVariantOverflowError", "3 705032704 (wrapped)"},
    {"cast|3:-1|19", "!EVariantOverflowError", "19 4294967295 (wrapped)"},
    {"div|3:-2147483648|3:-1", "20 2147483648", "3 -2147483648 (wrapped)"},
    {"neg|2:-32768", "3 32768", "2 -32768 (wrapped)"},
    {"=|3:3|11:T", "11 False", "11 True (Booleans compare as -1 whichever side they are on)"},
    {"+|3:1|11:T", "3 0", "5 0 (an Integer with a Boolean on its right gives a Double)"},
    {"and|3:3|11:T", "3 3", "11 True"},
    {"/|3:1|3:0", "!EZeroDivide", "!EInvalidOp or !EZeroDivide, depending on earlier operations"},
    {"/|5:2.5|5:0", "!EZeroDivide", "!EInvalidOp or !EZeroDivide, depending on earlier operations"},
    {"/|5:0|3:0", "!EInvalidOp", "!EInvalidOp"},
    {"or|N|3:3", "1 ", "3 3"},
};

TEST_F(VariantReferenceTest, DeliberateDifferencesFromFreePascal) {
  for (const Difference &difference : kDifferences)
    EXPECT_EQ(OurOutcome(difference.caseText), difference.ours)
        << difference.caseText << " (Free Pascal answers " << difference.freePascal << ")";
}

} // namespace
