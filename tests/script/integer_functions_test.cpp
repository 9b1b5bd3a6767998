// Functions of Integers on machine integers: which functions qualify, and that
// every program prints, raises and leaves in the functions' items what the
// general way does (the general way is what a run takes while a line hook is
// set, as under the debugger).
#include "script/integer_functions.h"
#include "script/procedures.h"
#include "script_run_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using qlx::test::TScriptHost;

// One row of the table below. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores. The source has to start its main block with a new line
// followed by "begin WriteLn", because the test searches for that text to find the main block's
// line.
struct TIntegerCase {
  const char *name;
  const char *source;
  const char *output; // what WriteLn printed, one line each
  // Output and error can both be filled: DivisionErrors prints 5, -17 and -4 before it raises, and
  // the lines printed up to the error still count.
  const char *error;  // the run error, empty for none
};

// What a run printed and raised, and the stored values of every function's
// parameters and Result afterwards.
struct TIntegerRun {
  std::string output;
  std::string error;
  // No table row gives an expected value for this; it is only compared between the two runs of one
  // source.
  std::string items;
  // Filled by the line hook, so it stays empty in a run without one. Being an ordered set, its
  // first element is the topmost line reported.
  std::set<int> reportedLines;
};

// Compiles and runs the source in a host of its own, so that nothing stored by one run can reach
// the other. With hooked set, a line hook is installed, which makes the run take the general way.
TIntegerRun RunProgram(const char *source, bool hooked) {
  TScriptHost host;
  TIntegerRun run;
  // A source that does not compile is reported through the error field; the prefix keeps it from
  // being mistaken for an expected run error.
  if (!host.Compile(source)) {
    run.error = "compile: " + host.CompileError();
    return run;
  }
  if (hooked)
    host.Script().SetOnRunLine([&run](TvnScript *, const AnsiString &, const AnsiString &pos) {
      // The position text is "line:col", so "2:7" enters the set as 2; repeated visits to a line
      // collapse into one entry.
      run.reportedLines.insert(QString::fromStdString(pos).section(':', 0, 0).toInt());
    });
  host.Run();
  run.output = host.Output();
  run.error = host.RunError().toStdString();
  TvnScript &script = host.Script();
  // Read after the run has ended, also when it ended in an error, so these are the values left
  // behind in the items. Variables that are not procedures fail the cast and are skipped. Each
  // procedure gives one line of the form "name: p1 p2 -> result".
  for (int i = 0; i < script.Count(); ++i)
    if (auto *function = dynamic_cast<TvnProcVariable *>(script.Variables(i))) {
      run.items += script.Names(i) + ":";
      for (int p = 0; p < function->ParamCount(); ++p)
        run.items += " " + VarToStr(function->Params(p)->StoredValue()).toStdString();
      // A procedure without a result has no such variable, and its line ends after the parameters.
      if (function->ResultVariable())
        run.items += " -> " + VarToStr(function->ResultVariable()->StoredValue()).toStdString();
      run.items += "\n";
    }
  return run;
}

class IntegerFunctionRunTest : public ::testing::TestWithParam<TIntegerCase> {};

// Runs each source twice, without and with the line hook. Only the unhooked run is held against
// the table; the hooked run is held against the unhooked one, so a row passes only if both ways
// give the table's output and error and leave the same items.
TEST_P(IntegerFunctionRunTest, RunsAsTheGeneralWayRuns) {
  const TIntegerCase &c = GetParam();
  const TIntegerRun native = RunProgram(c.source, false);
  const TIntegerRun general = RunProgram(c.source, true);
  EXPECT_EQ(native.output, c.output);
  EXPECT_EQ(native.error, c.error);
  EXPECT_EQ(general.output, native.output);
  EXPECT_EQ(general.error, native.error);
  EXPECT_EQ(general.items, native.items);
  // Under a line hook the functions' bodies, above the main block, report their
  // lines.
  const std::string source = c.source;
  const int mainLine = int(std::count(source.begin(), source.begin() + source.find("\nbegin WriteLn"), '\n')) + 2;
  // Has to stop the test here, since the next check reads the first element of the set.
  ASSERT_FALSE(general.reportedLines.empty());
  // A smallest line above the main block proves that the hooked run really stepped through a
  // function body; without that, the comparison could be between two runs of the same kind.
  EXPECT_LT(*general.reportedLines.begin(), mainLine);
}

