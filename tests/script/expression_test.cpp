// Expression trees: operator priorities per dialect, short-circuit rules, type
// checking, the operators the tree adds to variant arithmetic (string
// concatenation, in, is), assignment folding, and a cross-check of priorities
// and variant operations against Free Pascal.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "script/messages.h"
#include "script/set_expression.h"
#include "script_test_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>

namespace {

using qlx::test::BuildExpression;
using qlx::test::Eval;

// Gives each test a script of its own, filled with the core vocabulary, and fixed format settings.
// Tests compare values as text, so a result such as "3.5" depends on the decimal separator in
// force.
class ExpressionTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The settings are global to the process. They are saved before being overwritten, and
    // TearDown puts them back for the tests that follow.
    saved_ = FormatSettings();
    FormatSettings() = DefaultFormatSettings();
    qlx::test::AddCoreVocabulary(script);
  }
  void TearDown() override { FormatSettings() = saved_; }

  // Returns the variable itself, so that a test can compare its address with what an expression
  // exposes or read it after a write.
  TvnCustomVariable *Var(const char *name, const char *type, const Variant &value) {
    return script.AddVariable(name, type, value);
  }
  // The incompatibility message of the builder, or empty text when the expression builds.
  std::string BuildError(const std::string &text, const qlx::test::TOperatorMap &ops = qlx::test::PascalOperators()) {
    // Building alone is enough to get the message, since operand kinds are checked before anything
    // is evaluated. Exceptions of other classes pass through and fail the test.
    try {
      BuildExpression(script, text, ops);
      return {};
    } catch (const Exception &e) {
      return e.Message().toStdString();
    }
  }

  TvnScript script{nullptr};

private:
  TFormatSettings saved_;
};

std::string Text(const Variant &v) { return VarToStr(v).toStdString(); }

// The dialect selects the operator table; the result is compared as text, so the type of the value
// is not checked here.
struct PrecedenceCase {
  const char *dialect;
  const char *text;
  const char *value;
};

// The same priorities hold in every dialect; only the spellings differ.
TEST_F(ExpressionTest, OperatorPrecedencePerDialect) {
  // The rows are chosen so that a wrong priority changes the result. "1 shl 2 + 1" is 4 + 1 = 5,
  // but would be 8 if the addition came first. "True or False and False" is True because "and"
  // binds tighter; read from left to right it would be False. "5 ^ 1 + 1" is 4 + 1 = 5, against 7
  // if the addition came first.
  const PrecedenceCase cases[] = {
      {"PascalScript", "1 + 2 * 3", "7"},
      {"PascalScript", "(1 + 2) * 3", "9"},
      {"PascalScript", "10 - 4 - 3", "3"},
      {"PascalScript", "-2 * 3", "-6"},
      {"PascalScript", "not True = False", "True"},
      {"PascalScript", "2 * 3 div 4", "1"},
      {"PascalScript", "20 div 2 mod 3", "1"},
      {"PascalScript", "1 + 2 = 3", "True"},
      {"PascalScript", "True or False and False", "True"},
      {"PascalScript", "1 shl 2 + 1", "5"},
      {"PascalScript", "-(2 + 3) * 2", "-10"},
      {"PascalScript", "2 - -3", "5"},
      {"C++Script", "1 + 2 * 3", "7"},
      {"C++Script", "10 % 4 * 2", "4"},
      {"C++Script", "!true == false", "True"},
      {"C++Script", "true || false && false", "True"},
      {"C++Script", "1 << 3 >> 1", "4"},
      {"C++Script", "6 & 3 | 8", "10"},
      {"C++Script", "2 + 3 != 5", "False"},
      {"C++Script", "5 ^ 1 + 1", "5"}, // "^" (xor) shares the additive priority

      {"JScript", "(8 - 2) / 4", "1.5"},
      {"JScript", "!(1 > 2) && (3 <= 3)", "True"},
      {"BasicScript", "7 \\ 2 * 2", "6"},
      {"BasicScript", "1 & 2", "3"},
      {"BasicScript", "Not 1 = -2", "True"},
      {"BasicScript", "10 Mod 4 + 1", "3"},
  };
  for (const PrecedenceCase &c : cases) {
    // C++Script and JScript both fall through to the C operators, so a misspelt dialect name in
    // the table would use them too.
    const auto &ops = std::string(c.dialect) == "BasicScript" ? qlx::test::BasicOperators()
                      : std::string(c.dialect) == "PascalScript" ? qlx::test::PascalOperators()
                                                                  : qlx::test::COperators();
    EXPECT_EQ(Text(Eval(script, c.text, ops)), c.value) << c.dialect << ": " << c.text;
  }
}

