// Building the export grid: sorted and merged column and row lines, the cell
// spans of every object, the cell matrix, the cutting of overlapped objects
// into rectangular pieces, shared frames and the removal of empty rows.
#include "export/grid/export_matrix.h"

#include "platform/graphics/bitmap.h"
#include "report/resources/progress_form.h"
#include "report/resources/resources.h"

#include <algorithm>
#include <cmath>

namespace {

// Position of value in the sorted list, or where it would be inserted.
int SearchCoordinate(const std::vector<double> &list, double value) {
  // An edge that was merged away finds the line that replaced it, because the highest of a run
  // survives: with 100 and 101 merged into 101, both edges map to 101.
  return int(std::lower_bound(list.begin(), list.end(), value) - list.begin());
}

// The number of lines after first up to and including the first one at or
// beyond edge, stopping at the last line.
int SpanTo(const std::vector<double> &list, int first, double edge) {
  int span = 0;
  for (std::size_t j = std::size_t(first) + 1; j < list.size(); ++j) {
    ++span;
    if (list[j] >= edge)
      break;
  }
  return span;
}

} // namespace

std::vector<double> RowSplitLines(double lower, double upper, double maxRowHeight) {
  std::vector<double> lines;
  if (maxRowHeight <= 0)
    return lines;
  // A line closer to the upper one than this would only make a sliver row of
  // rounding error.
  const double sliver = maxRowHeight * 1e-9;
  // A gap from 0 to 100 with a maximum of 40 gives lines at 40 and 80. A gap from 0 to 80 also
  // counts 2, but the second line falls on the upper one and is dropped.
  const double count = std::floor((upper - lower) / maxRowHeight);
  for (double k = 1; k <= count; ++k) {
    const double line = lower + k * maxRowHeight;
    if (upper - line > sliver)
      lines.push_back(line);
  }
  return lines;
}

// The order of the steps matters: spans need the final lines, the cell matrix needs the spans, and
// cutting needs to know which object ended up on top in each cell. Frames are joined after
// cutting, as the pieces have frame sides of their own. Empty rows go last, because their removal
// shifts cell rows while the placements keep their spans.
void TqlxIEMatrix::Prepare() {
  std::unique_ptr<TqlxProgress> progress;
  if (ShowProgress) {
    progress = std::make_unique<TqlxProgress>();
    // The 11 steps are the sum of the step calls below: 4 + 4 + 1 + 1 + 1. A changed step needs a
    // changed total.
    progress->Start(11, qlxResources().Get(QStringLiteral("ProgressWait")), false, true);
  }
  auto step = [&](int times) {
    for (int i = 0; progress && i < times; ++i)
      progress->Step();
  };
  SortCoordinates(columns_, false);
  step(4);
  SortCoordinates(rows_, true);
  step(4);
  AssignCellSpans();
  step(1);
  // The last line counts as a column, and likewise as a row, that no span enters, since SpanTo
  // stops at it.
  width_ = int(columns_.size());
  height_ = int(rows_.size());
  BuildCellMatrix();
  step(1);
  SplitOverlaps();
  step(1);
  if (JoinFrames)
    MergeSharedFrames();
  progress.reset();
  if (!EmptyLines)
    RemoveEmptyRows();
}

void TqlxIEMatrix::SortCoordinates(std::vector<double> &list, bool isRows) {
  std::sort(list.begin(), list.end());
  // Of a run of lines closer than the tolerance the last one survives.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (i + 1 == list.size() || !(list[i + 1] - list[i] < MergeTolerance))
      list[kept++] = list[i];
  list.resize(kept);
  if (!isRows || MaxRowHeight <= 0)
    return;
  // Taken before lines are appended, so the loop visits the original gaps only; the new lines wait
  // behind them until the second sort.
  const std::size_t count = list.size();
  bool added = false;
  for (std::size_t i = 0; i + 1 < count; ++i)
    if (list[i + 1] - list[i] > MaxRowHeight)
      for (double line : RowSplitLines(list[i], list[i + 1], MaxRowHeight)) {
        list.push_back(line);
        added = true;
      }
  if (added)
    std::sort(list.begin(), list.end());
}

void TqlxIEMatrix::AssignCellSpans() {
  const int columnCount = int(columns_.size()), rowCount = int(rows_.size());
  for (TqlxIEMObjectList &p : placements_) {
    const TqlxIEMObject &o = *p.Placed;
    const int x = SearchCoordinate(columns_, o.Left);
    if (x < columnCount) {
      p.X = x;
      p.DX = SpanTo(columns_, x, o.Left + o.Width);
    }
    const int y = SearchCoordinate(rows_, o.Top);
    if (y < rowCount) {
      p.Y = y;
      p.DY = SpanTo(rows_, y, o.Top + o.Height);
    }
  }
}

