// The built-in function library: what it registers, each category's functions
// against the platform routines they stand on, var parameters written back,
// and the errors for input the functions cannot serve.
#include "platform/rtl/code_pages.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/string_utils.h"
#include "script/automation_servers.h"
#include "script/library.h"
#include "script_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <typeinfo>

namespace {

using qlx::test::AddCall;
using qlx::test::Eval;

// Gives each test its own script with the built-in library registered, so variables one test sets
// do not reach the next. Call, Text and Failure evaluate a single expression; Run executes a
// procedure call as the whole main block. Let puts input in place beforehand and Var reads back
// what a var parameter wrote. A typical test therefore goes Let, Run, Var, in that order.
class LibraryTest : public ::testing::Test {
protected:
  // Registration has to come first: the tests look names up with FindLocal and use library names
  // in their expressions.
  LibraryTest() { script.AddRTTI(); }

  Variant Call(const std::string &text) { return Eval(script, text); }
  QString Text(const std::string &text) { return Call(text).ToString(); }
  // Runs one call statement (for procedures with var parameters).
  void Run(const std::string &call) {
    // Drops the statement left by the previous Run. Without this, Execute would repeat earlier
    // calls as well, and a loop such as the one over Inc and Dec would apply several changes to
    // one variable.
    script.MainBlock().Clear();
    AddCall(script, call);
    script.Execute();
  }
  // The name must already exist, since the result of Find is used without a null check.
  Variant Var(const char *name) { return script.Find(name)->ReadValue(); }
  void Let(const char *name, const Variant &value) {
    // An existing variable keeps its declared type and just takes the new value, while an unknown
    // name is created as a Variant. A test that needs a String variable must therefore add it
    // itself before its first Let.
    if (TvnCustomVariable *item = script.FindLocal(name))
      item->WriteValue(value);
    else
      script.AddVariable(name, "Variant", value);
  }
  // The class and message of the error that evaluating text raises; empty when none.
  std::pair<std::string, QString> Failure(const std::string &text) {
    // Catching by const reference keeps the object that was thrown, so typeid names its real class
    // and not the base Exception. An error of another family passes through and fails the test.
    try {
      Call(text);
    } catch (const Exception &e) {
      return {typeid(e).name(), e.Message()};
    }
    return {};
  }

