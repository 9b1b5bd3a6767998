// Totals: the calls found in footer texts, their values over rows with nulls,
// running totals, values held apart for a moved block, per-column totals and
// report variables that expand to totals or to each other.
#include "engine/aggregates.h"

#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/data/variables.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// A page with MasterData1, its footer with one text and a page footer; the
// data set DS serves the value "v" of the current row.
class Aggregates : public ::testing::Test {
protected:
  // Builds the smallest report that can total: a data band tied to its footer, and one memo for
  // the text under test. The band's name matters, as the texts refer to MasterData1.
  Aggregates() : totals(&report) {
    page = new TqlxReportPage(&report);
    page->SetName("Page1");
    band = new TqlxMasterData(page);
    band->SetName("MasterData1");
    footer = new TqlxFooter(page);
    footer->SetName("Footer1");
    pageFooter = new TqlxPageFooter(page);
    pageFooter->SetName("PageFooter1");
    memo = new TqlxMemoView(footer);
    memo->SetName("Memo1");
    band->FooterBand = footer;
    page->MasterBands().push_back(band);
    dataSet.SetUserName("DS");
    // The field name asked for is ignored; whatever Add last put in current is the value of the
    // row.
    dataSet.OnGetValue = [this](const QString &, Variant &value) { value = current; };
    report.DataSets().AddDataSet(&dataSet);
    // Nulls reach the totals as nulls.
    report.EngineOptions().SetConvertNulls(false);
    report.SetScriptLanguage("PascalScript");
    report.CompileScript();
  }

  // Scans the page with text in the footer (or the page footer).
  void Collect(const QString &text, bool inPageFooter = false) {
    // The memo stays in the page footer for the rest of the test, as nothing moves it back.
    if (inPageFooter)
      memo->SetParent(pageFooter);
    memo->SetText(text);
    // Cleared before the scan, so that Count tells of this text alone and no sums carry over
    // between cases.
    totals.Clear();
    totals.CollectFromPage(page);
  }
  // Each value plays one row: it becomes the current value, then the band is accumulated. An empty
  // list accumulates nothing.
  void Add(const std::vector<Variant> &values, int column = 0) {
    for (const Variant &value : values) {
      current = value;
      totals.AccumulateBand(band, column);
    }
  }
  // Asks as a text in home would; the name, expression, flags, home band and column together say
  // which total is meant. Without a home it is the footer.
  Variant Value(const QString &name, const QString &expression, int flags = 0, TqlxBand *home = nullptr,
                int column = 0) {
    return totals.LookupValue(home ? home : footer, column, name, expression, nullptr, flags);
  }

  TScopedHeadlessUI ui;
  // Declared before totals, which is constructed with its address.
  TqlxReport report;
  TqlxUserDataSet dataSet{nullptr};
  TqlxAggregateList totals;
  TqlxReportPage *page;
  TqlxMasterData *band;
  TqlxFooter *footer;
  TqlxPageFooter *pageFooter;
  TqlxMemoView *memo;
  Variant current;
};

// The field as it stands in a text; Value passes the same string to find the total that Collect
// made.
const QString kField = "<DS.\"v\">";

// Nulls are skipped, not taken as zero: AVG over 2, null, 4 is 6 / 2 = 3, where three rows would
// give 2, and MIN over null, 7 is 7. With no value at all, SUM and AVG give 0.
TEST_F(Aggregates, KindsOverValuesWithNulls) {
  const Variant null = Variant::Null();
  const struct {
    const char *name;
    std::vector<Variant> values;
    double expected;
  } cases[] = {
      {"SUM", {Variant(2), null, Variant(4)}, 6},
      {"AVG", {Variant(2), null, Variant(4)}, 3},
      {"MIN", {Variant(5), Variant(3)}, 3},
      {"MAX", {Variant(5), null, Variant(3)}, 5},
      {"SUM", {}, 0},
      {"AVG", {}, 0},
      {"AVG", {null}, 0},
      {"MIN", {null, Variant(7)}, 7},
  };
  for (const auto &c : cases) {
    Collect(QString("[%1(%2)]").arg(c.name, kField));
    ASSERT_EQ(totals.Count(), 1) << c.name;
    Add(c.values);
    EXPECT_DOUBLE_EQ(Value(c.name, kField).ToDouble(), c.expected) << c.name << " over " << c.values.size();
  }
  // COUNT counts rows, not values, so the null row makes it 3.
  Collect("[COUNT(MasterData1)]");
  Add({Variant(2), null, Variant(4)});
  EXPECT_EQ(Value("COUNT", "").ToInt(), 3);
}

