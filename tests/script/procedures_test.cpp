// Script procedures: recursion, var parameters of recursive calls, re-entry
// from host call-backs, Evaluate inside a running procedure, and the array and
// string indexers.
#include "platform/rtl/exceptions.h"
#include "script/helpers.h"
#include "script_test_support.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::AddAssignment;
using qlx::test::AddCall;
using qlx::test::AddStatement;
using qlx::test::BuildDesignator;
using qlx::test::BuildExpression;
using qlx::test::DeclareLocal;
using qlx::test::DeclareProcedure;
using qlx::test::Eval;

int gModuleInstances = 0;

class TCountingModule : public TvnRTTIModule {
public:
  explicit TCountingModule(TvnScript &script) : TvnRTTIModule(script) { ++gModuleInstances; }
};

// Compiles what Evaluate gives a PascalScript temporary program: one function
// returning the expression. Stands in for the parser and builder.
void CompileEvaluateFunction(TvnScript &script) {
  const std::string head = "function vnEvaluateFUNC: Variant; begin Result := ";
  const std::string tail = " end; begin end.";
  std::string text = script.ProgramText();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  if (text.rfind(head, 0) != 0 || text.size() < head.size() + tail.size()) {
    script.SetErrorText("unexpected program text");
    return;
  }
  const std::string expression = text.substr(head.size(), text.size() - head.size() - tail.size());
  try {
    TvnProcVariable *function = DeclareProcedure(script, "vnEvaluateFUNC", "Variant", {});
    AddAssignment(*function->LocalProgram(), "Result", expression);
  } catch (const Exception &e) {
    script.SetErrorText(e.Message());
    script.SetErrorPlace("1:1");
  }
}

class ProcedureTest : public ::testing::Test {
protected:
  void SetUp() override { qlx::test::AddCoreVocabulary(script); }
  TvnScript script{nullptr};
};

// Reads flow through an if: cond ? then : else, for bodies built in C++.
void AddIf(TvnScript &program, const std::string &condition, const std::string &target, const std::string &thenValue,
           const std::string &elseValue) {
  std::shared_ptr<TvnExpression> test = BuildExpression(program, condition);
  std::shared_ptr<TvnDesignator> designator = BuildDesignator(program, target);
  std::shared_ptr<TvnExpression> yes = BuildExpression(program, thenValue);
  std::shared_ptr<TvnExpression> no = BuildExpression(program, elseValue);
  AddStatement(program, [=] { designator->WriteValue(test->ReadValue().ToBool() ? yes->ReadValue() : no->ReadValue()); });
}

TEST_F(ProcedureTest, RecursiveFunctionSeesItsOwnParameterAtEveryLevel) {
  TvnProcVariable *fact = DeclareProcedure(script, "Fact", "Integer", {{"n", "Integer"}});
  TvnScript &body = *fact->LocalProgram();
  DeclareLocal(*fact, "before", "Integer");
  AddAssignment(body, "before", "n");
  // The parameter and the local are read after the inner call has returned.
  AddIf(body, "n <= 1", "Result", "1", "Fact(n - 1) * (before + n) div 2");
  EXPECT_EQ(Eval(script, "Fact(5)").ToInt(), 120);
  EXPECT_EQ(Eval(script, "Fact(1) + Fact(3)").ToInt(), 7);
  EXPECT_FALSE(fact->Running());
}

// An argument computed as an Integer reaches the parameter as the variant
// operators would give it, also where it leaves the 32-bit range or fails.
TEST_F(ProcedureTest, IntegerArgumentsArriveAsTheVariantOperatorsGiveThem) {
  TvnProcVariable *same = DeclareProcedure(script, "Same", "Variant", {{"v", "Variant"}});
  AddAssignment(*same->LocalProgram(), "Result", "v");
  const auto outcome = [this](const std::string &text) {
    try {
      const Variant value = Eval(script, text);
      return std::to_string(value.VarType()) + ":" + value.ToString().toStdString();
    } catch (const Exception &e) {
      return "error: " + e.Message().toStdString();
    }
  };
  TvnCustomVariable *a = script.AddVariable("a", "Integer", Variant(0));
  for (const int value : {5, 2147483647, -2147483647 - 1}) {
    a->SetStoredValue(Variant(value));
    for (const char *text : {"a + 1", "a - 1", "a * 2", "a div 0", "a mod -1", "(a mod 7) * 3"})
      EXPECT_EQ(outcome(std::string("Same(") + text + ")"), outcome(text)) << text << " with a = " << value;
  }
}