  TvnScript script{nullptr};
};

// Makes a script string literal from a text the platform routines produced. The text is not
// escaped, so it must contain no single quote.
std::string Quoted(const QString &text) { return "'" + text.toStdString() + "'"; }

// --- Registration ------------------------------------------------------------------

struct Expected {
  const char *category;
  const char *declaration;
};

// Declarations are compared letter for letter, including the lower-case "string" in FormatMaskText
// and the spacing after commas. A function added to the library needs a row here, and the totals
// in the test below have to grow with it.
const Expected kDeclarations[] = {
    {"ctConv", "function IntToStr(i: Integer): String"},
    {"ctConv", "function FloatToStr(e: Extended): String"},
    {"ctConv", "function DateToStr(e: Extended): String"},
    {"ctConv", "function TimeToStr(e: Extended): String"},
    {"ctConv", "function DateTimeToStr(e: Extended): String"},
    {"ctConv", "function VarToStr(v: Variant): String"},
    {"ctConv", "function StrToInt(s: String): Integer"},
    {"ctConv", "function StrToInt64(s: String): Integer"},
    {"ctConv", "function StrToFloat(s: String): Extended"},
    {"ctConv", "function StrToDate(s: String): Extended"},
    {"ctConv", "function StrToTime(s: String): Extended"},
    {"ctConv", "function StrToDateTime(s: String): Extended"},
    {"ctFormat", "function Format(Fmt: String; Args: array): String"},
    {"ctFormat", "function FormatFloat(Fmt: String; Value: Extended): String"},
    {"ctFormat", "function FormatDateTime(Fmt: String; DateTime: TDateTime): String"},
    {"ctFormat", "function FormatMaskText(EditMask: string; Value: string): string"},
    {"ctDate", "function EncodeDate(Year, Month, Day: Word): TDateTime"},
    {"ctDate", "procedure DecodeDate(Date: TDateTime; var Year, Month, Day: Word)"},
    {"ctDate", "function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime"},
    {"ctDate", "procedure DecodeTime(Time: TDateTime; var Hour, Min, Sec, MSec: Word)"},
    {"ctDate", "function Date: TDateTime"},
    {"ctDate", "function Time: TDateTime"},
    {"ctDate", "function Now: TDateTime"},
    {"ctDate", "function DayOfWeek(aDate: TDateTime): Integer"},
    {"ctDate", "function IsLeapYear(Year: Word): Boolean"},
    {"ctDate", "function DaysInMonth(nYear, nMonth: Integer): Integer"},
    {"ctString", "function Length(s: Variant): Integer"},
    {"ctString", "function Copy(s: String; from, count: Integer): String"},
    {"ctString", "function Pos(substr, s: String): Integer"},
    {"ctString", "procedure Delete(var s: String; from, count: Integer)"},
    {"ctString", "procedure DeleteStr(var s: String; from, count: Integer)"},
    {"ctString", "procedure Insert(s: String; var s2: String; pos: Integer)"},
    {"ctString", "function Uppercase(s: String): String"},
    {"ctString", "function Lowercase(s: String): String"},
    {"ctString", "function Trim(s: String): String"},
    {"ctString", "function NameCase(s: String): String"},
    {"ctString", "function CompareText(s, s1: String): Integer"},
    {"ctString", "function Chr(i: Integer): Char"},
    {"ctString", "function Ord(ch: Char): Integer"},
    {"ctString", "procedure SetLength(var S: Variant; L: Integer)"},
    {"ctMath", "function Round(e: Extended): Integer"},
    {"ctMath", "function Trunc(e: Extended): Integer"},
    {"ctMath", "function Int(e: Extended): Integer"},
    {"ctMath", "function Frac(X: Extended): Extended"},
    {"ctMath", "function Sqrt(e: Extended): Extended"},
    {"ctMath", "function Abs(e: Extended): Extended"},
    {"ctMath", "function Sin(e: Extended): Extended"},
    {"ctMath", "function Cos(e: Extended): Extended"},
    {"ctMath", "function ArcTan(X: Extended): Extended"},
    {"ctMath", "function Tan(X: Extended): Extended"},
    {"ctMath", "function Exp(X: Extended): Extended"},
    {"ctMath", "function Ln(X: Extended): Extended"},
    {"ctMath", "function Pi: Extended"},
    {"ctOther", "procedure Inc(var i: Integer; incr: Integer = 1)"},
    {"ctOther", "procedure Dec(var i: Integer; decr: Integer = 1)"},
    {"ctOther", "procedure RaiseException(Param: String)"},
    {"ctOther", "procedure ShowMessage(Msg: Variant)"},
    {"ctOther", "procedure Randomize"},
    {"ctOther", "function Random: Extended"},
    {"ctOther", "function ValidInt(cInt: String): Boolean"},
    {"ctOther", "function ValidFloat(cFlt: String): Boolean"},
    {"ctOther", "function ValidDate(cDate: String): Boolean"},
    {"ctOther", "function CreateOleObject(ClassName: String): Variant"},
    {"ctOther", "function VarArrayCreate(Bounds: Array; Typ: Integer): Variant"},
    {"ctOther", "function VarType(V: Variant): Integer"},
};

TEST_F(LibraryTest, RegistersEveryFunctionWithItsDeclarationAndCategory) {
  ASSERT_EQ(std::size(kDeclarations), 65u);
  std::map<std::string, int> perCategory;
  for (const Expected &expected : kDeclarations) {
    SCOPED_TRACE(expected.declaration);
    const std::string declaration = expected.declaration;
    // The name runs from after the first space to the first bracket or colon. In "function
    // IntToStr(i: Integer): String" that is position 9 up to 17, giving IntToStr; "function Date:
    // TDateTime" stops at the colon. "procedure Randomize" has neither, so the search returns npos
    // and substr takes the rest of the text.
    const std::size_t start = declaration.find(' ') + 1;
    const std::string name = declaration.substr(start, declaration.find_first_of("(:", start) - start);
    auto *method = dynamic_cast<TvnMethodHelper *>(script.FindLocal(name));
    // Stops the test here because the checks below dereference the pointer. The cast yields null
    // both for a missing name and for one registered as something other than a method.
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->Declaration(), expected.declaration);
    EXPECT_EQ(method->Category(), expected.category);
    EXPECT_EQ(method->Description(), name);
    ++perCategory[expected.category];
  }
  // The six counts add up to 65, the size of the table.
  const std::map<std::string, int> counts{{"ctConv", 12}, {"ctFormat", 4}, {"ctDate", 10},
                                          {"ctString", 14}, {"ctMath", 13}, {"ctOther", 12}};
  EXPECT_EQ(perCategory, counts);
  // The table check cannot notice a function that has no row. Counting what the categories hold
  // closes that gap: an unlisted function would bring the sum to 66.
  int registered = 0;
  for (const TvnLibraryCategory &category : LibraryCategories())
    registered += int(category.functions.size());
  EXPECT_EQ(registered, 65);
}

TEST_F(LibraryTest, IsTheFirstModuleAndRegistersTypesConstantsHelpersAndVariables) {
  ASSERT_FALSE(GetRTTIModuleList().empty());
  // Compares addresses, so the front entry must be this very module object and not an equal one.
  EXPECT_EQ(GetRTTIModuleList().front(), &RTTIModuleClass<TvnSysFunctions>);

  // Many names share one kind: Byte and TColor are both integers to the script, the date types are
  // floats, and Pointer is a Variant.
  const std::map<std::string, TvnVarType> types{
      {"Byte", fvtInt},       {"Word", fvtInt},         {"Integer", fvtInt},     {"Longint", fvtInt},
      {"Cardinal", fvtInt},   {"TColor", fvtInt},       {"Boolean", fvtBool},    {"Real", fvtFloat},
      {"Single", fvtFloat},   {"Double", fvtFloat},     {"Extended", fvtFloat},  {"Currency", fvtFloat},
      {"TDate", fvtFloat},    {"TTime", fvtFloat},      {"TDateTime", fvtFloat}, {"Char", fvtChar},
      {"String", fvtString},  {"Variant", fvtVariant},  {"Pointer", fvtVariant}, {"Array", fvtArray},
      {"Constructor", fvtConstructor}};
  for (const auto &[name, kind] : types) {
    SCOPED_TRACE(name);
    EXPECT_NE(dynamic_cast<TvnTypeVariable *>(script.FindLocal(name)), nullptr);
    EXPECT_EQ(script.KindOfTypeName(name), kind);
  }

  EXPECT_TRUE(Call("True").ToBool());
  EXPECT_FALSE(Call("False").ToBool());
  EXPECT_EQ(Call("nil").ToInt(), 0);
  EXPECT_TRUE(Call("Null").IsNull());
  EXPECT_TRUE(script.FindLocal("True")->ReadOnly());
  EXPECT_NE(dynamic_cast<TvnStringHelper *>(script.FindLocal("__StringHelper")), nullptr);
  auto *arrayHelper = dynamic_cast<TvnArrayHelper *>(script.FindLocal("__ArrayHelper"));
  ASSERT_NE(arrayHelper, nullptr);
  // One argument is enough for the array helper; the other two may be left out.
  EXPECT_EQ(arrayHelper->ParamCount(), 3);
  EXPECT_EQ(arrayHelper->RequiredParamCount(), 1);

  // Both variables exist before an error has occurred and are writable. The compiled script at the
  // end of these tests reads them inside its except block.
  for (const char *name : {"ExceptionClassName", "ExceptionMessage"}) {
    TvnCustomVariable *variable = script.FindLocal(name);
    ASSERT_NE(variable, nullptr) << name;
    EXPECT_FALSE(variable->ReadOnly());
    EXPECT_EQ(variable->ValueType(), fvtString);
    EXPECT_EQ(variable->ReadValue().ToString(), "");
  }
}

