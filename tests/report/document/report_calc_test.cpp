// The report's expressions: Calc in every script dialect over system
// variables, data fields, report variables, IIF, Get and the totals; the
// expression cache; the error texts; variables that name themselves.
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/data/variables.h"
#include "report/document/expression_cache.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"
#include "run_machinery_support.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::RunLog;
using qlx::test::TLogEngine;
using qlx::test::TLogPreviewPages;
using qlx::test::TRunMachinery;

// Results are compared as text, so a number such as 14 is expected as "14".
struct TCalcCase {
  const char *expression; // ' stands for the dialect's string quote
  const char *expected;
};

// A report in a dialect with a data set "DS" (Name "Ann", Qty 7), report
// variables in a category and an engine in the middle of page 3.
class ReportCalc : public ::testing::Test {
protected:
  // Builds a new report at each call, so a loop over the dialects carries no variables, errors or
  // cached expressions from one to the next. The data set and variables are added before the
  // script is compiled.
  void Open(const QString &language) {
    report = std::make_unique<TqlxReport>();
    report->SetScriptLanguage(language);
    // The smallest program differs by dialect: Pascal needs its main block, C++Script a pair of
    // braces, and the others accept an empty text.
    report->ScriptText()->SetText(language == "PascalScript" ? "begin end." : language == "C++Script" ? "{}" : "");
    auto *dataSet = new TqlxUserDataSet(report.get());
    dataSet->SetUserName("DS");
    // Values are worked out from the field name alone. A field not listed, such as "Missing",
    // gives null.
    dataSet->OnGetValue = [](const QString &field, Variant &value) {
      value = field == "Name"                         ? Variant("Ann")
              : field == "Qty"                        ? Variant(7)
              : field == QString::fromUtf8("Πόλη")    ? Variant(QString::fromUtf8("Αθήνα"))
                                                      : Variant::Null();
    };
    report->DataSets().AddDataSet(dataSet);
    TqlxVariables &variables = report->Variables();
    // The leading space makes this a category header, so the two variables appended next fall into
    // "Sums".
    variables.SetVariables(" Sums", Variant::Null());
    // A text value is taken as an expression: "2+3" gives 5 when the variable is used.
    variables.SetVariables("Total", Variant("2+3"));
    // Total is computed before it is used, so this gives 5 * 2 = 10 and not 2+3*2 = 8.
    variables.SetVariables("Twice", Variant("<Total> * 2"));
    // The line break at the end makes the text stand as it is: Note gives "1+1" with its line
    // break and not 2.
    variables.PutVariable("Sums", "Note", Variant("1+1\r\n"));
    // The casts here and below are unchecked and rely on the machinery member having put its
    // logging classes in place.
    auto &engine = static_cast<TLogEngine &>(*report->Engine());
    engine.SetStartDate(EncodeDate(2024, 5, 6));
    engine.SetTotalPages(9);
    engine.SetCurLine(4);
    engine.SetCurLineThrough(12);
    auto &pages = static_cast<TLogPreviewPages &>(*report->PreviewPages());
    // This index counts from 0, so 2 makes Page# give 3. Page gives the logical number set on the
    // next line.
    pages.CurrentPageIndex = 2;
    pages.logicalPageNo = 1;
    ASSERT_TRUE(report->CompileScript()) << report->Errors().Text().toStdString();
  }

  QString CalcText(const QString &expression) { return VarToStr(report->Calc(expression)); }

  // Each case in the open report's dialect, its quotes turned into the dialect's own.
  template <size_t N> void ExpectTexts(const char *language, const TCalcCase (&cases)[N]) {
    // The cases are written once with single quotes. The double quotes around field names belong
    // to the field syntax and stay as they are in every dialect.
    const QChar quote = QString(language) == "PascalScript" ? u'\'' : u'"';
    for (const TCalcCase &c : cases) {
      const QString expression = QString(c.expression).replace(u'\'', quote);
      EXPECT_EQ(CalcText(expression), c.expected) << language << ": " << expression.toStdString();
    }
  }

