// Sizing and layout of a completed matrix: geometry from memo sizes worked
// out by hand (spans, totals, the title row, the corner and its captions,
// MinWidth and MaxWidth), and measured headers and cells (wrapping at
// MaxWidth, a column hidden by OnCalcWidth, DefHeight).
#include "objects/cross/cross_matrix.h"
#include "objects/cross/cross_view.h"
#include "report/objects/memo_view.h"

#include <gtest/gtest.h>

namespace {

struct TBox {
  QString value;
  double left, top, width, height;
  bool operator==(const TBox &) const = default;
};

void PrintTo(const TBox &b, std::ostream *os) {
  *os << b.value.toStdString() << " (" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << ")";
}

std::vector<TBox> Boxes(TqlxCrossHeader &root) {
  std::vector<TBox> boxes;
  for (TqlxCrossHeader *node : root.AllNodes())
    boxes.push_back({VarToStr(node->Value), node->Left, node->Top, node->Width, node->Height});
  return boxes;
}

void Size(TqlxCustomMemoView &memo, double width, double height) {
  memo.SetWidth(width);
  memo.SetHeight(height);
}

// Two column levels with a subtotal and a grand total, one row level, sizes
// from the memos.
class CrossFixedLayout : public testing::Test {
protected:
  CrossFixedLayout() {
    cross.SetColumnLevels(2);
    cross.SetAutoSize(false);
    Size(*cross.ColumnMemos()[0], 50, 20);
    Size(*cross.ColumnMemos()[1], 40, 14);
    Size(*cross.ColumnTotalMemos()[0], 60, 25);
    Size(*cross.ColumnTotalMemos()[1], 45, 30);
    Size(*cross.RowMemos()[0], 70, 15);
    Size(*cross.RowTotalMemos()[0], 80, 18);
    Size(*cross.CornerMemos()[0], 40, 10);
    Size(*cross.CornerMemos()[1], 30, 12);
    Size(*cross.CornerMemos()[3], 20, 16);
    cross.CornerMemos()[0]->SetText("Cells");
    cross.CornerMemos()[1]->SetText("Title");
    cross.CornerMemos()[3]->SetText("Rows");
  }
  void Fill() {
    cross.BeginMatrix();
    cross.AddValue({"A"}, {"X", "a"}, {1});
    cross.AddValue({"B"}, {"X", "b"}, {2});
    cross.AddValue({"B"}, {"Y", "a"}, {3});
    cross.CompleteMatrix();
  }
  TqlxCrossView cross{nullptr};
};

TEST_F(CrossFixedLayout, HeadersSpanTheirLevelsAndTheCornerMatchesThem) {
  Fill();
  TqlxCrossMatrix &m = *cross.Matrix();
  EXPECT_EQ(Boxes(m.ColumnHeader()), (std::vector<TBox>{{"Title", 0, 0, 270, 12},
                                                        {"X", 0, 12, 125, 20},
                                                        {"a", 0, 32, 40, 14},
                                                        {"b", 40, 32, 40, 14},
                                                        {"Total", 80, 32, 45, 14},
                                                        {"Y", 125, 12, 85, 20},
                                                        {"a", 125, 32, 40, 14},
                                                        {"Total", 165, 32, 45, 14},
                                                        {"Grand Total", 210, 12, 60, 34}}));
  EXPECT_EQ(Boxes(m.RowHeader()),
            (std::vector<TBox>{{"A", 0, 0, 70, 15}, {"B", 0, 15, 70, 15}, {"Grand Total", 0, 30, 70, 18}}));
  // The cells' caption is as high as the title row; the row caption as wide
  // as the row level and as high as the column levels.
  EXPECT_EQ(Boxes(m.Corner()), (std::vector<TBox>{{"Cells", 0, 0, 70, 12}, {"Rows", 0, 12, 70, 34}}));
  EXPECT_EQ(cross.RowHeaderWidth(), 70);
  EXPECT_EQ(cross.ColumnHeaderHeight(), 46);
}

TEST_F(CrossFixedLayout, HiddenTitleAndWidthLimits) {
  cross.SetShowTitle(false);
  cross.SetMinWidth(45);
  cross.SetMaxWidth(55);
  Fill();
  TqlxCrossMatrix &m = *cross.Matrix();
  EXPECT_FALSE(cross.CornerMemos()[0]->Visible());
  std::vector<double> widths;
  for (TqlxCrossHeader *leaf : m.ColumnHeader().Leaves())
    widths.push_back(leaf->Width);
  EXPECT_EQ(widths, (std::vector<double>{45, 45, 45, 45, 45, 55}));
  EXPECT_EQ(m.ColumnHeader().Height, 0);
  EXPECT_EQ(cross.ColumnHeaderHeight(), 34);
  EXPECT_EQ(m.RowHeader().Leaves()[0]->Width, 55); // the row memo's 70 is above MaxWidth
}

TEST(CrossLayout, NoRowLevelsHideTheRowHeader) {
  TqlxCrossView cross(nullptr);
  cross.SetRowLevels(0);
  cross.BeginMatrix();
  cross.AddValue({}, {"X"}, {1});
  cross.CompleteMatrix();
  EXPECT_EQ(cross.RowHeaderWidth(), 0);
  EXPECT_FALSE(cross.Matrix()->RowHeader().Visible);
  EXPECT_FALSE(cross.Matrix()->Corner().Visible);
}

TEST(CrossLayout, MeasuredHeadersWrapAtMaxWidthAndEventsSetColumns) {
  TqlxCrossView cross(nullptr);
  cross.SetMaxWidth(60);
  for (auto &memo : cross.RowMemos())
    memo->Font()->SetName("Liberation Sans");
  cross.BeginMatrix();
  cross.AddValue({"x"}, {"c1"}, {1});
  cross.AddValue({"a header text long enough to wrap"}, {"c2"}, {22});
  cross.CompleteMatrix();
  const std::vector<TqlxCrossHeader *> rows = cross.Matrix()->RowHeader().Leaves();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->SizeWidth, 60);
  EXPECT_GT(rows[0]->SizeHeight, rows[1]->SizeHeight); // wrapped, while "x" is one line
  EXPECT_GT(rows[1]->SizeHeight, 0);

  // A column the event makes 0 wide has no height in its cells; the rows
  // take their height from the other columns.
  cross.OnCalcWidthHandler = [](TqlxCustomCrossView &, int index, const Variant &, double &width) {
    if (index == 0)
      width = -5;
  };
  cross.SetDefHeight(0);
  cross.BeginMatrix();
  cross.AddValue({"r"}, {"c1"}, {1});
  cross.AddValue({"r"}, {"c2"}, {2});
  cross.CompleteMatrix();
  const std::vector<TqlxCrossHeader *> columns = cross.Matrix()->ColumnHeader().Leaves();
  EXPECT_EQ(columns[0]->Width, 0);
  EXPECT_GT(columns[1]->Width, 0);
  EXPECT_GT(cross.Matrix()->RowHeader().Leaves()[0]->Height, 0);

  cross.OnCalcWidthHandler = {};
  cross.SetDefHeight(33);
  cross.SetRowLevels(1);
  cross.BeginMatrix();
  cross.AddValue({"r"}, {"c1"}, {1});
  cross.CompleteMatrix();
  EXPECT_EQ(cross.Matrix()->RowHeader().Leaves()[0]->Height, 33);
}

} // namespace
