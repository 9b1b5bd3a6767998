// The system text dialog's model: the incoming text's kind, the aggregate built
// from its parts, an aggregate without a function refused, and every kind of
// total the builder makes run by the engine (qx-report) on a sample packet,
// giving what python3 computes from the packet's rows.
#include "designer/dialogs/system_text_model.h"

#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The model splits an incoming text into a kind and its fields, and Confirm turns the chosen
// kind's fields back into a text, or returns false and leaves the caller's string alone.
// AggregateText only joins the parts of a total; the refusal of incomplete ones belongs to
// Confirm. The last test closes the loop: it puts confirmed totals into a report, runs the engine
// on it as a separate program and compares the printed figures with Python's.
TEST(SystemTextModel, TheIncomingTextChoosesItsKind) {
  struct Case {
    const char *text;
    bool aggregateOnly;
    TqlxSystemTextKind kind;
    const char *variable, *freeText;
  };
  // A text made up of a known variable entry counts as stSystemVariable, even one with words
  // inside such as "[PAGE#] of [TOTALPAGES#]", and so does an empty text. "Printed on [DATE]"
  // merely contains a variable and stays free text. aggregateOnly overrides the kind, yet Variable
  // is still filled.
  const Case cases[] = {
      {"[PAGE#]\r\n", false, stSystemVariable, "[PAGE#]", ""},
      {"[PAGE#] of [TOTALPAGES#]", false, stSystemVariable, "[PAGE#] of [TOTALPAGES#]", ""},
      {"", false, stSystemVariable, "", ""},
      {"Printed on [DATE]\r\n", false, stText, "", "Printed on [DATE]"},
      // Only a trailing line break goes, never other last characters.
      {"Total", false, stText, "", "Total"},
      {"Line\r\nbreak\r\n", false, stText, "", "Line\r\nbreak"},
      {"[PAGE#]", true, stAggregate, "[PAGE#]", ""},
  };
  for (const Case &c : cases) {
    TqlxSystemTextModel model(c.text, c.aggregateOnly);
    EXPECT_EQ(model.Kind, c.kind) << c.text;
    EXPECT_EQ(model.Variable, c.variable) << c.text;
    EXPECT_EQ(model.FreeText, c.freeText) << c.text;
  }
}

TEST(SystemTextModel, TheAggregateFollowsItsParts) {
  struct Case {
    TqlxAggregateParts parts;
    const char *text;
  };
  // The two flags are added up into a last argument, 1 for the first and 2 for the second: both
  // give 3, neither leaves the argument out. A non-blank expression takes the place of data set
  // and field, and COUNT drops the value altogether.
  const Case cases[] = {
      {{"SUM", "MasterData1", "Items", "Amount", "", true, true}, "SUM(<Items.\"Amount\">,MasterData1,3)"},
      {{"COUNT", "MasterData1", "Items", "Amount", "", false, false}, "COUNT(MasterData1)"},
      {{"COUNT", "MasterData1", "", "", "", false, true}, "COUNT(MasterData1,2)"},
      {{"MAX", "", "Items", "Qty", "", true, false}, "MAX(<Items.\"Qty\">)"},
      {{"AVG", "MasterData1", "Items", "Qty", "<Items.\"Qty\"> * 2", true, false},
       "AVG(<Items.\"Qty\"> * 2,MasterData1,1)"},
      {{"", "MasterData1", "Items", "Qty", "", false, false}, "(<Items.\"Qty\">,MasterData1)"},
      // Blanks and the expression box's line break are no expression.
      {{"SUM", "MasterData1", "Items", "Qty", " \r\n", false, false}, "SUM(<Items.\"Qty\">,MasterData1)"},
      {{"MAX", "", "", "", "<Items.\"Qty\">\r\n", false, false}, "MAX(<Items.\"Qty\">)"},
  };
  // A missing function is not refused at this level: the text simply starts with the bracket.
  for (const Case &c : cases)
    EXPECT_EQ(AggregateText(c.parts), c.text) << c.text;
}

TEST(SystemTextModel, OkGivesTheChosenTextAndRefusesAnAggregateWithoutFunction) {
  TqlxSystemTextModel model("kept", false);
  QString text = "before";
  model.Kind = stAggregate;
  model.Aggregate = {"", "MasterData1", "Items", "Qty", {}};
  EXPECT_FALSE(model.Confirm(text));
  EXPECT_EQ(text, "before");
  model.Aggregate.Function = "MIN";
  ASSERT_TRUE(model.Confirm(text));
  // Confirm puts the square brackets around the aggregate; AggregateText returns it without them.
  EXPECT_EQ(text, "[MIN(<Items.\"Qty\">,MasterData1)]");
  // Each kind keeps its own fields, so the free text from the constructor is still there after the
  // aggregate was used.
  model.Kind = stText;
  ASSERT_TRUE(model.Confirm(text));
  EXPECT_EQ(text, "kept");
  model.Kind = stSystemVariable;
  model.Variable = "[LINE#]";
  ASSERT_TRUE(model.Confirm(text));
  EXPECT_EQ(text, "[LINE#]");
}

