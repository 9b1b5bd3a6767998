// Page output of a cross-tab: header bands cut into slices where the page
// ends (headers that cross a cut are split, each part losing the frame line
// at the cut), the corner, the cell bands with their frame lines, joining
// and events, and the walk over the slices that moves from page to page.
#include "objects/cross/cross_print.h"

#include "objects/cross/cross_matrix.h"
#include "objects/cross/cross_view.h"
#include "platform/forms/ui_services.h"
#include "report/data/variables.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

void DropFrameLine(TqlxComponent &object, TqlxFrameType side) {
  if (auto *view = dynamic_cast<TqlxView *>(&object)) {
    TqlxFrameTypes typ = view->Frame()->Typ();
    view->Frame()->SetTyp(typ.Exclude(side));
  }
}

void AddFrameLine(TqlxView &view, TqlxFrameType side) {
  TqlxFrameTypes typ = view.Frame()->Typ();
  view.Frame()->SetTyp(typ.Include(side));
}

// The node's child position and value on each level from the top, padded
// with Null to the tree's levels.
void HeaderPath(const TqlxCrossHeader &node, Variant &indexes, Variant &values) {
  std::vector<const TqlxCrossHeader *> path;
  for (const TqlxCrossHeader *n = &node; n && n->Parent(); n = n->Parent())
    path.insert(path.begin(), n);
  const size_t count = size_t(std::max(node.LevelsCount(), int(path.size())));
  std::vector<Variant> positions(count, Variant::Null()), texts(count, Variant::Null());
  for (size_t i = 0; i < path.size(); ++i) {
    const auto &siblings = path[i]->Parent()->Children();
    for (size_t k = 0; k < siblings.size(); ++k)
      if (siblings[k].get() == path[i])
        positions[i] = int(k);
    texts[i] = path[i]->Value;
  }
  indexes = VarArrayOf(positions);
  values = VarArrayOf(texts);
}

// A template memo lies on no page: its own font is the one it was measured
// with. Its copy among the prepared pages' sources, and the template memo
// itself where it is printed, keep that font instead of taking the page's.
template <typename Work> void WithOwnFont(TqlxComponent &memo, Work work) {
  struct TRestore {
    TqlxComponent &memo;
    const bool parentFont;
    ~TRestore() { memo.SetParentFont(parentFont); }
  } restore{memo, memo.ParentFont()};
  memo.SetParentFont(false);
  work();
}

} // namespace

TqlxCrossPrinter::TqlxCrossPrinter(TqlxCustomCrossView &view, TqlxReport &report)
    : view_(view), report_(report), engine_(*report.Engine()), pages_(*report.PreviewPages()) {}

TqlxCrossPrinter::~TqlxCrossPrinter() = default;

TqlxComponent *TqlxCrossPrinter::NewOutputMemo(TqlxComponent *owner, TqlxCustomMemoView &source, bool withChildren) {
  TqlxCustomMemoView *memo =
      view_.DotMatrixMode() ? static_cast<TqlxCustomMemoView *>(new TqlxDMPMemoView(owner)) : new TqlxMemoView(owner);
  if (withChildren)
    memo->AssignWithChildren(&source);
  else
    memo->Assign(&source);
  memo->SetSourceObject(source.SourceObject());
  memo->SetAliasName(source.AliasName());
  // It is measured and printed in its template's font, whatever band holds it.
  memo->SetParentFont(false);
  return memo;
}

void TqlxCrossPrinter::DotMatrixAdjust(TqlxComponent &object) const {
  if (!view_.DotMatrixMode())
    return;
  object.SetBounds(object.Left() + qx1CharX, object.Top() + qx1CharY, object.Width() - qx1CharX,
                   object.Height() - qx1CharY);
}

void TqlxCrossPrinter::FireBeforePrint(TqlxComponent &object) {
  report_.SetCurrentObjectName(object.Name());
  report_.FireBeforePrint(&object);
}