void TqlxIEMatrix::BuildCellMatrix() {
  cells_.assign(std::size_t(width_) * std::size_t(height_), -1);
  // Placements are painted in the order of adding, so a cell ends up with the last object covering
  // it.
  for (std::size_t index = 0; index < placements_.size(); ++index) {
    TqlxIEMObjectList &p = placements_[index];
    TqlxIEMObject &o = *p.Placed;
    // A cell shows a single object, so a transparent one takes over the fill of what lies under
    // its first cell. This must be read before its own index is painted, or it would find itself.
    // A fill equal to its font colour is not taken, as the text would vanish in it.
    if (o.Style && o.Style->Color == clNone) {
      const TqlxIEMObject *below = ObjectAtCell(p.X, p.Y);
      if (below && below->Style) {
        const TColor fill = below->Style->Color;
        if (fill != clNone && fill != o.Style->Font.Color())
          Restyle(o, [fill](TqlxIEMStyle &style) { style.Color = fill; });
      }
    }
    const int right = std::min(p.X + p.DX, width_), bottom = std::min(p.Y + p.DY, height_);
    for (int y = std::max(p.Y, 0); y < bottom; ++y)
      for (int x = std::max(p.X, 0); x < right; ++x)
        Cell(x, y) = int(index);
  }
}

void TqlxIEMatrix::SplitOverlaps() {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // The first cell of an unfinished owner is grown to the right, then down as long as whole
      // rows belong to the same owner. A 3 x 2 object whose bottom right cell is covered becomes a
      // 3 x 1 piece and, from the next row, a 2 x 1 piece.
      const int owner = Cell(x, y);
      if (owner < 0 || placements_[std::size_t(owner)].Done)
        continue;
      int dx = 0;
      while (x + dx < width_ && Cell(x + dx, y) == owner)
        ++dx;
      int dy = 1;
      for (; y + dy < height_; ++dy) {
        int run = 0;
        while (run < dx && x + run < width_ && Cell(x + run, y + dy) == owner)
          ++run;
        if (run < dx)
          break;
      }
      TqlxIEMObjectList &p = placements_[std::size_t(owner)];
      // A rectangle equal to the object's full span means nothing covers it, so the object stays
      // whole.
      if (p.X == x && p.Y == y && p.DX == dx && p.DY == dy)
        p.Done = true;
      else
        SplitObject(owner, x, y, dx, dy);
    }
}

void TqlxIEMatrix::SplitObject(int wholeIndex, int x, int y, int dx, int dy) {
  // The reference outlives the push_back below: the object is held by a pointer and the deque does
  // not move its elements.
  TqlxIEMObject &whole = *placements_[std::size_t(wholeIndex)].Placed;
  auto piece = std::make_unique<TqlxIEMObject>();
  piece->Name = whole.Name;
  piece->StyleNo = whole.StyleNo;
  piece->Style = whole.Style;
  piece->TextCell = whole.TextCell;
  piece->RTFContent = whole.RTFContent;
  piece->AllowHTMLTags = whole.AllowHTMLTags;
  piece->URL = whole.URL;
  piece->Left = columns_[std::size_t(x)];
  piece->Top = rows_[std::size_t(y)];
  piece->Width = columns_[std::size_t(std::min(x + dx, width_ - 1))] - piece->Left;
  piece->Height = rows_[std::size_t(std::min(y + dy, height_ - 1))] - piece->Top;
  // The whole object stays in placements_ without these cells, so the pointer holds until Clear.
  piece->CutFrom = &whole;
  // The content goes to the first piece with more than a third of the height and width left from
  // its corner. For an object 90 high, a piece starting 50 down has 40 left and qualifies, while
  // one starting 70 down has 20 and does not. Moving the content out leaves later pieces with
  // none.
  if (whole.Top + whole.Height - piece->Top > whole.Height / 3 &&
      whole.Left + whole.Width - piece->Left > whole.Width / 3) {
    piece->Image = std::move(whole.Image);
    piece->TextCell = whole.TextCell;
    piece->Memo = std::move(whole.Memo);
    // A moved-from list has no guaranteed content, so it is emptied for the pieces still to come.
    whole.Memo.clear();
    whole.TextCell = true;
  } else {
    piece->TextCell = true;
  }
  TqlxIEMObjectList placement;
  placement.Placed = std::move(piece);
  placement.X = x;
  placement.Y = y;
  placement.DX = dx;
  placement.DY = dy;
  // Pieces are rectangles by construction; marking them done keeps the scan from cutting them
  // again.
  placement.Done = true;
  placements_.push_back(std::move(placement));
  const int pieceIndex = int(placements_.size()) - 1;
  // From here the cells name the piece, so the scan in SplitOverlaps passes over them and finds
  // what remains of the whole.
  for (int row = y; row < y + dy; ++row)
    for (int column = x; column < x + dx; ++column)
      if (Cell(column, row) == wholeIndex)
        Cell(column, row) = pieceIndex;
  FixCutFrames(placements_[std::size_t(wholeIndex)], placements_.back());
}