  // Declared before the report, so it is in place when the report is made and is destroyed after
  // it.
  TRunMachinery machinery;
  std::unique_ptr<TqlxReport> report;
};

TEST_F(ReportCalc, EveryDialectSeesSystemVariablesFieldsVariablesAndFunctions) {
  const TCalcCase cases[] = {
      {"Page#", "3"},
      {"Page", "1"},
      {"TotalPages#", "9"},
      {"Line", "4"},
      {"Line#", "12"},
      {"DS.\"Name\"", "Ann"},
      {"<DS.\"Qty\"> * 2", "14"},
      {"<DS.\"Qty\">", "7"},
      {"<DS.\"Name\">", "Ann"},
      {"<Total>", "5"},
      {"<Page#>", "3"},
      {"Total", "5"},
      {"tWiCe", "10"},
      {"Note", "1+1\r\n"},
      {"<Total> + <Page#>", "8"},
      {"IIF(<DS.\"Qty\"> > 5, 'big', 'small')", "big"},
      {"IIF(<DS.\"Qty\"> > 50, 'big', 'small')", "small"},
      {"IIF(<Nothing>, 1, 2)", "2"},
      {"Get('Total') + 1", "6"},
      {"((<DS.\"Qty\"> + 1) * (2 + (3 - 1)))", "32"},
      {"COUNT()", "7"},
  };
  for (const char *language : {"PascalScript", "C++Script", "BasicScript", "JScript"}) {
    Open(language);
    ExpectTexts(language, cases);
    EXPECT_EQ(report->Calc("Date").ToDouble(), EncodeDate(2024, 5, 6)) << language;
    // The value 7 comes from the logging engine; the log shows that a total without arguments
    // arrives with no band and no flags.
    EXPECT_TRUE(RunLog().contains("COUNT() band 0 flags 0")) << language;
    // The unknown name counts as false in IIF, which gives 2, but it still leaves an error line.
    // That this is the whole text shows that none of the other cases reported anything.
    EXPECT_EQ(report->Errors().Text(), "Unknown variable or datafield: Nothing\r\n") << language;
  }
}

TEST_F(ReportCalc, TextsBeyondTheSystemCodePagePrintAsWritten) {
  // Positions and lengths count characters and not bytes: "Αθήνα" has 5, with ή at 3, and copying
  // 2 from position 2 gives "θή". An η without its accent is a different letter, so Pos does not
  // find it.
  const TCalcCase cases[] = {
      {"'Ελλάδα'", "Ελλάδα"},
      {"'Привет, ' + <DS.\"Name\">", "Привет, Ann"},
      {"<DS.\"Πόλη\">", "Αθήνα"},
      {"<DS.\"Πόλη\"> + ' · 東京'", "Αθήνα · 東京"},
      {"Copy(<DS.\"Πόλη\">, 2, 2) + UpperCase('ή')", "θήΉ"},
      {"Length(<DS.\"Πόλη\">)", "5"},
      {"Pos('ή', <DS.\"Πόλη\">)", "3"},
      {"CompareText(<DS.\"Πόλη\">, 'ΑΘΉΝΑ')", "0"},
      {"IIF(Pos('ή', <DS.\"Πόλη\">) > 0, 'ναι', 'όχι')", "ναι"},
      {"IIF(Pos('η', <DS.\"Πόλη\">) > 0, 'ναι', 'όχι')", "όχι"},
      {"'Größe'", "Größe"},
  };
  for (const char *language : {"PascalScript", "C++Script", "BasicScript", "JScript"}) {
    Open(language);
    ExpectTexts(language, cases);
  }
}

