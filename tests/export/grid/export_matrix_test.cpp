// The export grid: merging of lines, row splitting, spans, cutting of
// overlapped objects, frames, fills, shapes and lines, pages and empty rows.
#include "export/grid/export_matrix.h"

#include "platform/graphics/bitmap.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/document/run_machinery_support.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Tests build views with Memo or View, adjust them, pass them to the grid with Add, call Prepare
// and then read lines, cells and objects back. Tests that run a table of cases make a local matrix
// for each case instead, because a grid gathers what it is given.
class ExportMatrixTest : public ::testing::Test {
protected:
  ExportMatrixTest() { grid.ShowProgress = false; }

  // The fixture owns the view, and the returned pointer stays valid while the list grows, since
  // the list holds pointers. Nothing reaches the grid until Add, which leaves room to set frames
  // and colours first.
  TqlxMemoView *Memo(double left, double top, double width, double height, const QString &text = {}) {
    auto memo = std::make_unique<TqlxMemoView>(nullptr);
    memo->SetBounds(left, top, width, height);
    memo->SetText(text);
    auto *result = memo.get();
    views.push_back(std::move(memo));
    return result;
  }
  template <class T> T *View(double left, double top, double width, double height) {
    auto view = std::make_unique<T>(nullptr);
    view->SetBounds(left, top, width, height);
    auto *result = view.get();
    views.push_back(std::move(view));
    return result;
  }
  void Add(TqlxView *view) { grid.AddObject(view); }
  std::vector<double> Columns() const {
    std::vector<double> lines;
    for (int i = 0; i < grid.Width(); ++i)
      lines.push_back(grid.ColumnPos(i));
    return lines;
  }
  std::vector<double> Rows() const {
    std::vector<double> lines;
    for (int i = 0; i < grid.Height(); ++i)
      lines.push_back(grid.RowPos(i));
    return lines;
  }

  // Declared before the grid and so destroyed after it: views handed to the grid outlive it.
  std::vector<std::unique_ptr<TqlxView>> views;
  TqlxIEMatrix grid;
};

// Object a has its edges at 10 and 50, b at secondLeft and 50 more. Edges merge when they differ
// by less than the tolerance: 10 and 10.3 become 10.3 under 0.5, while 10 and 10.5 differ by
// exactly 0.5 and stay apart.
TEST_F(ExportMatrixTest, CloseEdgesMergeIntoTheLaterLineWithinTheTolerance) {
  struct Case {
    double tolerance, secondLeft;
    std::vector<double> columns;
  };
  const Case cases[] = {
      {0.5, 10.3, {10.3, 50, 60.3}},
      {0.5, 10.5, {10, 10.5, 50, 60.5}},
      {10, 19, {19, 50, 69}},
      {10, 45, {10, 50, 95}}, // 45 and 50 merge into 50, where b starts now
  };
  for (const Case &c : cases) {
    TqlxIEMatrix matrix;
    matrix.ShowProgress = false;
    matrix.MergeTolerance = c.tolerance;
    TqlxMemoView a(nullptr), b(nullptr);
    a.SetBounds(10, 0, 40, 10);
    b.SetBounds(c.secondLeft, 20, 50, 10);
    matrix.AddObject(&a);
    matrix.AddObject(&b);
    matrix.Prepare();
    std::vector<double> columns;
    for (int i = 0; i < matrix.Width(); ++i)
      columns.push_back(matrix.ColumnPos(i));
    EXPECT_EQ(columns, c.columns) << c.tolerance << " " << c.secondLeft;
  }
}

TEST_F(ExportMatrixTest, WithoutToleranceEqualEdgesFarApartInTheListStayTwoLines) {
  Add(Memo(10, 0, 5, 10));
  for (int i = 0; i < 60; ++i) // 120 distinct column edges in between
    Add(Memo(100 + 2 * i, 20 + i, 1, 1));
  Add(Memo(10, 100, 5, 10));
  grid.Prepare();
  const std::vector<double> columns = Columns();
  EXPECT_EQ(std::count(columns.begin(), columns.end(), 10.0), 2);
}

