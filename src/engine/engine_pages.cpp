// Pages and columns: opening a prepared page with the bands printed again at
// its top, closing it with column footer, summary, page footer and overlay,
// moving to the next page column, the free space left, and the keep-together
// blocks that move to the next page or column when their end does not fit.
#include "engine/engine.h"

#include "engine/class_test.h"
#include "engine/with_clean_up.h"

#include "platform/rtl/string_lists.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"
#include "report/objects/subreport.h"
#include "report/text/number_text.h"

#include <algorithm>
#include <cmath>

namespace {

double ChainHeight(TqlxBand *band) {
  double height = 0;
  for (; band; band = band->Child())
    height += band->Height();
  return height;
}

bool ChainStretches(TqlxBand *band) {
  for (; band; band = band->Child())
    if (band->Stretched())
      return true;
  return false;
}

// Whether preparing the chain only to measure it would leave nothing behind:
// an object writing its own output stores it while its band is prepared, and
// a sub-report in place runs its page with all its events.
bool ChainCanBeMeasured(TqlxBand *band) {
  for (; band; band = band->Child())
    for (TqlxComponent *object : band->Objects()) {
      if (auto *component = ClassAs<TqlxReportComponent>(object); component && component->WritesOwnOutput())
        return false;
      if (auto *subreport = ClassAs<TqlxSubreport>(object); subreport && subreport->PrintOnParent())
        return false;
    }
  return true;
}

// The height a chain takes where it prints again at the top of a page: its
// visible bands, down to an invisible one that keeps its children back.
double ShownChainHeight(TqlxBand *band) {
  double height = 0;
  for (; band; band = band->Child()) {
    if (band->Visible())
      height += band->Height();
    else if (!band->PrintChildIfInvisible())
      break;
  }
  return height;
}

} // namespace

// --- Opening and closing pages
// --------------------------------------------------------------------------

void TqlxEngine::OpenPage() {
  lastFooterHeight_ = 0;
  if (onPreviousPage_)
    SetOwnPageSize();
  const int pagesBefore = PreviewPages()->PageCount();
  PreviewPages()->AppendPage(page_);
  pageWrittenBefore_ = PreviewPages()->PageCount() == pagesBefore;
  footerRoom_ = MeasureFooterChain(page_->FindBand<TqlxPageFooter>());
  footerRoomPage_ = page_;
  SetCurY(0);
  TqlxOverlay *overlay = page_->FindBand<TqlxOverlay>();
  if (overlay && !overlay->PrintOnTop())
    ShowBand(overlay);
  SetCurY(0);
  const double x = CurX();
  columnsTopY_ = 0;
  const int openedPage = PreviewPages()->CurrentPageIndex;
  for (int i = 0; i < reprintList_.Count(); ++i) {
    const TqlxHeaderListItem item = reprintList_.Items(i);
    SetCurX(item.X);
    TqlxBand *band = item.Band;
    if (!band || band == breakingBand_)
      continue;
    if (onFirstPage_) {
      auto *pageHeader = ClassAs<TqlxPageHeader>(band);
      if (pageHeader && !pageHeader->PrintOnFirstPage()) {
        if (!pageHeader->PrintChildIfInvisible() || !pageHeader->Child())
          continue;
        band = pageHeader->Child();
      }
    }
    // A band printed before it here (a title holding a cross-tab) went on to
    // later pages, whose own starts printed what follows it: where it stands
    // already, it takes no room again.
    if (PreviewPages()->CurrentPageIndex != openedPage && PreviewPages()->PageHasBand(band))
      continue;
    const bool isHeader = ClassIs<TqlxHeader>(band);
    if (headerKeepPending_ && isHeader && !inClosingFooter_)
      continue;
    if (MovesWithKeepBlock(band) || (isHeader && (suppressHeaderReprint_ || band == bandCausingBreak_)))
      continue;
    const bool title = ClassIs<TqlxReportTitle>(band);
    if (title)
      reprintList_.Items(i).Band = nullptr;
    const int line = CurLine(), lineThrough = CurLineThrough();
    band->SetOverflow(true);
    SetCurLine(band->RecordNo);
    SetCurLineThrough(band->RecordNoThrough);
    inPageStart_ = true;
    const bool repeats = repeatsAtPageStart_;
    repeatsAtPageStart_ = !title;
    WithCleanUp([&] { ShowBand(band); },
                [&] {
                  repeatsAtPageStart_ = repeats;
                  inPageStart_ = false;
                  band->SetOverflow(false);
                  SetCurLine(line);
                  SetCurLineThrough(lineThrough);
                });
    // Columns start below the page header and the children printed with it.
    if (ClassIs<TqlxPageHeader>(item.Band))
      columnsTopY_ = CurY();
    if (nothingOutYet_ && title)
      nothingOutYet_ = false;
  }
  SetCurX(x);
  contentTopY_ = CurY();
}