TEST_F(LibraryTest, VariantTypeCodesAreIntegerConstants) {
  // The codes can be combined as bits: an integer array is varArray + varInteger, 8192 + 3 = 8195,
  // and masking that with varTypeMask, 4095, gives back 3.
  const std::map<std::string, int> codes{
      {"varEmpty", 0},     {"varNull", 1},      {"varSmallint", 2},  {"varInteger", 3},   {"varSingle", 4},
      {"varDouble", 5},    {"varCurrency", 6},  {"varDate", 7},      {"varOleStr", 8},    {"varDispatch", 9},
      {"varError", 10},    {"varBoolean", 11},  {"varVariant", 12},  {"varUnknown", 13},  {"varShortInt", 16},
      {"varByte", 17},     {"varWord", 18},     {"varLongWord", 19}, {"varInt64", 20},    {"varStrArg", 72},
      {"varString", 256},  {"varAny", 257},     {"varTypeMask", 4095}, {"varArray", 8192}, {"varByRef", 16384}};
  for (const auto &[name, value] : codes) {
    SCOPED_TRACE(name);
    TvnCustomVariable *constant = script.FindLocal(name);
    ASSERT_NE(constant, nullptr);
    EXPECT_TRUE(constant->ReadOnly());
    EXPECT_EQ(constant->ValueType(), fvtInt);
    // Even a code as small as 0 is stored as a varInteger, so a constant's own type does not
    // depend on its size.
    EXPECT_EQ(constant->ReadValue().VarType(), varInteger);
    EXPECT_EQ(constant->ReadValue().ToInt(), value);
  }
}

// --- Conversions and formats ---------------------------------------------------------------

struct TextCase {
  std::string expression;
  QString expected;
};

TEST_F(LibraryTest, ConversionsGiveThePlatformsTexts) {
  // Where the text depends on the format settings, the expected value comes from the platform
  // routine, so the test holds under other separators. The literal date can be worked out: day
  // 36526 is 1 January 2000 and .75 of a day is 18:00. In the last mask, > raises the two letters
  // after it and < lowers the next two, turning abCD into ABcd.
  const TextCase cases[] = {
      {"IntToStr(-42)", "-42"},
      {"IntToStr(12345678901)", "12345678901"},
      {"FloatToStr(2.5)", FloatToStr(2.5)},
      {"FloatToStr(1 / 3)", FloatToStr(1.0 / 3.0)},
      {"DateToStr(36526.75)", DateToStr(36526.75)},
      {"TimeToStr(36526.75)", TimeToStr(36526.75)},
      {"DateTimeToStr(36526.75)", DateTimeToStr(36526.75)},
      {"VarToStr(Null)", ""},
      {"VarToStr(12)", "12"},
      {"Format('%d|%s', Args)", "7|seven"},
      {"FormatFloat('#,##0.00', 1234.5)", FormatFloat("#,##0.00", 1234.5)},
      {"FormatFloat('0.###E+00', 0.000123)", FormatFloat("0.###E+00", 0.000123)},
      {"FormatDateTime('yyyy-mm-dd hh:nn', 36526.75)", "2000-01-01 18:00"},
      {"FormatMaskText('!(999)000-0000;0;_', '5551234567')", "(555)123-4567"},
      {"FormatMaskText('>LL<ll;0', 'abCD')", "ABcd"},
  };
  // Must precede the loop, because the Format case reads its arguments from this variable.
  Let("Args", VarArrayOf({Variant(7), Variant("seven")}));
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Text(c.expression), c.expected);
  }
}

TEST_F(LibraryTest, TextsConvertToNumbersAndDateValues) {
  EXPECT_EQ(Call("StrToInt('-17')").VarType(), varInteger);
  EXPECT_EQ(Call("StrToInt('-17')").ToInt(), -17);
  // 9000000000 lies beyond the 32-bit limit of 2147483647, so the value has to arrive as a
  // varInt64.
  const Variant big = Call("StrToInt64('9000000000')");
  EXPECT_EQ(big.VarType(), varInt64);
  EXPECT_EQ(big.ToInt64(), 9000000000LL);
  // The input is written by the platform's own routine, so its separators and date order are those
  // the parser expects under the current settings. The same round trip serves the dates below.
  EXPECT_DOUBLE_EQ(Call("StrToFloat(" + Quoted(FloatToStr(1.25)) + ")").ToDouble(), 1.25);

  const Variant date = Call("StrToDate(" + Quoted(DateToStr(36526)) + ")");
  EXPECT_EQ(date.VarType(), varDate);
  EXPECT_DOUBLE_EQ(date.ToDouble(), 36526);
  const Variant time = Call("StrToTime(" + Quoted(TimeToStr(0.75)) + ")");
  EXPECT_EQ(time.VarType(), varDate);
  EXPECT_DOUBLE_EQ(time.ToDouble(), 0.75);
  EXPECT_DOUBLE_EQ(Call("StrToDateTime(" + Quoted(DateTimeToStr(36526.75)) + ")").ToDouble(), 36526.75);
}