void TqlxCrossPrinter::AddSourceObjects() {
  TqlxCrossMemoList &cells = view_.CellMemos();
  const size_t cellLevels = size_t(std::max(view_.CellLevels(), 1));
  for (TqlxCrossMemoList *list :
       {&view_.CellHeaderMemos(), &cells, &view_.ColumnMemos(), &view_.ColumnTotalMemos(), &view_.CornerMemos(),
        &view_.RowMemos(), &view_.RowTotalMemos()})
    for (size_t i = 0; i < list->size(); ++i) {
      TqlxCustomMemoView &memo = *(*list)[i];
      // Every cell shows its text in the format of its level's ordinary cell
      // memo, totals included. The prepared pages keep no format per cell:
      // their source of a total's cells carries that format, so that an
      // export reads the text as the number it shows.
      TqlxFormat own;
      own.Assign(memo.DisplayFormat());
      if (list == &cells)
        memo.DisplayFormat()->Assign(cells[i % cellLevels]->DisplayFormat());
      WithOwnFont(memo, [&] { pages_.AddSourceObject(&memo); });
      memo.DisplayFormat()->Assign(&own);
    }
}

std::unique_ptr<TqlxNullBand> TqlxCrossPrinter::HeaderBand(TqlxCrossHeader &root, bool columns) {
  auto band = std::make_unique<TqlxNullBand>(nullptr);
  for (TqlxCrossHeader *node : root.AllNodes()) {
    if (columns && node == &root && !view_.ShowTitle())
      continue;
    auto &memo = static_cast<TqlxCustomMemoView &>(*NewOutputMemo(band.get(), *node->Memo, true));
    memo.SetText(memo.FormatValue(node->Value, memo.DisplayFormat()));
    memo.Highlight()->SetCondition(QString());
    memo.SetBounds(node->Left, node->Top, node->Width, node->Height);
    DotMatrixAdjust(memo);
    memo.SetVisible(memo.Width() != 0 && memo.Height() != 0);
    const QString &event = columns ? view_.OnPrintColumnHeader() : view_.OnPrintRowHeader();
    const TqlxCustomCrossView::TqlxPrintHeaderHandler &handler =
        columns ? view_.OnPrintColumnHeaderHandler : view_.OnPrintRowHeaderHandler;
    if (!event.isEmpty() || handler) {
      Variant indexes, values;
      HeaderPath(*node, indexes, values);
      if (!event.isEmpty()) {
        Variant params = VarArrayOf({Variant(static_cast<TObject *>(&memo)), indexes, values, node->Value});
        report_.RunScriptEventWithParams(event, params, false);
      }
      if (handler)
        handler(view_, memo, indexes, values, node->Value);
    }
    report_.SetValueVariable(node->Value);
    FireBeforePrint(memo);
    for (TqlxComponent *inner : memo.Objects())
      FireBeforePrint(*inner);
  }
  return band;
}

void TqlxCrossPrinter::Cut(TqlxNullBand &full, bool columns, double edge, double start, double offset, int first,
                           int last) {
  TSlice slice;
  slice.band = std::make_unique<TqlxNullBand>(nullptr);
  slice.offset = offset;
  slice.first = first;
  slice.last = last;
  const double dotShift = columns ? qx1CharX : qx1CharY;
  auto lead = [columns](TqlxComponent &o) { return columns ? o.Left() : o.Top(); };
  auto length = [columns](TqlxComponent &o) { return columns ? o.Width() : o.Height(); };
  auto setLead = [columns](TqlxComponent &o, double v) { columns ? o.SetLeft(v) : o.SetTop(v); };
  auto setLength = [columns](TqlxComponent &o, double v) { columns ? o.SetWidth(v) : o.SetHeight(v); };
  const std::vector<TqlxComponent *> objects = full.Objects();
  for (TqlxComponent *object : objects) {
    if (lead(*object) >= edge)
      continue;
    TqlxComponent *moved = object;
    if (lead(*object) + length(*object) <= edge + 5) {
      object->SetParent(slice.band.get());
      if (columns)
        object->SetVisible(object->Width() != 0);
    } else {
      auto &source = static_cast<TqlxCustomMemoView &>(*object);
      moved = NewOutputMemo(slice.band.get(), source, true);
      setLength(*moved, edge - lead(*object));
      DropFrameLine(*moved, columns ? ftRight : ftBottom);
      setLength(*object, length(*object) - (edge - lead(*object)));
      setLead(*object, edge);
      if (view_.DotMatrixMode()) {
        setLead(*object, lead(*object) + dotShift);
        setLength(*object, length(*object) - dotShift);
      }
      DropFrameLine(*object, columns ? ftLeft : ftTop);
    }
    setLead(*moved, lead(*moved) - start);
  }
  (columns ? columnSlices_ : rowSlices_).push_back(std::move(slice));
}