// A gap of 1200 with a limit of 562.784 gets lines at 562.784 and 1125.568, leaving a last row of
// 74.432. An exact multiple such as 200 over 100 gets just the line at 100, as one more at 200
// would make an empty row. A limit of 0 turns the splitting off.
TEST_F(ExportMatrixTest, TallGapsGetExtraRowLinesButNeverARowOfHeightZero) {
  struct Case {
    double gap, maxRowHeight;
    std::vector<double> rows;
  };
  const Case cases[] = {
      {1200, 562.784, {0, 562.784, 1125.568, 1200}},
      {600, 562.784, {0, 562.784, 600}},
      {200, 100, {0, 100, 200}}, // an exact multiple
      {562.784 * 2, 562.784, {0, 562.784, 562.784 * 2}},
      {100, 0, {0, 100}},
  };
  for (const Case &c : cases) {
    TqlxIEMatrix matrix;
    matrix.ShowProgress = false;
    matrix.MaxRowHeight = c.maxRowHeight;
    TqlxMemoView a(nullptr);
    a.SetBounds(0, 0, 10, c.gap);
    matrix.AddObject(&a);
    matrix.Prepare();
    ASSERT_EQ(matrix.Height(), int(c.rows.size())) << c.gap;
    for (int i = 0; i < matrix.Height(); ++i)
      EXPECT_NEAR(matrix.RowPos(i), c.rows[std::size_t(i)], 1e-9) << c.gap << " line " << i;
    // The object spans the extra lines too: four lines for the gap of 1200 mean that it covers
    // three rows.
    auto box = matrix.ObjectPlacement(0);
    EXPECT_EQ(box.DY, int(c.rows.size()) - 1);
  }
}