TEST_F(LibraryTest, FormatTakesEveryArgumentKindAndKeepsLongTextsWhole) {
  const QString longText(300, QChar('x'));
  // FromCurrency takes ten-thousandths, so 12345 stands for 1.2345, the value the expected list
  // uses. The shifted integer is 1099511627776, too large for 32 bits, and the Null at the end is
  // expected to print as 0 under %d.
  Let("Args", VarArrayOf({Variant::FromSmallint(-2), Variant::FromByte(200), Variant(Int64(1) << 40), Variant(2.5),
                          Variant::FromCurrency(12345), Variant::FromDate(1.5), Variant(longText), Variant::Null()}));
  const QString format = "%d %d %d %.2f %.1f %g %s %d";
  Let("Fmt", Variant(format));
  const QString expected =
      Format(format, {TVarRec(-2), TVarRec(200), TVarRec(static_cast<long long>(Int64(1) << 40)), TVarRec(2.5),
                      TVarRec(1.2345), TVarRec(1.5), TVarRec(longText), TVarRec(0)});
  EXPECT_EQ(Text("Format(Fmt, Args)"), expected);
  // Checks the expected text itself. If the platform's Format cut the 300 characters short, both
  // sides of the comparison above could be cut alike and still match.
  EXPECT_TRUE(expected.endsWith(longText + " 0"));
  Let("Args", VarArrayOf({Variant(true)}));
  EXPECT_THROW(Call("Format('%s', Args)"), EConvertError); // a Boolean fits no directive
}

// A decimal field's value is a currency amount: its exact decimals round, where
// the nearest double of 2.675 lies below the half.
TEST_F(LibraryTest, CurrencyAmountsFormatByTheirExactDecimals) {
  // 26750 ten-thousandths are 2.6750. Rounded to two decimals the half goes up to 2.68, while the
  // double nearest to 2.675 would give 2.67.
  Let("Price", Variant::FromCurrency(26750));
  const QString dot = FormatSettings().DecimalSeparator;
  // The negative cases need -Price to remain a currency amount, or the rounding would fall back to
  // that of a double. In the second format the section after the semicolon serves negative values,
  // so brackets take the place of the minus sign.
  const std::pair<std::string, QString> cases[] = {
      {"FormatFloat('0.00', Price)", "2" + dot + "68"},
      {"FormatFloat('0.00;(0.00)', -Price)", "(2" + dot + "68)"},
      {"Format('%.2f|%.1e', [Price, -Price])", "2" + dot + "68|-2" + dot + "7E+000"},
  };
  for (const auto &[expression, expected] : cases) {
    SCOPED_TRACE(expression);
    EXPECT_EQ(Text(expression).toStdString(), expected.toStdString());
  }
}

// --- Failures --------------------------------------------------------------------------

TEST_F(LibraryTest, BadInputRaisesTheErrorOfItsKind) {
  struct Case {
    std::string expression;
    const std::type_info &type;
    QString messagePart;
  };
  // The Round limits are tested after rounding: 2147483647.5 is a tie and goes to the even
  // neighbour 2147483648, one past the largest Integer, and the message carries that rounded
  // number. MathFunctions holds the matching accepted case, 2147483647.4. The date case fails
  // because 2001 is not a leap year.
  const Case cases[] = {
      {"StrToInt('12x')", typeid(EConvertError), "12x"},
      {"StrToInt('3000000000')", typeid(EConvertError), "3000000000"},
      {"StrToFloat('abc')", typeid(EConvertError), "abc"},
      {"StrToDate('no date')", typeid(EConvertError), "no date"},
      {"EncodeDate(2001, 2, 29)", typeid(EConvertError), "date encode"},
      {"EncodeTime(24, 0, 0, 0)", typeid(EConvertError), "time encode"},
      {"DaysInMonth(2000, 13)", typeid(EConvertError), "13"},
      {"DaysInMonth(2000, 0)", typeid(EConvertError), "0"},
      {"DaysInMonth(2000, -1)", typeid(EConvertError), "-1"},
      {"Round(2147483647.5)", typeid(ERangeError), "2147483648"},
      {"Round(-2147483648.6)", typeid(ERangeError), "-2147483649"},
      {"Trunc(3000000000.9)", typeid(ERangeError), "3000000000"},
      {"Trunc(-5000000000)", typeid(ERangeError), "-5000000000"},
      {"Sqrt(-1)", typeid(EInvalidOp), "Sqrt"},
      {"Ln(0)", typeid(EInvalidOp), "Ln"},
      {"Exp(1000)", typeid(EInvalidOp), "Exp"},
      {"Format('%d', Args)", typeid(EConvertError), "%d"},
      {"Format('%d', 5)", typeid(EVariantInvalidArgError), ""},
      {"RaiseException('Stop here')", typeid(Exception), "Stop here"},
      {"CreateOleObject('No.Such.Server')", typeid(EOleSysError), "No.Such.Server"},
      {"VarArrayCreate(Odd, 12)", typeid(EVariantArrayCreateError), ""},
      {"VarArrayCreate(5, 12)", typeid(EVariantInvalidArgError), "bounds"},
  };
  // A text cannot serve the %d directive, which makes that Format case fail.
  Let("Args", VarArrayOf({Variant("text")}));
  // Array bounds come in pairs of low and high, so a list of three leaves one without a partner.
  Let("Odd", VarArrayOf({Variant(1), Variant(2), Variant(3)}));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expression);
    const auto [type, message] = Failure(c.expression);
    // Comparing type names demands the exact class. An error derived from the expected one, such
    // as an EConvertError where plain Exception is listed, would not pass.
    EXPECT_EQ(type, c.type.name());
    EXPECT_TRUE(message.contains(c.messagePart)) << message.toStdString();
  }
}