void TqlxCrossPrinter::CutColumns() {
  std::unique_ptr<TqlxNullBand> full = HeaderBand(view_.Matrix()->ColumnHeader(), true);
  const double pageWidth = engine_.PageWidth();
  double rowHeader = view_.RowHeaderWidth();
  double start = -view_.Left();
  double available = pageWidth - rowHeader;
  int first = 0;
  const int count = int(columnLeaves_.size());
  auto *page = dynamic_cast<TqlxReportPage *>(view_.Page());
  if (page && page->EndlessWidth()) {
    const double needed = count ? columnLeaves_.back()->Left + columnLeaves_.back()->Width - start + rowHeader : 0;
    if (engine_.PageWidth() < needed)
      engine_.SetPageWidth(needed);
    Cut(*full, true, 1000000, start, rowHeader, 0, count - 1);
    return;
  }
  for (int k = 0; k < count; ++k) {
    const TqlxCrossHeader &leaf = *columnLeaves_[size_t(k)];
    // A leaf wider than the page stays in a slice of its own.
    if (k > first && leaf.Left + leaf.Width - start > available) {
      Cut(*full, true, leaf.Left, start, rowHeader, first, k - 1);
      start = leaf.Left;
      rowHeader = view_.RepeatHeaders() ? view_.RowHeaderWidth() : 0;
      available = pageWidth - rowHeader;
      first = k;
    }
  }
  Cut(*full, true, start + std::max(available, 0.0), start, rowHeader, first, count - 1);
}

void TqlxCrossPrinter::CutRows() {
  std::unique_ptr<TqlxNullBand> full = HeaderBand(view_.Matrix()->RowHeader(), false);
  const double columnHeader = view_.ColumnHeaderHeight();
  double available = engine_.FreeSpace() - columnHeader;
  double bottom = 0;
  for (TqlxComponent *object : full->Objects())
    bottom = std::max(bottom, object->Top() + object->Height());
  // The column header never stands without a row under it: when this page
  // has no room for the first row but a new page would have, the table starts
  // there (as it does with KeepTogether when the row header does not fit).
  const TqlxCrossHeader &firstRow = *rowLeaves_.front();
  const double onNewPage =
      engine_.PageHeight() - engine_.PageHeadersHeight() - engine_.PageFootersHeight() - placeInBand_ - columnHeader;
  const bool noRoomForARow = available < firstRow.Top + firstRow.Height && available < onNewPage;
  // In an open keep-together block, a table that a new page holds whole moves
  // on with the block rather than being cut at this page's end.
  const bool movesWithBlock = engine_.KeepsBlockTogether() && available < bottom && bottom <= onNewPage;
  // In the page footer no new page comes: the rows go on below one another
  // under a single column header.
  const bool onThisPage = engine_.PrintsPageBottom();
  if (!onThisPage && ((available < bottom && view_.KeepTogether()) || noRoomForARow || movesWithBlock)) {
    // The band starts on the new page, and the cross-tab at its place in it.
    engine_.NewPage();
    engine_.SetCurY(engine_.CurY() + placeInBand_);
    available = engine_.FreeSpace() - columnHeader;
  }
  // The first rows go onto the pages of the other column slices too, where
  // they start below the page headers when this page has none above them
  // (a title printed before the header): they must fit there as well.
  if (columnSlices_.size() > 1)
    available -= std::max(0.0, engine_.PageHeadersHeight() - engine_.CurY());
  if (onThisPage)
    available = std::max(available, bottom);
  // A later page starts below its page headers and the headers printed again
  // there.
  const double laterTop = engine_.PageHeadersHeight() + engine_.ReprintedHeadersHeight();
  double start = 0, offset = columnHeader;
  int first = 0;
  const int count = int(rowLeaves_.size());
  for (int k = 0; k < count; ++k) {
    const TqlxCrossHeader &leaf = *rowLeaves_[size_t(k)];
    if (k > first && leaf.Top + leaf.Height - start > available) {
      Cut(*full, false, leaf.Top, start, offset, first, k - 1);
      start = leaf.Top;
      offset = view_.RepeatHeaders() ? columnHeader : 0;
      available = engine_.PageHeight() - laterTop - engine_.PageFootersHeight() - offset;
      first = k;
    }
  }
  Cut(*full, false, start + std::max(available, 0.0), start, offset, first, count - 1);
}