TEST_F(ExportMatrixTest, ObjectsCoverTheirRectangleOfCells) {
  Add(Memo(0, 0, 100, 10, "wide"));
  Add(Memo(0, 10, 50, 20, "left"));
  Add(Memo(50, 10, 50, 10, "right"));
  grid.Prepare();
  EXPECT_EQ(Columns(), (std::vector<double>{0, 50, 100}));
  EXPECT_EQ(Rows(), (std::vector<double>{0, 10, 20, 30}));
  // Indexed by row, then column, the other way round from GetCell. The last row and column hold -1
  // because the last lines only close the grid, and the cell at column 1, row 2 is free because
  // "right" ends at 20 while "left" goes on to 30.
  const int expected[4][3] = {{0, 0, -1}, {1, 2, -1}, {1, -1, -1}, {-1, -1, -1}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(grid.GetCell(x, y), expected[y][x]) << x << "," << y;
  auto box = grid.ObjectPlacement(1);
  EXPECT_EQ((std::vector<int>{box.X, box.Y, box.DX, box.DY}), (std::vector<int>{0, 1, 1, 2}));
  EXPECT_EQ(grid.ObjectByIndex(0)->Memo, QStringList{"wide"});
  // An index past the last object gives null and a cell past the last line gives -1, so callers
  // may probe beyond the edges.
  EXPECT_EQ(grid.ObjectByIndex(3), nullptr);
  EXPECT_EQ(grid.GetCell(3, 0), -1);
}

// Only outer edges of the original keep their frame side. The top piece has no bottom side and the
// lower one neither top nor right, since those edges were made by the cut and a frame there would
// draw lines inside the object.
TEST_F(ExportMatrixTest, OverlappedObjectIsCutIntoRectanglesAndTheFirstPieceCarriesTheText) {
  TqlxMemoView *whole = Memo(0, 0, 90, 90, "text");
  whole->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  Add(whole);
  Add(Memo(30, 30, 90, 90, "cover"));
  grid.Prepare();
  // Lines 0, 30, 90, 120 both ways: the whole keeps the L-shaped region
  // above and left of the cover, cut into the top row and the left cell below.
  ASSERT_EQ(grid.Width(), 4);
  struct Piece {
    int x, y;
    QStringList text;
    int sides;
  };
  const Piece pieces[] = {
      {0, 0, {"text"}, iemLeft | iemTop | iemRight},
      {0, 1, {}, iemLeft | iemBottom},
  };
  for (const Piece &p : pieces) {
    TqlxIEMObject *object = grid.ObjectAtCell(p.x, p.y);
    ASSERT_NE(object, nullptr);
    // The original stays in the list at its index, but its free cells now belong to the pieces,
    // which point back to it through CutFrom.
    EXPECT_EQ(object->CutFrom, grid.ObjectByIndex(0));
    EXPECT_EQ(object->Memo, p.text) << p.x << "," << p.y;
    EXPECT_EQ(object->Style->FrameSides, p.sides) << p.x << "," << p.y;
    EXPECT_TRUE(object->TextCell);
  }
  EXPECT_EQ(grid.GetCell(1, 0), grid.GetCell(0, 0));
  EXPECT_EQ(grid.ObjectPlacement(grid.GetCell(0, 0)).DX, 2);
  // The text is moved to the first piece, not copied, so that it is written once.
  EXPECT_TRUE(grid.ObjectByIndex(0)->Memo.isEmpty());
  EXPECT_EQ(grid.ObjectAtCell(1, 1)->Memo, QStringList{"cover"});
}

// Two thirds of the height of 90 is 60, and the piece starts at 80. The text then stays with the
// original, which has no cell left here, so a walk over the cells does not meet it.
TEST_F(ExportMatrixTest, PieceBeyondTheFirstTwoThirdsLeavesTheTextBehind) {
  // The cover hides the upper-left part: the first free piece starts at 80 of 90.
  Add(Memo(0, 0, 90, 90, "text"));
  Add(Memo(0, 0, 90, 80, "cover"));
  grid.Prepare();
  TqlxIEMObject *piece = grid.ObjectAtCell(0, 1);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(piece->CutFrom, grid.ObjectByIndex(0));
  EXPECT_TRUE(piece->Memo.isEmpty());
  EXPECT_EQ(grid.ObjectByIndex(0)->Memo, QStringList{"text"});
}

TEST_F(ExportMatrixTest, TransparentTextTakesTheFillBelowUnlessItIsItsFontColour) {
  struct Case {
    TColor below, font, expected;
  };
  // Yellow below black text is taken over. Black below black text would make the text unreadable,
  // so the colour stays clNone, as it does when there is no fill below.
  const Case cases[] = {{clYellow, clBlack, clYellow}, {clBlack, clBlack, clNone}, {clNone, clBlack, clNone}};
  for (const Case &c : cases) {
    TqlxIEMatrix matrix;
    matrix.ShowProgress = false;
    TqlxMemoView filled(nullptr), over(nullptr);
    filled.SetBounds(0, 0, 100, 100);
    filled.SetColor(c.below);
    over.SetBounds(0, 0, 50, 50);
    over.Font()->SetColor(c.font);
    matrix.AddObject(&filled);
    matrix.AddObject(&over);
    matrix.Prepare();
    EXPECT_EQ(matrix.ObjectAtCell(0, 0)->Style->Color, c.expected) << c.below;
  }
}

// An ellipse reaching past the paper's right and bottom edges: its picture is
// cut there with it, so that it shows as on the page instead of squeezed.
TEST_F(ExportMatrixTest, APictureReachingPastThePaperIsCutAtItsEdges) {
  TqlxReportPage page(nullptr);
  // With all margins at zero, the object's coordinates count from the paper's corner, which makes
  // the cut sizes below easy to derive.
  page.SetLeftMargin(0);
  page.SetRightMargin(0);
  page.SetTopMargin(0);
  page.SetBottomMargin(0);
  page.SetPaperWidth(100); // 378 pixels
  page.SetPaperHeight(100);
  auto *shape = new TqlxShapeView(&page); // the page owns it
  shape->SetParent(&page);
  shape->SetShape(skEllipse);
  shape->SetBounds(300, 320, 150, 100);
  Add(shape);
  grid.Prepare();
  const TqlxIEMObject *object = grid.ObjectByIndex(0);
  ASSERT_NE(object, nullptr);
  ASSERT_TRUE(object->Image);
  // The paper is 378 pixels each way, so from 300 there are 78 left of the 150, and from 320 there
  // are 58 left of the 100. The picture is one pixel larger each way than the object.
  EXPECT_DOUBLE_EQ(object->Width, 78);
  EXPECT_DOUBLE_EQ(object->Height, 58);
  EXPECT_EQ(object->Image->Width(), 79);
  EXPECT_EQ(object->Image->Height(), 59);
}

// An unfilled rectangle turns into four line objects, a filled one into a single framed cell and
// an ellipse into a picture, which makes 4 + 1 + 1 objects. They are counted before Prepare,
// because cutting the overlaps adds more.
TEST_F(ExportMatrixTest, RectanglesBecomeLinesOrOneFramedCell) {
  auto *open = View<TqlxShapeView>(0, 0, 100, 50);
  Add(open);
  EXPECT_EQ(grid.ObjectCount(), 4);
  auto *filled = View<TqlxShapeView>(0, 100, 100, 50);
  filled->SetColor(clRed);
  Add(filled);
  auto *ellipse = View<TqlxShapeView>(0, 200, 20, 20);
  ellipse->SetShape(skEllipse);
  Add(ellipse);
  ASSERT_EQ(grid.ObjectCount(), 6);
  grid.Prepare(); // the corners of the open rectangle's lines overlap: pieces follow
  // The four lines use only top and left sides; the opposite edges are lines of their own, not
  // right or bottom sides.
  const int sides[] = {iemTop, iemLeft, iemTop, iemLeft};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(grid.ObjectByIndex(i)->Style->FrameSides, sides[i]);
    EXPECT_TRUE(grid.ObjectByIndex(i)->TextCell);
  }
  TqlxIEMObject *rect = grid.ObjectByIndex(4);
  EXPECT_EQ(rect->Name, "Rect");
  EXPECT_EQ(rect->Style->FrameSides, iemLeft | iemRight | iemTop | iemBottom);
  EXPECT_EQ(rect->Style->Color, clRed);
  EXPECT_TRUE(rect->Memo.isEmpty());
  TqlxIEMObject *picture = grid.ObjectByIndex(5);
  EXPECT_FALSE(picture->TextCell);
  ASSERT_TRUE(picture->Image);
  EXPECT_EQ(picture->Image->Width(), 21);
}

