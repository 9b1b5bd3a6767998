// The cross-tab in the designer: a live sample of its headers and cells, the
// grid lines of the sample's edges that the mouse drags to resize memos, and
// objects dropped into the sample's memos.
#include "objects/cross/cross_matrix.h"
#include "objects/cross/cross_view.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/canvas.h"
#include "report/components/container_site.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/subreport.h"
#include "report/resources/resources.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Mouse boxes, in report units.
constexpr double LineReach = 2, JoinReach = 1;

// Builds the designer's sample of a cross-tab and lets the mouse resize its memos. DrawSample
// fills a matrix with field names and zeros and passes each visible node and cell to DrawMemo,
// which places the memo, records its right and bottom edges as grid lines and paints only if there
// is a canvas. Painting, dropping objects and mouse handling all share the recorded memos and
// lines, so a pass without a canvas refreshes them before hit tests. Edges within JoinReach of a
// line's first position share that line and are dragged together.
void AddToLine(std::vector<TqlxCustomCrossView::TqlxGridLineItem> &lines, double position, TqlxCustomMemoView &memo) {
  for (auto &line : lines)
    if (std::fabs(line.Position - position) <= JoinReach) {
      line.Memos.push_back(&memo);
      return;
    }
  lines.push_back({position, {&memo}});
}

} // namespace

// Does the layout first and the painting second, so a measuring pass leaves the same bounds,
// extent and grid lines as a painting one. Width and height are in report units; the scale and
// offset apply only on the canvas.
void TqlxCustomCrossView::DrawMemo(TqlxCustomMemoView &memo, const QString &text, double left, double top, double width,
                                   double height, bool gridLines) {
  memo.SetBounds(left, top, width, height);
  drawnMemos_.push_back(&memo);
  // The memo itself is skipped, since it is already listed. The inner max keeps the upper limit
  // from going below 0, which std::clamp requires: an object 80 wide in a memo 50 wide gets the
  // range 0 to 0 and sits at the left edge.
  for (TqlxComponent *inner : memo.AllObjects())
    if (inner != &memo) {
      drawnMemos_.push_back(inner);
      // Inner objects stay inside their memo.
      inner->SetBounds(std::clamp(inner->Left(), 0.0, std::max(0.0, width - inner->Width())),
                       std::clamp(inner->Top(), 0.0, std::max(0.0, height - inner->Height())), inner->Width(),
                       inner->Height());
    }
  sampleRight_ = std::max(sampleRight_, left + width);
  sampleBottom_ = std::max(sampleBottom_, top + height);
  if (gridLines) {
    AddToLine(verticalLines_, left + width, memo);
    AddToLine(horizontalLines_, top + height, memo);
  }
  // A null canvas marks a measuring pass, which ends here.
  if (!sampleCanvas_)
    return;
  // The sample text is only lent to the memo for drawing; its own text is part of the design and
  // is put back right after.
  const QString kept = memo.Text();
  memo.SetText(text);
  memo.Draw(sampleCanvas_, sampleScale_, sampleScale_, sampleOffsetX_, sampleOffsetY_);
  memo.SetText(kept);
  // Inner objects are painted after their memo, so its background does not hide them.
  for (TqlxComponent *inner : memo.AllObjects())
    if (auto *drawable = dynamic_cast<TqlxReportComponent *>(inner); drawable && inner != &memo)
      drawable->Draw(sampleCanvas_, sampleScale_, sampleScale_, sampleOffsetX_, sampleOffsetY_);
  if (!memo.OnBeforePrint().isEmpty()) {
    // The before-print marker: four short red lines at the top left corner.
    TPen *pen = sampleCanvas_->Pen();
    pen->SetColor(clRed);
    pen->SetWidth(1);
    const int x = int(std::lround(sampleOffsetX_ + left * sampleScale_)),
              y = int(std::lround(sampleOffsetY_ + top * sampleScale_));
    // Each line is one pixel further right and two shorter than the last, which makes a small
    // triangle.
    const int lengths[] = {7, 5, 3, 1};
    for (int i = 0; i < 4; ++i) {
      sampleCanvas_->MoveTo(x + 2 + i, y + 2);
      sampleCanvas_->LineTo(x + 2 + i, y + 2 + lengths[i]);
    }
  }
}

