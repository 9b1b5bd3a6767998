// The script program: its item registry and name lookup, registration of
// constants, variables, types and enumerations, modules and clearing, compiling
// through the installed compiler, running, stopping, calling procedures from
// the host, and the debugger's line records.
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "script/host_class.h"
#include "script/names.h"
#include "script_test_support.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::AddAssignment;
using qlx::test::AddCall;
using qlx::test::AddStatement;
using qlx::test::DeclareLocal;
using qlx::test::DeclareProcedure;
using qlx::test::Eval;

// Enters one constant and one class, so the clearing test can follow a plain item and a class
// entry that both come from a module.
class TMarkingModule : public TvnRTTIModule {
public:
  explicit TMarkingModule(TvnScript &script) : TvnRTTIModule(script) {
    script.AddConst("ModuleConst", "Integer", Variant(1));
    script.AddClass(HostClass<TComponent>(), "TPersistent");
  }
};

// The script starts with the core vocabulary only. A test that needs modules adds them itself.
class ScriptProgramTest : public ::testing::Test {
protected:
  void SetUp() override { qlx::test::AddCoreVocabulary(script); }
  TvnScript script{nullptr};
};

TEST_F(ScriptProgramTest, TheNewestItemOfANameIsFoundInAnyLetterCase) {
  // Each call-back keeps a copy of its own number, so the result tells which of two equally named
  // functions was called.
  auto answer = [](int value) {
    return [value](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &) { return Variant(value); };
  };
  script.AddMethod("function Answer: Integer", answer(1));
  // AddMethod accepts a name that is already taken and puts the new item in front of the old one,
  // unlike AddVariable, AddConst and AddType.
  script.AddMethod("function Answer: Integer", answer(2));
  EXPECT_EQ(Eval(script, "answer").ToInt(), 2);
  EXPECT_EQ(script.FindLocal("ANSWER"), script.FindLocal("Answer"));
  // National letters compare by the system code page's case rules.
  script.AddVariable(WideToSystem(QString::fromUtf8("Ärger")), "Integer", Variant(3));
  EXPECT_NE(script.FindLocal(WideToSystem(QString::fromUtf8("äRGER"))), nullptr);
  // The list stays sorted by name whatever the order of adding.
  for (int i = 1; i < script.Count(); ++i)
    EXPECT_LE(CompareNames(script.Names(i - 1), script.Names(i)), 0);
  // A pair that holds no variable-kind item is not found.
  script.Add("Hidden", std::make_unique<TObject>());
  EXPECT_EQ(script.FindLocal("Hidden"), nullptr);
}

TEST_F(ScriptProgramTest, LookupGoesFromAProcedureToItsDeclaringProgram) {
  script.AddVariable("x", "Integer", Variant(1));
  script.AddVariable("y", "Integer", Variant(2));
  TvnProcVariable *p = DeclareProcedure(script, "P", "Integer", {{"a", "Integer"}});
  // The local x hides the program's x, while y exists only in the program and is found there by
  // going outwards.
  TvnCustomVariable *local = DeclareLocal(*p, "x", "Integer");
  TvnScript &body = *p->LocalProgram();
  EXPECT_EQ(body.Find("x"), local);
  EXPECT_EQ(body.Find("y"), script.FindLocal("y"));
  EXPECT_EQ(body.Find("a"), p->Params(0));
  EXPECT_EQ(body.Find("Result"), p->ResultVariable());
  // Find goes on to the declaring program, FindLocal stops at the procedure's own items.
  EXPECT_EQ(body.FindLocal("y"), nullptr);
  // CallFunction looks only at the program's own items.
  EXPECT_TRUE(body.CallFunction("P", VarArrayOf({Variant(1)})).IsNull());
}

