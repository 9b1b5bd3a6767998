// Compiled scripts running their statements: loops and their flags, try
// blocks, case, with and the jumps, in the dialects where they differ; the
// builder's and the name resolver's compile errors with their positions; late
// binding; and stopping a run from the line hook.
#include "script_run_support.h"

#include <gtest/gtest.h>

#include <alloca.h>
#include <functional>

namespace {

using qlx::test::TScriptHost;

struct TRunCase {
  const char *name;
  const char *dialect;
  const char *source;
  const char *output; // what WriteLn printed, one line each
};

class StatementRunTest : public ::testing::TestWithParam<TRunCase> {};

TEST_P(StatementRunTest, PrintsTheExpectedLines) {
  const TRunCase &c = GetParam();
  TScriptHost host(c.dialect);
  ASSERT_TRUE(host.CompileAndRun(c.source)) << host.CompileError();
  EXPECT_EQ(host.RunError().toStdString(), "");
  EXPECT_EQ(host.Output(), c.output);
}

std::string CaseName(const ::testing::TestParamInfo<TRunCase> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Statements, StatementRunTest,
    ::testing::Values(
        TRunCase{"ForBounds", "PascalScript",
                 "var i, n: Integer;\nbegin i := 7; for i := 1 to 0 do WriteLn('never'); WriteLn(i);\n"
                 "for i := 1 to 3 do ; WriteLn(i);\n"
                 "n := 2; for i := 1 to n do begin n := 10; WriteLn(i) end;\n"
                 "for i := 3 downto 1 do WriteLn(i) end.",
                 "7\n3\n1\n2\n3\n2\n1\n"},
        // The counter must not wrap around at the last 32-bit value.
        TRunCase{"ForUpToTheLargestInteger", "PascalScript",
                 "var i, n: Integer;\nbegin n := 0; for i := 2147483645 to 2147483647 do n := n + 1; WriteLn(n);\n"
                 "WriteLn(i); for i := -2147483647 - 1 downto -2147483647 - 1 do n := n + 1; WriteLn(n) end.",
                 "3\n2147483647\n4\n"},
        // Folded x := x op e: Integers widen past 32 bits in a Variant, other
        // kinds follow the variant rules, and the target is read before e runs.
        TRunCase{"FoldedAssignmentsKeepVariantRules", "PascalScript",
                 "var n: Integer; v: Variant; d: Double;\n"
                 "function Bump: Integer; begin n := 100; v := 100; Result := 1 end;\n"
                 "begin v := 2147483647; v := v + 1; WriteLn(v); WriteLn(VarType(v));\n"
                 "v := -2147483647 - 1; v := v - 1; WriteLn(v); v := 65536; v := v * 65536; WriteLn(v);\n"
                 "v := 5; v := v + 0.5; WriteLn(v); d := 1; d := d + 1; WriteLn(d);\n"
                 "n := 7; n := n - Bump; WriteLn(n); v := 7; v := v + Bump; WriteLn(v);\n"
                 "n := 3; n := n * 4; WriteLn(n) end.",
                 "2147483648\n20\n-2147483649\n4294967296\n5.5\n2\n6\n8\n12\n"},
        // A source computed in Integers gives what the variant operators give,
        // also where a step of it or the result leaves the 32-bit range.
        TRunCase{"FoldedAssignmentsOfIntegerExpressions", "PascalScript",
                 "var n, k: Integer; v: Variant;\n"
                 "begin n := 10; k := 3; n := n - k * 2; WriteLn(n); n := n + (k + 1) div 2; WriteLn(n);\n"
                 "v := 1; v := v + 65536 * 65536; WriteLn(v); v := 2147483647; v := v + k mod 2; WriteLn(v);\n"
                 "v := 7; v := v * (k - 4); WriteLn(v) end.",
                 "4\n6\n4294967297\n2147483648\n-7\n"},
        // An Integer computed without variants (a variable and a constant,
        // operators over such operands) is stored as the variant operators
        // would give it: over a text in a Variant, widened past 32 bits, an
        // overflow error in an Integer, and division by 0 or -1 left to them.
        TRunCase{"AssignmentsOfIntegerExpressions", "PascalScript",
                 "const MinusOne = -1;\nvar k, n, m: Integer; v: Variant;\n"
                 "begin k := 7; m := -7; n := k mod 3; WriteLn(n); n := m mod 3; WriteLn(n);\n"
                 "n := m div 2; WriteLn(n); n := k + 2147483640; WriteLn(n);\n"
                 "v := 'text'; v := k * 2; WriteLn(v); WriteLn(VarType(v));\n"
                 "v := k * 1000000000; WriteLn(v); WriteLn(VarType(v)); v := m - 2147483647; WriteLn(v);\n"
                 "v := m div MinusOne; WriteLn(v); v := m mod MinusOne; WriteLn(v); v := (k + 1) * (m - 1); WriteLn(v);\n"
                 "WriteLn(k mod 3 = 1); WriteLn(k * 3 > 21);\n"
                 "try n := k + 2147483647; WriteLn('no') except WriteLn(ExceptionClassName) end;\n"
                 "try n := k mod 0; WriteLn('no') except WriteLn(ExceptionMessage) end; WriteLn(n) end.",
                 "1\n-1\n-3\n2147483647\n14\n3\n7000000000\n20\n-2147483654\n7\n0\n-64\nTrue\nFalse\n"
                 "EVariantOverflowError\nDivision by zero\n2147483647\n"},
        // As unfolded, the target is read before the source runs for every kind.
        TRunCase{"FoldedAssignmentsReadTheTargetFirst", "PascalScript",
                 "var s: String; d: Double;\n"
                 "function F: String; begin s := 'changed'; Result := '!' end;\n"
                 "function G: Double; begin d := 100; Result := 2 end;\n"
                 "begin s := 'orig'; s := s + F; WriteLn(s); s := 'orig'; s := s + F + ''; WriteLn(s);\n"
                 "d := 5; d := d + G; WriteLn(d); d := 5; d := d - G; WriteLn(d);\n"
                 "d := 5; d := d * G; WriteLn(d); d := 5; d := d / G; WriteLn(d) end.",
                 "orig!\norig!\n7\n3\n10\n2.5\n"},
        // An element of a Variant holding a text or an array, written through
        // the element's index, changes the array that holds it.
        TRunCase{"WritesInsideVariantElementsReachTheirArray", "PascalScript",
                 "var a: array[0..1] of Variant; v, w: Variant;\n"
                 "begin a[0] := 'hello'; a[1] := 'abc'; a[0][1] := 'J'; WriteLn(a[0]); WriteLn(a[1]);\n"
                 "v := VarArrayCreate([0, 1], varVariant); v[1] := 'xyz'; v[1][3] := 'Z'; WriteLn(v[1]);\n"
                 "w := VarArrayCreate([0, 2], varVariant); v[0] := w; v[0][2] := 5; v[0][1] := 4; "
                 "WriteLn(v[0][2] + v[0][1]); WriteLn(VarType(w[2])) end.",
                 "Jello\nabc\nxyZ\n9\n0\n"},
        TRunCase{"JScriptWritesInsideArrayElements", "JScript",
                 "var a[2]; a[0] = \"hello\"; a[0][2] = \"a\"; a[1] = a[0]; a[1][1] = \"j\";\n"
                 "WriteLn(a[0]); WriteLn(a[1]);\n",
                 "hallo\njallo\n"},
        TRunCase{"BasicForWithFractionalAndNegativeSteps", "BasicScript",
                 "Dim i\nFor i = 1 To 0 Step -0.5\n  WriteLn(i)\nNext\nFor i = 1 To 3\n  WriteLn(i)\nNext\n",
                 "1\n0.5\n0\n1\n2\n3\n"},
        TRunCase{"BasicForWithStepZeroEndsByBreak", "BasicScript",
                 "Dim i, n\nn = 0\nFor i = 1 To 2 Step 0\n  n = n + 1\n  If n = 4 Then\n    Break\n  End If\n"
                 "Next\nWriteLn(n)\n",
                 "4\n"},
        TRunCase{"BreakLeavesOnlyTheInnerLoopAndContinueTestsTheCondition", "PascalScript",
                 "var i, j, n: Integer;\nbegin for i := 1 to 2 do for j := 1 to 3 do begin if j = 2 then Break; "
                 "WriteLn(IntToStr(i) + IntToStr(j)) end;\n"
                 "n := 0; repeat n := n + 1; if n < 3 then Continue; WriteLn(n) until n >= 3 end.",
                 "11\n21\n3\n"},
        TRunCase{"RepeatAndDoWhileRunTheirBodyOnce", "JScript",
                 "var n = 0; do { n++; } while (false); WriteLn(n);\n", "1\n"},
        TRunCase{"CppForRunsInitConditionStepAndBody", "C++Script",
                 "int i, s; { s = 0; for (i = 0; i < 5; i++) { if (i == 1) continue; if (i == 4) break; s += i; } "
                 "WriteLn(s); WriteLn(i); }",
                 "5\n4\n"},
        // Break and continue end at their loop: a procedure that breaks outside
        // any loop ends itself but not the caller's loop, and a flag left by one
        // run is gone in the next.
        TRunCase{"JumpsNeverLeaveTheirLoopOrProcedure", "PascalScript",
                 "var i: Integer;\nprocedure P;\nbegin Break; WriteLn('not after break') end;\n"
                 "procedure Q;\nbegin Continue; WriteLn('not after continue') end;\n"
                 "begin for i := 1 to 2 do begin P; Q; WriteLn(i) end;\n"
                 "while True do Break; WriteLn('after while') end.",
                 "1\n2\nafter while\n"},
        // A finally block runs whole after a break, a continue or an exit, and
        // the jump still happens afterwards.
        TRunCase{"FinallyRunsWholeAfterAJump", "PascalScript",
                 "var i: Integer;\nprocedure P;\nbegin for i := 1 to 3 do try if i = 2 then Exit; finally "
                 "WriteLn('f' + IntToStr(i)); WriteLn('g') end; WriteLn('not reached') end;\n"
                 "begin for i := 1 to 3 do try if i = 1 then Continue; if i = 2 then Break; finally "
                 "WriteLn('c' + IntToStr(i)); WriteLn('d') end;\nP; WriteLn(i) end.",
                 "c1\nd\nc2\nd\nf1\ng\nf2\ng\n2\n"},
        TRunCase{"TryExceptFillsTheExceptionVariablesAndGoesOn", "PascalScript",
                 "var i: Integer;\nbegin try RaiseException('bad thing'); WriteLn('no') except "
                 "WriteLn(ExceptionClassName + ': ' + ExceptionMessage) end;\n"
                 "try i := StrToInt('1.5') except WriteLn(ExceptionClassName) end;\n"
                 "try try RaiseException('a') except RaiseException('b') end except WriteLn(ExceptionMessage) end;\n"
                 "try try RaiseException('c') finally RaiseException('d') end except WriteLn(ExceptionMessage) end;\n"
                 "WriteLn('end') end.",
                 "Exception: bad thing\nEConvertError\nb\nd\nend\n"},
        TRunCase{"CaseRunsTheFirstMatchingBranchOrElse", "PascalScript",
                 "var i: Integer;\nbegin for i := 3 to 6 do case i of 1, 3..5: WriteLn('in ' + IntToStr(i)); "
                 "4: WriteLn('never'); 6: ; else WriteLn('else') end end.",
                 "in 3\nin 4\nin 5\nelse\n"},
        // A break in a switch outside every loop leaves the switch; inside a loop it leaves the loop.
        TRunCase{"BreakInASwitchOutsideLoopsLeavesTheSwitch", "JScript",
                 "function name(n) { var r = \"many\"; switch (n) { case 1: { r = \"one\"; break; } "
                 "case 2: { r = \"two\"; break; } } return r; }\n"
                 "WriteLn(name(1)); WriteLn(name(3));\n"
                 "switch (2) { case 2: { WriteLn(\"two\"); break; WriteLn(\"not after break\"); } }\n"
                 "for (var i = 0; i < 5; i++) { switch (i) { case 2: break; } WriteLn(i); }\nWriteLn(\"end\");",
                 "one\nmany\ntwo\n0\n1\nend\n"},
        TRunCase{"AnEmptyCaseBranchFallsToElse", "PascalScript",
                 "begin case 2 of 1: WriteLn('one'); 2: ; else WriteLn('else') end end.", "else\n"},
        TRunCase{"CallWithIncrementAndDecrement", "C++Script",
                 "int i; { i = 5; i++; i++; i--; WriteLn(i); }", "6\n"},
        TRunCase{"FoldedAssignmentsKeepStringOrder", "PascalScript",
                 "var i: Integer; s: String;\nbegin i := 2; i := i + 3; i := 1 + i; i := i * 2; WriteLn(i);\n"
                 "s := 'b'; s := 'a' + s; s := s + 'c'; WriteLn(s) end.",
                 "12\nabc\n"},
        TRunCase{"ReturnAssignsTheResultAndLeaves", "C++Script",
                 "int f(int n) { if (n > 1) return n * f(n - 1); return 1; } { WriteLn(f(5)); }", "120\n"},
        TRunCase{"JScriptUndeclaredNamesAreMainProgramVariants", "JScript",
                 "function f() { x = 5; } f(); WriteLn(x);", "5\n"},
        // A main-program variable may be declared below the procedures that
        // use it; its initialiser still runs where the declaration stands.
        TRunCase{"JScriptGlobalsDeclaredBelowTheirFunctions", "JScript",
                 "function Show() { WriteLn(n); }\nfunction Bump() { n++; }\nShow();\n"
                 "var n = 5;\nBump();\nShow();\nvar k;\nk = n * 2;\nWriteLn(k);\n",
                 "\n6\n12\n"},
        TRunCase{"BasicGlobalsDeclaredBelowTheirProcedures", "BasicScript",
                 "Sub Bump\n  n = n + 1\nEnd Sub\nDim n = 1\nBump\nWriteLn(n)\n", "2\n"},
        TRunCase{"ProceduresDeclaredFurtherDownAreCalled", "PascalScript",
                 "procedure Sooner;\nbegin Later(2) end;\nprocedure Later(n: Integer);\nbegin WriteLn(n * 10) end;\n"
                 "begin Sooner end.",
                 "20\n"},
        // s = s & x joins texts as the unfolded & does, whatever x holds.
        TRunCase{"BasicConcatenationOntoItselfJoinsNumbers", "BasicScript",
                 "Dim s, i\ns = \"\"\nFor i = 1 To 3\n  s = s & i\nNext\nWriteLn(s)\n"
                 "s = \"n\"\ns = s & 2.5 & \"!\"\nWriteLn(s)\n",
                 "123\nn2.5!\n"},
        TRunCase{"BasicIfWithEmptyThenBuildsTheElse", "BasicScript",
                 "Dim a\na = 1\nIf a = 2 Then\nElse\n  WriteLn(\"else\")\nEnd If\n", "else\n"},
        // A default may name a constant declared above the procedure.
        TRunCase{"DefaultsNameConstantsDeclaredAbove", "PascalScript",
                 "const Base = 40; Tag = 'k' + 'm';\nprocedure P(a: Integer = Base + 2; s: String = Tag);\n"
                 "begin WriteLn(IntToStr(a) + s) end;\nbegin P; P(1, 'x') end.",
                 "42km\n1x\n"},
        TRunCase{"CppDefaultsNameDefinedConstants", "C++Script",
                 "#define Limit 7\nint f(int n = Limit * 2) { return n; }\n{ WriteLn(f()); WriteLn(f(1)); }",
                 "14\n1\n"},
        TRunCase{"OptionalParametersTakeTheirDefault", "PascalScript",
                 "procedure P(a: Integer; b: Integer = 5);\nbegin WriteLn(a + b) end;\nbegin P(1); P(1, 2) end.",
                 "6\n3\n"},
        TRunCase{"TwoWithBlocksOverVariants", "PascalScript",
                 "var a, b: Variant;\nbegin a := 'xy'; b := 'zw'; with a do WriteLn(Length(a)); "
                 "with b do WriteLn(b) end.",
                 "2\nzw\n"},
        // An error unwinding three recursive calls gives every level its own
        // locals back, and the next run of the same recursion starts clean.
        TRunCase{"ErrorsUnwindRecursiveFrames", "PascalScript",
                 "function Walk(n: Integer): Integer;\nvar mine: Integer;\nbegin\n  mine := n * 10;\n"
                 "  if n = 4 then Result := 1 div (n - 4)\n"
                 "  else if n = 2 then\n    try Result := Walk(n + 1) except Result := mine + n end\n"
                 "  else Result := Walk(n + 1) + mine\nend;\n"
                 "begin WriteLn(Walk(0)); WriteLn(Walk(1)) end.",
                 "32\n32\n"}),
    CaseName);

struct TBuildErrorCase {
  const char *dialect;
  const char *source;
  const char *error; // "line:col: text"; a name's position is just after it
};

class BuildErrorTest : public ::testing::TestWithParam<TBuildErrorCase> {};

TEST_P(BuildErrorTest, TextAndPosition) {
  const TBuildErrorCase &c = GetParam();
  TScriptHost host(c.dialect);
  EXPECT_FALSE(host.Compile(c.source)) << c.source;
  EXPECT_EQ(host.CompileError(), c.error) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Builder, BuildErrorTest,
    ::testing::Values(
        TBuildErrorCase{"PascalScript", "var x: Integer; x: String;\nbegin end.", "1:18: Identifier redeclared: 'x'"},
        // The library's type names are taken in the main program, in every dialect.
        TBuildErrorCase{"PascalScript", "var word: Integer;\nbegin end.", "1:9: Identifier redeclared: 'word'"},
        TBuildErrorCase{"PascalScript", "procedure Integer;\nbegin end;\nbegin end.",
                        "1:18: Identifier redeclared: 'Integer'"},
        TBuildErrorCase{"C++Script", "int Word; {}", "1:9: Identifier redeclared: 'Word'"},
        TBuildErrorCase{"BasicScript", "Dim integer\n", "1:12: Identifier redeclared: 'integer'"},
        TBuildErrorCase{"JScript", "var Integer = 1;", "1:12: Identifier redeclared: 'Integer'"},
        TBuildErrorCase{"PascalScript", "var x: Foo;\nbegin end.", "1:11: Unknown type: 'Foo'"},
        // A default that names something unknown is reported at the default, once its procedure is needed.
        TBuildErrorCase{"PascalScript", "procedure P(a: Integer = Nothing);\nbegin end;\nbegin end.",
                        "1:33: Undeclared identifier: 'Nothing'"},
        TBuildErrorCase{"PascalScript", "const K = 'a';\nprocedure P(a: Integer = K);\nbegin end;\nbegin P end.",
                        "2:27: Incompatible types: 'Integer', 'String'"},

        // A typed or array declaration cannot take over a variable already made Variant by its use.
        TBuildErrorCase{"BasicScript", "Sub P\n  n = 1\nEnd Sub\nDim n As Integer\n",
                        "4:6: Identifier redeclared: 'n'"},
        TBuildErrorCase{"JScript", "function f() { a = 1; }\nvar a[3];", "2:6: Identifier redeclared: 'a'"},
        TBuildErrorCase{"JScript", "var b = 1;\nvar b;", "2:6: Identifier redeclared: 'b'"},

        // A value the target cannot take is reported where the value ends.
        TBuildErrorCase{"PascalScript", "var i: Integer;\nbegin i := 1.5 end.", "2:15: Incompatible types: 'Integer', 'Extended'"},
        TBuildErrorCase{"PascalScript", "var i: Integer;\nbegin i := 2 * (1 + 0.5) end.",
                        "2:25: Incompatible types: 'Integer', 'Extended'"},
        TBuildErrorCase{"PascalScript", "var i: Integer = 'a';\nbegin end.", "1:21: Incompatible types: 'Integer', 'String'"},
        TBuildErrorCase{"C++Script", "int i = 1.5; {}", "1:12: Incompatible types: 'Integer', 'Extended'"},
        TBuildErrorCase{"PascalScript", "var i: Integer;\nbegin for i := 1.5 to 2 do ; end.",
                        "2:19: Incompatible types: 'Integer', 'Extended'"},
        TBuildErrorCase{"PascalScript", "var i: Integer;\nbegin for i := 1 to 'x' do ; end.",
                        "2:24: Incompatible types: 'Integer', 'String'"},
        TBuildErrorCase{"BasicScript", "Dim i As Integer\nFor i = 1 To 2.5\nNext\n",
                        "2:17: Incompatible types: 'Integer', 'Extended'"},
        TBuildErrorCase{"PascalScript", "var s: String;\nbegin for s := 1 to 2 do ; end.",
                        "2:12: For loop variable must be numeric variable"},
        TBuildErrorCase{"PascalScript", "procedure P(n: Integer);\nbegin for n := 1 to 2 do ; end;\nbegin end.",
                        "2:12: For loop variable must be numeric variable"},
        TBuildErrorCase{"PascalScript", "const c = 1;\nbegin c := 2 end.", "2:13: Left side cannot be assigned to"},
        TBuildErrorCase{"PascalScript", "var x: Integer;\nbegin with x do x := 1 end.", "2:13: Class type required"},
        // An operator whose operand is missing is an error where the operand should be.
        TBuildErrorCase{"PascalScript", "begin WriteLn(1 + 1 + in 2); end.", "1:22: Expression expected"},
        TBuildErrorCase{"JScript", "WriteLn(1 + 1 + in 2);", "1:16: Expression expected"},
        TBuildErrorCase{"C++Script", "{ WriteLn(1 + 1 + in 2); }", "1:18: Expression expected"},
        TBuildErrorCase{"BasicScript", "WriteLn(1 + 1 + = 2)\n", "1:16: Expression expected"},
        TBuildErrorCase{"PascalScript", "var x: Integer;\nbegin x := 1 + 1 + ; end.", "2:19: Expression expected"},
        TBuildErrorCase{"PascalScript", "begin y := 1 end.", "1:8: Undeclared identifier: 'y'"},
        // A return value in a procedure is an error, never a new variable.
        TBuildErrorCase{"C++Script", "void p() { return 5; }\n{ p(); }", "1:19: Undeclared identifier: 'Result'"},
        TBuildErrorCase{"BasicScript", "Sub P\n  Return 5\nEnd Sub\nP\n", "2:10: Undeclared identifier: 'Result'"},
        // Names are resolved at compile time with their arguments checked.
        TBuildErrorCase{"PascalScript", "procedure P(a: Integer; b: Integer = 5);\nbegin end;\nbegin P(1, 2, 3) end.",
                        "3:8: Too many actual parameters"},
        TBuildErrorCase{"PascalScript", "procedure P(a, b: Integer);\nbegin end;\nbegin P(1) end.",
                        "3:8: Not enough actual parameters"},
        TBuildErrorCase{"PascalScript", "var s: String;\nbegin s := 'ab'; WriteLn(s.Length) end.",
                        "2:34: Strings doesn't have properties or methods"},
        TBuildErrorCase{"PascalScript", "var a: array[0..2] of Integer;\nbegin a[1, 2] := 1 end.",
                        "2:9: Too many actual parameters"},
        TBuildErrorCase{"PascalScript", "var x: Integer;\nbegin WriteLn(x.y) end.", "2:18: Array type required"},
        TBuildErrorCase{"PascalScript", "var x: String;\nbegin x := @a.b end.", "2:13: Variable required"},
        TBuildErrorCase{"JScript", "var x = 1; var y = new x;", "1:25: Class type required"},
        TBuildErrorCase{"C++Script", "int x; { delete x; }", "1:18: Class type required"},
        // Constants, bounds and defaults are computed while compiling: no
        // script procedure may run then.
        TBuildErrorCase{"PascalScript", "function F: Integer;\nbegin WriteLn('ran'); Result := 2 end;\nconst c = F;\nbegin end.",
                        "3:12: Constant expression expected"},
        TBuildErrorCase{"PascalScript",
                        "function F: Integer;\nbegin Result := 2 end;\nvar a: array[0..F + 1] of Integer;\nbegin end.",
                        "3:18: Constant expression expected"},
        TBuildErrorCase{"PascalScript",
                        "function F: Integer;\nbegin Result := 2 end;\nprocedure P(n: Integer = F);\nbegin end;\nbegin end.",
                        "3:27: Constant expression expected"}));

// Library functions are fine in constants: they run no script code.
TEST(ConstantTest, LibraryFunctionsMayComputeConstants) {
  TScriptHost host;
  ASSERT_TRUE(host.CompileAndRun("const Crlf = Chr(13) + Chr(10); Half = Round(5 / 2);\n"
                                 "var a: array[1..Length('abc')] of Integer;\nbegin WriteLn(Length(Crlf)); "
                                 "WriteLn(Half); WriteLn(Length(a)) end."))
      << host.CompileError();
  EXPECT_EQ(host.Output(), "2\n2\n3\n");
}

// What a host variable holds is asked for only while the script runs; a member
// of a value not known at compile time is resolved on first use.
TEST(LateBindingTest, CompilingAsksNoHookAndMembersBindOnFirstUse) {
  TScriptHost host;
  int asked = 0;
  host.Script().SetOnGetVarValue([&](const AnsiString &name, TvnVarType, const Variant &) {
    ++asked;
    return name == "Host" ? Variant(QString("late")) : Variant::Null();
  });
  host.Script().AddVariable("Host", "Variant", Variant::Null());
  ASSERT_TRUE(host.Compile("var v: Variant;\nbegin v := Host; WriteLn(v[2]); WriteLn(Host[4]) end.")) << host.CompileError();
  EXPECT_EQ(asked, 0);
  host.Run();
  EXPECT_EQ(host.RunError().toStdString(), "");
  EXPECT_EQ(host.Output(), "a\ne\n");
  EXPECT_GT(asked, 0);
}

// Operators that read an Integer where it lives still ask a host variable's
// hook for its value, on either side and inside other operators.
TEST(ValueHookTest, IntegerOperatorsReadAHostVariableThroughItsHook) {
  TScriptHost host;
  host.Script().SetOnGetVarValue([](const AnsiString &name, TvnVarType, const Variant &old) {
    return name == "Live" ? Variant(old.ToInt() + 100) : Variant::Null();
  });
  host.Script().AddVariable("Live", "Integer", Variant(1));
  ASSERT_TRUE(host.CompileAndRun("var n: Integer;\nbegin n := 2; WriteLn(Live + 1); WriteLn(Live * n); "
                                 "WriteLn(n + Live); WriteLn(Live > 50); WriteLn((Live - n) mod 7 = 1) end."))
      << host.CompileError();
  EXPECT_EQ(host.Output(), "102\n202\n103\nTrue\nTrue\n");
}

TEST(LateBindingTest, AMemberOfNothingFailsWhenItRuns) {
  TScriptHost host;
  ASSERT_TRUE(host.Compile("var v: Variant;\nbegin WriteLn('before'); WriteLn(v.Caption) end.")) << host.CompileError();
  host.Run();
  EXPECT_EQ(host.Output(), "before\n");
  EXPECT_EQ(host.RunError().toStdString(), "Member Caption used on a Null or nil value");
}

// A jump taken outside every loop ends the main program; nothing of it is left
// for the next run, nor for a procedure called after it.
TEST(JumpFlagTest, AJumpOutsideEveryLoopIsGoneInTheNextRun) {
  for (const std::string jump : {"Break", "Continue", "Exit"}) {
    TScriptHost host;
    ASSERT_TRUE(host.Compile("var i: Integer;\nprocedure P;\nbegin for i := 1 to 2 do WriteLn(i) end;\n"
                             "begin WriteLn('run'); P; " + jump + "; WriteLn('not after " + jump + "') end."))
        << host.CompileError();
    host.Run();
    host.Run();
    EXPECT_EQ(host.RunError().toStdString(), "") << jump;
    EXPECT_EQ(host.Output(), "run\n1\n2\nrun\n1\n2\n") << jump;
    host.Script().CallFunction("P", Variant());
    EXPECT_EQ(host.Output(), "run\n1\n2\nrun\n1\n2\n1\n2\n") << jump;
  }
}

// Recursion without end is a script error, and the script runs again afterwards.
TEST(StackRoomTest, RunawayRecursionIsAStackOverflowError) {
  TScriptHost host;
  ASSERT_TRUE(host.Compile("var depth: Integer;\nfunction Deeper(n: Integer): Integer;\n"
                           "begin depth := n; Result := Deeper(n + 1) end;\n"
                           "begin depth := 0; Deeper(1) end."))
      << host.CompileError();
  host.Run();
  EXPECT_EQ(host.RunError().toStdString(), "Stack overflow");
  host.Run();
  EXPECT_EQ(host.RunError().toStdString(), "Stack overflow");
  EXPECT_GT(host.Script().FindLocal("depth")->ReadValue().ToInt(), 1000);
}

// Runs run with offset more bytes of the stack in use, so that a runaway
// recursion meets the stack limit at another point of its call chain.
[[gnu::noinline]] void RunWithStackInUse(std::size_t offset, const std::function<void()> &run) {
  auto *used = static_cast<volatile char *>(alloca(offset + 1));
  used[0] = 0;
  run();
  used[offset] = 0; // keeps the area in use until the run is over
}

// While the overflow unwinds, every finally block runs (the innermost one too,
// which starts right at the limit), and an except block handles the error.
TEST(StackRoomTest, EveryFinallyBlockRunsWhileAStackOverflowUnwinds) {
  TScriptHost host;
  ASSERT_TRUE(host.Compile("var entries, finallies: Integer;\nprocedure P;\nbegin\n  entries := entries + 1;\n"
                           "  try\n    P;\n  finally\n    finallies := finallies + 1;\n  end;\nend;\n"
                           "begin\n  entries := 0; finallies := 0;\n  try\n    P;\n  except\n"
                           "    WriteLn(ExceptionMessage);\n  end;\nend."))
      << host.CompileError();
  for (std::size_t offset = 0; offset < 1024; offset += 64) {
    host.ClearOutput();
    RunWithStackInUse(offset, [&] { host.Run(); });
    EXPECT_EQ(host.RunError().toStdString(), "") << offset;
    EXPECT_EQ(host.Output(), "Stack overflow\n") << offset;
    const int entries = host.Script().FindLocal("entries")->ReadValue().ToInt();
    EXPECT_GT(entries, 1000) << offset;
    EXPECT_EQ(host.Script().FindLocal("finallies")->ReadValue().ToInt(), entries) << offset;
  }
}

// The debugger hook may end the run: a loop without end stops at the line
// where the hook called Terminate, and that line's statement does not run.
TEST(TerminateTest, ALongLoopStopsAtTerminateFromTheLineHook) {
  TScriptHost host;
  ASSERT_TRUE(host.Compile("var i: Integer;\nbegin\n  i := 0;\n  while True do\n  begin\n    i := i + 1;\n"
                           "    WriteLn(i)\n  end\nend."))
      << host.CompileError();
  int lines = 0;
  host.Script().SetOnRunLine([&](TvnScript *, const AnsiString &, const AnsiString &pos) {
    ++lines;
    if (pos.rfind("7:", 0) == 0 && host.Output().size() >= 4) // the WriteLn after "1", "2"
      host.Script().Terminate();
  });
  host.Run();
  EXPECT_EQ(host.RunError().toStdString(), "");
  EXPECT_EQ(host.Output(), "1\n2\n");
  EXPECT_FALSE(host.Script().StopRequested());

  // Terminate reaches the procedure that runs the endless loop.
  TScriptHost spinning;
  ASSERT_TRUE(spinning.Compile("procedure Spin;\nvar n: Integer;\nbegin\n  n := 0;\n  repeat\n    n := n + 1;\n"
                               "    if n = 1000 then WriteLn('spinning')\n  until False\nend;\n"
                               "begin\n  Spin;\n  WriteLn('after')\nend."))
      << spinning.CompileError();
  lines = 0;
  spinning.Script().SetOnRunLine([&](TvnScript *, const AnsiString &, const AnsiString &) {
    if (++lines == 100000)
      spinning.Script().Terminate();
  });
  spinning.Run();
  EXPECT_EQ(spinning.Output(), "spinning\n");
  EXPECT_EQ(lines, 100000);
}

// A folded assignment at the line where the hook calls Terminate does not run,
// for each operator; before that every run of it did.
TEST(TerminateTest, AFoldedAssignmentDoesNotRunAtTheLineOfTerminate) {
  for (const std::string op : {"+ 1", "- 1", "* 2"}) {
    TScriptHost host;
    ASSERT_TRUE(host.Compile("var i: Integer;\nbegin\n  i := 1;\n  while True do\n    i := i " + op + "\nend."))
        << host.CompileError();
    int visits = 0;
    Variant atTerminate;
    host.Script().SetOnRunLine([&](TvnScript *, const AnsiString &, const AnsiString &pos) {
      if (pos.rfind("5:", 0) == 0 && ++visits == 4) {
        atTerminate = host.Script().ValueOf("i");
        host.Script().Terminate();
      }
    });
    host.Run();
    EXPECT_EQ(host.RunError().toStdString(), "") << op;
    const int expected = op == "+ 1" ? 4 : op == "- 1" ? -2 : 8; // three runs from 1
    EXPECT_EQ(atTerminate.ToInt(), expected) << op;
    EXPECT_EQ(host.Script().ValueOf("i").ToInt(), expected) << op;
  }
}

} // namespace