// --- Strings ---------------------------------------------------------------------------

TEST_F(LibraryTest, StringFunctions) {
  // The control character \x01 must be trimmed together with the blanks, tabs and line ends. The
  // space right after it also ends the escape, since a C++ hex escape takes in as many hex digits
  // as follow it.
  Let("Spaced", Variant(QString("\t \x01 two words \n\r")));
  Let("Five", VarArrayCreate({1, 5}, varVariant));
  Let("Mixed", Variant(QString("strAßE čAJ")));
  Let("Upper", Variant(QString("ČAJ")));
  // Positions count from 1: Copy from 2 for 3 characters takes "ell" out of Hello. A count past
  // the end is cut to what is there, and a start of 0 acts like 1. Uppercase leaves ß as a single
  // letter. Chr uses the low byte of its argument, so 321 - 256 = 65 gives A, and bytes from 128
  // up are read through the system code page.
  const TextCase cases[] = {
      {"Copy('Hello', 2, 3)", "ell"},
      {"Copy('Hello', 4, 99)", "lo"},
      {"Copy('Hello', 9, 2)", ""},
      {"Copy('Hello', 0, 2)", "He"},
      {"Uppercase(Mixed)", "STRAßE ČAJ"},
      {"Lowercase(Mixed)", "straße čaj"},
      {"Uppercase('\xE9t\xE9')", "\u00C9T\u00C9"},
      {"Trim(Spaced)", "two words"},
      {"NameCase('hELLO wORLD')", "Hello World"},
      {"NameCase(' two  blanks')", " Two  Blanks"},
      {"NameCase(Mixed)", "Straße Čaj"},
      {"Chr(65)", "A"},
      {"Chr(321)", "A"},
      {"Chr(128)", SystemToWide("\x80")},
  };
  for (const TextCase &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Text(c.expression), c.expected);
  }

  struct IntCase {
    std::string expression;
    int expected;
  };
  // Length measures a number by its text, so 12345 has 5 characters, and an array by its elements,
  // so bounds 1 to 5 also give 5. Ord looks at the first character alone. Ord(Chr(128)) has to
  // return through the code page to the byte it started from.
  const IntCase numbers[] = {
      {"Length('abc')", 3},         {"Length(12345)", 5},        {"Length(Five)", 5},
      {"Length(Null)", 0},          {"Pos('lo', 'Hello')", 4},   {"Pos('x', 'Hello')", 0},
      {"Pos('', 'Hello')", 0},      {"Ord('A')", 65},            {"Ord('Abc')", 65},
      {"Ord('')", 0},               {"Ord(Chr(200))", 200},      {"Ord(Chr(128))", 128},
  };
  for (const IntCase &c : numbers) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Call(c.expression).ToInt(), c.expected);
  }
  // The declaration promises an Integer, but the value that comes back is a varByte.
  EXPECT_EQ(Call("Ord('A')").VarType(), varByte);
  // Shows that case is ignored: by character code a lower-case a (97) would sort after a capital B
  // (66). The next check needs case folding beyond ASCII, for Č.
  EXPECT_LT(Call("CompareText('apple', 'Banana')").ToInt(), 0);
  EXPECT_EQ(Call("CompareText(Upper, Lowercase(Upper))").ToInt(), 0);
  EXPECT_GT(Call("CompareText('b', 'A')").ToInt(), 0);
}

TEST_F(LibraryTest, StringProceduresWriteTheirVarArgumentBack) {
  struct Case {
    std::string call;
    QString before;
    QString after;
  };
  // Delete leaves the text alone when the start is 0, past the end, or the count is negative;
  // unlike Copy, it does not move a start of 0 to 1. Insert does bring its position into range, so
  // 0 inserts at the front and 99 appends. SetLength pads with blanks when growing, and a negative
  // length acts like 0.
  const Case cases[] = {
      {"Delete(s, 2, 3)", "Hello", "Ho"},      {"Delete(s, 4, 100)", "Hello", "Hel"},
      {"Delete(s, 0, 2)", "Hello", "Hello"},   {"Delete(s, 6, 1)", "Hello", "Hello"},
      {"Delete(s, 2, -1)", "Hello", "Hello"},  {"DeleteStr(s, 1, 1)", "Hello", "ello"},
      {"Insert('XY', s, 3)", "Hello", "HeXYllo"}, {"Insert('XY', s, 0)", "Hello", "XYHello"},
      {"Insert('XY', s, 99)", "Hello", "HelloXY"}, {"Insert('XY', s, 1)", "", "XY"},
      {"SetLength(s, 3)", "Hello", "Hel"},     {"SetLength(s, 7)", "Hello", "Hello  "},
      {"SetLength(s, 0)", "Hello", ""},        {"SetLength(s, -4)", "Hello", ""},
  };
  // Declares s as a String before the loop. Otherwise the first Let would create it as a Variant,
  // and the procedures would be tested on another kind of variable.
  script.AddVariable("s", "String", Variant(QString()));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.call);
    Let("s", Variant(c.before));
    Run(c.call);
    EXPECT_EQ(Var("s").ToString(), c.after);
  }
}