// A hatch forces a picture with or without a fill colour, where a plain rectangle would become
// lines or a framed cell. The picture is already there after AddObject, without a call to Prepare.
TEST_F(ExportMatrixTest, HatchedRectanglesAreDrawn) {
  const TColor fills[] = {clNone, clYellow};
  for (int i = 0; i < 2; ++i) {
    auto *shape = View<TqlxShapeView>(0, i * 100, 100, 50);
    shape->SetColor(fills[i]);
    shape->SetBrushStyle(bsCross);
    Add(shape);
    ASSERT_EQ(grid.ObjectCount(), i + 1) << fills[i];
    TqlxIEMObject *object = grid.ObjectByIndex(i);
    EXPECT_FALSE(object->TextCell) << fills[i];
    ASSERT_TRUE(object->Image);
    EXPECT_EQ(object->Image->Width(), 101);
  }
}

TEST_F(ExportMatrixTest, ThinLinesBecomeOnePixelCellsWithOneFrameSide) {
  struct Case {
    double left, top, width, height;
    double expectLeft, expectTop, expectWidth, expectHeight;
    int side;
  };
  // A width or height of 0 is raised to 1 so that the line has a cell to lie in. A negative width
  // is turned round: from 60 with -50 the line starts at 10 and is 50 wide.
  const Case cases[] = {
      {10, 10, 0, 50, 10, 10, 1, 50, iemLeft},
      {10, 10, 50, 0, 10, 10, 50, 1, iemTop},
      {60, 10, -50, 0, 10, 10, 50, 1, iemTop},
  };
  for (const Case &c : cases) {
    TqlxIEMatrix matrix;
    matrix.ShowProgress = false;
    TqlxLineView line(nullptr);
    line.SetBounds(c.left, c.top, c.width, c.height);
    matrix.AddObject(&line);
    matrix.Prepare();
    TqlxIEMObject *o = matrix.ObjectByIndex(0);
    EXPECT_EQ((std::vector<double>{o->Left, o->Top, o->Width, o->Height}),
              (std::vector<double>{c.expectLeft, c.expectTop, c.expectWidth, c.expectHeight}));
    EXPECT_EQ(o->Style->FrameSides, c.side);
    EXPECT_EQ(o->Style->Font.Size(), 1);
  }
}