TEST_F(ReportCalc, NullFieldsBecomeTheirTypesEmptyValueWhenAsked) {
  Open("PascalScript");
  report->EngineOptions().SetConvertNulls(false);
  EXPECT_TRUE(report->Calc("DS.\"Missing\"").IsNull());
  report->EngineOptions().SetConvertNulls(true);
  // The same field that gave null with the option off now counts as 0.
  EXPECT_EQ(CalcText("DS.\"Missing\""), "0");
}

TEST_F(ReportCalc, TotalsGetTheirBandAndFlagsAndGetReachesThem) {
  Open("PascalScript");
  auto *page = new TqlxReportPage(report.get());
  auto *band = new TqlxMasterData(page);
  band->SetName("Band1");
  // The page and band were added after Open had compiled the script, so it is compiled again
  // before an expression can name Band1.
  ASSERT_TRUE(report->CompileScript());
  EXPECT_EQ(CalcText("SUM(<DS.\"Qty\">, Band1, 3)"), "7");
  // Get hands its text on as an expression, so a total inside it reaches the engine too. The log
  // shows the function in capitals, with 0 for the band and flags not given.
  EXPECT_EQ(CalcText("Get('max(<DS.\"Qty\">)')"), "7");
  EXPECT_EQ(RunLog().mid(RunLog().size() - 2),
            (QStringList{"SUM(<DS.\"Qty\">) band Band1 flags 3", "MAX(<DS.\"Qty\">) band 0 flags 0"}));
}

TEST_F(ReportCalc, AnExpressionIsCompiledOnceInAnyLetterCase) {
  Open("PascalScript");
  TqlxExpressionCache &cache = report->ExpressionCache();
  EXPECT_EQ(CalcText("Length('abc') + 1"), "4");
  // Differs from the line before only in the case of a name outside quotes, so it finds the entry
  // already compiled.
  EXPECT_EQ(CalcText("LENGTH('abc') + 1"), "4");
  EXPECT_EQ(CalcText("length('abc') + 1"), "4");
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(CalcText("Date"), CalcText("Date"));
  EXPECT_EQ(CalcText("<DS.\"Qty\">"), "7");
  EXPECT_EQ(cache.Count(), 1) << "names and lone fields are resolved without compiling";
  // Cached functions belong to the script they were compiled with, so a new compilation must drop
  // them.
  ASSERT_TRUE(report->CompileScript());
  EXPECT_EQ(cache.Count(), 0) << "a new compilation starts an empty cache";
}

TEST_F(ReportCalc, QuotedTextKeepsItsLetterCaseWhereNamesShareAFunction) {
  const TCalcCase cases[] = {
      {"'a' + 'B'", "aB"}, {"'A' + 'b'", "Ab"}, {"'a' + 'b'", "ab"}, {"'a' + 'B'", "aB"},
      {"LowerCase('X') + 'Y'", "xY"}, {"lowercase('X') + 'y'", "xy"}, {"LOWERCASE('X') + 'Y'", "xY"},
  };
  for (const char *language : {"PascalScript", "C++Script", "BasicScript", "JScript"}) {
    Open(language);
    ExpectTexts(language, cases);
    // Seven expressions make five entries. 'a' + 'B' occurs twice, and the spellings LowerCase and
    // LOWERCASE with the same quoted letters share one; a different case inside the quotes makes
    // an entry of its own.
    EXPECT_EQ(report->ExpressionCache().Count(), 5) << language;
  }
}