QSizeF TqlxCustomCrossView::DrawSample(TCanvas *canvas, double x, double y, double scale, double offsetX,
                                       double offsetY) {
  // Cleared before the validity test, so an invalid definition leaves no lines or memos of an
  // earlier sample to be hit.
  verticalLines_.clear();
  horizontalLines_.clear();
  drawnMemos_.clear();
  sampleRight_ = sampleBottom_ = 0;
  if (!IsDefinitionValid())
    return {};
  sampleCanvas_ = canvas;
  sampleScale_ = scale;
  sampleOffsetX_ = offsetX;
  sampleOffsetY_ = offsetY;
  BeginMatrix();
  NameMemos(false);
  auto bracketed = [](const TStringList &fields) {
    TqlxVariantArray values;
    for (int i = 0; i < fields.Count(); ++i)
      values.push_back("[" + fields.Strings(i) + "]");
    return values;
  };
  // One record is enough for a sample: each field shows its own name in brackets as the header
  // value, and each cell level holds 0. It must come between BeginMatrix and CompleteMatrix.
  AddValue(bracketed(*RowFields()), bracketed(*ColumnFields()), TqlxVariantArray(size_t(CellLevels()), 0));
  CompleteMatrix();
  TqlxCrossMatrix &matrix = *Matrix();
  const double rowHeader = RowHeaderWidth(), columnHeader = ColumnHeaderHeight();
  auto drawTree = [&](TqlxCrossHeader &root, double dx, double dy) {
    if (!root.Visible)
      return;
    for (TqlxCrossHeader *node : root.AllNodes())
      if (node->Memo->Visible())
        DrawMemo(*node->Memo, node->Memo->FormatValue(node->Value, node->Memo->DisplayFormat()), dx + node->Left,
                 dy + node->Top, node->Width, node->Height, true);
  };
  // The corner starts at the sample's origin, the column header to the right of the row header's
  // width, and the row header below the column header's height. The cells are shifted by both.
  drawTree(matrix.Corner(), x, y);
  drawTree(matrix.ColumnHeader(), x + rowHeader, y);
  drawTree(matrix.RowHeader(), x, y + columnHeader);
  const std::vector<TqlxCrossHeader *> rows = matrix.RowHeader().Leaves();
  const std::vector<TqlxCrossHeader *> columns = matrix.ColumnHeader().Leaves();
  const int cellLevels = matrix.CellLevels();
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < columns.size(); ++c) {
      const TqlxCrossHeader &row = *rows[r], &column = *columns[c];
      // With several cell levels, either the column or the row leaf carries the level, depending
      // on PlainCells.
      const int level = cellLevels == 1 ? 0 : PlainCells() ? column.CellLevel : row.CellLevel;
      // The cell memos lie in blocks of cellLevels, one block for each pair of row and column
      // totals. With 2 cell levels and 1 row level, a column total of index 1 in a row of index 0
      // gives 2 * (0 + 1 * 2) = 4, plus the level.
      TqlxCustomMemoView *memo =
          CrossMemoAt(CellMemos(), cellLevels * (row.TotalIndex + column.TotalIndex * (RowLevels() + 1)) + level);
      // Total cells are drawn with their own memo but formatted like the ordinary cell of the same
      // level.
      TqlxCustomMemoView *format = CrossMemoAt(CellMemos(), level);
      if (!memo || !format)
        continue;
      memo->SetVisible(true);
      TqlxRestrictions restrictions = memo->Restrictions();
      // Adds to the restrictions already set: the memo can be neither deleted nor edited on its
      // own in the designer.
      memo->SetRestrictions(restrictions.Include(rfDontDelete).Include(rfDontEdit));
      DrawMemo(*memo, format->FormatValue(Variant(0), format->DisplayFormat()), x + rowHeader + column.Left,
               y + columnHeader + row.Top, column.Width, row.Height, true);
    }
  // The pointer is valid only during the call, so it is not kept.
  sampleCanvas_ = nullptr;
  return {sampleRight_ - x, sampleBottom_ - y};
}