void TqlxCrossPrinter::PrintCorner(double x, double y) {
  if (!view_.ShowRowHeader() || !view_.ShowColumnHeader() || !view_.ShowCorner() || view_.Matrix()->NoRowLevels())
    return;
  for (TqlxCrossHeader *node : view_.Matrix()->Corner().AllNodes()) {
    TqlxCustomMemoView &memo = *node->Memo;
    if (!memo.Visible())
      continue;
    memo.SaveForPrint();
    memo.SetText(VarToStr(node->Value));
    memo.SetBounds(node->Left + x, node->Top + y, node->Width, node->Height);
    DotMatrixAdjust(memo);
    WithOwnFont(memo, [&] { pages_.AppendObject(&memo); });
    memo.RestoreAfterPrint();
  }
}

void TqlxCrossPrinter::ShowCellBand(TqlxCrossHeader &row, int position, const TSlice &columns, double x0) {
  TqlxCrossMatrix &matrix = *view_.Matrix();
  const int cellLevels = matrix.CellLevels();
  const bool plainCells = view_.PlainCells();
  auto band = std::make_unique<TqlxNullBand>(nullptr);
  band->SetHeight(row.Height);
  // Joined memos leave the band at once but live until it has been shown:
  // an OnPrintCell handler may still hold them.
  std::vector<std::unique_ptr<TqlxComponent>> joined;
  std::vector<TqlxCustomMemoView *> previous(size_t(cellLevels), nullptr);
  std::vector<Variant> previousValue(static_cast<size_t>(cellLevels), Variant::Null());
  const double sliceLeft = columnLeaves_[size_t(columns.first)]->Left;
  const int lastRow = int(rowLeaves_.size()) - 1, lastColumn = int(columnLeaves_.size()) - 1;
  for (int d = columns.first; d <= columns.last; ++d) {
    TqlxCrossHeader &column = *columnLeaves_[size_t(d)];
    int level = 0, rowIndex = position, columnIndex = d;
    if (cellLevels > 1 && plainCells) {
      level = column.CellLevel;
      columnIndex = column.Index;
    } else if (cellLevels > 1) {
      level = row.CellLevel;
      rowIndex = row.Index;
    }
    const Variant value = view_.GetCellValue(rowIndex, columnIndex, level);
    TqlxCustomMemoView *source = CrossMemoAt(
        view_.CellMemos(), cellLevels * (row.TotalIndex + column.TotalIndex * (view_.RowLevels() + 1)) + level);
    TqlxCustomMemoView *format = CrossMemoAt(view_.CellMemos(), level);
    if (!source || !format)
      continue;
    auto *memo = static_cast<TqlxCustomMemoView *>(NewOutputMemo(band.get(), *source, false));
    const Variant memoValue = value.IsNull() ? Variant(0) : value;
    memo->SetValue(memoValue);
    const bool hiddenZero = memo->HideZeros() && !VarIsStr(memoValue) && VarEquals(memoValue, Variant(0));
    memo->SetText(hiddenZero ? QString() : format->FormatValue(value, format->DisplayFormat()));
    memo->SetRotation(0);
    memo->SetBounds(column.Left - sliceLeft + x0, 0, column.Width, row.Height);
    DotMatrixAdjust(*memo);
    rightEdge_ = std::max(rightEdge_, memo->Left() + memo->Width());
    memo->SetVisible(memo->Width() != 0 && memo->Height() != 0);
    if (!view_.OnPrintCell().isEmpty()) {
      Variant params = VarArrayOf({Variant(static_cast<TObject *>(memo)), rowIndex, columnIndex, level,
                                   view_.RowValues(rowIndex), view_.ColumnValues(columnIndex), value});
      report_.RunScriptEventWithParams(view_.OnPrintCell(), params, false);
    }
    if (view_.OnPrintCellHandler)
      view_.OnPrintCellHandler(view_, *memo, rowIndex, columnIndex, level, view_.RowValues(rowIndex),
                               view_.ColumnValues(columnIndex), value);
    if (view_.Border()) {
      const bool firstLevel = level == 0, lastLevel = level == cellLevels - 1;
      if (plainCells) {
        if (position == 0)
          AddFrameLine(*memo, ftTop);
        if (d == 0 && firstLevel)
          AddFrameLine(*memo, ftLeft);
        if (d == lastColumn && lastLevel)
          AddFrameLine(*memo, ftRight);
        if (position == lastRow)
          AddFrameLine(*memo, ftBottom);
      } else {
        if (position == 0 && firstLevel)
          AddFrameLine(*memo, ftTop);
        if (d == 0)
          AddFrameLine(*memo, ftLeft);
        if (d == lastColumn)
          AddFrameLine(*memo, ftRight);
        if (position == lastRow && lastLevel)
          AddFrameLine(*memo, ftBottom);
      }
    }
    TqlxCustomMemoView *printed = memo;
    if (view_.JoinEqualCells()) {
      TqlxCustomMemoView *&before = previous[size_t(level)];
      // Only a neighbour joins: with the levels side by side in the columns,
      // the cell before of the same level has the other levels between them.
      const bool neighbour = before && std::abs(before->Left() + before->Width() - memo->Left()) < 0.5;
      if (neighbour && !row.IsTotal && !column.IsTotal && VarEquals(previousValue[size_t(level)], memoValue)) {
        before->SetWidth(before->Width() + memo->Width());
        before->SetHAlign(haCenter);
        memo->SetParent(nullptr);
        joined.emplace_back(memo);
        printed = before;
      } else if (column.IsTotal) {
        // A total never joins a neighbour, nor does a neighbour join it.
        before = nullptr;
      } else {
        before = memo;
        previousValue[size_t(level)] = memoValue;
      }
    }
    qlxGlobalVariables().SetVariables(QStringLiteral("RowIndex"), position);
    qlxGlobalVariables().SetVariables(QStringLiteral("ColumnIndex"), d);
    report_.SetValueVariable(memoValue);
    FireBeforePrint(*printed);
    for (TqlxComponent *inner : source->Objects()) {
      TqlxComponent *copy = AsReportObject(inner->ClassInfo()->Create(band.get()));
      if (!copy)
        continue;
      copy->Assign(inner);
      copy->SetParentFont(false); // the band takes the page's font
      copy->SetBounds(inner->Left() + memo->Left(), inner->Top() + memo->Top(), inner->Width(), inner->Height());
      FireBeforePrint(*copy);
    }
  }
  band->SetTop(engine_.CurY());
  // Shown from the cross-tab's page, the cells find the report while the
  // engine fetches their data: their highlight conditions and the
  // expressions of the objects inside them are evaluated. The band leaves
  // the page again when it is freed.
  band->SetParent(view_.Page());
  engine_.ShowBand(band.get());
}