// The tree's priorities together with the variant operations give what Free
// Pascal gives for the same Pascal expressions over variants.
TEST_F(ExpressionTest, PascalExpressionsMatchFreePascal) {
  std::string output;
  std::string why;
  if (!qlx::test::RunPascalProgram("expression_reference.pas", {}, output, why))
    GTEST_SKIP() << why;
  // These names and values have to agree with the ones behind the reference lines, since the left
  // side of each line is evaluated here against them. Declaring them as Variant makes the result
  // type follow from the values.
  Var("i7", "Variant", Variant(7));
  Var("i2", "Variant", Variant(2));
  Var("i3", "Variant", Variant(3));
  Var("d", "Variant", Variant(2.5));
  Var("s", "Variant", Variant(QString("10")));
  Var("t", "Variant", Variant(true));
  Var("f", "Variant", Variant(false));
  std::stringstream lines(output);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // A line reads "expression => type value". The part before the arrow is evaluated, and the
    // line is then rebuilt from the result, so the variant type code is compared as well as the
    // text.
    const std::size_t arrow = line.find(" => ");
    ASSERT_NE(arrow, std::string::npos) << line;
    const std::string text = line.substr(0, arrow);
    const Variant value = Eval(script, text);
    EXPECT_EQ(text + " => " + std::to_string(value.VarType()) + " " + Text(value), line);
  }
  // Guards against a reference program that prints little or nothing, for which the loop would
  // pass without checking much.
  EXPECT_GE(count, 30);
}

// Replaces the Pascal words "and", "or" and "not" of text by a dialect's spellings.
std::string Respell(std::string text, const char *andWord, const char *orWord, const char *notWord) {
  // A word is replaced only at the start of the text or after a blank, and with a blank behind it,
  // so letters inside a longer name stay as they are. The search goes on one character after the
  // match; this keeps it from looping forever when the spelling equals the word, as it does for
  // Pascal.
  const std::pair<const char *, const char *> words[] = {{"and", andWord}, {"or", orWord}, {"not", notWord}};
  for (const auto &[word, spelling] : words)
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
      if ((at == 0 || text[at - 1] == ' ') && text[at + std::strlen(word)] == ' ')
        text.replace(at, std::strlen(word), spelling);
  return text;
}