TEST_F(ScriptProgramTest, RegistrationsOfTakenNamesChangeNothing) {
  TvnCustomVariable *x = script.AddVariable("x", "Integer", Variant(5));
  // Only the name counts, in any letter case; the different type makes no difference. The null
  // result is how a caller learns that nothing was added.
  EXPECT_EQ(script.AddVariable("X", "String", Variant(QString("a"))), nullptr);
  EXPECT_EQ(script.AddConst("x", "Integer", Variant(6)), nullptr);
  EXPECT_EQ(script.AddType("x", fvtFloat), nullptr);
  EXPECT_EQ(script.FindLocal("x"), x);
  EXPECT_EQ(x->ReadValue().ToInt(), 5);
  // A class name taken here or in a parent program registers no class.
  script.AddVariable("TComponent", "Integer", Variant(0));
  EXPECT_EQ(script.AddClass(HostClass<TComponent>(), "TPersistent"), nullptr);
  TvnProcVariable *p = DeclareProcedure(script, "P", "", {});
  // The procedure's own list is empty, so the refusal can only come from looking at the parent
  // program, where the name belongs to an Integer variable.
  EXPECT_EQ(p->LocalProgram()->AddClass(HostClass<TComponent>(), "TPersistent"), nullptr);
  EXPECT_EQ(p->LocalProgram()->Count(), 0);
}

TEST_F(ScriptProgramTest, ConstantsVariablesAndTypesTakeTheKindOfTheirType) {
  // The value is converted when the constant is added: the string "12" is stored as the integer
  // 12.
  TvnCustomVariable *c = script.AddConst("Limit", "Integer", Variant(QString("12")));
  EXPECT_EQ(c->ReadValue().VarType(), varInteger);
  EXPECT_TRUE(c->ReadOnly());
  // A write to a constant is ignored without an error, so 12 stays.
  c->WriteValue(Variant(13));
  EXPECT_EQ(c->ReadValue().ToInt(), 12);

  TvnCustomVariable *n = script.AddVariable("n", "Integer", Variant(1));
  n->WriteValue(Variant(QString("42")));
  EXPECT_EQ(n->ReadValue().VarType(), varInteger);
  EXPECT_EQ(n->ReadValue().ToInt(), 42);
  // The conversion fails before anything is stored, so the variable keeps the earlier 42.
  EXPECT_THROW(n->WriteValue(Variant(QString("abc"))), EVariantTypeCastError);
  EXPECT_EQ(n->ReadValue().ToInt(), 42);

  EXPECT_EQ(script.AddVariable("f", "Double", Variant(1))->ReadValue().VarType(), varDouble);
  EXPECT_EQ(script.AddVariable("s", "String", Variant(7))->ReadValue().ToString(), "7");
  // A type name the script does not know is taken for a class.
  EXPECT_EQ(script.AddVariable("o", "TUnknownClass", Variant(0))->ValueType(), fvtClass);
  EXPECT_EQ(script.AddType("TMyInt", fvtInt)->ValueType(), fvtInt);
  // The alias behaves as the integer type it was made from, and the conversion rounds: 2.6 becomes
  // 3, where cutting off would give 2.
  EXPECT_EQ(script.AddVariable("m", "TMyInt", Variant(2.6))->ReadValue().ToInt(), 3);
}