void TqlxEngine::ClosePage() {
  if (!page_)
    return;
  if (!printingSummary_)
    ShowColumnFooter();
  if (!onLastPage_) {
    SetCurX(originX_);
    SetCurColumn(1);
  }
  if (onLastPage_ && !printingSummary_) {
    printingSummary_ = true;
    const double y0 = CurY();
    WithCleanUp(
        [&] {
          TqlxReportSummary *summary = page_->FindBand<TqlxReportSummary>();
          if (!summary)
            return;
          PlaceSummaryAcrossColumns(summary);
          ShowBand(summary);
          if (page_->EndlessHeight())
            GrowEndlessPage(CurY() - y0);
        },
        [&] { printingSummary_ = false; });
  }
  if (TqlxPageFooter *footer = page_->FindBand<TqlxPageFooter>()) {
    // The footer and its children end at the page's bottom.
    const double top = PageHeight() - ChainHeight(footer);
    const double contentBottom = PreviewPages()->BottomOfContent(0);
    const int mark = PreviewPages()->CurrentPageObjectCount();
    const int firstAnchor = PreviewPages()->AnchorCount();
    SetCurY(top);
    const bool inBottom = inPageBottom_;
    inPageBottom_ = true;
    WithCleanUp([&] { ShowPageFooter(footer); }, [&] { inPageBottom_ = inBottom; });
    const double printedTop = top - LiftGrownFooter(mark, firstAnchor, top - contentBottom);
    if (page_->EndlessHeight() && CurY() > PageHeight())
      GrowEndlessPage(CurY() - PageHeight());
    lastFooterHeight_ = onLastPage_ && footer->PrintOnLastPage() && !printingSummary_ ? PageHeight() - printedTop : 0;
  }
  TqlxOverlay *overlay = page_->FindBand<TqlxOverlay>();
  if (overlay && overlay->PrintOnTop()) {
    SetCurY(0);
    ShowPageFooter(overlay);
  }
  onFirstPage_ = false;
}

// An endless page grows to hold what is printed below its end.
void TqlxEngine::GrowEndlessPage(double by) {
  SetPageHeight(PageHeight() + by);
  PreviewPages()->ResizeSourcePage(page_, page_->LeftMargin() * qx01cm + PageWidth() + page_->RightMargin() * qx01cm,
                                   page_->TopMargin() * qx01cm + PageHeight() + page_->BottomMargin() * qx01cm);
}

// A summary wider than the room right of the column the data ended in goes
// across the page from its left, below the content of every column; when it
// does not fit there it goes on to a new page, not into the next column.
void TqlxEngine::PlaceSummaryAcrossColumns(TqlxBand *summary) {
  if (CurColumn() < 2 || CurX() + summary->Width() <= PageWidth() + 0.01)
    return;
  SetCurX(originX_);
  SetCurY(std::max(CurY(), PreviewPages()->BottomOfContent(0)));
  SetCurColumn(page_->Columns());
}

// A page footer or child that grew would run past the page's bottom from
// where its design height put it: the stored chain (from mark) moves up by
// its growth, within the room left under the page's content, so that it ends
// at the bottom without covering what is printed above it, with the anchors
// set while it printed (from firstAnchor on). The amount moved.
double TqlxEngine::LiftGrownFooter(int mark, int firstAnchor, double room) {
  TqlxCustomPreviewPages &pages = *PreviewPages();
  const double lift = std::min(CurY() - PageHeight(), room);
  if (lift <= 0 || pages.CurrentPageObjectCount() <= mark)
    return 0;
  pages.CutObjectsFrom(mark);
  const QPointF origin = pages.CutOrigin();
  pages.PasteCutObjects(origin.x(), origin.y() - lift);
  pages.MoveAnchorsFrom(firstAnchor, -int(std::lround(lift)));
  SetCurY(CurY() - lift);
  return lift;
}