// AddPage closes a page, so it comes after that page's objects. The first page ends at 10 + 30 =
// 40, which shifts the second memo from 5 to 45 and puts the next break at 45 + 20 = 65. Asking
// for a break past the last page gives 0.
TEST_F(ExportMatrixTest, PagesStackBelowTheLowestObject) {
  Add(Memo(0, 10, 50, 30, "p1"));
  grid.AddPage(nullptr, 0);
  Add(Memo(0, 5, 50, 20, "p2"));
  grid.AddPage(nullptr, 1);
  grid.Prepare();
  EXPECT_EQ(grid.PageCount(), 2);
  EXPECT_EQ(grid.PageBreakPos(0), 40);
  EXPECT_EQ(grid.PageBreakPos(1), 65);
  EXPECT_EQ(grid.PageBreakPos(2), 0);
  EXPECT_EQ(grid.ObjectByIndex(1)->Top, 45);
  grid.Clear();
  EXPECT_EQ(grid.PageOffset(), 0);
  EXPECT_EQ(grid.BottomEdge(), 65); // kept across Clear
}

// The lines are 0, 10, 30, 40, 60 and 70 at first. Dropping the empty rows 10 to 30 and 40 to 60
// leaves three rows of 10.
TEST_F(ExportMatrixTest, EmptyRowsAreRemovedAndTheLinesBelowMoveUp) {
  grid.EmptyLines = false;
  Add(Memo(0, 0, 50, 10, "a"));
  Add(Memo(0, 30, 50, 10, "b"));
  Add(Memo(0, 60, 50, 10, "c"));
  grid.Prepare();
  EXPECT_EQ(Rows(), (std::vector<double>{0, 10, 20, 30}));
  const int owners[] = {0, 1, 2, -1};
  for (int y = 0; y < 4; ++y)
    EXPECT_EQ(grid.GetCell(0, y), owners[y]) << y;
  // Object c is found in row 2 of the cells, yet its placement still says 4, the index of the line
  // at 60. After removal a placement row must not be used to address a cell.
  EXPECT_EQ(grid.ObjectPlacement(2).Y, 4); // placements keep the rows counted before removal
}

// The shadow is taken out of the memo's own size: 100 x 50 with a shadow of 4 leaves a body of 96
// x 46. The strips start 4 in from the top and from the left, and they overlap in the lower right
// corner.
TEST_F(ExportMatrixTest, DropShadowAddsTwoStripsAndEqualFormatsShareAStyle) {
  TqlxMemoView *memo = Memo(0, 0, 100, 50, "shadowed");
  memo->Frame()->SetDropShadow(true);
  memo->Frame()->SetShadowWidth(4);
  memo->Frame()->SetShadowColor(clGray);
  Add(memo);
  Add(Memo(0, 60, 100, 10, "plain"));
  Add(Memo(0, 80, 100, 10, "plain too"));
  // Adding must leave the view itself as it was, although the body in the grid is smaller and the
  // shadow has become objects of its own.
  EXPECT_EQ(memo->Width(), 100);
  EXPECT_TRUE(memo->Frame()->DropShadow());
  ASSERT_EQ(grid.ObjectCount(), 5);
  grid.Prepare();
  TqlxIEMObject *body = grid.ObjectByIndex(0);
  EXPECT_EQ((std::vector<double>{body->Width, body->Height}), (std::vector<double>{96, 46}));
  TqlxIEMObject *right = grid.ObjectByIndex(1), *bottom = grid.ObjectByIndex(2);
  EXPECT_EQ((std::vector<double>{right->Left, right->Top, right->Width, right->Height}),
            (std::vector<double>{96, 4, 4, 46}));
  EXPECT_EQ((std::vector<double>{bottom->Left, bottom->Top, bottom->Width, bottom->Height}),
            (std::vector<double>{4, 46, 96, 4}));
  EXPECT_EQ(right->Style->Color, clGray);
  EXPECT_EQ(right->StyleNo, bottom->StyleNo);
  EXPECT_EQ(grid.ObjectByIndex(3)->StyleNo, grid.ObjectByIndex(4)->StyleNo);
  EXPECT_EQ(grid.ObjectByIndex(3)->StyleNo, body->StyleNo);
  // One style serves the body and both plain memos, the other the two strips. Differences in text,
  // size or position make no new style.
  EXPECT_EQ(grid.StyleCount(), 2);
}