// A piece keeps only the frame sides that lie on its whole object's edges,
// compared by grid lines so that edges merged within the tolerance still count.
void TqlxIEMatrix::FixCutFrames(const TqlxIEMObjectList &whole, TqlxIEMObjectList &piece) {
  TqlxIEMObject &object = *piece.Placed;
  if (!object.Style)
    return;
  // Read from the whole object, whose style no piece changes, so the result does not depend on the
  // order of cutting.
  const int wholeSides = whole.Placed->Style ? whole.Placed->Style->FrameSides : 0;
  int sides = 0;
  if (piece.Y == whole.Y)
    sides |= wholeSides & iemTop;
  if (piece.X == whole.X)
    sides |= wholeSides & iemLeft;
  // Ends are compared, not sizes: for a whole from column 2 spanning 4, a piece from 2 spanning 2
  // ends at 4 instead of 6 and loses the right side.
  if (piece.Y + piece.DY == whole.Y + whole.DY)
    sides |= wholeSides & iemBottom;
  if (piece.X + piece.DX == whole.X + whole.DX)
    sides |= wholeSides & iemRight;
  if (sides != object.Style->FrameSides)
    Restyle(object, [sides](TqlxIEMStyle &style) { style.FrameSides = sides; });
}

// Where two neighbours would both draw the same border, the lower or right one gives up its side,
// and the upper or left one keeps drawing it.
void TqlxIEMatrix::MergeSharedFrames() {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const int owner = Cell(x, y);
      TqlxIEMObject *object = ObjectByIndex(owner);
      if (!object || !object->Style)
        continue;
      int sides = object->Style->FrameSides;
      // Cells inside an object have that object as neighbour, which does not count. Width and
      // colour have to match, since otherwise dropping a side would change how the border looks.
      auto draws = [&](int neighbour, int side) {
        const TqlxIEMObject *other = ObjectByIndex(neighbour);
        return neighbour != owner && other && other->Style && (other->Style->FrameSides & side) &&
               other->Style->FrameWidth == object->Style->FrameWidth &&
               other->Style->FrameColor == object->Style->FrameColor;
      };
      if ((sides & iemTop) && draws(GetCell(x, y - 1), iemBottom))
        sides &= ~iemTop;
      if ((sides & iemLeft) && draws(GetCell(x - 1, y), iemRight))
        sides &= ~iemLeft;
      if (sides != object->Style->FrameSides)
        Restyle(*object, [sides](TqlxIEMStyle &style) { style.FrameSides = sides; });
    }
}

// Every row but the last whose cells are all empty goes, in one pass: the
// later row lines and page breaks move up by the heights removed above them.
void TqlxIEMatrix::RemoveEmptyRows() {
  if (height_ == 0)
    return;
  const std::size_t width = std::size_t(width_);
  std::size_t kept = 0;
  double removedHeight = 0;
  // The old bottom of every removed row, and the height removed down to it.
  std::vector<double> removedBottoms, removedUpTo;
  for (std::size_t row = 0; row < std::size_t(height_); ++row) {
    const auto first = cells_.begin() + std::ptrdiff_t(row * width);
    const bool empty = std::all_of(first, first + std::ptrdiff_t(width), [](int cell) { return cell < 0; });
    if (empty && row + 1 < std::size_t(height_)) {
      removedHeight += rows_[row + 1] - rows_[row];
      removedBottoms.push_back(rows_[row + 1]);
      removedUpTo.push_back(removedHeight);
      continue;
    }
    // kept never exceeds row, so lines and cells are moved towards the front and no row still to
    // be read is overwritten.
    rows_[kept] = rows_[row] - removedHeight;
    if (kept != row)
      std::copy(first, first + std::ptrdiff_t(width), cells_.begin() + std::ptrdiff_t(kept * width));
    ++kept;
  }
  rows_.resize(kept);
  cells_.resize(kept * width);
  height_ = int(kept);
  for (double &pageBreak : pageBreaks_) {
    // Bottoms and breaks are both in the old coordinates here. In the example above a break at 30
    // lies at the removed row's bottom, counts as below it and moves to 10; a break at 10 stays.
    const auto above = std::upper_bound(removedBottoms.begin(), removedBottoms.end(), pageBreak);
    if (above != removedBottoms.begin())
      pageBreak -= removedUpTo[std::size_t(above - removedBottoms.begin()) - 1];
  }
}