// Frames learn the procedure's items once; a local declared after the
// procedure has run is kept for the running calls as the others are.
TEST_F(ProcedureTest, LocalAddedAfterARunIsKeptAcrossRecursiveCalls) {
  TvnProcVariable *digits = DeclareProcedure(script, "Digits", "Integer", {{"n", "Integer"}});
  TvnScript &body = *digits->LocalProgram();
  AddIf(body, "n <= 0", "Result", "0", "Digits(n - 1) * 10 + n");
  EXPECT_EQ(Eval(script, "Digits(3)").ToInt(), 123);

  DeclareLocal(*digits, "late", "Integer");
  body.MainBlock().Clear();
  AddAssignment(body, "late", "n");
  AddIf(body, "n <= 0", "Result", "0", "Digits(n - 1) * 10 + late");
  EXPECT_EQ(Eval(script, "Digits(3)").ToInt(), 123);
}

// A var argument that is a local of the running call receives the inner call's
// result, and keeps it after the frame of the outer call comes back.
TEST_F(ProcedureTest, VarArgumentLocalOfARecursiveCallKeepsTheInnerResult) {
  TvnProcVariable *p = DeclareProcedure(script, "P", "", {{"n", "Integer"}, {"r", "Integer", true}});
  TvnScript &body = *p->LocalProgram();
  DeclareLocal(*p, "t", "Integer");
  std::shared_ptr<TvnExpression> isZero = BuildExpression(body, "n = 0");
  std::shared_ptr<TvnDesignator> r = BuildDesignator(body, "r");
  std::shared_ptr<TvnDesignator> inner = BuildDesignator(body, "P(n - 1, t)");
  std::shared_ptr<TvnExpression> product = BuildExpression(body, "t * n");
  AddStatement(body, [=] {
    if (isZero->ReadValue().ToBool()) {
      r->WriteValue(Variant(1));
      return;
    }
    inner->ReadValue();
    r->WriteValue(product->ReadValue());
  });
  script.AddVariable("v", "Integer", Variant(0));
  Eval(script, "P(4, v)");
  EXPECT_EQ(script.FindLocal("v")->ReadValue().ToInt(), 24);
}

// A host call-back that calls the running procedure again (an event, a
// CallFunction) leaves the running call's parameters and locals intact.
TEST_F(ProcedureTest, ReentryThroughAHostCallBackKeepsTheRunningFrame) {
  std::vector<std::pair<int, int>> seen;
  script.AddMethod("procedure CallBack(n: Integer)",
                   [this](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) {
                     const int n = caller.ParamValue(0).ToInt();
                     if (n > 0)
                       script.CallFunction("Q", VarArrayOf({Variant(n - 1)}));
                     return Variant(0);
                   });
  script.AddMethod("procedure Record(n, x: Integer)",
                   [&seen](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) {
                     seen.emplace_back(caller.ParamValue(0).ToInt(), caller.ParamValue(1).ToInt());
                     return Variant(0);
                   });
  TvnProcVariable *q = DeclareProcedure(script, "Q", "", {{"n", "Integer"}});
  DeclareLocal(*q, "x", "Integer");
  AddAssignment(*q->LocalProgram(), "x", "n * 10");
  AddCall(*q->LocalProgram(), "CallBack(n)");
  AddCall(*q->LocalProgram(), "Record(n, x)");
  script.CallFunction("Q", VarArrayOf({Variant(2)}));
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 0}, {1, 10}, {2, 20}}));
}

TEST_F(ProcedureTest, FunctionsWithoutResultAssignmentAnswerTheEmptyValueOfTheirKind) {
  DeclareProcedure(script, "NoInt", "Integer", {});
  DeclareProcedure(script, "NoString", "String", {});
  DeclareProcedure(script, "NoVariant", "Variant", {});
  DeclareProcedure(script, "Proc", "", {});
  EXPECT_EQ(Eval(script, "NoInt").VarType(), varInteger);
  EXPECT_EQ(Eval(script, "NoInt").ToInt(), 0);
  EXPECT_EQ(Eval(script, "NoString").ToString(), "");
  EXPECT_TRUE(Eval(script, "NoVariant").IsEmpty());
  EXPECT_TRUE(script.CallFunction("Proc", Variant()).IsNull());
}

TEST_F(ProcedureTest, ErrorsLeaveTheProcedureAndItsFlagsReset) {
  script.AddMethod("procedure Fail", [](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &) -> Variant {
    throw Exception("host failure");
  });
  TvnProcVariable *p = DeclareProcedure(script, "P", "", {});
  AddCall(*p->LocalProgram(), "Fail");
  AddCall(script, "P");
  EXPECT_THROW(script.Execute(), Exception);
  EXPECT_FALSE(p->Running());
  EXPECT_FALSE(p->LocalProgram()->InExecution());
  EXPECT_FALSE(script.InExecution());
  EXPECT_EQ(script.RunningProgram(), nullptr);
}