// Both memos have a full frame and meet at 10. The upper one keeps its bottom side and the lower
// one gives up its top, so the shared edge is drawn once.
TEST_F(ExportMatrixTest, JoinedFramesDropTheSideTheNeighbourDraws) {
  grid.JoinFrames = true;
  TqlxMemoView *upper = Memo(0, 0, 50, 10, "a"), *lower = Memo(0, 10, 50, 10, "b");
  upper->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  lower->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  Add(upper);
  Add(lower);
  grid.Prepare();
  EXPECT_EQ(grid.ObjectAtCell(0, 0)->Style->FrameSides, iemLeft | iemRight | iemTop | iemBottom);
  EXPECT_EQ(grid.ObjectAtCell(0, 1)->Style->FrameSides, iemLeft | iemRight | iemBottom);
}

TEST_F(ExportMatrixTest, PageBackgroundOnlyWhenAsked) {
  auto *background = View<TqlxPictureView>(0, 0, 100, 100);
  // The grid knows the background by this name alone. Background is looked at when the object is
  // added, so it must be set before that, and the view then comes in as a cell without its
  // picture.
  background->SetName("_pagebackground");
  Add(background);
  EXPECT_EQ(grid.ObjectCount(), 0);
  grid.Background = true;
  Add(background);
  ASSERT_EQ(grid.ObjectCount(), 1);
  EXPECT_TRUE(grid.ObjectByIndex(0)->TextCell);
  EXPECT_FALSE(grid.ObjectByIndex(0)->Image);
}

} // namespace

namespace {

// Anchors named "Summary" lie on page 3; every other name is unknown.
class TAnchorPages : public qlx::test::TLogPreviewPages {
public:
  using TLogPreviewPages::TLogPreviewPages;
  int GetAnchorPage(const QString &text) override { return text == "Summary" ? 3 : 1; }
};

// A plain function of this form is what SetPreviewPagesClass takes, so the report can make its
// pages without knowing their class.
std::unique_ptr<TqlxCustomPreviewPages> MakeAnchorPages(TqlxReport *report) {
  return std::make_unique<TAnchorPages>(report);
}

TEST(ExportMatrixLinks, AnchorLinksBecomeTheirPageNumbers) {
  const TqlxPreviewPagesClass installed = PreviewPagesClass();
  // The pages class is shared by all reports. It is set before the report is made and put back
  // after the inner block has destroyed it, so that later tests get the usual pages.
  SetPreviewPagesClass(&MakeAnchorPages);
  {
    TqlxReport report;
    TqlxIEMatrix grid;
    grid.ShowProgress = false;
    grid.Report = &report;
    // Only an address that begins with "#" is looked up and replaced by "@" and the page number.
    // One with "#" further on is a link to elsewhere and stays as it is, and so does an empty one.
    const struct {
      QString url, expected;
    } cases[] = {{"#Summary", "@3"}, {"#Nowhere", "@1"}, {"http://x/#Summary", "http://x/#Summary"}, {"", ""}};
    for (const auto &c : cases) {
      TqlxMemoView memo(nullptr);
      memo.SetURL(c.url);
      grid.AddObject(&memo);
      EXPECT_EQ(grid.ObjectByIndex(grid.ObjectCount() - 1)->URL, c.expected) << c.url.toStdString();
    }
  }
  SetPreviewPagesClass(installed);
}

} // namespace