void TqlxCustomCrossView::Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  // Kept for the mouse handlers, which divide screen positions by it.
  drawScale_ = scaleX;
  // Measures first, because the object's size must be known before its background and frame are
  // drawn. The 40 units added leave a margin of 20 on each side: a sample 300 wide makes the
  // object 340 wide.
  const QSizeF extent = DrawSample(nullptr, 0, 0);
  if (extent.width() > 0 && extent.height() > 0) {
    SetWidth(extent.width() + 40);
    SetHeight(extent.height() + 40);
  }
  SetColor(TColor(16777215));
  Frame()->SetStyle(fsDot);
  TqlxView::Draw(canvas, scaleX, scaleY, offsetX, offsetY);
  const double shiftX = DotMatrixMode() ? 2 * qx1CharX : 20, shiftY = DotMatrixMode() ? qx1CharY : 20;
  // The second pass moves the memos from the measuring origin to their place on the page and
  // paints them over the background.
  DrawSample(canvas, AbsLeft() + shiftX, AbsTop() + shiftY, scaleX, offsetX, offsetY);
  const int image = dynamic_cast<TqlxDBCrossView *>(this) ? qlx::cross::DBCrossImage : qlx::cross::CrossImage;
  qlxResources().ObjectButtonsList().Draw(*canvas, x_ + 2, y_ + 2, image);
}

std::vector<TqlxComponent *> TqlxCustomCrossView::ContainerObjects() const { return drawnMemos_; }

QSizeF TqlxCustomCrossView::RecomputeSample() { return DrawSample(nullptr, AbsLeft() + 20, AbsTop() + 20); }

// Takes an object dropped at page coordinates into the top-level sample memo under its top left
// corner. Cross-tabs and subreports are refused, and a drop outside the memos returns false.
bool TqlxCustomCrossView::AcceptChild(TqlxComponent *object) {
  if (!object || dynamic_cast<TqlxCustomCrossView *>(object) || dynamic_cast<TqlxSubreport *>(object))
    return false;
  // The memos' bounds must be current, since the drop point is compared with them.
  RecomputeSample();
  const double x = object->AbsLeft(), y = object->AbsTop();
  for (TqlxComponent *drawn : drawnMemos_) {
    auto *memo = dynamic_cast<TqlxCustomMemoView *>(drawn);
    // A memo with a parent is itself an inner object, whose position is relative to that parent
    // and cannot be compared with a page position.
    if (!memo || memo->Parent() || x < memo->Left() || x > memo->Left() + memo->Width() || y < memo->Top() ||
        y > memo->Top() + memo->Height())
      continue;
    // Tags are collected over the memos of all seven lists, because the new name is built from the
    // tag and must differ across the whole cross-tab.
    std::set<int> used;
    for (TqlxCrossMemoList *list : {&cellMemos_, &cellHeaderMemos_, &columnMemos_, &columnTotalMemos_, &cornerMemos_,
                                    &rowMemos_, &rowTotalMemos_})
      for (auto &m : *list)
        for (TqlxComponent *inner : m->AllObjects())
          if (inner != m.get())
            used.insert(inner->Tag());
    // Takes the lowest free number: with 1, 2 and 4 in use, the object gets tag 3 and a name
    // ending in "Object3".
    int tag = 1;
    while (used.count(tag))
      ++tag;
    if (object->Owner())
      object->Owner()->RemoveComponent(object);
    object->SetParent(memo);
    // Uses the page position read at the start, now made relative to the memo.
    object->SetLeft(x - memo->Left());
    object->SetTop(y - memo->Top());
    object->SetTag(tag);
    object->SetName(Name() + QStringLiteral("Object") + QString::number(tag));
    return true;
  }
  return false;
}