void TqlxEngine::ShowPageFooter(TqlxBand *footer) {
  if (!footer)
    return;
  const bool printed = ShowBottomBand(footer);
  if (!ClassIs<TqlxPageFooter>(footer))
    return;
  // A page footer's children print under it, as a child follows its parent;
  // one not printed on this page leaves them out unless they print without it.
  bool follow = footer->PrintChildIfInvisible() || (printed && footer->Visible());
  for (TqlxBand *child = footer->Child(); child && follow; child = child->Child()) {
    ShowBottomBand(child);
    follow = child->Visible() || child->PrintChildIfInvisible();
  }
}

// One band of the page's bottom (page footer, its children, top overlay) at
// CurY; false when a page footer is not printed on this page.
bool TqlxEngine::ShowBottomBand(TqlxBand *footer) {
  PrepareBand(footer);
  bool printed = true;
  WithCleanUp(
      [&] {
        if (!footer->Visible())
          return;
        footer->SetLeft(0);
        footer->SetTop(CurY());
        auto *pageFooter = ClassAs<TqlxPageFooter>(footer);
        if (pageFooter && ((onFirstPage_ && !pageFooter->PrintOnFirstPage()) ||
                           (onLastPage_ && !pageFooter->PrintOnLastPage() && !printingSummary_))) {
          // Not printed here: its totals carry over to the next page.
          printed = false;
          return;
        }
        if (!PreviewPages()->PageHasBand(footer))
          AppendObject(footer);
        SetCurY(CurY() + footer->Height());
      },
      [&] { UnprepareBand(footer); });
  if (printed)
    totals_.ResetForBand(footer);
  return printed;
}

void TqlxEngine::ShowColumnFooter() {
  TqlxColumnFooter *footer = page_->FindBand<TqlxColumnFooter>();
  if (!footer)
    return;
  // A page a second sub-report beside a band goes on from is closed again:
  // its column ends once, with one footer.
  if (!columnBandsShown_.insert({PreviewPages()->CurrentPageIndex, CurColumn(), footer}).second)
    return;
  PrepareBand(footer);
  WithCleanUp(
      [&] {
        if (!footer->Visible())
          return;
        footer->SetLeft(CurX() - originX_);
        footer->SetTop(CurY());
        AppendObject(footer);
        SetCurY(CurY() + footer->Height());
      },
      [&] { UnprepareBand(footer); });
  totals_.ResetForBand(footer);
}

// --- New pages and columns
// ---------------------------------------------------------------------------------

void TqlxEngine::DoNewPage() {
  // The page footer ends the page: what it prints stays on this page, cut at
  // its end, rather than closing the page again from within.
  if (inPageBottom_)
    return;
  TqlxCustomPreviewPages &pages = *PreviewPages();
  // A block that would not fit on an empty page either, below what that page
  // begins with, stays where it is.
  const double newPageTop = PageHeadersHeight() + ReprintedHeadersHeight();
  if (keepOwner_ &&
      newPageTop + (CurY() - keepStartY_) + keepOwner_->Height() > PageHeight() - PageFootersHeight()) {
    keepOpen_ = false;
    totals_.EndHoldAll();
  }
  const TOwnOutputMove own = OwnOutputAtBreak();
  const int fromPage = pages.CurrentPageIndex;
  const std::optional<double> blockEnd = CutKeepBlock();
  bandCausingBreak_ = currentBand_;
  WithCleanUp(
      [&] {
        ClosePage();
        OpenPage();
      },
      [&] { bandCausingBreak_ = nullptr; });
  // A block opened in a sub-report beside a band goes to the sub-report's
  // place on the new page.
  const bool blockMoved = keepOpen_;
  if (keepOpen_)
    MoveKeepBlock(keepOriginX_ + keepColumnOffset_, own, fromPage, blockEnd);
  FollowToNewStart(own);
  keepOpen_ = false;
  headerKeepPending_ = false;
  keepStartY_ = 0;
  // The mark of a block that did not move may name a level since freed (the
  // first pass's outline): it is read only for a block that moved.
  const std::optional<TItemsToTake> keptItems =
      blockMoved ? std::optional(ItemsToTakeFrom(keepOutlineMark_)) : std::nullopt;
  AddPageOutline();
  if (keptItems)
    TakeItemsToPageItem(*keptItems);
}