std::string IntegerCaseName(const ::testing::TestParamInfo<TIntegerCase> &info) { return info.param.name; }

// Some rows traced. Mix(3, 9) starts from Result 0: 9 - 4 - 27 is -22, then with a = 4 and b = 7
// it goes -18, -36, -43, and a = 4 takes off 1 for -44. Mix(20, 5) gives 1155 only if Result
// starts at 0 again rather than at -44. Mid's sum is 4294967292, beyond 32 bits, yet half of it,
// 2147483646, fits. Quot(-7, 2) is -3 + -1 = -4, as division truncates towards zero. Pow2(31)
// needs 2147483648, one more than an Integer holds.
INSTANTIATE_TEST_SUITE_P(
    IntegerFunctions, IntegerFunctionRunTest,
    ::testing::Values(TIntegerCase{"Recursion",
                                   "function Fib(n: Integer): Integer;\n"
                                   "begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n "
                                   "- 2) end;\n"
                                   "begin WriteLn(Fib(20)); WriteLn(Fib(0)); WriteLn(Fib(-3)) end.",
                                   "6765\n0\n-3\n", ""},
                      // Every operator, parameters written in the body, folded assignments,
                      // Result read before it is set, exit, and conditions joined.
                      TIntegerCase{"OperatorsAndStatements",
                                   "function Mix(a, b: Integer): Integer;\n"
                                   "begin\n"
                                   "  Result := Result + a * 3 - b div 2 + (a mod 5) * (-b);\n"
                                   "  a := a + 1; b := b - 2; Result := Result + a; Result := Result "
                                   "* 2; Result := Result - b;\n"
                                   "  if (a > 10) and not (b <= 0) then begin Result := Result + "
                                   "1000; Exit; end;\n"
                                   "  if (a = 4) or (b <> 7) then Result := Result - 1 else Result := "
                                   "Result + 1;\n"
                                   "  if a >= b then Result := -Result;\n"
                                   "end;\n"
                                   "begin WriteLn(Mix(3, 9)); WriteLn(Mix(20, 5)); WriteLn(Mix(-7, "
                                   "-2)); WriteLn(Mix(3, 11)) end.",
                                   "-44\n1155\n-57\n-60\n", ""},
                      // What leaves 32 bits widens in the general way, wherever it arises;
                      // a widened Result does not convert back.
                      TIntegerCase{"WideningResults",
                                   "function Pow2(n: Integer): Integer;\n"
                                   "begin if n = 0 then Result := 1 else Result := 2 * Pow2(n - 1) "
                                   "end;\n"
                                   "function Scaled(a, b: Integer): Integer; begin Result := a * b "
                                   "div 65536 end;\n"
                                   "function Back(a, b: Integer): Integer; begin Result := a + b - b "
                                   "end;\n"
                                   "function Mid(a, b: Integer): Integer; begin Result := (a + b) div "
                                   "2 end;\n"
                                   "function Halve(a, b: Integer): Integer; begin Result := -(a div b "
                                   "div 2) end;\n"
                                   "begin WriteLn(Pow2(30)); WriteLn(Scaled(65536, 65536)); "
                                   "WriteLn(Back(2147483647, 1)); WriteLn(Mid(2147483647, "
                                   "2147483645));\n"
                                   "WriteLn(Halve(-2147483647 - 1, -1)); WriteLn(Pow2(31)) end.",
                                   "1073741824\n65536\n2147483647\n2147483646\n-1073741824\n",
                                   "Overflow while converting variant of type (Int64) into type "
                                   "(Integer)"},
                      TIntegerCase{"DivisionErrors",
                                   "function Quot(a, b: Integer): Integer;\n"
                                   "begin Result := a div b + a mod b end;\n"
                                   "begin WriteLn(Quot(17, 5)); WriteLn(Quot(17, -1)); "
                                   "WriteLn(Quot(-7, 2)); WriteLn(Quot(1, 0)) end.",
                                   "5\n-17\n-4\n", "Division by zero"},
                      // Functions that do not qualify run the general way beside those that
                      // do.
                      TIntegerCase{"MixedWithGeneralFunctions",
                                   "function Sq(n: Integer): Integer; begin Result := n * n end;\n"
                                   "function Odd2(n: Integer): Integer; begin if n = 0 then Result := "
                                   "0 else\n"
                                   "  if IsEven(n - 1) then Result := 1 else Result := 0 end;\n"
                                   "function IsEven(n: Integer): Boolean; begin Result := (n = 0) or "
                                   "(Odd2(n - 1) = 1) end;\n"
                                   "function Total(n: Integer): Integer; var i: Integer;\n"
                                   "begin Result := 0; for i := 1 to n do Result := Result + Sq(i) "
                                   "end;\n"
                                   "var k: Integer;\n"
                                   "begin WriteLn(Total(10)); WriteLn(Odd2(7)); WriteLn(IsEven(10)); "
                                   "k := 3;\n"
                                   "WriteLn(Sq(k + Sq(2))); WriteLn(Sq(Total(2))) end.",
                                   "385\n1\nTrue\n49\n25\n", ""},
                      TIntegerCase{"RunawayRecursion",
                                   "function Down(n: Integer): Integer;\n"
                                   "begin Result := Down(n + 1) + 1 end;\n"
                                   "begin WriteLn(1); WriteLn(Down(0)) end.",
                                   "1\n", "Stack overflow"}),
    IntegerCaseName);