TEST_F(ScriptProgramTest, EnumerationsAndSetsNumberTheirNames) {
  // The uneven spaces around the commas are deliberate: they must not become part of the names.
  script.AddEnum("TAlign", "alNone, alTop ,alBottom");
  // Set names are numbered as bits, 1, 2, 4, so they can be combined; plain enumeration names
  // count 0, 1, 2. Below, fsBold or fsUnderline is 1 or 4, which gives 5.
  script.AddEnumSet("TStyles", "fsBold, fsItalic, fsUnderline");
  EXPECT_EQ(script.FindLocal("TAlign")->ValueType(), fvtEnum);
  EXPECT_EQ(script.FindLocal("TStyles")->ValueType(), fvtEnum);
  const std::pair<const char *, int> values[] = {{"alNone", 0},  {"alTop", 1},    {"alBottom", 2},
                                                 {"fsBold", 1},  {"fsItalic", 2}, {"fsUnderline", 4}};
  for (const auto &[name, value] : values) {
    TvnCustomVariable *item = script.FindLocal(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_EQ(item->ReadValue().ToInt(), value) << name;
    EXPECT_TRUE(item->ReadOnly()) << name;
    EXPECT_EQ(item->ValueType(), fvtEnum) << name;
  }
  EXPECT_EQ(Eval(script, "fsBold or fsUnderline").ToInt(), 5);
}

TEST_F(ScriptProgramTest, VariablesReadThroughTheHostsValueHook) {
  // The hook is asked on reading and sees the stored value. Returning Null leaves that value as it
  // is, so Live reads as 1 + 100 = 101, Plain stays 1, and the sum is 102.
  script.SetOnGetVarValue([](const AnsiString &name, TvnVarType, const Variant &old) {
    return name == "Live" ? Variant(old.ToInt() + 100) : Variant::Null();
  });
  script.AddVariable("Live", "Integer", Variant(1));
  script.AddVariable("Plain", "Integer", Variant(1));
  EXPECT_EQ(Eval(script, "Live + Plain").ToInt(), 102);
  // SetVariable writes through the item, or adds a Variant variable.
  script.SetVariable("Plain", Variant(QString("5")));
  EXPECT_EQ(script.FindLocal("Plain")->ReadValue().VarType(), varInteger);
  script.SetVariable("Fresh", Variant(QString("text")));
  EXPECT_EQ(script.FindLocal("Fresh")->ValueType(), fvtVariant);
  EXPECT_EQ(Eval(script, "Fresh").ToString(), "text");
}

TEST_F(ScriptProgramTest, ModulesSurviveClearingAndOwnersRemoveTheirItems) {
  AddRTTIModule(&RTTIModuleClass<TMarkingModule>);
  script.AddRTTI();
  script.AddRTTI(); // once only
  // The module object is itself an item of the script, so counting these objects shows whether the
  // second AddRTTI added it again.
  int modules = 0;
  for (int i = 0; i < script.Count(); ++i)
    modules += dynamic_cast<TMarkingModule *>(script.Items(i)) != nullptr;
  EXPECT_EQ(modules, 1);
  EXPECT_TRUE(script.ModulesAdded());
  // The registration mark is the owner only while modules register; afterwards the current owner
  // is null again.
  EXPECT_EQ(script.CurrentOwner(), nullptr);
  EXPECT_EQ(script.FindLocal("ModuleConst")->OwnerTag(), TvnScript::RegistrationMark());

  // Only the address matters here: it is a tag that no other owner has.
  const int host = 0;
  script.SetCurrentOwner(&host);
  script.AddVariable("HostVar", "Integer", Variant(1));
  script.SetCurrentOwner(nullptr);
  script.AddVariable("Other", "Integer", Variant(1));
  AddCall(script, "Other");
  script.AddCodeLine("", "3:1");

  // Removes the items carrying this tag, and with them the compiled statements and line records of
  // the whole program. Other has a different owner and stays.
  script.ClearItems(&host);
  EXPECT_EQ(script.FindLocal("HostVar"), nullptr);
  EXPECT_NE(script.FindLocal("Other"), nullptr);
  EXPECT_EQ(script.MainBlock().Count(), 0);
  EXPECT_FALSE(script.IsExecutableLine(3, ""));
  script.AddCodeLine("", "5:1");
  EXPECT_EQ(script.ExecutableLines().Strings(0), "=5,");
  EXPECT_FALSE(script.IsExecutableLine(3, ""));

  script.SetErrorText("old error");
  // Removes whatever lacks the registration mark, which includes the core vocabulary's Integer.
  // The constant and the class entered by the module stay.
  script.Clear();
  EXPECT_EQ(script.FindLocal("Other"), nullptr);
  EXPECT_EQ(script.FindLocal("Integer"), nullptr);
  EXPECT_NE(script.FindLocal("ModuleConst"), nullptr);
  EXPECT_NE(script.FindClass("TComponent"), nullptr);
  EXPECT_TRUE(script.ErrorText().isEmpty());

  script.ClearRTTI();
  EXPECT_EQ(script.FindLocal("ModuleConst"), nullptr);
  EXPECT_EQ(script.Count(), 0);
  EXPECT_FALSE(script.ModulesAdded());
  RemoveRTTIModule(&RTTIModuleClass<TMarkingModule>);
}

// Stands in for the real compiler and reports failure only through the error fields, which is how
// Compile learns the outcome.
void FailingCompiler(TvnScript &script) {
  if (script.ProgramText().find("bad") != AnsiString::npos) {
    script.SetErrorText("Expected ';'");
    script.SetErrorPlace("2:5");
    return;
  }
  // Leaves a place without an error text, so the test can check that a successful Compile clears
  // it.
  script.SetErrorPlace("9:9"); // cleared on success
}

TEST_F(ScriptProgramTest, CompileReportsThroughTheErrorFields) {
  script.Lines().SetText("begin\nbad\nend.");
  // With no compiler installed Compile does not throw; it returns false and gives a reason in the
  // error text.
  SetScriptCompiler(nullptr);
  EXPECT_FALSE(script.Compile());
  EXPECT_FALSE(script.ErrorText().isEmpty());

  SetScriptCompiler(&FailingCompiler);
  EXPECT_FALSE(script.Compile());
  EXPECT_EQ(script.ErrorText(), "Expected ';'");
  EXPECT_EQ(script.ErrorPlace(), "2:5");
  // Program text carries CR LF line ends whatever the lines were split from.
  EXPECT_EQ(script.ProgramText(), "begin\r\nbad\r\nend.\r\n");

  // The text no longer contains "bad", so the compile succeeds. The error text of the failed
  // attempt must be gone as well.
  script.Lines().SetText("begin end.");
  EXPECT_TRUE(script.Compile());
  EXPECT_TRUE(script.ErrorText().isEmpty());
  EXPECT_TRUE(script.ErrorPlace().empty());

  // An unknown language is raised as an exception, unlike an error in the program, which makes
  // Compile return false.
  script.SetSyntaxType("Klingon");
  try {
    script.Compile();
    FAIL() << "an unknown dialect compiled";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "Language 'Klingon' not found");
  }
  // The installed compiler is shared by all scripts, so it has to be removed before other tests
  // run.
  SetScriptCompiler(nullptr);
}