void TqlxEngine::DoNewColumn() {
  if (!page_ || CurColumn() >= page_->Columns()) {
    NewPage();
    return;
  }
  TqlxCustomPreviewPages &pages = *PreviewPages();
  const TOwnOutputMove own = OwnOutputAtBreak();
  const int fromPage = pages.CurrentPageIndex;
  const std::optional<double> blockEnd = CutKeepBlock();
  bandCausingBreak_ = currentBand_;
  WithCleanUp(
      [&] {
        ShowColumnFooter();
        NextColumn();
      },
      [&] { bandCausingBreak_ = nullptr; });
  // A block opened outside the sub-report now printing moves to where the
  // new column starts for it, not for the sub-report.
  if (keepOpen_)
    MoveKeepBlock(CurX() - originX_ + keepOriginX_ + keepColumnOffset_, own, fromPage, blockEnd);
  FollowToNewStart(own);
  keepOpen_ = false;
  headerKeepPending_ = false;
}

// Cuts the open keep block from the page to move it on; where output had come
// to below it, when anything of it was out (sub-reports beside its bands may
// reach below what its column holds).
std::optional<double> TqlxEngine::CutKeepBlock() {
  if (!keepOpen_)
    return std::nullopt;
  TqlxCustomPreviewPages &pages = *PreviewPages();
  if (keepHasCountedRow_)
    totals_.TakeBackSince(keepTotalsMark_);
  std::optional<double> end;
  if (pages.CurrentPageObjectCount() > keepObjectMark_)
    end = CurY();
  pages.CutObjectsFrom(keepObjectMark_);
  SetCurY(KeepColumnBottom());
  return end;
}

// Where the content of the current page column ends once the keep block is
// cut from it: in a column after the first, that column's own content (its
// footer goes below it, not below the columns left of it).
double TqlxEngine::KeepColumnBottom() {
  const double columnX = CurColumn() > 1 ? keepOriginX_ + ColumnOffset(CurColumn()) : 0;
  return PreviewPages()->BottomOfContent(columnX);
}

// Pastes the cut keep block at the top of the new page or column (x), with its
// outline items and anchors, and counts the closing row there.
void TqlxEngine::MoveKeepBlock(double x, const TOwnOutputMove &own, int fromPage, std::optional<double> blockEnd) {
  TqlxCustomPreviewPages &pages = *PreviewPages();
  totals_.EndHoldAll();
  // The block moves as its first object does, unless it holds an own output
  // being written whose band starts further up or left than that object (the
  // output stands inside its band): then the band's start leads.
  const QPointF first = pages.CutOrigin();
  QPointF origin = first;
  TOwnOutput *output = own.how == TOwnOutputMove::withKeepBlock ? ownOutputInProgress_ : nullptr;
  if (output)
    origin = {std::min(first.x(), output->left), std::min(first.y(), output->top)};
  const double dx = x - origin.x(), dy = CurY() - origin.y();
  const int firstIndex = pages.CurrentPageObjectCount();
  pages.PasteCutObjects(first.x() + dx, first.y() + dy);
  MovePlaces(fromPage, keepObjectMark_, dy, firstIndex);
  if (output) {
    output->page = pages.CurrentPageIndex;
    output->left += dx;
    output->top += dy;
    output->mark = pages.CurrentPageObjectCount() - own.stored;
  }
  // Its outline items and anchors move as far as its objects, each staying
  // beside its own band.
  const int shift = int(std::lround(dy));
  if (TqlxCustomOutline *outline = Outline())
    outline->MoveItemsFrom(keepOutlineMark_, shift);
  pages.MoveAnchorsFrom(keepAnchorMark_ + 1, shift);
  // Output goes on below the block where the band now printing stands (in a
  // sub-report beside the block's first band, that is the sub-report's
  // column), below where the block's output had come to (sub-reports beside
  // its bands reach below them), and never above what the new page or column
  // begins with.
  double bottom = std::max({pages.BottomOfContent(x), pages.BottomOfContent(CurX()), contentTopY_});
  if (blockEnd)
    bottom = std::max(bottom, *blockEnd + dy);
  // The stored content does not count an output's own bands: it goes on below
  // them, or, when it had stored nothing yet, starts again where its band now starts.
  if (output)
    bottom = std::max(bottom, own.stored == 0 ? output->top : own.bottom + dy);
  SetCurY(bottom);
  if (keepHasCountedRow_)
    totals_.PutBackTaken();
}