TEST_F(LibraryTest, SetLengthRedimensionsArraysAndRefusesOtherValues) {
  Variant array = VarArrayCreate({1, 5}, varVariant);
  VarArrayPut(array, Variant(11), {1});
  VarArrayPut(array, Variant(22), {2});
  Let("a", array);
  // The new upper bound is the length minus one, whatever the lower bound is. The array 1..5
  // therefore becomes 1..2, and element 2 keeps its 22.
  Run("SetLength(a, 3)");
  const Variant shorter = Var("a");
  EXPECT_EQ(VarArrayLowBound(shorter, 1), 1);
  EXPECT_EQ(VarArrayHighBound(shorter, 1), 2);
  EXPECT_EQ(VarArrayGet(shorter, {2}).ToInt(), 22);
  // Bounds 0 to -1 describe an array without elements, which SetLength must still be able to grow;
  // the result runs from 0 to 3.
  Let("z", VarArrayCreate({0, -1}, varVariant));
  Run("SetLength(z, 4)");
  EXPECT_EQ(Call("Length(z)").ToInt(), 4);

  // Neither a string nor an array: an error, and the value stays as it was.
  for (const Variant &value : {Variant(5), Variant(2.5), Variant::Null(), Variant(),
                               VarArrayCreate({0, 1, 0, 1}, varVariant)}) {
    SCOPED_TRACE(value.VarType());
    Let("v", value);
    EXPECT_THROW(Run("SetLength(v, 3)"), EVariantInvalidArgError);
    EXPECT_EQ(Var("v").VarType(), value.VarType());
  }
  // A string is a valid target, so here the length itself is refused. The variable must be written
  // after the new value has been built, or the failed call would lose the "x".
  Let("v", Variant("x"));
  EXPECT_THROW(Run("SetLength(v, 2147483647)"), ERangeError);
  EXPECT_EQ(Var("v").ToString(), "x");
}

// --- Dates ----------------------------------------------------------------------------------

TEST_F(LibraryTest, DatesEncodeDecodeAndAnswerCalendarQuestions) {
  const Variant date = Call("EncodeDate(2000, 2, 29)");
  EXPECT_EQ(date.VarType(), varDate);
  EXPECT_DOUBLE_EQ(date.ToDouble(), EncodeDate(2000, 2, 29));
  const Variant time = Call("EncodeTime(13, 45, 30, 500)");
  EXPECT_EQ(time.VarType(), varDate);
  EXPECT_DOUBLE_EQ(time.ToDouble(), EncodeTime(13, 45, 30, 500));

  // Starting as Null Variants, the variables show both the value and the type that the decoders
  // write; a variable declared as Word could hide the latter.
  for (const char *name : {"y", "m", "d", "h", "n", "s", "z"})
    script.AddVariable(name, "Variant", Variant::Null());
  // A date value is whole days plus a fraction of a day, so date and time are joined by adding.
  // The last second but one of the year with 999 milliseconds would show up as 59 seconds if the
  // decoder rounded to seconds.
  Let("t", Variant::FromDate(EncodeDate(2024, 12, 31) + EncodeTime(23, 59, 58, 999)));
  Run("DecodeDate(t, y, m, d)");
  Run("DecodeTime(t, h, n, s, z)");
  const std::pair<const char *, int> parts[] = {{"y", 2024}, {"m", 12}, {"d", 31}, {"h", 23},
                                                {"n", 59},   {"s", 58}, {"z", 999}};
  for (const auto &[name, value] : parts) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Var(name).VarType(), varWord);
    EXPECT_EQ(Var(name).ToInt(), value);
  }

  struct Case {
    std::string expression;
    Variant expected;
  };
  // Days count from Sunday as 1, so Saturday is 7 and the next day starts again at 1. 1900 is no
  // leap year because a century must divide by 400, which 2000 does.
  const Case cases[] = {
      {"DayOfWeek(36526)", Variant::FromWord(7)}, // 1 January 2000, a Saturday
      {"DayOfWeek(36527)", Variant::FromWord(1)},
      {"IsLeapYear(2000)", Variant(true)},        {"IsLeapYear(1900)", Variant(false)},
      {"IsLeapYear(2024)", Variant(true)},        {"DaysInMonth(2000, 2)", Variant(29)},
      {"DaysInMonth(1900, 2)", Variant(28)},      {"DaysInMonth(2001, 4)", Variant(30)},
      {"DaysInMonth(2001, 12)", Variant(31)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expression);
    const Variant answer = Call(c.expression);
    // The type is checked along with the value: DayOfWeek answers a Word and DaysInMonth an
    // Integer, which the comparison of values alone need not reveal.
    EXPECT_EQ(answer.VarType(), c.expected.VarType());
    EXPECT_TRUE(answer == c.expected);
  }
}

TEST_F(LibraryTest, TheClockFunctionsAreDateValuesOfNow) {
  // The two readings enclose the script's calls, so the value of Now must lie between them
  // whatever the speed of the machine.
  const double before = Now();
  const Variant now = Call("Now");
  const Variant today = Call("Date");
  const Variant time = Call("Time");
  const double after = Now();
  for (const Variant &value : {now, today, time})
    EXPECT_EQ(value.VarType(), varDate);
  EXPECT_GE(now.ToDouble(), before);
  EXPECT_LE(now.ToDouble(), after);
  EXPECT_EQ(today.ToDouble(), std::floor(today.ToDouble()));
  // Midnight may pass between the first reading and the call to Date, so a difference of one day
  // is accepted.
  EXPECT_LE(std::fabs(today.ToDouble() - std::floor(before)), 1.0);
  EXPECT_GE(time.ToDouble(), 0.0);
  EXPECT_LT(time.ToDouble(), 1.0);
}

// --- Math -----------------------------------------------------------------------------------