void TqlxCrossPrinter::PrintSlice(int rowSlice, int columnSlice, double y) {
  const bool columnHeader = view_.ShowColumnHeader() && (view_.RepeatHeaders() || rowSlice == 0);
  if (columnHeader) {
    TqlxNullBand &band = *columnSlices_[size_t(columnSlice)].band;
    band.SetBounds(columnSlices_[size_t(columnSlice)].offset, y, band.Width(), view_.ColumnHeaderHeight());
    engine_.ShowBand(&band);
  }
  const double left = columnSlice == 0 ? view_.Left() : 0;
  if (view_.ShowRowHeader() && (view_.RepeatHeaders() || columnSlice == 0) && !view_.Matrix()->NoRowLevels()) {
    const TSlice &slice = rowSlices_[size_t(rowSlice)];
    double height = 0;
    for (TqlxComponent *object : slice.band->Objects())
      height = std::max(height, object->Top() + object->Height());
    slice.band->SetBounds(left, slice.offset + y, slice.band->Width(), height);
    engine_.ShowBand(slice.band.get());
    if (columnHeader)
      PrintCorner(left, y);
  }
  const bool headersAbove = view_.RepeatHeaders() || rowSlice == 0;
  engine_.SetCurY(y + (headersAbove ? view_.ColumnHeaderHeight() : 0));
  const double x0 =
      view_.RepeatHeaders() || columnSlice == 0 ? view_.RowHeaderWidth() + (columnSlice == 0 ? view_.Left() : 0) : 0;
  const TSlice &rows = rowSlices_[size_t(rowSlice)];
  for (int p = rows.first; p <= rows.last; ++p)
    ShowCellBand(*rowLeaves_[size_t(p)], p, columnSlices_[size_t(columnSlice)], x0);
}