void TqlxEngine::MovePlaces(int fromPage, int mark, double dy, int firstIndex) {
  const int page = PreviewPages()->CurrentPageIndex;
  for (TqlxOutputPlace *place : placesMoving_)
    if (place->page == fromPage && place->objects > mark) {
      place->page = page;
      place->objects = firstIndex + place->objects - mark;
      place->bottom += dy;
    }
}

// What becomes of the start of an own output being written when the page or
// column changes now: it goes along with the keep block that holds it; when
// nothing of the output is stored yet, it moves to where the new page or
// column begins (the output starts there, and its band with it).
TqlxEngine::TOwnOutputMove TqlxEngine::OwnOutputAtBreak() {
  TqlxCustomPreviewPages &pages = *PreviewPages();
  const TOwnOutput *output = ownOutputInProgress_;
  if (!output || output->page != pages.CurrentPageIndex)
    return {};
  const int stored = pages.CurrentPageObjectCount() - output->mark;
  // A block with nothing stored yet has nothing to move: the band just starts anew.
  if (keepOpen_ && output->mark >= keepObjectMark_ && pages.CurrentPageObjectCount() > keepObjectMark_)
    return {TOwnOutputMove::withKeepBlock, stored, CurY()};
  if (stored == 0)
    return {TOwnOutputMove::toNewStart, 0, CurY()};
  return {};
}

void TqlxEngine::FollowToNewStart(const TOwnOutputMove &move) {
  if (move.how != TOwnOutputMove::toNewStart || !ownOutputInProgress_)
    return;
  TqlxCustomPreviewPages &pages = *PreviewPages();
  *ownOutputInProgress_ = {ownOutputInProgress_->object, pages.CurrentPageIndex, CurX(), CurY(),
                           pages.CurrentPageObjectCount()};
}

double TqlxEngine::ColumnOffset(int column) const {
  const TStringList *positions = page_->ColumnPositions();
  const int index = column - 1;
  if (positions && index >= 0 && index < positions->Count())
    return StrToFloatAny(positions->Strings(index)) * qx01cm;
  // No position stored for this column: columns of the page's column width.
  return std::max(0, index) * page_->ColumnWidth() * qx01cm;
}

void TqlxEngine::NextColumn() {
  SetCurColumn(CurColumn() + 1);
  const double offset = ColumnOffset(CurColumn());
  SetCurY(columnsTopY_);
  for (int i = 0; i < reprintList_.Count(); ++i) {
    const TqlxHeaderListItem item = reprintList_.Items(i);
    SetCurX(item.X + offset);
    if (!item.Band || ClassIs<TqlxPageHeader>(item.Band) || item.Band == bandCausingBreak_ || headerKeepPending_ ||
        MovesWithKeepBlock(item.Band))
      continue;
    // A column that a second sub-report beside a band goes on to holds the
    // headers already: what follows goes below them.
    if (!columnBandsShown_.insert({PreviewPages()->CurrentPageIndex, CurColumn(), item.Band}).second) {
      SetCurY(CurY() + ShownChainHeight(item.Band));
      continue;
    }
    ShowReprintChain(item.Band);
  }
  SetCurX(originX_ + offset);
  contentTopY_ = CurY();
}

void TqlxEngine::ShowReprintChain(TqlxBand *band) {
  while (band) {
    ShowReprintBand(band);
    if (!band->Visible() && !band->PrintChildIfInvisible())
      break;
    band = band->Child();
  }
}