// Counts the calls of a function on the right side to see whether it was evaluated. The result
// alone could not tell: "False and Touch(True)" is False either way.
TEST_F(ExpressionTest, BooleanAndOrSkipTheRightSideOnlyForTwoBooleansInEveryDialect) {
  // Shared by both host functions through a reference capture, so it has to outlive the script
  // calls and be reset before each evaluation.
  int calls = 0;
  script.AddMethod("function Touch(Answer: Boolean): Boolean",
                   [&calls](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) {
                     ++calls;
                     return caller.ParamValue(0);
                   });
  // Differs from Touch in its declared kind alone. With a Variant on the right, the left value
  // must not decide the result early.
  script.AddMethod("function TouchV(Answer: Variant): Variant",
                   [&calls](TObject *, const TvnHostClass *, const AnsiString &, TvnMethodHelper &caller) {
                     ++calls;
                     return caller.ParamValue(0);
                   });
  Var("v", "Variant", Variant(false));
  struct Case {
    const char *text;
    int calls;
    const char *value;
  };
  // The declared kinds count, not the values held: v contains False but is a Variant, so "v and
  // Touch(True)" still makes its call. "not False" is a Boolean result with the value True, so the
  // "or" after it skips Touch.
  const Case cases[] = {
      {"False and Touch(True)", 0, "False"}, {"True and Touch(False)", 1, "False"},
      {"True or Touch(False)", 0, "True"},   {"False or Touch(True)", 1, "True"},
      {"v and Touch(True)", 1, "False"},     {"False and TouchV(True)", 1, "False"},
      {"not False or Touch(True)", 0, "True"},
  };
  struct Dialect {
    const qlx::test::TOperatorMap &ops;
    const char *andWord;
    const char *orWord;
    const char *notWord;
  };
  const Dialect dialects[] = {{qlx::test::PascalOperators(), "and", "or", "not"},
                              {qlx::test::COperators(), "&&", "||", "!"},
                              {qlx::test::BasicOperators(), "And", "Or", "Not"}};
  for (const Dialect &d : dialects)
    for (const Case &c : cases) {
      const std::string text = Respell(c.text, d.andWord, d.orWord, d.notWord);
      // Reset here so that the count belongs to this one expression.
      calls = 0;
      EXPECT_EQ(Text(Eval(script, text, d.ops)), c.value) << text;
      EXPECT_EQ(calls, c.calls) << text;
    }
}

TEST_F(ExpressionTest, IncompatibleOperandsAreReportedAtTheirOperator) {
  Var("n", "Integer", Variant(1));
  Var("b", "Boolean", Variant(true));
  Var("s", "String", Variant(QString("x")));
  Var("e", "Extended", Variant(1.5));
  // Taken from the message table instead of being written out, so the test does not depend on the
  // wording.
  const std::string incompatible = ScriptMessage(SIncompatibleTypes).toStdString();
  struct Case {
    const char *text;
    const char *position; // empty: compatible
  };
  // Positions are line:column, counted from 1, and point at the operator rather than at an
  // operand. In "'abc' - 1" the quoted text fills columns 1 to 5 and the minus is at 7; in "1 + (s
  // - 1)" the inner minus is at 8.
  const Case cases[] = {
      {"'abc' - 1", "1:7"}, {"s * 2", "1:3"},    {"b + 1", "1:3"},       {"n + s", "1:3"},
      {"b < True", "1:3"},  {"-s", "1:1"},       {"1 + (s - 1)", "1:8"}, {"s + s = 'xx'", ""},
      {"n + e", ""},        {"e + n", ""},       {"b = not b", ""},      {"n = 1.5", ""},
      {"s in ['a']", ""},   {"n * e > 2", ""},   {"not n", ""},
  };
  for (const Case &c : cases) {
    const std::string error = BuildError(c.text);
    if (*c.position)
      EXPECT_EQ(error, incompatible + " at " + c.position) << c.text;
    else
      EXPECT_EQ(error, "") << c.text;
  }
  // A text followed by "&" is refused in the dialect that concatenates with it.
  EXPECT_EQ(BuildError("'a' & 1", qlx::test::BasicOperators()), incompatible + " at 1:5");
}

// The kind is known from the built tree, before evaluation. "/" gives a Float even for two
// Integers, one Float operand is enough to make a sum or product a Float, and an empty expression
// counts as a Variant.
TEST_F(ExpressionTest, KindsOfResults) {
  Var("n", "Integer", Variant(7));
  Var("e", "Extended", Variant(2.0));
  struct Case {
    const char *text;
    TvnVarType kind;
  };
  const Case cases[] = {{"7 / 2", fvtFloat},   {"7 div 2", fvtInt}, {"n + e", fvtFloat}, {"e * n", fvtFloat},
                        {"n > 1", fvtBool},    {"'a' + 'b'", fvtString}, {"n in [1]", fvtBool}, {"", fvtVariant}};
  for (const Case &c : cases)
    EXPECT_EQ(BuildExpression(script, c.text)->ValueType(), c.kind) << c.text;
  EXPECT_EQ(Text(Eval(script, "7 / 2")), "3.5");
  EXPECT_EQ(Text(Eval(script, "7 div 2")), "3");
}