TEST_F(LibraryTest, MathFunctions) {
  struct Case {
    std::string expression;
    double expected;
    int varType;
  };
  // Round sends ties to the even neighbour, 2.5 to 2 and 3.5 to 4. Trunc and Int both cut towards
  // zero, but Trunc yields a 32-bit integer, so -2147483648.9 just fits, while Int stays a double
  // and can return 5000000000. Frac keeps the sign of its argument.
  const Case cases[] = {
      {"Round(2.5)", 2, varInteger},         {"Round(3.5)", 4, varInteger},
      {"Round(-2.5)", -2, varInteger},       {"Round(2147483647.4)", 2147483647, varInteger},
      {"Trunc(-1.7)", -1, varInteger},       {"Trunc(1.99)", 1, varInteger},
      {"Trunc(-2147483648.9)", -2147483648.0, varInteger},
      {"Int(-1.7)", -1, varDouble},          {"Int(5000000000.5)", 5000000000.0, varDouble},
      {"Frac(-1.75)", -0.75, varDouble},     {"Frac(2.25)", 0.25, varDouble},
      {"Sqrt(16)", 4, varDouble},            {"Abs(-3)", 3, varDouble},
      {"Sin(0)", 0, varDouble},              {"Cos(0)", 1, varDouble},
      {"ArcTan(1)", std::atan(1.0), varDouble}, {"Tan(0.5)", std::sin(0.5) / std::cos(0.5), varDouble},
      {"Exp(1)", std::exp(1.0), varDouble},  {"Ln(Exp(2))", 2, varDouble},
      {"Pi", 3.1415926535897932385, varDouble},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expression);
    const Variant answer = Call(c.expression);
    EXPECT_EQ(answer.VarType(), c.varType);
    // Integer results can be compared as doubles too, since a double holds every 32-bit integer
    // exactly.
    EXPECT_DOUBLE_EQ(answer.ToDouble(), c.expected);
  }
}

// --- Other ----------------------------------------------------------------------------------

TEST_F(LibraryTest, IncAndDecUseVariantArithmetic) {
  struct Case {
    std::string call;
    Variant before;
    Variant after;
  };
  // The step is added to the value as a Variant, despite the Integer in the declaration: 1.5
  // becomes 2.5, and 1 + 2147483647 widens to the Int64 value 2147483648 where 32 bits would
  // overflow. With no second argument the step is 1.
  const Case cases[] = {
      {"Inc(i)", Variant(41), Variant(42)},           {"Inc(i, 5)", Variant(1), Variant(6)},
      {"Dec(i)", Variant(0), Variant(-1)},            {"Dec(i, 5)", Variant(10), Variant(5)},
      {"Inc(i)", Variant(1.5), Variant(2.5)},         {"Inc(i, 2147483647)", Variant(1), Variant(Int64(2147483648LL))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.call);
    Let("i", c.before);
    Run(c.call);
    EXPECT_TRUE(Var("i") == c.after) << Var("i").ToString().toStdString();
  }
}

TEST_F(LibraryTest, ShowMessageHandsItsTextToTheInstalledSinkAndShowsNothingWithout) {
  // Static storage lets the lambda reach the list without a capture. It also outlives the test
  // body, so the list is cleared in case the test runs again in the same process.
  static std::vector<QString> shown;
  shown.clear();
  SetScriptMessageSink([](const QString &text) { shown.push_back(text); });
  Run("ShowMessage('Hello')");
  Run("ShowMessage(2.5)");
  Run("ShowMessage(Null)");
  // The sink is installed through a free function and not on the script, so it would otherwise
  // remain after this fixture is gone. The call that follows must add nothing to the list.
  SetScriptMessageSink(nullptr);
  Run("ShowMessage('nobody')");
  EXPECT_EQ(shown, (std::vector<QString>{"Hello", FloatToStr(2.5), ""}));
}

TEST_F(LibraryTest, RandomStaysBelowOne) {
  Run("Randomize");
  // Start values at the opposite ends let the first draw replace them.
  double low = 1, high = 0;
  for (int i = 0; i < 2000; ++i) {
    const double value = Call("Random").ToDouble();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
    low = std::min(low, value);
    high = std::max(high, value);
  }
  // A wide spread shows that the draws are not stuck in one region. With 2000 even draws, the
  // chance that none falls below 0.1 is 0.9 to the power 2000, practically zero, so the random
  // seed does not make the test unreliable.
  EXPECT_LT(low, 0.1);
  EXPECT_GT(high, 0.9);
}