TEST_F(ScriptProgramTest, TerminateStopsTheRunAfterTheCurrentStatement) {
  int steps = 0;
  TvnProcVariable *p = DeclareProcedure(script, "P", "", {});
  AddStatement(*p->LocalProgram(), [&] { ++steps; });
  AddStatement(*p->LocalProgram(), [&] { ++steps; });
  AddStatement(script, [&] { ++steps; });
  // Terminate is called in the middle of this statement, which still ends normally. The count is 2
  // from the first two statements; the third never runs, nor does Execute enter P by itself.
  AddStatement(script, [&] {
    ++steps;
    script.Terminate();
  });
  AddStatement(script, [&] { ++steps; });
  script.Execute();
  EXPECT_EQ(steps, 2);
  // The stop request ends with the run it stopped. If it stayed set, the call of P below would not
  // get through both of its statements.
  EXPECT_FALSE(script.StopRequested());
  EXPECT_FALSE(script.InExecution());
  // A procedure called afterwards runs completely.
  steps = 0;
  script.CallFunction("P", Variant());
  EXPECT_EQ(steps, 2);
}

TEST_F(ScriptProgramTest, CallFunctionPassesArgumentsAndCallFunctionVarReturnsThem) {
  // The third field, true, makes b a var parameter, so its final value is returned to the caller
  // of CallFunctionVar.
  TvnProcVariable *p = DeclareProcedure(script, "Twice", "Integer", {{"a", "Integer"}, {"b", "Integer", true}});
  AddAssignment(*p->LocalProgram(), "b", "a * 2");
  AddAssignment(*p->LocalProgram(), "Result", "b + 1");
  // With a = 5, b becomes 10 and the result 10 + 1 = 11. The 0 passed for b is overwritten, and
  // the array then holds 10 at index 1.
  Variant params = VarArrayOf({Variant(5), Variant(0)});
  EXPECT_EQ(script.CallFunctionVar("Twice", params).ToInt(), 11);
  EXPECT_EQ(VarArrayGet(params, {1}).ToInt(), 10);
  EXPECT_EQ(script.CallFunction("twice", VarArrayOf({Variant(1)})).ToInt(), 3);
  EXPECT_TRUE(script.CallFunction("Missing", Variant()).IsNull());
  // More values than parameters: the first ones are assigned, then an error.
  EXPECT_THROW(script.CallFunction("Twice", VarArrayOf({Variant(7), Variant(0), Variant(0)})), EListError);
  // The 7 shows that a was already assigned when the surplus value raised the error; the call does
  // not undo it.
  EXPECT_EQ(p->Params(0)->StoredValue().ToInt(), 7);
  // The error says which procedure and what does not match, for both calls.
  for (const bool byReference : {false, true}) {
    // Made anew for each pass, because CallFunctionVar takes the array by reference and may change
    // it.
    Variant extra = VarArrayOf({Variant(7), Variant(0), Variant(0)});
    try {
      byReference ? script.CallFunctionVar("Twice", extra) : script.CallFunction("Twice", extra);
      ADD_FAILURE() << "no error";
    } catch (const EListError &e) {
      EXPECT_EQ(e.Message().toStdString(), "Procedure Twice is called with 3 arguments but declares 2 parameters");
    }
  }
  // An array that does not start at 0.
  EXPECT_THROW(script.CallFunction("Twice", VarArrayCreate({1, 2}, varVariant)), EVariantError);
}