// For variants the values decide what "&" does: with v = "a" the result is the text "a1", with n =
// 4 it is the sum 5. A chain works from left to right, so "v & 1.5 & v" first gives "a1.5" and
// then "a1.5a".
TEST_F(ExpressionTest, StringConcatenationJoinsTextAndAddsNumbers) {
  Var("v", "Variant", Variant(QString("a")));
  Var("n", "Variant", Variant(4));
  const auto &basic = qlx::test::BasicOperators();
  EXPECT_EQ(Text(Eval(script, "v & 1", basic)), "a1");
  EXPECT_EQ(Text(Eval(script, "n & 1", basic)), "5");
  EXPECT_EQ(Text(Eval(script, "v & 1.5 & v", basic)), "a1.5a");
}

TEST_F(ExpressionTest, InTestsSetsWithRangesAndSetValues) {
  Var("x", "Integer", Variant(0));
  // Null between two elements marks a range, so this array means 1, 3..5, 9. That is why 4 is a
  // member although it is not stored.
  Var("s", "Variant", VarArrayOf({Variant(1), Variant(3), Variant::Null(), Variant(5), Variant(9)}));
  // Both trees are built once and read again after each write to x, which also shows that they
  // read the variable at evaluation and keep no earlier value.
  auto inSet = BuildExpression(script, "x in [1, 3..5]");
  auto inValue = BuildExpression(script, "x in s");
  const std::pair<int, bool> cases[] = {{1, true}, {2, false}, {3, true}, {4, true},
                                        {5, true}, {6, false}, {9, false}};
  for (const auto &[value, member] : cases) {
    script.FindLocal("x")->WriteValue(Variant(value));
    EXPECT_EQ(inSet->ReadValue().ToBool(), member) << value;
    // The array holds 9 in addition to the members of the written set, hence the extra condition.
    EXPECT_EQ(inValue->ReadValue().ToBool(), value == 9 || member) << value;
  }
}

// For an assignment such as x := x + 1, FoldAssignment returns the operator and leaves the other
// operand in the tree, so the host code can apply "x += 1". A blank means that nothing was folded
// and the expression still has its full value.
TEST_F(ExpressionTest, FoldingAnAssignmentDropsTheTarget) {
  Var("x", "Integer", Variant(3));
  Var("s", "String", Variant(QString("b")));
  Var("v", "Variant", Variant(1));
  struct Case {
    const char *target;
    const char *text;
    const char *modificator;
    const char *rest; // value of what remains
  };
  // Operand order matters. "1 + x" folds because the sum can be swapped, "2 - x" does not and
  // stays 2 - 3 = -1. In "x - 1 - 2" the target is not a direct operand of the last minus, so 0
  // remains. "'a' + s" and "1 + v" stay whole, as text cannot be swapped and a Variant may hold
  // text; "div" is not folded.
  const Case cases[] = {
      {"x", "x + 1", "+", "1"}, {"x", "1 + x", "+", "1"},         {"x", "x - 2", "-", "2"},
      {"x", "x * 4", "*", "4"}, {"x", "4 * x", "*", "4"},         {"x", "x / 2", "/", "2"},
      {"x", "2 - x", " ", "-1"}, {"x", "x - 1 - 2", " ", "0"},    {"s", "'a' + s", " ", "ab"},
      {"s", "s + 'a'", "+", "a"}, {"v", "1 + v", " ", "2"},       {"x", "x div 2", " ", "1"},
  };
  for (const Case &c : cases) {
    // Target and expression are built anew for each row because folding changes the tree.
    auto target = qlx::test::BuildDesignator(script, c.target);
    auto expression = BuildExpression(script, c.text);
    EXPECT_EQ(expression->FoldAssignment(target.get()), c.modificator) << c.text;
    EXPECT_EQ(Text(expression->ReadValue()), c.rest) << c.text;
  }
}