TEST_F(LibraryTest, ValidityTestsAnswerWithoutRaising) {
  Let("Today", Variant::FromDate(36526));
  struct Case {
    std::string expression;
    bool expected;
  };
  // A leading blank is accepted in a number. 3000000000 consists of digits alone but exceeds the
  // 32-bit range, so ValidInt rejects it just as StrToInt raises for it. ValidDate takes a date
  // value as well as a text.
  const Case cases[] = {
      {"ValidInt('12')", true},
      {"ValidInt(' 12')", true},
      {"ValidInt('1.5')", false},
      {"ValidInt('3000000000')", false},
      {"ValidInt(Null)", false},
      {"ValidFloat(" + Quoted(FloatToStr(1.5)) + ")", true},
      {"ValidFloat('x')", false},
      {"ValidDate(" + Quoted(DateToStr(36526)) + ")", true},
      {"ValidDate(Today)", true},
      {"ValidDate('no date')", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(Call(c.expression).ToBool(), c.expected);
  }
}

// A minimal automation server: whatever name is asked for gets id 1, and a call answers "echo"
// whatever its id. The test below needs it just to be created, recognised by its class and
// destroyed.
class TEchoServer : public TvnAutomationObject {
public:
  THResult GetIDsOfNames(const QString &, int, TDispID &dispId) override {
    dispId = 1;
    return S_OK;
  }
  THResult Invoke(TDispID, int, int, const TDispParams &, Variant *result, TExcepInfo &) override {
    // A caller that wants no return value may pass a null pointer.
    if (result)
      *result = Variant("echo");
    return S_OK;
  }
};

TEST_F(LibraryTest, CreateOleObjectMakesARegisteredServerThatLivesWithTheScript) {
  // Registered in mixed case and requested in lower case below, so the lookup has to ignore case.
  RegisterAutomationServer("Test.Echo", [] { return std::make_unique<TEchoServer>(); });
  const Variant object = Call("CreateOleObject('test.echo')");
  // Comes before the first ASSERT, which would leave the test on failure and keep the entry
  // registered for later tests. The object already created must not depend on the entry.
  UnregisterAutomationServer("Test.Echo");
  ASSERT_EQ(object.VarType(), varObject);
  auto *server = dynamic_cast<TEchoServer *>(object.ToObject());
  ASSERT_NE(server, nullptr);
  // Taken while the server exists, because after ClearRTTI the raw pointer may no longer be
  // followed. The handle can still be asked whether its object is alive.
  const TObjectHandle handle = object.ToHandle();
  EXPECT_TRUE(TObjectHandles::IsLive(handle));
  script.ClearRTTI();
  EXPECT_FALSE(TObjectHandles::IsLive(handle));
}

TEST_F(LibraryTest, VarArrayCreateAndVarType) {
  // The bounds are a flat list of pairs, one pair for each dimension: 1 to 5, then 0 to 2.
  Let("Bounds", VarArrayOf({Variant(1), Variant(5), Variant(0), Variant(2)}));
  const Variant grid = Call("VarArrayCreate(Bounds, varInteger)");
  EXPECT_EQ(grid.VarType(), varArray | varInteger);
  EXPECT_EQ(VarArrayDimCount(grid), 2);
  EXPECT_EQ(VarArrayLowBound(grid, 1), 1);
  EXPECT_EQ(VarArrayHighBound(grid, 1), 5);
  EXPECT_EQ(VarArrayHighBound(grid, 2), 2);
  Let("Grid", grid);
  // For a grid of 5 by 3, Length reports the first dimension and not the 15 elements.
  EXPECT_EQ(Call("Length(Grid)").ToInt(), 5);

  struct Case {
    std::string expression;
    int expected;
  };
  const Case cases[] = {
      {"VarType('abc')", varString}, {"VarType(1)", varInteger},      {"VarType(1.5)", varDouble},
      {"VarType(Null)", varNull},    {"VarType(True)", varBoolean},   {"VarType(Date)", varDate},
      {"VarType(Grid)", varArray | varInteger},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expression);
    const Variant answer = Call(c.expression);
    // The code itself comes back as a Word, even though the function is declared to return
    // Integer.
    EXPECT_EQ(answer.VarType(), varWord);
    EXPECT_EQ(answer.ToInt(), c.expected);
  }
}

// The library as compiled scripts reach it: array literals for Format and
// VarArrayCreate, var arguments of script variables, and RaiseException seen by
// try/except.
TEST_F(LibraryTest, CompiledScriptsCallTheLibrary) {
  // Added before compiling, so that the script can assign to these names without declaring them
  // and the test can read them after the run.
  for (const char *name : {"Formatted", "Parts", "Caught", "Sized", "Counted"})
    script.AddVariable(name, "String", Variant(QString()));
  script.Lines().SetText(
      "var y, m, d: Word; s: String; a: Variant; i: Integer;\n"
      "begin\n"
      "  Formatted := Format('%d-%s-%.1f', [7, 'x', 2.5]);\n"
      "  DecodeDate(EncodeDate(2024, 2, 29), y, m, d);\n"
      "  Parts := IntToStr(y) + '/' + IntToStr(m) + '/' + IntToStr(d);\n"
      "  try\n"
      "    RaiseException('bad ' + 'input');\n"
      "  except\n"
      "    Caught := ExceptionClassName + ': ' + ExceptionMessage;\n"
      "  end;\n"
      "  s := 'Hello';\n"
      "  Delete(s, 1, 1); Insert('J', s, 1); SetLength(s, 3);\n"
      "  a := VarArrayCreate([0, 9], varVariant);\n"
      "  SetLength(a, 4);\n"
      "  Sized := s + IntToStr(Length(a));\n"
      "  i := 0; Inc(i); Inc(i, 10); Dec(i, 2);\n"
      "  Counted := IntToStr(i);\n"
      "end.\n");
  // Execute needs a successful compile, so a failure ends the test here and reports the place and
  // text of the error.
  ASSERT_TRUE(script.Compile()) << script.ErrorPlace() << ": " << script.ErrorText().toStdString();
  script.Execute();
  EXPECT_EQ(Var("Formatted").ToString(), Format("%d-%s-%.1f", {TVarRec(7), TVarRec("x"), TVarRec(2.5)}));
  EXPECT_EQ(Var("Parts").ToString(), "2024/2/29");
  // RaiseException raises the plain Exception class, and the handler sees its name and the joined
  // message.
  EXPECT_EQ(Var("Caught").ToString(), "Exception: bad input");
  // Hello loses its first letter, gains a J to become Jello and is cut to Jel. The array of ten
  // elements is reduced to four, which supplies the 4.
  EXPECT_EQ(Var("Sized").ToString(), "Jel4");
  // 0 + 1 + 10 - 2 = 9, through both the default step and explicit ones.
  EXPECT_EQ(Var("Counted").ToString(), "9");
}

} // namespace