// Returns whether the line is vertical, and its index, or -1 for none. A line is hit only along
// the memos that form it. The last match wins, so where both directions are in reach the
// horizontal line is returned.
std::pair<bool, int> TqlxCustomCrossView::GridLineAt(double x, double y) const {
  std::pair<bool, int> found{false, -1};
  for (size_t i = 0; i < verticalLines_.size(); ++i)
    for (const TqlxCustomMemoView *memo : verticalLines_[i].Memos)
      if (std::fabs(memo->Left() + memo->Width() - x) <= LineReach && y >= memo->Top() &&
          y <= memo->Top() + memo->Height())
        found = {true, int(i)};
  for (size_t i = 0; i < horizontalLines_.size(); ++i)
    for (const TqlxCustomMemoView *memo : horizontalLines_[i].Memos)
      if (std::fabs(memo->Top() + memo->Height() - y) <= LineReach && x >= memo->Left() &&
          x <= memo->Left() + memo->Width())
        found = {false, int(i)};
  return found;
}

bool TqlxCustomCrossView::ContainerMouseDown(TObject *, int x, int y) {
  RecomputeSample();
  dragStartX_ = dragLastX_ = x;
  dragStartY_ = dragLastY_ = y;
  // Mouse positions are in pixels and memo bounds in report units, hence the division.
  const auto [vertical, line] = GridLineAt(x / drawScale_, y / drawScale_);
  dragVertical_ = vertical;
  dragLine_ = line;
  dragging_ = line >= 0;
  // True tells the caller that a drag has begun.
  return dragging_;
}

void TqlxCustomCrossView::ContainerMouseMove(TObject *sender, int x, int y) {
  if (!dragging_) {
    // While no button drag is running, each move refreshes the sample and shows by the cursor
    // whether a line is in reach.
    RecomputeSample();
    const auto [vertical, line] = GridLineAt(x / drawScale_, y / drawScale_);
    if (auto *site = dynamic_cast<IqlxContainerSite *>(sender))
      site->SetContainerCursor(line < 0  ? IqlxContainerSite::ccDefault
                               : vertical ? IqlxContainerSite::ccSplitH
                                          : IqlxContainerSite::ccSplitV);
    return;
  }
  // Screen movement in report units: the workspace may be zoomed.
  const double dx = (x - dragLastX_) / drawScale_, dy = (y - dragLastY_) / drawScale_;
  const auto &lines = dragVertical_ ? verticalLines_ : horizontalLines_;
  // A repaint between two moves rebuilds the lines, so the index kept since the mouse went down is
  // checked again.
  if (dragLine_ < int(lines.size()))
    for (TqlxCustomMemoView *memo : lines[size_t(dragLine_)].Memos) {
      if (dragVertical_)
        memo->SetWidth(memo->Width() + dx);
      else
        memo->SetHeight(memo->Height() + dy);
    }
  // Each move applies only the distance since the previous one; without this, earlier movement
  // would be added again.
  dragLastX_ = x;
  dragLastY_ = y;
}

void TqlxCustomCrossView::ContainerMouseUp(TObject *, int x, int y) {
  const bool wasDragging = dragging_;
  dragging_ = false;
  dragLine_ = -1;
  // Tested against the start of the drag, not the last move, so a click or a shift of up to 5
  // pixels shows no message.
  if (wasDragging && AutoSize() && (std::fabs(x - dragStartX_) > 5 || std::fabs(y - dragStartY_) > 5))
    UIServices().MessageBox(qlxResources().Get(QStringLiteral("crResize")), QString(), 0x40);
}