TEST_F(ExpressionTest, DirectItemAndWritingThroughAnExpression) {
  TvnCustomVariable *x = Var("x", "Integer", Variant(3));
  auto plain = BuildExpression(script, "x");
  // An expression that is a lone variable hands out that variable, and a write to the expression
  // reaches it. A constant gives its own root node and is read-only, while an operator gives no
  // item.
  EXPECT_EQ(plain->DirectItem(), x);
  EXPECT_FALSE(plain->ReadOnly());
  plain->WriteValue(Variant(8));
  EXPECT_EQ(x->ReadValue().ToInt(), 8);

  auto constant = BuildExpression(script, "5");
  EXPECT_EQ(constant->DirectItem(), constant->Root());
  EXPECT_TRUE(constant->ReadOnly());
  constant->WriteValue(Variant(1)); // ignored
  EXPECT_EQ(constant->ReadValue().ToInt(), 5);

  EXPECT_EQ(BuildExpression(script, "x + 1")->DirectItem(), nullptr);
}

// What an expression over Integer variables gives, or the error it raises:
// "type value" or "error: message".
std::string Outcome(TvnScript &program, const std::string &text) {
  // Turns values and errors alike into text, so that one comparison covers both ways an expression
  // can end.
  try {
    const Variant value = Eval(program, text);
    return std::to_string(value.VarType()) + " " + Text(value);
  } catch (const Exception &e) {
    return "error: " + e.Message().toStdString();
  }
}

// Operators over Integers read in place take a way of their own; variables
// with a value hook are read through the variant operators. Both give the
// same values, types (an Int64 where an Integer would overflow) and errors.
TEST_F(ExpressionTest, IntegerOperatorsGiveWhatTheVariantOperatorsGive) {
  TvnScript hooked(nullptr);
  qlx::test::AddCoreVocabulary(hooked);
  // The hook is there to move reads onto the general path. Its Null answer has to leave the stored
  // values in use, otherwise the two scripts would not work on the same operands.
  hooked.SetOnGetVarValue([](const AnsiString &, TvnVarType, const Variant &) { return Variant::Null(); });
  // The rows cover the edges of 32-bit arithmetic: a sum past the largest Integer, the smallest
  // Integer with -1, a product of 10000000000, a zero divisor, and operands that are not Integers.
  // The smallest Integer is written as a subtraction because 2147483648 does not fit an int.
  const std::vector<std::array<Variant, 3>> values = {
      {Variant(7), Variant(3), Variant(2)},
      {Variant(2147483647), Variant(1), Variant(-1)},
      {Variant(-2147483647 - 1), Variant(-1), Variant(3)},
      {Variant(100000), Variant(100000), Variant(7)},
      {Variant(5), Variant(0), Variant(-3)},
      {Variant(4), Variant::Null(), Variant(true)},
  };
  // "(a * b) mod c" feeds a result beyond 32 bits into a second operator: with the row 100000,
  // 100000, 7 the product is 10000000000 and the remainder 4. "a div 0" must end in the same error
  // text on both paths.
  const char *const texts[] = {"a + b", "a - b * c", "a * b", "a div b", "a mod b", "(a * b) mod c", "a mod c = 1",
                               "a div c < b", "(a + b) * c >= a", "a - 1 <> b + 1", "a > b", "a <= c",
                               // constant right operands, read without their nodes
                               "a div 0", "a mod -1", "a + 2147483647", "a * -1 < 0", "a - 1 = 6"};
  for (const auto &row : values) {
    for (TvnScript *program : {&script, &hooked}) {
      for (int i = 0; i < 3; ++i) {
        // Builds the one-letter names "a", "b" and "c" for i = 0 to 2, with the closing zero a C
        // string needs.
        const char name[] = {char('a' + i), 0};
        // The first row creates the variables; later rows replace their stored values in the same
        // scripts.
        if (TvnCustomVariable *variable = program->FindLocal(name))
          variable->SetStoredValue(row[std::size_t(i)]);
        else
          program->AddVariable(name, "Variant", row[std::size_t(i)]);
      }
    }
    for (const char *text : texts)
      EXPECT_EQ(Outcome(script, text), Outcome(hooked, text)) << text << " with a = " << Text(row[0]);
  }
}

} // namespace