// Asks for the form after compiling alone; nothing is run. Fib calls only itself and Twice only
// Fib, and both qualify. Each other function departs in one respect: a global, a local variable, a
// var parameter, a Double parameter, a Boolean result, a call of Length, two functions calling
// each other, or a nested function that reads the parameter.
TEST(IntegerFunctionForm, OnlyFunctionsThatKeepToTheirOwnIntegersQualify) {
  TScriptHost host;
  ASSERT_TRUE(host.Compile("function Fib(n: Integer): Integer;\n"
                           "begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2) "
                           "end;\n"
                           "function Twice(n: Integer): Integer; begin Result := Fib(n) * 2 end;\n"
                           "var g: Integer;\n"
                           "function Global(n: Integer): Integer; begin Result := n + g end;\n"
                           "function WithLocal(n: Integer): Integer; var t: Integer; begin t := n; "
                           "Result := t end;\n"
                           "function ByRef(var n: Integer): Integer; begin Result := n end;\n"
                           "function Dbl(n: Double): Integer; begin Result := 1 end;\n"
                           "function Bool(n: Integer): Boolean; begin Result := n > 0 end;\n"
                           "function Text(n: Integer): Integer; begin Result := Length('ab') end;\n"
                           "function Pong(n: Integer): Integer; begin Result := Ping(n - 1) end;\n"
                           "function Ping(n: Integer): Integer; begin if n > 0 then Result := "
                           "Pong(n) end;\n"
                           "function Outer(n: Integer): Integer;\n"
                           "  function Inner: Integer; begin Result := n end;\n"
                           "begin Result := Inner end;\n"
                           // A nested procedure names the parameter even when the body never calls
                           // it.
                           "function Outer2(n: Integer): Integer;\n"
                           "  function Inner: Integer; begin Result := n end;\n"
                           "begin Result := n + 1 end;\n"
                           "begin end."))
      << host.CompileError();
  TvnScript &script = host.Script();
  // Looks the function up by name and tells whether it has an integer form. A name that is not
  // found also gives false, so the names in the negative list below have to match the source
  // exactly.
  auto formOf = [&script](const char *name) {
    auto *procedure = dynamic_cast<TvnProcVariable *>(script.FindLocal(name));
    return procedure ? TvnIntegerFunction::Of(*procedure) != nullptr : false;
  };
  EXPECT_TRUE(formOf("Fib"));
  // Calling another function does not rule a function out when that one qualifies itself.
  EXPECT_TRUE(formOf("Twice"));
  // Ping and Pong are both here although their own code uses only integers: each depends on the
  // other, and Pong calls Ping before it is declared.
  for (const char *name : {"Global", "WithLocal", "ByRef", "Dbl", "Bool", "Text", "Ping", "Pong", "Outer", "Outer2"})
    EXPECT_FALSE(formOf(name)) << name;
}

} // namespace