TEST(SystemTextModel, OkRefusesATotalLackingAPart) {
  struct Case {
    TqlxAggregateParts parts;
    const char *text; // empty: refused
  };
  // A value is either a non-blank expression or a data set together with a field; one of the two
  // alone is refused. With either flag set, SUM and AVG also need a band. COUNT is exempt from
  // both rules, and its empty band place keeps the comma, as in "COUNT(,3)".
  const Case cases[] = {
      {{"SUM", "MasterData1", "", "", "", false, false}, ""},
      {{"AVG", "", "Items", "", "", false, false}, ""},
      {{"MAX", "MasterData1", "", "Qty", "", false, false}, ""},
      {{"MIN", "", "", "", "<Items.\"Qty\"> * 2", false, false}, "[MIN(<Items.\"Qty\"> * 2)]"},
      {{"SUM", "", "Items", "Qty", "", false, false}, "[SUM(<Items.\"Qty\">)]"},
      // COUNT counts the band's rows and needs no value.
      {{"COUNT", "", "", "", "", false, false}, "[COUNT()]"},
      // A running total is written after its band only.
      {{"SUM", "", "Items", "Qty", "", false, true}, ""},
      {{"AVG", "", "", "", "<Items.\"Qty\">", true, false}, ""},
      {{"COUNT", "", "", "", "", true, true}, "[COUNT(,3)]"},
      {{"SUM", "MasterData1", "", "", "  ", false, false}, ""},
  };
  for (const Case &c : cases) {
    TqlxSystemTextModel model("", true);
    model.Aggregate = c.parts;
    QString text = "before";
    EXPECT_EQ(model.Confirm(text), *c.text != 0) << c.parts.Function.toStdString();
    EXPECT_EQ(text, *c.text ? c.text : "before") << c.parts.Function.toStdString();
  }
}

TEST(SystemTextModel, EveryKindOfTotalRunsInTheEngineToThePacketsFigure) {
  if (!qlx::test::HaveTool("python3"))
    GTEST_SKIP() << "python3 is not installed";
  qlx::test::ScratchDir dir;
  const QString packet = qlx::test::FixturePath("designer/sales.xml");
  TqlxReport report;
  auto *page = new TqlxReportPage(&report);
  page->SetName("Page1");
  auto *band = new TqlxMasterData(page);
  band->SetName("MasterData1");
  band->SetTop(20);
  band->SetHeight(20);
  // The name Sales ties three places together: this band, the report's data set list and the
  // --data argument. The totals refer to the band by its name, MasterData1.
  band->SetDataSetName("Sales");
  auto *footer = new TqlxFooter(page);
  footer->SetName("Footer1");
  footer->SetTop(60);
  footer->SetHeight(200);
  static_cast<TqlxDataSetItem *>(report.DataSets().Add())->SetDataSetName("Sales");
  const QStringList functions = TqlxSystemTextModel::Functions();
  for (int i = 0; i < functions.size(); ++i) {
    TqlxSystemTextModel model("", true);
    model.Aggregate = {functions[i], "MasterData1", "Sales", "Amount", {}};
    QString text;
    ASSERT_TRUE(model.Confirm(text));
    auto *memo = new TqlxMemoView(footer);
    memo->SetName(functions[i]);
    // Each memo gets a row of its own, 20 high. The five totals take 100 of the footer's 200.
    memo->SetTop(20 * i);
    memo->SetWidth(300);
    memo->SetHeight(20);
    memo->SetText(text);
  }
  const QString file = dir.File("totals.qx3");
  // The engine runs as its own process and sees only the file, so saving has to come first.
  report.SaveToFile(file);
  const auto run = qlx::test::RunTool(qlx::test::ReportDriverPath(), {file, "--data", "Sales=" + packet, "--dump"});
  const QString dump = QString::fromStdString(run.out);
  // Python prints sum, minimum, maximum, average and count in that order. The figures are matched
  // by index, so a change in the order of Functions() needs the same change here.
  const auto python = qlx::test::RunTool(
      "python3", {"-c",
                  "import sys, xml.etree.ElementTree as E\n"
                  "a = [float(r.get('Amount')) for r in E.parse(sys.argv[1]).iter('ROW')]\n"
                  "print(sum(a), min(a), max(a), sum(a) / len(a), len(a))",
                  packet});
  const QStringList expected = QString::fromStdString(python.out).simplified().split(' ');
  ASSERT_EQ(expected.size(), functions.size()) << python.err;
  // The footer's texts, in the order of the functions: `m<n> left top width height "value\n"`.
  QStringList values;
  // Matches whole lines and captures the value without the written-out \n before the closing
  // quote: m5 0 0 300 20 "42\n" gives 42.
  const QRegularExpression memoLine(R"(^\s*m\d+ [\d. ]+"([^"\\]*)\\n"$)", QRegularExpression::MultilineOption);
  for (auto it = memoLine.globalMatch(dump); it.hasNext();)
    values << it.next().captured(1);
  ASSERT_EQ(values.size(), functions.size()) << run.out << run.err;
  // Comparing as numbers lets "5" match Python's "5.0", and the tolerance allows for rounding in
  // sums and averages.
  for (int i = 0; i < functions.size(); ++i)
    EXPECT_NEAR(values[i].toDouble(), expected[i].toDouble(), 1e-9) << functions[i].toStdString();
}

} // namespace