void TqlxEngine::ShowReprintBand(TqlxBand *band) {
  band->SetOverflow(true);
  PrepareBand(band);
  WithCleanUp(
      [&] {
        if (!band->Visible())
          return;
        band->SetLeft(CurX());
        band->SetTop(CurY());
        AppendObject(band);
        SetCurY(CurY() + band->Height());
      },
      [&] {
        UnprepareBand(band);
        band->SetOverflow(false);
      });
}

// --- Space
// ----------------------------------------------------------------------------------------------------

double TqlxEngine::FreeSpace() {
  if (!page_)
    return 0;
  if (page_->EndlessHeight())
    return 1e6;
  if (lastFooterHeight_ != 0)
    return PageHeight() - lastFooterHeight_ - CurY();
  return PageHeight() - PageFootersHeight() - CurY();
}

double TqlxEngine::PageHeadersHeight() {
  if (!page_)
    return 0;
  return ChainHeight(page_->FindBand<TqlxColumnHeader>()) + ChainHeight(page_->FindBand<TqlxPageHeader>());
}

double TqlxEngine::ReprintedHeadersHeight() {
  double height = 0;
  for (int i = 0; i < reprintList_.Count(); ++i) {
    const TqlxHeaderListItem item = reprintList_.Items(i);
    if (item.Band && !MovesWithKeepBlock(item.Band) &&
        (ClassIs<TqlxHeader>(item.Band) || ClassIs<TqlxGroupHeader>(item.Band)))
      height += ShownChainHeight(item.Band);
  }
  return height;
}

double TqlxEngine::PageFootersHeight() {
  if (!page_)
    return 0;
  const TqlxBand *columnFooter = page_->FindBand<TqlxColumnFooter>();
  const double footers = footerRoomPage_ == page_ ? footerRoom_ : ChainHeight(page_->FindBand<TqlxPageFooter>());
  return (columnFooter ? columnFooter->Height() : 0) + footers;
}

// The height the page footer and its children take on the page just opened.
// A chain with a stretched band, and nothing in it that stores output while
// it is prepared, is prepared once to learn it (with SecondScriptCall set and
// without the user's events), so the rows stop above what it will grow to; it
// is never less than the design height.
double TqlxEngine::MeasureFooterChain(TqlxBand *footer) {
  const double design = ChainHeight(footer);
  auto *pageFooter = ClassAs<TqlxPageFooter>(footer);
  if (!ChainStretches(footer) || (pageFooter && onFirstPage_ && !pageFooter->PrintOnFirstPage()) ||
      !ChainCanBeMeasured(footer))
    return design;
  TqlxBand *const current = currentBand_;
  const bool second = SecondScriptCall();
  SetSecondScriptCall(true);
  measuring_ = true;
  double height = 0;
  WithCleanUp(
      [&] {
        for (TqlxBand *band = footer; band; band = band->Child()) {
          PrepareBand(band);
          const bool visible = band->Visible();
          WithCleanUp([&] { height += visible ? band->Height() : 0; }, [&] { UnprepareBand(band); });
          if (!visible && !band->PrintChildIfInvisible())
            break;
        }
      },
      [&] {
        measuring_ = false;
        SetSecondScriptCall(second);
        currentBand_ = current;
      });
  return std::max(design, height);
}