TEST_F(ProcedureTest, EvaluateInsideARunningProcedureUsesItsScopeAndTheExistingModules) {
  AddRTTIModule(&RTTIModuleClass<TCountingModule>);
  SetScriptCompiler(&CompileEvaluateFunction);
  gModuleInstances = 0;
  script.AddRTTI();
  EXPECT_EQ(gModuleInstances, 0); // until the list is first used

  std::vector<Variant> answers;
  script.AddMethod("procedure Probe", [&](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &) {
    answers.push_back(script.Evaluate("n * 10"));
    answers.push_back(script.Evaluate("n"));
    answers.push_back(script.Evaluate("n *"));
    return Variant(0);
  });
  EXPECT_EQ(gModuleInstances, 1);
  TvnProcVariable *p = DeclareProcedure(script, "P", "", {{"n", "Integer"}});
  AddCall(*p->LocalProgram(), "Probe");
  AddCall(script, "P(4)");
  script.Execute();

  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].ToInt(), 40);
  EXPECT_EQ(answers[1].ToInt(), 4);
  EXPECT_EQ(answers[2].VarType(), varOleStr); // the compile message
  EXPECT_FALSE(answers[2].ToString().isEmpty());
  EXPECT_EQ(gModuleInstances, 1);
  EXPECT_EQ(script.Evaluate("6 * 7").ToInt(), 42);

  // A script whose chain has no modules gives the temporary program its own.
  TvnScript bare(nullptr);
  qlx::test::AddCoreVocabulary(bare);
  EXPECT_EQ(bare.Evaluate("1 + 1").ToInt(), 2);
  EXPECT_EQ(gModuleInstances, 2);

  SetScriptCompiler(nullptr);
  RemoveRTTIModule(&RTTIModuleClass<TCountingModule>);
}

TEST_F(ProcedureTest, ArrayIndexerReadsAndWritesUpToTheHelpersDimensions) {
  Variant grid = VarArrayCreate({0, 1, 0, 2}, varVariant);
  VarArrayPut(grid, Variant(12), {1, 2});
  script.AddVariable("g", "Variant", grid);
  EXPECT_EQ(Eval(script, "g[1, 2]").ToInt(), 12);
  BuildDesignator(script, "g[0, 1]")->WriteValue(Variant(5));
  EXPECT_EQ(Eval(script, "g[0, 1] + g[1, 2]").ToInt(), 17);
  EXPECT_THROW(Eval(script, "g[2, 0]"), EVariantError);

  // Four dimensions are more than the shared indexer's three: an error, not Null.
  script.AddVariable("h", "Variant", VarArrayCreate({0, 1, 0, 1, 0, 1, 0, 1}, varVariant));
  EXPECT_THROW(Eval(script, "h[0, 0, 0]"), EVariantBadIndexError);
  EXPECT_THROW(BuildDesignator(script, "h[0, 0, 0]")->WriteValue(Variant(1)), EVariantBadIndexError);

  // An array variable declared with four dimensions has an indexer for four.
  TvnArrayHelper *indexer = script.Add("", std::make_unique<TvnArrayHelper>("", "Integer", fvtInt, 4));
  auto *four = script.Add("four", std::make_unique<TvnVariable>("four", "Integer", fvtArray));
  four->SetStoredValue(VarArrayCreate({0, 1, 0, 1, 0, 1, 1, 2}, varVariant));
  four->SetLinkedItem(indexer);
  auto element = BuildDesignator(script, "four[1, 0, 1, 2]");
  EXPECT_EQ(element->Shape(), dsArrayIndex);
  element->WriteValue(Variant(9));
  EXPECT_EQ(Eval(script, "four[1, 0, 1, 2]").ToInt(), 9);
}

TEST_F(ProcedureTest, StringIndexesOutsideTheTextAreErrors) {
  script.AddVariable("v", "Variant", Variant(QString("abc")));
  auto *s = script.Add("s", std::make_unique<TvnStringVariable>("s", "String", fvtString));
  s->WriteValue(Variant(QString("xyz")));
  EXPECT_EQ(BuildDesignator(script, "s[2]")->Shape(), dsStringIndex);
  EXPECT_EQ(Eval(script, "s[2] + v[3]").ToString(), "yc");
  BuildDesignator(script, "s[1]")->WriteValue(Variant(QString("Q!")));
  BuildDesignator(script, "v[1]")->WriteValue(Variant(QString("B")));
  EXPECT_EQ(s->ReadValue().ToString(), "Qyz");
  EXPECT_EQ(script.FindLocal("v")->ReadValue().ToString(), "Bbc");
  for (const char *text : {"s[0]", "s[4]", "v[0]", "v[4]", "s[-1]"}) {
    EXPECT_THROW(Eval(script, text), ERangeError) << text;
    EXPECT_THROW(BuildDesignator(script, text)->WriteValue(Variant(QString("x"))), ERangeError) << text;
  }
  EXPECT_EQ(s->ReadValue().ToString(), "Qyz");
  // An empty text writes character 0 rather than reading past its end.
  BuildDesignator(script, "s[3]")->WriteValue(Variant(QString()));
  EXPECT_EQ(s->ReadValue().ToString(), QString("Qy") + QChar(0));
}

} // namespace