// The two calls differ only in the flag 2, yet make two items. After 1 and 2 the footer is reset,
// then 3 is added: the plain sum restarts and gives 3, the running one gives 1 + 2 + 3 = 6.
TEST_F(Aggregates, RunningTotalsKeepCountingWhereOthersStartAgain) {
  Collect(QString("[SUM(%1)] [SUM(%1, MasterData1, 2)]").arg(kField));
  ASSERT_EQ(totals.Count(), 2);
  Add({Variant(1), Variant(2)});
  totals.ResetForBand(footer);
  Add({Variant(3)});
  EXPECT_EQ(Value("SUM", kField).ToInt(), 3);
  EXPECT_EQ(Value("SUM", kField, 2).ToInt(), 6);
  totals.ResetAll();
  EXPECT_EQ(Value("SUM", kField, 2).ToInt(), 0) << "a new pass starts running totals too";
}

// A row added during the hold stays out of the total until EndHoldAll: the footer still shows 1
// after 5 was added.
TEST_F(Aggregates, PageFooterTotalsHoldTheRowsOfAKeepBlockApart) {
  Collect(QString("[SUM(%1)]").arg(kField), true);
  Add({Variant(1)});
  totals.BeginHoldAll();
  Add({Variant(5)});
  EXPECT_EQ(Value("SUM", kField, 0, pageFooter).ToInt(), 1) << "the old page's footer";
  // The reset must come between the reading and the end of the hold: it drops the old page's 1,
  // and the held 5 then joins an empty total.
  totals.ResetForBand(pageFooter);
  totals.EndHoldAll();
  EXPECT_EQ(Value("SUM", kField, 0, pageFooter).ToInt(), 5) << "the moved row counts on the new page";
}

// Columns keep separate sums: 2 + 3 = 5 in column 1500 and 7 in column 2. Column 3 never got a row
// and reads 0 instead of failing.
TEST_F(Aggregates, PerColumnTotalsHaveNoColumnLimit) {
  Collect(QString("[SUM(%1)]").arg(kField));
  Add({Variant(2), Variant(3)}, 1500);
  Add({Variant(7)}, 2);
  EXPECT_EQ(Value("SUM", kField, 0, nullptr, 1500).ToInt(), 5);
  EXPECT_EQ(Value("SUM", kField, 0, nullptr, 2).ToInt(), 7);
  EXPECT_EQ(Value("SUM", kField, 0, nullptr, 3).ToInt(), 0);
}

// Text that breaks off inside a field, a call or a bracket must end the scan with no item found. A
// complete call still counts when a stray bracket follows it. In the last case MAX is found inside
// IIF, while the SUM within quotes is plain text, so there is one item.
TEST_F(Aggregates, ScanningFindsCallsThroughVariablesAndEndsOnOddText) {
  report.Variables().SetVariables("Total", Variant(QString("SUM(%1)").arg(kField)));
  const struct {
    QString text;
    bool allowExpressions;
    int items;
  } cases[] = {
      {"[Total]", true, 1},
      {QString("[SUM(%1)]").arg(kField), false, 0},
      {"[1 + <DS.", true, 0},
      {"total [SUM(", true, 0},
      {"[SUM(]", true, 0},
      {QString("[SUM(%1]").arg(kField), true, 0},
      {QString("total [SUM(%1)").arg(kField), true, 0},
      {QString("[SUM(%1)] [").arg(kField), true, 1},
      {QString("[IIF(1 > 0, MAX(%1), 'SUM(x)')]").arg(kField), true, 1},
  };
  for (const auto &c : cases) {
    // Set before Collect, since the scan reads it: with expressions off, the second case finds no
    // item in a text that holds a call.
    memo->SetAllowExpressions(c.allowExpressions);
    Collect(c.text);
    EXPECT_EQ(totals.Count(), c.items) << c.text.toStdString();
  }
}

// A expands to B + 1 and B back to A, so expansion would never end by itself; the scan has to
// throw instead of recursing on.
TEST_F(Aggregates, VariablesThatExpandToEachOtherStopWithAnError) {
  report.Variables().SetVariables("A", Variant("B + 1"));
  report.Variables().SetVariables("B", Variant("A"));
  std::optional<QString> error;
  try {
    Collect("[A]");
  } catch (const Exception &e) {
    error = e.Message();
  }
  // Stops the test here when nothing was thrown, as the next line reads the message.
  ASSERT_TRUE(error);
  EXPECT_TRUE(error->startsWith("Circular variable reference")) << error->toStdString();
}

} // namespace