// A page footer chain that grows with what the page's rows bring (its totals)
// must still fit under them: its room is measured again after each row, and
// when the row just printed makes it grow past the rows, that row moves on to
// the next page or column, where its values are counted instead. A row the
// page or column begins with stays.
void TqlxEngine::KeepRoomForPageFooter(TqlxBand *band, const TRowStart &start) {
  TqlxCustomPreviewPages &pages = *PreviewPages();
  TqlxPageFooter *footer = page_ ? page_->FindBand<TqlxPageFooter>() : nullptr;
  if (!footer || !ChainStretches(footer) || footerRoomPage_ != page_ || page_->EndlessHeight() || collector_ ||
      inPageStart_ || inPageBottom_ || ownOutputInProgress_)
    return;
  footerRoom_ = MeasureFooterChain(footer);
  // Totals take a row back only as the last one counted outside a kept block.
  if (keepOpen_ || !band->Visible() || FreeSpace() >= -0.01 || pages.CurrentPageIndex != start.page ||
      CurColumn() != start.column || start.y <= contentTopY_ + 0.01)
    return;
  const double height = CurY() - start.y;
  totals_.UndoBand(band);
  pages.CutObjectsFrom(start.objects);
  SetCurY(start.y);
  currentBand_ = band;
  NewColumn();
  const QPointF first = pages.CutOrigin();
  const double dx = CurX() - start.x, dy = CurY() - start.y;
  const int firstIndex = pages.CurrentPageObjectCount();
  pages.PasteCutObjects(first.x() + dx, first.y() + dy);
  pages.MoveAnchorsFrom(start.anchors, int(std::lround(dy)));
  TqlxOutputPlace &place = band->OutputPlace;
  place = {pages.CurrentPageIndex, firstIndex + place.objects - start.objects, place.bottom + dy};
  SetCurY(CurY() + height);
  totals_.AccumulateBand(band, 0);
  footerRoom_ = MeasureFooterChain(footer);
}

// --- Keep-together blocks
// ----------------------------------------------------------------------------------------

// Marks where a block starts without making an outline or anchors of its own
// in the pages.
TqlxEngine::TKeepStart TqlxEngine::KeepStartHere() {
  TqlxCustomPreviewPages &pages = *PreviewPages();
  TqlxCustomOutline *outline = Outline();
  const bool outlineTouched = outline && outline->CurItem();
  return {pages.CurrentPageObjectCount(), outlineTouched ? outline->NextItemMark() : TqlxOutlineMark{},
          pages.AnchorCount() - 1, pages.CurrentPageIndex, CurColumn(), totals_.MarkTotals(), std::nullopt};
}

bool TqlxEngine::IsHere(const TKeepStart &start) {
  return start.page == PreviewPages()->CurrentPageIndex && start.column == CurColumn();
}

void TqlxEngine::OpenKeepBlock(TqlxBand *band) { OpenKeepBlock(band, TKeepStart()); }

void TqlxEngine::OpenKeepBlock(TqlxBand *band, const TKeepStart &start) {
  if (keepOpen_ || nothingOutYet_)
    return;
  TqlxCustomPreviewPages &pages = *PreviewPages();
  keepStartY_ = start.y.value_or(CurY());
  keepOpen_ = true;
  keepHasCountedRow_ = false;
  keepOwner_ = band;
  keepObjectMark_ = start.objects >= 0 ? start.objects : pages.CurrentPageObjectCount();
  keepPage_ = pages.CurrentPageIndex;
  keepOriginX_ = originX_;
  // A block opened for a record of a data band with columns starts in that
  // record's column, and what follows it prints there.
  keepColumnOffset_ = 0;
  if (const auto *data = ClassAs<TqlxDataBand>(band); data && data->Columns() > 1 && start.objects < 0)
    keepColumnOffset_ = data->Left();
  TqlxCustomOutline *outline = Outline();
  keepOutlineMark_ = outline ? outline->NextItemMark() : TqlxOutlineMark{};
  if (start.outline.level)
    keepOutlineMark_ = start.outline;
  keepAnchorMark_ = pages.LastAnchorIndex();
  if (start.objects >= 0)
    keepAnchorMark_ = start.lastAnchor;
  totals_.BeginHoldAll();
}

// A header first printed inside the keep block being moved goes along with
// the block: printed again above it, it would stand twice on the new page or
// column, once above the rows it belongs under.
bool TqlxEngine::MovesWithKeepBlock(const TqlxBand *band) const {
  return keepOpen_ && band->OutputPlace.page == keepPage_ && band->OutputPlace.objects > keepObjectMark_;
}

void TqlxEngine::CloseKeepBlock(TqlxBand *band) {
  if (band != keepOwner_)
    return;
  keepStartY_ = 0;
  keepOpen_ = false;
  keepOwner_ = nullptr;
  totals_.CloseHoldAll();
  headerKeepPending_ = false;
}

void TqlxEngine::GiveUpKeepBlock() {
  keepStartY_ = 0;
  keepOpen_ = false;
  keepOwner_ = nullptr;
  totals_.ReleaseHoldAll();
  headerKeepPending_ = false;
}