void TqlxCrossPrinter::PrintSlices() {
  columnLeaves_ = view_.Matrix()->ColumnHeader().Leaves();
  rowLeaves_ = view_.Matrix()->RowHeader().Leaves();
  if (columnLeaves_.empty() || rowLeaves_.empty()) {
    // Nothing to print: what follows still goes below the cross-tab beside it.
    const TqlxCustomCrossView::TPrintEnd beside = std::exchange(view_.EndBeside, {});
    if (view_.NextCross()) {
      view_.NextCross()->EndBeside = beside;
    } else if (beside.page >= 0) {
      pages_.CurrentPageIndex = beside.page;
      engine_.SetCurY(beside.y);
    }
    return;
  }
  AddSourceObjects();
  // In a band the cross-tab starts at its own place, below what stands above
  // it there; the engine keeps those objects (and those beside it) where the
  // band starts.
  const bool inBand = dynamic_cast<TqlxBand *>(view_.Parent()) != nullptr;
  placeInBand_ = inBand ? view_.Top() : 0;
  engine_.SetCurY(engine_.CurY() + placeInBand_);
  CutColumns();
  CutRows();
  const int startPage = pages_.CurrentPageIndex;
  // In the page footer every slice stays on the footer's page, one below the
  // other, since no page comes after it.
  const bool onThisPage = engine_.PrintsPageBottom();
  auto toPage = [&](int index) { pages_.CurrentPageIndex = onThisPage ? startPage : index; };
  const double startY = engine_.CurY();
  double y = startY;
  int page = startPage;
  qlxGlobalVariables().SetVariables(QStringLiteral("RowIndex"), 0);
  qlxGlobalVariables().SetVariables(QStringLiteral("ColumnIndex"), 0);
  const int columnCount = int(columnSlices_.size()), rowCount = int(rowSlices_.size());
  if (!view_.DownThenAcross()) {
    // The bottom of the rows on the first column slice's page, where the
    // report goes on: the other slices' pages may start lower (below a page
    // header the first page lacks).
    double firstSliceBottom = y;
    for (int i = 0; i < rowCount && !report_.Terminated(); ++i) {
      for (int j = 0; j < columnCount; ++j) {
        toPage(page + j);
        rightEdge_ = 0;
        PrintSlice(i, j, j == 0 ? y : std::max(y, engine_.CurY()));
        if (j == 0)
          firstSliceBottom = engine_.CurY();
        if (j < columnCount - 1) {
          pages_.PageAddMode = pamReuse;
          engine_.NewPage();
        } else if (view_.NextCross()) {
          view_.NextCross()->SetLeft(rightEdge_ + view_.NextCrossGap());
        }
      }
      if (i < rowCount - 1) {
        pages_.PageAddMode = pamAppend;
        engine_.NewPage();
        page = pages_.CurrentPageIndex;
        y = engine_.CurY();
      } else {
        page += columnCount;
        // In the page footer the slices stand one below the other: the last one ends lowest.
        y = onThisPage ? engine_.CurY() : firstSliceBottom;
      }
      UIServices().ProcessMessages();
    }
    // The report goes on below the last rows on the first column slice's page.
    page -= columnCount;
  } else {
    double lastRowsBottom = y;
    for (int i = 0; i < columnCount && !report_.Terminated(); ++i) {
      for (int j = 0; j < rowCount; ++j) {
        toPage(page + j);
        PrintSlice(j, i, i > 0 && j == 0 ? std::max(y, engine_.CurY()) : y);
        if (j < rowCount - 1) {
          engine_.NewPage();
          y = engine_.CurY();
        } else {
          lastRowsBottom = engine_.CurY();
        }
      }
      if (i < columnCount - 1)
        engine_.NewPage();
      y = startY;
      page += rowCount;
      UIServices().ProcessMessages();
    }
    // The report goes on below the last rows on the table's last page, not
    // over the table where the last column slice began.
    y = lastRowsBottom;
    page -= 1;
  }
  // The band follows with its part below the cross-tab's design area after the output.
  if (inBand)
    y -= placeInBand_ + view_.Height();
  if (columnCount > 1 && !onThisPage)
    engine_.ClosePage();
  pages_.PageAddMode = pamAppend;
  // Beside a cross-tab printed to the left, the report goes on below the lower of the two.
  int endPage = onThisPage ? startPage : page;
  const TqlxCustomCrossView::TPrintEnd beside = std::exchange(view_.EndBeside, {});
  if (beside.page > endPage || (beside.page == endPage && beside.y > y)) {
    endPage = beside.page;
    y = beside.y;
  }
  if (view_.NextCross()) {
    view_.NextCross()->EndBeside = {endPage, y};
    toPage(startPage + columnCount - 1);
    // The next cross-tab starts level with this one's band, at its own place.
    engine_.SetCurY(startY - placeInBand_);
  } else {
    pages_.CurrentPageIndex = endPage;
    engine_.SetCurY(y);
  }
  columnSlices_.clear();
  rowSlices_.clear();
}