TEST_F(ReportCalc, ErrorsCarryTheExpressionAndTheObjectBeingProcessed) {
  Open("PascalScript");
  // The name is put in front of error lines, so that a reader of the log can find the object at
  // fault.
  report->SetCurrentObjectName("Memo1");
  EXPECT_THROW(report->Calc("[a"), Exception);
  ASSERT_EQ(report->Errors().Count(), 1);
  EXPECT_TRUE(report->Errors().Strings(0).startsWith("Memo1: Error in expression '[a': ")) << report->Errors().Text().toStdString();
  EXPECT_EQ(report->ExpressionCache().Count(), 0) << "nothing is cached for a failed compilation";
  // The next expression compiles under the same function number: no stale text.
  EXPECT_EQ(CalcText("2 * 3"), "6");

  try {
    // With true as the last argument the call counts as coming from a script: the exception's text
    // gets its own opening words and, for a plain expression, no object name.
    report->Calc("[a", nullptr, true);
    FAIL() << "a script's Calc raises";
  } catch (const Exception &e) {
    EXPECT_TRUE(e.Message().startsWith("Error in Calc expression: Error in expression '[a': "));
  }

  TqlxReport unknown;
  unknown.SetScriptLanguage("Klingon");
  unknown.ExpressionCache().SetScriptLanguage("Klingon");
  QString error;
  // Called directly, the cache reports failure through the error text and a null result, not
  // through an exception.
  EXPECT_TRUE(unknown.ExpressionCache().Calc("1", error).IsNull());
  EXPECT_EQ(error, "Error in expression '1': Language 'Klingon' not found");
}

TEST_F(ReportCalc, AFaultyVariableGivesOneErrorLineNamingTheObjectOnce) {
  Open("PascalScript");
  report->Variables().SetVariables("Broken", Variant("[a"));
  // An empty text is an expression as well and fails to compile; it does not count as an empty
  // value.
  report->Variables().SetVariables("Blank", Variant(""));
  // Refers to a faulty variable, so the failure passes through two levels before it reaches the
  // caller.
  report->Variables().SetVariables("Outer", Variant("Broken"));
  const TCalcCase cases[] = {{"Broken", "Memo1: Error in expression '[a': "},
                             {"Blank", "Memo1: Error in expression '': "},
                             {"Outer", "Memo1: Error in expression '[a': "},
                             {"<Broken> + 1", "Memo1: Error in expression '[a': "}};
  report->SetCurrentObjectName("Memo1");
  for (const auto &[name, expected] : cases) {
    // Without this the count of one line would include the cases before.
    report->Errors().Clear();
    EXPECT_THROW(report->Calc(name), Exception) << name;
    // For Outer the error passes through both variables but may be written down only once.
    ASSERT_EQ(report->Errors().Count(), 1) << name << ": " << report->Errors().Text().toStdString();
    EXPECT_TRUE(report->Errors().Strings(0).startsWith(expected)) << report->Errors().Text().toStdString();
  }
  try {
    report->Calc("Broken", nullptr, true);
    FAIL() << "a script's Calc raises";
  } catch (const Exception &e) {
    // Here the object name does appear inside the message, because the failure arose in the
    // variable's own expression.
    EXPECT_TRUE(e.Message().startsWith("Error in Calc expression: Memo1: Error in expression '[a': ")) << e.what();
  }
}

TEST_F(ReportCalc, AVariableThatNamesItselfGivesAnErrorLine) {
  Open("PascalScript");
  // The first circle is a variable naming itself; its second pair is a filler that the loop skips
  // by its empty name. The second goes out through angle brackets and back through Get, so both
  // ways of reaching a variable have to notice the circle.
  const std::pair<const char *, const char *> circles[][2] = {
      {{"Loop", "Loop"}, {"", ""}},
      {{"Ping", "<Pong> + 1"}, {"Pong", "Get('Ping')"}},
  };
  for (const auto &circle : circles) {
    report->Errors().Clear();
    for (const auto &[name, value] : circle)
      if (*name)
        report->Variables().SetVariables(name, Variant(value));
    // Calculating the first name of a circle must end in an exception; without a check the
    // variables would call each other until the stack ran out.
    EXPECT_THROW(report->Calc(circle[0].first), Exception) << circle[0].first;
    EXPECT_TRUE(report->Errors().Text().contains("Circular variable reference")) << report->Errors().Text().toStdString();
  }
}

} // namespace
