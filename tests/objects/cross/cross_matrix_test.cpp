// The matrix's own rules: key order and grouping, totals and their captions,
// cell accumulation per function, and the limits of levels and arrays.
#include "objects/cross/cross_matrix.h"
#include "objects/cross/cross_view.h"
#include "platform/rtl/exceptions.h"
#include "report/data/data_set.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"

#include <gtest/gtest.h>

namespace {

using Rec = std::vector<TqlxVariantArray>; // rows, columns, cells

// The row keys in matrix order, levels joined by "/", Null as "-".
QStringList RowLabels(const TqlxCustomCrossView &cross) {
  QStringList labels;
  for (int row = 0; row < cross.RowCount(); ++row) {
    const Variant values = cross.RowValues(row);
    QStringList parts;
    // The high bound is inclusive. Even with no row levels the array has one element, a Null, so
    // such a matrix yields the label "-".
    for (int i = 0; i <= VarArrayHighBound(values, 1); ++i) {
      const Variant v = VarArrayGet(values, {i});
      parts << (v.IsNull() ? QStringLiteral("-") : v.ToString());
    }
    labels << parts.join('/');
  }
  return labels;
}

// BeginMatrix discards the previous contents, so a test can change settings and call this again on
// the same cross-tab. Levels, functions and sort orders must be set before the call.
void Fill(TqlxCustomCrossView &cross, const std::vector<Rec> &records) {
  cross.BeginMatrix();
  for (const Rec &r : records)
    cross.AddValue(r[0], r[1], r[2]);
  cross.CompleteMatrix();
}

// The two sort orders apply to the outer and the inner row level; the keys are listed in the order
// they are added.
struct TOrderCase {
  const char *name;
  TqlxCrossSortOrder level0, level1;
  std::vector<TqlxVariantArray> keys;
  QStringList expected;
};

class CrossKeyOrder : public testing::TestWithParam<TOrderCase> {};

TEST_P(CrossKeyOrder, RowsComeInSortOrderWithTheirTotals) {
  const TOrderCase &c = GetParam();
  TqlxCrossView cross(nullptr);
  cross.SetRowLevels(2);
  cross.SetRowSort(0, c.level0);
  cross.SetRowSort(1, c.level1);
  std::vector<Rec> records;
  // Each key gets the same column and value, so only the row keys and their order differ between
  // cases.
  for (const TqlxVariantArray &key : c.keys)
    records.push_back({key, {"c"}, {1}});
  Fill(cross, records);
  EXPECT_EQ(RowLabels(cross), c.expected);
}

// ArrivalOrder and Grouping show the difference between the two unsorted modes. With csoNone the
// keys B, A, B open a second B group with a subtotal of its own; with csoGrouping the keys A, B, A
// put the late A/2 into the first A group, ahead of B.
INSTANTIATE_TEST_SUITE_P(
    Sorts, CrossKeyOrder,
    testing::Values(TOrderCase{"Ascending",
                               csoAscending,
                               csoAscending,
                               {{2020, "Feb"}, {2020, "Jan"}, {2021, "Jan"}},
                               {"2020/Feb", "2020/Jan", "2020/@@@", "2021/Jan", "2021/@@@", "@@@/@@@"}},
                    TOrderCase{"DescendingYears",
                               csoDescending,
                               csoAscending,
                               {{2020, "Jan"}, {2021, "Jan"}, {2020, "Feb"}},
                               {"2021/Jan", "2021/@@@", "2020/Feb", "2020/Jan", "2020/@@@", "@@@/@@@"}},
                    TOrderCase{"ArrivalOrder",
                               csoNone,
                               csoNone,
                               {{"B", 1}, {"A", 1}, {"B", 2}},
                               {"B/1", "B/@@@", "A/1", "A/@@@", "B/2", "B/@@@", "@@@/@@@"}},
                    TOrderCase{"Grouping",
                               csoGrouping,
                               csoNone,
                               {{"A", 1}, {"B", 1}, {"A", 2}},
                               {"A/1", "A/2", "A/@@@", "B/1", "B/@@@", "@@@/@@@"}},
                    // The collator's order (Null first, lower case before upper case, then accents),
                    // and texts that differ in case only are different keys.
                    TOrderCase{"Collation",
                               csoAscending,
                               csoAscending,
                               {{"b", 1}, {"A", 1}, {"a", 1}, {"B", 1}, {"Č", 1}, {"C", 1}, {Variant::Null(), 1}},
                               {"-/1", "-/@@@", "a/1", "a/@@@", "A/1", "A/@@@", "b/1", "b/@@@", "B/1", "B/@@@", "C/1",
                                "C/@@@", "Č/1", "Č/@@@", "@@@/@@@"}},
                    // A last group keyed by Null still gets its subtotal.
                    TOrderCase{"NullGroupLast",
                               csoDescending,
                               csoAscending,
                               {{"A", 1}, {Variant::Null(), 2}},
                               {"A/1", "A/@@@", "-/2", "-/@@@", "@@@/@@@"}}),
    [](const testing::TestParamInfo<TOrderCase> &info) { return std::string(info.param.name); });

TEST(CrossMatrix, TotalQueriesAnswerForTotalKeysOnly) {
  TqlxCrossView cross(nullptr);
  cross.SetRowLevels(2);
  EXPECT_EQ(cross.RowCount(), 0);
  // Before the first fill there are no rows, and the query answers false for an index out of range
  // instead of failing.
  EXPECT_FALSE(cross.IsGrandTotalRow(0));
  Fill(cross, {{{2020, "Feb"}, {"c"}, {1}}, {{2020, "Jan"}, {"c"}, {1}}, {{2021, "Jan"}, {"c"}, {1}}});
  ASSERT_EQ(cross.RowCount(), 6);
  for (int row = 0; row < 6; ++row) {
    // The rows are Feb, Jan and the subtotal of 2020, then Jan and the subtotal of 2021, then the
    // grand total, which counts as a total row too.
    EXPECT_EQ(cross.IsTotalRow(row), row == 2 || row == 4 || row == 5) << row;
    EXPECT_EQ(cross.IsGrandTotalRow(row), row == 5) << row;
  }
  EXPECT_FALSE(cross.IsTotalRow(6));

  // Without a grand total the last key is a subtotal, not a grand total.
  cross.SetShowRowTotal(false);
  Fill(cross, {{{2020, "Feb"}, {"c"}, {1}}});
  ASSERT_EQ(RowLabels(cross), QStringList({"2020/Feb", "2020/@@@"}));
  EXPECT_FALSE(cross.IsGrandTotalRow(1));
  EXPECT_TRUE(cross.IsTotalRow(1));
}

// The values are added one record at a time under the same row and column key, so the expected
// value is what the accumulation leaves in that cell.
struct TCellCase {
  const char *name;
  TqlxCrossFunction function;
  bool allowDuplicates;
  std::vector<Variant> values; // all into one cell
  Variant expected;
};

class CrossCellAccumulation : public testing::TestWithParam<TCellCase> {};

TEST_P(CrossCellAccumulation, OneCellCollectsItsValues) {
  const TCellCase &c = GetParam();
  TqlxCrossView cross(nullptr);
  cross.SetCellFunctions(0, c.function);
  cross.SetAllowDuplicates(c.allowDuplicates);
  std::vector<Rec> records;
  for (const Variant &v : c.values)
    records.push_back({{"r"}, {"c"}, {v}});
  Fill(cross, records);
  // Totals follow the data, so row 0 and column 0 are the data cell itself.
  const Variant actual = cross.GetCellValue(0, 0, 0);
  // Null is compared separately because the text comparison alone may not tell Null from an empty
  // string.
  EXPECT_EQ(actual.IsNull(), c.expected.IsNull());
  EXPECT_EQ(VarToStr(actual), VarToStr(c.expected));
}

// OnlyNull expects Null and not 0: a Sum data cell takes a value only once one arrives that is not
// Null. Without duplicates the third text, a repeated x, is left out; otherwise it is appended
// after another line break.
INSTANTIATE_TEST_SUITE_P(Functions, CrossCellAccumulation,
                         testing::Values(TCellCase{"CountSkipsNull", cfCount, true, {5, Variant::Null(), 7}, 2},
                                         TCellCase{"SumIgnoresLaterNull", cfSum, true, {5, Variant::Null(), 7}, 12},
                                         TCellCase{"AvgOfTwo", cfAvg, true, {2, 4}, 3},
                                         TCellCase{"MinKeepsSmallest", cfMin, true, {5, 3, 9}, 3},
                                         TCellCase{"MaxKeepsLargest", cfMax, true, {5, 9, 3}, 9},
                                         TCellCase{"TextsWithoutDuplicates", cfNone, false, {"x", "y", "x"}, "x\r\ny"},
                                         TCellCase{"TextsWithDuplicates", cfNone, true, {"x", "y", "x"}, "x\r\ny\r\nx"},
                                         TCellCase{"OnlyNull", cfSum, true, {Variant::Null()}, Variant::Null()}),
                         [](const testing::TestParamInfo<TCellCase> &info) { return std::string(info.param.name); });

// An Avg total is taken over the records, not over the averaged cells: the values 2, 4 and 6 give
// 4, while averaging the cells 3 and 6 would give 4.5.
TEST(CrossMatrix, TotalsAggregateCellsAsTheirFunctionSays) {
  TqlxCrossView cross(nullptr);
  cross.SetCellLevels(2);
  cross.SetCellFunctions(0, cfAvg);
  cross.SetCellFunctions(1, cfMin);
  // Row r1 has cells (2, 4) averaged to 3 and 5; row r2 has 6 and 3; column c2 of r1 gets only Null.
  Fill(cross, {{{"r1"}, {"c1"}, {2, 5}},
               {{"r1"}, {"c1"}, {4, 8}},
               {{"r2"}, {"c1"}, {6, 3}},
               {{"r1"}, {"c2"}, {Variant::Null(), Variant::Null()}}});
  ASSERT_EQ(RowLabels(cross), QStringList({"r1", "r2", "@@@"}));
  ASSERT_EQ(cross.ColCount(), 3); // c1, c2, grand total
  EXPECT_EQ(cross.GetCellValue(0, 0, 0).ToDouble(), 3);
  EXPECT_EQ(cross.GetCellValue(2, 0, 0).ToDouble(), 4); // (2 + 4 + 6) / 3
  EXPECT_EQ(cross.GetCellValue(2, 2, 0).ToDouble(), 4); // the corner aggregates the total column
  // The second cell level is a minimum: r1 and r2 hold 5 and 3 in c1, so the column's total is 3.
  EXPECT_EQ(cross.GetCellValue(2, 0, 1).ToInt(), 3);
  EXPECT_EQ(cross.GetCellValue(0, 2, 1).ToInt(), 5); // the Null cell does not count
  EXPECT_TRUE(cross.GetCellValue(0, 1, 1).IsNull());
}

TEST(CrossMatrix, NullRecordsAndMissingLevels) {
  TqlxCrossView cross(nullptr);
  // The first record is Null in its row, column and cell, and is dropped by default. Once
  // suppression is off, it makes a row of its own, which sorts before r.
  Fill(cross, {{{Variant::Null()}, {Variant::Null()}, {Variant::Null()}}, {{"r"}, {"c"}, {1}}});
  EXPECT_EQ(RowLabels(cross), QStringList({"r", "@@@"}));
  cross.SetSuppressNullRecords(false);
  Fill(cross, {{{Variant::Null()}, {Variant::Null()}, {Variant::Null()}}, {{"r"}, {"c"}, {1}}});
  EXPECT_EQ(RowLabels(cross), QStringList({"-", "r", "@@@"}));

  // Arrays shorter than the levels: the missing values are Null.
  cross.SetRowLevels(2);
  cross.SetCellLevels(3);
  // The column array is empty and the cell array has one value for three levels, so only cell
  // level 0 receives something.
  Fill(cross, {{{"r"}, {}, {5}}});
  EXPECT_EQ(RowLabels(cross).first(), "r/-");
  EXPECT_EQ(cross.GetCellValue(0, 0, 0).ToInt(), 5);
  EXPECT_TRUE(cross.GetCellValue(0, 0, 2).IsNull());

  // No row levels: every record shares one row and there is no row total.
  cross.SetRowLevels(0);
  cross.SetCellLevels(1);
  Fill(cross, {{{"ignored"}, {"c1"}, {1}}, {{"other"}, {"c2"}, {2}}});
  EXPECT_EQ(RowLabels(cross), QStringList({"-"}));
  // Columns 0 and 1 are c1 and c2, so column 2 is their grand total, 1 + 2. Both records land in
  // row 0 although their row values differ.
  EXPECT_EQ(cross.GetCellValue(0, 2, 0).ToInt(), 3);
}

TEST(CrossMatrix, SubtotalCaptionTakesTheGroupValue) {
  TqlxCrossView cross(nullptr);
  cross.SetRowLevels(2);
  // Total memo 1 captions the subtotals within an outer group, while memo 0 belongs to the grand
  // total. The lower-case [value] is replaced by the group's value and [VALUE] stays as text.
  cross.RowTotalMemos()[1]->SetText("Sum of [value] and [VALUE]");
  Fill(cross, {{{"North", "a"}, {"c"}, {1}}});
  // The leaves are the data row a, the subtotal of North and the grand total, in that order.
  const std::vector<TqlxCrossHeader *> leaves = cross.Matrix()->RowHeader().Leaves();
  ASSERT_EQ(leaves.size(), 3u);
  EXPECT_TRUE(leaves[1]->IsTotal);
  EXPECT_EQ(leaves[1]->Value.ToString(), "Sum of North and [VALUE]");
  EXPECT_EQ(leaves[1]->TotalIndex, 1);
  EXPECT_EQ(leaves[2]->Value.ToString(), "Grand Total");
  EXPECT_EQ(leaves[2]->TotalIndex, 2);

  // An invisible total memo switches its subtotals off.
  cross.RowTotalMemos()[1]->SetVisible(false);
  Fill(cross, {{{"North", "a"}, {"c"}, {1}}});
  // The grand total row remains, but its key carries the total marker in the first level only; the
  // second level shows the data row's a.
  EXPECT_EQ(RowLabels(cross), QStringList({"North/a", "@@@/a"}));
}

TEST(CrossMatrix, LevelLimitsAreErrorsOrClamped) {
  TqlxCrossView cross(nullptr);
  // Valid function indexes run from 0 to 31. The loop takes the nearest index on either side and
  // one far outside, and both the setter and the getter must throw.
  for (int index : {-1, 32, 1000}) {
    EXPECT_THROW(cross.SetCellFunctions(index, cfMax), ERangeError) << index;
    EXPECT_THROW(cross.CellFunctions(index), ERangeError) << index;
  }
  cross.SetCellFunctions(31, cfMax);
  EXPECT_EQ(cross.CellFunctions(31), cfMax);

  // Level counts are clamped instead of raising an error: rows and columns may go down to 0, but
  // at least one cell level always remains.
  cross.SetRowLevels(1000);
  cross.SetColumnLevels(-4);
  cross.SetCellLevels(0);
  EXPECT_EQ(cross.RowLevels(), 32);
  EXPECT_EQ(cross.ColumnLevels(), 0);
  EXPECT_EQ(cross.CellLevels(), 1);
  // The first two factors are the row levels plus one and the column levels plus one, so 32 and 0
  // levels give 33 * 1 * 2 = 66 memos.
  EXPECT_EQ(cross.CellMemos().size(), size_t(33 * 1 * 2));
}

TEST(CrossMatrix, AddValueNeedsAValidDefinitionAndABegunMatrix) {
  TqlxDBCrossView db(nullptr);
  // No data set or fields are assigned, so the definition is incomplete and AddValue must throw.
  db.SetRowLevels(1);
  try {
    db.AddValue({"r"}, {"c"}, {1});
    // FAIL records the failure and returns from the test, so reaching this line is not mistaken
    // for the expected exception.
    FAIL() << "no exception";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "Cross-tab is not valid");
  }
  TqlxCrossView cross(nullptr);
  // The definition is valid here but BeginMatrix was not called: the value is ignored without an
  // error and no row appears.
  EXPECT_NO_THROW(cross.AddValue({"r"}, {"c"}, {1}));
  EXPECT_EQ(cross.RowCount(), 0);
}