TEST_F(ScriptProgramTest, RunLineReachesTheNearestHookAndLinesAreRecorded) {
  std::vector<std::string> calls;
  // The hook is set on the main program only. The sender tells which program the line belongs to.
  script.SetOnRunLine([&](TvnScript *sender, const AnsiString &unit, const AnsiString &pos) {
    calls.push_back((sender == &script ? "main " : "local ") + unit + " " + pos);
  });
  TvnProcVariable *p = DeclareProcedure(script, "P", "", {});
  // The procedure's program has no hook of its own, so the call goes outwards to the main one,
  // still with the local program as sender.
  p->LocalProgram()->RunLine("", "4:3");
  script.RunLine("Unit1", "7:1");
  EXPECT_EQ(calls, (std::vector<std::string>{"local  4:3", "main Unit1 7:1"}));

  script.AddCodeLine("", "3:5");
  // The same line at another column adds nothing: only line numbers are kept, each once.
  script.AddCodeLine("", "3:9");
  script.AddCodeLine("", "12:1");
  script.AddCodeLine("Unit1", "2:1");
  script.AddCodeLine("UNIT1", "2:7");
  // Units are matched in any letter case and keep their first spelling. Lines stay in the order
  // recorded, so Unit1 lists 2 before 1.
  script.AddCodeLine("unit1", "1:1");
  EXPECT_EQ(script.ExecutableLines().Count(), 2);
  EXPECT_EQ(script.ExecutableLines().Strings(0), "=3,12,");
  EXPECT_EQ(script.ExecutableLines().Strings(1), "Unit1=2,1,");
  EXPECT_TRUE(script.IsExecutableLine(3, ""));
  EXPECT_TRUE(script.IsExecutableLine(12, ""));
  EXPECT_FALSE(script.IsExecutableLine(1, ""));
  EXPECT_FALSE(script.IsExecutableLine(2, ""));
  EXPECT_TRUE(script.IsExecutableLine(2, "unit1"));
  EXPECT_FALSE(script.IsExecutableLine(3, "Unit2"));
}

} // namespace