// A matrix filled from the data set a band around it prints leaves that data
// set at the band's row, or the band would print its first row only; at the
// end (a cross-tab in a summary) the data set stays there.
TEST(CrossMatrix, FillingFromADataSetLeavesItAtItsRow) {
  const QStringList regions = {"North", "South", "North"};
  TqlxReport report;
  auto *data = new TqlxUserDataSet(&report);
  data->Fields()->SetText("Region\nMonth\nAmount");
  // The data set ends when its record number reaches 3. The handlers capture local variables by
  // reference, so those must outlive each read.
  data->OnCheckEOF = [&](TqlxDataSet *sender, bool &eof) { eof = sender->RecNo() >= int(regions.size()); };
  data->OnGetValue = [&](const QString &field, Variant &value) {
    const int row = data->RecNo();
    // Amount is the record number plus one: North gets 1 and 3, which add up to the 4 expected
    // below, and South gets 2.
    value = field == "Region" ? Variant(regions[row]) : field == "Month" ? Variant("Jan") : Variant(row + 1);
  };
  // Declared after the report that holds the data set, so the cross-tab is destroyed first.
  TqlxDBCrossView cross(nullptr);
  cross.SetDataSet(data);
  cross.RowFields()->SetText("Region");
  cross.ColumnFields()->SetText("Month");
  cross.CellFields()->SetText("Amount");
  // The last round, row 3, starts at the end of the data, past the last record. The loop includes
  // it to cover the summary case.
  for (int row = 0; row <= int(regions.size()); ++row) {
    data->First();
    for (int i = 0; i < row; ++i)
      data->Next();
    cross.BeginMatrix();
    // The fill reads the records from the first one whatever the current row, so the labels and
    // sums are the same in each round.
    cross.FillFromSource();
    cross.CompleteMatrix();
    EXPECT_EQ(RowLabels(cross), QStringList({"North", "South", "@@@"})) << row;
    EXPECT_EQ(cross.GetCellValue(0, 0, 0).ToInt(), 4) << row;
    EXPECT_EQ(data->RecNo(), row);
    EXPECT_EQ(data->Eof(), row == int(regions.size())) << row;
  }
}

} // namespace
