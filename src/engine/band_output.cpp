// Output of one band: its child chain, preparing the band and its objects for
// the current row (events, data, growth and the shifting of the objects below
// what grew), the fit test, placing it in the store and the sub-reports it
// holds.
#include "engine/engine.h"
#include "engine/with_clean_up.h"

#include "engine/band_objects.h"
#include "engine/class_test.h"

#include "platform/rtl/exceptions.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/stretcheable.h"
#include "report/objects/subreport.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace {

TqlxRectArea AreaOf(TqlxReportComponent *object) {
  const FloatRect r = object->AbsoluteRect();
  return TqlxRectArea(r.Left, r.Top, r.Right, r.Bottom);
}

// A dot-matrix text object with a bottom frame line takes one character row
// more.
bool HasDotMatrixBottomLine(TqlxComponent *object) {
  auto *memo = ClassAs<TqlxDMPMemoView>(object);
  return memo && memo->Frame()->Typ().Contains(ftBottom);
}

} // namespace

void TqlxEngine::DoShowBand(TqlxComponent *object) {
  auto *band = ClassAs<TqlxBand>(object);
  if (!band)
    throw EInvalidOperation("Engine.ShowBand: \"" + object->Name() + "\" is not a band");
  if (band->KeepChild())
    OpenKeepBlock(band);
  // A row of a data band with columns stands in its column; its children
  // follow it there, as one piece of the row, instead of all printing in the
  // first column over one another.
  const std::optional<double> columnOffset = ColumnOffsetOf(band);
  TqlxCustomPreviewPages &pages = *PreviewPages();
  const TRowStart start{pages.CurrentPageIndex, CurColumn(), pages.CurrentPageObjectCount(), pages.AnchorCount(),
                        CurX(), CurY()};
  // Sub-reports beside the band may reach further down: the band's place is
  // where its own output ends. A row counts where it printed (OutputBand
  // counts it), before its children: they may run on to the next page, whose
  // footer is not to count it. A row kept with its child counts once the block
  // has found its place.
  const bool dataRow = ClassIs<TqlxDataBand>(band);
  const std::optional<TqlxOutputPlace> ownEnd = OutputBand(band);
  TqlxOutputPlace place = ownEnd.value_or(TqlxOutputPlace{pages.CurrentPageIndex, pages.CurrentPageObjectCount(), CurY()});
  if (band->Child() && (band->Visible() || band->PrintChildIfInvisible())) {
    const std::optional<double> outer = childColumnOffset_;
    childColumnOffset_ = columnOffset;
    // The band's place goes along when its children move it on with them.
    placesMoving_.push_back(&place);
    WithCleanUp([&] { ShowBand(band->Child()); },
                [&] {
                  placesMoving_.pop_back();
                  childColumnOffset_ = outer;
                });
  }
  band->OutputPlace = place;
  if (band->KeepChild())
    CloseKeepBlock(band);
  if (dataRow) {
    if (band->KeepChild())
      totals_.AccumulateBand(band, 0);
    if (!columnOffset && !band->Vertical())
      KeepRoomForPageFooter(band, start);
  }
}

std::optional<TqlxOutputPlace> TqlxEngine::OutputBand(TqlxBand *band) {
  std::vector<int> marks;
  TqlxBand *crossBand = nullptr;
  if (band->HasCrossBands) {
    crossX0_ = CurX();
    Report()->SetCurrentObjectName(band->Name());
    band->SaveForPrint();
    Report()->FireBeforePrint(band);
    ShowVerticalBands(band);
    SetCurX(0);
    SetCurLine(band->RecordNo);
    SetCurLineThrough(band->RecordNoThrough);
    PreviewPages()->PageAddMode = pamAppend;
    // Output below may run other cross bands.
    marks = crossPageMarks_;
    crossBand = crossBand_;
  }
  auto *dataBand = ClassAs<TqlxDataBand>(band);
  if (band->Vertical()) {
    ShowVerticalBand(band);
    if (dataBand && !band->KeepChild())
      totals_.AccumulateBand(band, 0);
    return std::nullopt;
  }
  // A row counts on the page where it begins: a row split across pages with
  // its first part, a row with sub-reports beside it before they run on.
  TqlxBand *const outerRowToCount = std::exchange(rowToCount_, dataBand && !band->KeepChild() ? band : nullptr);
  const std::optional<double> columnOffset = ColumnOffsetOf(band);
  const bool rowOrGroup = dataBand || ClassIs<TqlxGroupHeader>(band);
  if (!inPageStart_ && band->Visible() && band->StartNewPage() && !collector_ && (!rowOrGroup || band->RecordNo != 1)) {
    breakingBand_ = band;
    auto *groupHeader = ClassAs<TqlxGroupHeader>(band);
    if (groupHeader && groupHeader->ResetPageNumbers())
      PreviewPages()->RestartLogicalNumbering();
    WithCleanUp([this] { NewPage(); }, [this] { breakingBand_ = nullptr; });
  }
  TqlxCustomPreviewPages &pages = *PreviewPages();
  const int firstAnchor = pages.AnchorCount();
  const int page0 = pages.CurrentPageIndex;
  const double y0 = CurY();
  inPlaceMarks_ = {};
  const TOwnOutput ownOutput = PrepareBand(band);
  const TInPlaceMarks inPlace = std::exchange(inPlaceMarks_, {});
  PlaceInPlaceEntries(inPlace, y0);
  TqlxCustomOutline *outline = Outline();
  const TItemsToTake inPlaceItems = ItemsToTakeFrom(inPlace.outline);
  const int preparedAnchors = pages.AnchorCount();
  band->OutputHeight = band->Height();
  bool split = false;
  std::optional<TPartStart> firstPart;
  WithCleanUp(
      [&] {
        if (!band->Visible())
          return;
        const bool blockOpen = keepOpen_;
        // Bands printed again at a new page's top while this one is split
        // keep their own.
        const std::optional<TPartStart> outerPart = std::exchange(firstPartStart_, std::nullopt);
        split = FitBand(band, columnOffset);
        firstPart = std::exchange(firstPartStart_, outerPart);
        if (split) {
          // Anchors set while the band was prepared go to its first part when
          // that went on to a new page or column (those set since stay).
          if (!blockOpen && firstPart && preparedAnchors > firstAnchor && pages.AnchorCount() == preparedAnchors &&
              (firstPart->page != page0 || firstPart->top != y0)) {
            const int page = pages.CurrentPageIndex;
            pages.CurrentPageIndex = firstPart->page;
            WithCleanUp([&] { pages.MoveAnchorsFrom(firstAnchor, int(std::lround(firstPart->top - y0))); },
                        [&] { pages.CurrentPageIndex = page; });
          }
          return;
        }
        // Anchors set while the band was prepared go where it is printed when
        // it did not fit and moved on (an open kept block moves them itself);
        // those of what was printed again at the new page's top stay.
        const bool moved = pages.CurrentPageIndex != page0 || CurY() != y0;
        if (!blockOpen && preparedAnchors > firstAnchor && moved) {
          const int shift = int(std::lround(CurY() - y0));
          pages.MoveAnchorsFrom(firstAnchor, shift);
          if (pages.AnchorCount() > preparedAnchors)
            pages.MoveAnchorsFrom(preparedAnchors, -shift);
        }
        // So do the outline items of the sub-reports printed in its place.
        if (outline && !blockOpen && moved && inPlace.outline.level) {
          outline->MoveItemsFrom(inPlace.outline, int(std::lround(CurY() - y0)));
          if (pages.CurrentPageIndex != page0)
            TakeItemsToPageItem(inPlaceItems);
        }
        if (band->HasCrossBands) {
          crossPageMarks_ = marks;
          crossBand_ = crossBand;
        }
        PlaceBand(band, columnOffset, ownOutput);
      },
      [&] { UnprepareBand(band); });
  totals_.ResetForBand(band);
  CountRowWherePrinted();
  rowToCount_ = outerRowToCount;
  if (!band->Visible())
    return std::nullopt;
  std::optional<TqlxOutputPlace> ownEnd = ShowSeparateSubreports(band, split, columnOffset.value_or(0));
  // The entry of a band split over pages points at its first part.
  if (split && firstPart)
    ownEnd = TqlxOutputPlace{firstPart->page, pages.CurrentPageObjectCount(), firstPart->top + OutlineHeight(band)};
  return ownEnd;
}

void TqlxEngine::CountRowWherePrinted() {
  if (TqlxBand *row = std::exchange(rowToCount_, nullptr))
    totals_.AccumulateBand(row, 0);
}

// The column offset of a row of a data band with columns (SetCurColumn put it
// into Left), or of the row whose child chain a child belongs to; none for
// any other band.
std::optional<double> TqlxEngine::ColumnOffsetOf(TqlxBand *band) const {
  if (auto *dataBand = ClassAs<TqlxDataBand>(band); dataBand && dataBand->Columns() > 1)
    return band->Left();
  if (ClassIs<TqlxChild>(band))
    return childColumnOffset_;
  return std::nullopt;
}

// Makes room for a band that does not fit; true when the band was output in
// parts (split) and is not to be placed whole.
bool TqlxEngine::FitBand(TqlxBand *band, std::optional<double> columnOffset) {
  if (ClassIs<TqlxOverlay>(band) || ClassIs<TqlxNullBand>(band) || collector_ || FreeSpace() >= band->Height())
    return false;
  // A row of columns is fitted whole, once its last column is output; only a
  // row taller than a whole page, which moving on cannot make fit, is split
  // in its column.
  if (columnOffset) {
    auto *row = ClassAs<TqlxDataBand>(band);
    if (!row || repeatsAtPageStart_ || band->Height() <= PageHeight() - PageFootersHeight())
      return false;
    SplitRowInColumn(row, *columnOffset);
    return true;
  }
  // A band that starts every page cannot move to a new page: that page would
  // start with it again.
  if (repeatsAtPageStart_) {
    ReportBandTooTall(band);
    return false;
  }
  if ((band->AllowSplit() && !keepOpen_) || band->Height() > PageHeight() - PageFootersHeight()) {
    if (!band->AllowSplit() && band->RecordNoThrough > 1 && !band->StartNewPage()) {
      currentBand_ = band;
      NewColumn();
    }
    if (keepOpen_)
      CloseKeepBlock(band);
    SplitBand(band);
    return true;
  }
  if (!keepOpen_)
    RefreshRepeatedValues(band);
  NewColumn();
  // What is printed again at the top of the new page or column may leave less
  // room than the band needs.
  if (FreeSpace() >= band->Height())
    return false;
  if (band->AllowSplit()) {
    SplitBand(band);
    return true;
  }
  ReportBandTooTall(band);
  return false;
}

// The row is split from where it stands, in its column on every page it runs
// on to; the row of columns ends where its last part ended.
void TqlxEngine::SplitRowInColumn(TqlxDataBand *row, double offset) {
  if (keepOpen_)
    CloseKeepBlock(row);
  const double origin = originX_;
  originX_ += offset;
  SetCurX(CurX() + offset);
  WithCleanUp([&] { SplitBand(row); },
              [&] {
                SetCurX(CurX() - offset);
                originX_ = origin;
              });
  splitColumnsRow_ = row;
}

// A band that does not fit an empty page is printed cut at the page's bottom,
// with an error line (once per band and run).
void TqlxEngine::ReportBandTooTall(TqlxBand *band) {
  if (!reportedTooTall_.insert(band).second)
    return;
  Report()->Errors().Add(QString("Band \"%1\" is taller than the printable height of its page (%2 pixels high, %3 free) "
                                 "and is cut at the page's bottom")
                             .arg(band->Name())
                             .arg(std::lround(band->Height()))
                             .arg(std::max(0L, std::lround(FreeSpace()))));
}

void TqlxEngine::PlaceBand(TqlxBand *band, std::optional<double> columnOffset, const TOwnOutput &ownOutput) {
  if (!ClassIs<TqlxNullBand>(band)) {
    band->SetLeft(columnOffset.value_or(0) + CurX());
    band->SetTop(CurY());
  }
  if (collector_) {
    auto *copy = new TqlxBand(collector_);
    copy->AssignWithChildren(band);
  } else if (band->HasCrossBands) {
    band->SetLeft(0);
    ShowCrossSlices(band);
  } else if (!inPageStart_ || storeEveryRow_ || !PreviewPages()->PageHasBand(band)) {
    if (ownOutput.object)
      StoreAroundOwnOutput(band, ownOutput);
    else
      AppendObject(band);
  }
  SetCurY(CurY() + band->Height());
}

// The band follows an object's own output (placed where that output ended):
// the objects that start above the object's bottom (above it or beside it)
// stay where the band started, level with the output's start.
void TqlxEngine::StoreAroundOwnOutput(TqlxBand *band, const TOwnOutput &ownOutput) {
  TBandObjects objects(band);
  const double bottom = ownOutput.object->Top() + ownOutput.object->Height();
  std::vector<TqlxComponent *> level, below;
  for (TqlxComponent *object : objects.Everything())
    (object != ownOutput.object && object->Top() < bottom ? level : below).push_back(object);
  if (!level.empty()) {
    TqlxCustomPreviewPages &pages = *PreviewPages();
    const int page = pages.CurrentPageIndex;
    const double top = band->Top();
    pages.CurrentPageIndex = ownOutput.page;
    band->SetTop(ownOutput.top);
    objects.Show(level);
    WithCleanUp([&] { AppendObject(band); },
                [&] {
                  pages.CurrentPageIndex = page;
                  band->SetTop(top);
                });
  }
  objects.Show(below);
  AppendObject(band);
}

void TqlxEngine::AppendObject(TqlxComponent *object) { PreviewPages()->AppendObject(object); }

TqlxEngine::TOwnOutput TqlxEngine::PrepareBand(TqlxBand *band) {
  TqlxReport &report = *Report();
  currentBand_ = band;
  BuildShiftTree(band);
  const bool crossBand = band == crossBand_;
  if (!crossBand) {
    report.SetCurrentObjectName(band->Name());
    band->SaveForPrint();
    if (!measuring_)
      report.FireBeforePrint(band);
  }
  const bool visible = band->Visible();
  bool hasInPlace = false, grew = false;
  TOwnOutput ownOutput;
  // The objects that write their own output fetch their data last.
  std::vector<TqlxReportComponent *> writers;
  // Scripts may add objects; those added now are prepared too.
  for (size_t i = 0; i < band->Objects().size(); ++i) {
    auto *object = ClassAs<TqlxReportComponent>(band->Objects()[i]);
    if (!object)
      continue;
    if (auto *subreport = ClassAs<TqlxSubreport>(object); subreport && subreport->PrintOnParent())
      hasInPlace = true;
    // The cells of this row are filled already.
    if (!crossBand || int(i) < band->DesignObjectCount) {
      report.SetCurrentObjectName(object->Name());
      object->SaveForPrint();
      if (visible) {
        if (!measuring_)
          report.FireBeforePrint(object);
        if (object->Visible() && object->WritesOwnOutput()) {
          writers.push_back(object);
        } else if (object->Visible()) {
          object->FetchData();
          if (!measuring_)
            report.RunScriptEvent(object, object->OnAfterData(), false);
        }
      }
    }
    auto *stretcheable = ClassAs<TqlxStretcheable>(object);
    if (visible && object->Visible() && stretcheable && stretcheable->StretchMode() != smDontStretch) {
      const double height = stretcheable->CalcHeight();
      if (height <= object->Height()) {
        object->SetShiftAmount(0);
      } else {
        object->SetShiftAmount(height - object->Height());
        object->SetHeight(height);
        grew = true;
      }
    }
  }
  if (!visible)
    return ownOutput;
  if (grew)
    ShiftObjects(band, 0);
  // Their output starts at their place, below what has grown above them.
  for (TqlxReportComponent *object : writers) {
    if (!ownOutput.object)
      ownOutput = {object, PreviewPages()->CurrentPageIndex, CurX(), CurY(), PreviewPages()->CurrentPageObjectCount()};
    report.SetCurrentObjectName(object->Name());
    // A page or column change while the output is written carries the band's
    // start along (OwnOutputAtBreak).
    TOwnOutput *outer = ownOutputInProgress_;
    ownOutputInProgress_ = &ownOutput;
    WithCleanUp([&] { object->FetchData(); }, [&] { ownOutputInProgress_ = outer; });
    report.RunScriptEvent(object, object->OnAfterData(), false);
  }
  if (hasInPlace)
    RunInPlaceSubreports(band);
  double bottom = 0;
  TqlxComponent *lowest = nullptr;
  for (TqlxComponent *object : band->Objects())
    if (!lowest || object->Top() + object->Height() > bottom) {
      bottom = object->Top() + object->Height();
      lowest = object;
    }
  if (lowest && HasDotMatrixBottomLine(lowest))
    bottom += qx1CharY;
  if (band->Stretched())
    band->SetHeight(bottom);
  report.SetCurrentObjectName(band->Name());
  if (!measuring_)
    report.RunScriptEvent(band, band->OnAfterCalcHeight(), false);
  for (TqlxComponent *object : band->Objects())
    if (auto *stretcheable = ClassAs<TqlxStretcheable>(object);
        stretcheable && stretcheable->StretchMode() == smMaxHeight) {
      stretcheable->SetHeight(bottom - stretcheable->Top());
      if (HasDotMatrixBottomLine(stretcheable))
        stretcheable->SetHeight(stretcheable->Height() - qx1CharY);
    }
  return ownOutput;
}

void TqlxEngine::UnprepareBand(TqlxBand *band) {
  TqlxReport &report = *Report();
  // By index: an event may add objects; those are restored too.
  const std::vector<TqlxComponent *> &objects = band->Objects();
  if (band->Visible() && !measuring_)
    for (size_t i = 0; i < objects.size(); ++i) {
      report.SetCurrentObjectName(objects[i]->Name());
      report.FireAfterPrint(objects[i]);
    }
  const size_t restored =
      band == crossBand_ && band->DesignObjectCount >= 0 ? size_t(band->DesignObjectCount) : objects.size();
  for (size_t i = 0; i < restored && i < objects.size(); ++i)
    if (auto *component = ClassAs<TqlxReportComponent>(objects[i]))
      component->RestoreAfterPrint();
  report.SetCurrentObjectName(band->Name());
  WithCleanUp(
      [&] {
        if (!measuring_)
          report.FireAfterPrint(band);
      },
              [&] {
                band->RestoreAfterPrint();
                if (band->DesignObjectCount != -1) {
                  while (int(band->Objects().size()) > band->DesignObjectCount)
                    delete band->Objects().back();
                  band->DesignObjectCount = -1;
                }
              });
}

// --- Shifting
// -------------------------------------------------------------------------------------------

void TqlxEngine::BuildShiftTree(TqlxBand *band) {
  if (!band->ShiftChildren().empty())
    return;
  std::vector<TqlxReportComponent *> list;
  for (TqlxComponent *object : band->Objects())
    if (auto *component = ClassAs<TqlxReportComponent>(object)) {
      component->ShiftChildren().clear();
      list.push_back(component);
    }
  if (list.empty())
    return;
  std::stable_sort(list.begin(), list.end(),
                   [](TqlxReportComponent *a, TqlxReportComponent *b) { return a->Top() < b->Top(); });
  std::vector<TqlxRectArea> areas;
  // The band's top edge stands first: what has nothing above it hangs from it.
  const double bandTop = band->AbsTop();
  areas.emplace_back(band->AbsLeft(), bandTop - 2, band->AbsLeft() + band->Width(), bandTop - 1);
  for (TqlxReportComponent *object : list)
    areas.push_back(AreaOf(object));
  auto childrenOf = [&](size_t a) -> std::vector<TqlxReportComponent *> & {
    return a == 0 ? band->ShiftChildren() : list[a - 1]->ShiftChildren();
  };
  for (size_t a = 0; a < areas.size(); ++a)
    for (size_t c = a + 1; c < areas.size(); ++c) {
      const TqlxRectArea &above = areas[a], &below = areas[c];
      if (above.OverlapsY(below) || above.Y >= below.Y || !above.OverlapsX(below))
        continue;
      const std::optional<TqlxRectArea> strip = above.OverlapX(below);
      bool hidden = false;
      for (size_t m = c - 1; m > a && !hidden; --m)
        hidden = !areas[m].OverlapsY(above) && !areas[m].OverlapsY(below) && strip && areas[m].OverlapsX(*strip);
      if (!hidden)
        childrenOf(a).push_back(list[c - 1]);
    }
}

// Moves the objects below those that grew. An object below several grown
// objects moves once, by the largest of the shifts that reach it.
void TqlxEngine::ShiftObjects(TqlxReportComponent *band, double amount) {
  struct TShift {
    double received = 0;   // the shift handed down by the objects above
    double overlapped = 0; // how far an object above now reaches into it
    bool reached = false;
  };
  std::unordered_map<TqlxReportComponent *, TShift> shifts;
  std::vector<TqlxReportComponent *> order;
  for (TqlxComponent *object : band->Objects())
    if (auto *component = ClassAs<TqlxReportComponent>(object))
      order.push_back(component);
  std::stable_sort(order.begin(), order.end(),
                   [](TqlxReportComponent *a, TqlxReportComponent *b) { return a->Top() < b->Top(); });
  auto handDown = [&shifts](TqlxReportComponent *parent, bool parentIsBand, double out) {
    for (TqlxReportComponent *child : parent->ShiftChildren()) {
      TShift &shift = shifts[child];
      shift.received = shift.reached ? std::max(shift.received, out) : out;
      if (!parentIsBand)
        shift.overlapped = std::max(shift.overlapped, parent->Top() + parent->Height() - child->Top());
      shift.reached = true;
    }
  };
  handDown(band, true, amount);
  for (TqlxReportComponent *object : order) {
    auto found = shifts.find(object);
    if (found == shifts.end()) {
      handDown(object, false, object->ShiftAmount());
      object->SetShiftAmount(0);
      continue;
    }
    const TShift shift = found->second;
    auto *view = ClassAs<TqlxView>(object);
    const TqlxShiftMode mode = view ? view->ShiftMode() : smAlways;
    double moved = 0;
    if (mode == smAlways)
      moved = shift.received;
    else if (mode == smWhenOverlapped)
      moved = std::max(0.0, shift.overlapped);
    object->SetTop(object->Top() + moved);
    handDown(object, false, (mode == smDontShift ? shift.received : moved) + object->ShiftAmount());
    object->SetShiftAmount(0);
  }
}

// --- Sub-reports
// ------------------------------------------------------------------------------------------

void TqlxEngine::RunInPlaceSubreports(TqlxBand *band) {
  // A band of a sub-report in place collects the rows of its own sub-reports
  // in place as well; the outer collector then copies them with the band.
  TqlxNullBand *const outerCollector = collector_;
  TqlxCustomOutline *outline = Outline();
  TInPlaceMarks marks{outline && outline->CurItem() ? outline->NextItemMark() : TqlxOutlineMark{},
                      PreviewPages()->AnchorCount(), 0};
  band->DesignObjectCount = int(band->Objects().size());
  auto collector = std::make_unique<TqlxNullBand>(nullptr);
  collector_ = collector.get();
  const double x0 = CurX(), y0 = CurY(), origin0 = originX_;
  // The band's own line numbers hold again for what prints after the rows.
  const int line0 = CurLine(), lineThrough0 = CurLineThrough();
  bool grew = false;
  WithCleanUp(
      [&] {
        const std::vector<TqlxComponent *> objects = band->Objects();
        for (TqlxComponent *object : objects) {
          auto *subreport = ClassAs<TqlxSubreport>(object);
          auto *page = subreport ? ClassAs<TqlxReportPage>(subreport->Page()) : nullptr;
          if (!page || !subreport->Visible() || !subreport->PrintOnParent())
            continue;
          originX_ = origin0 + subreport->Left();
          SetCurX(subreport->Left());
          SetCurY(subreport->Top());
          RunPage(page);
          // Rows that reach below the sub-report push what lies under it
          // down, as a text that grows does.
          const double height = CurY() - subreport->Top();
          if (height > subreport->Height()) {
            subreport->SetShiftAmount(height - subreport->Height());
            subreport->SetHeight(height);
            grew = true;
          }
        }
      },
      [&] {
        SetCurX(x0);
        SetCurY(y0);
        SetCurLine(line0);
        SetCurLineThrough(lineThrough0);
        originX_ = origin0;
        collector_ = outerCollector;
      });
  marks.endAnchor = PreviewPages()->AnchorCount();
  inPlaceMarks_ = marks;
  struct TCopy {
    TqlxComponent *object;
    double left, top;
  };
  std::vector<TCopy> copies;
  for (TqlxComponent *object : collector->AllObjects())
    if (ClassIs<TqlxView>(object) && !ClassIs<TqlxSubreport>(object))
      copies.push_back({object, object->AbsLeft(), object->AbsTop()});
  for (const TCopy &copy : copies) {
    copy.object->SetParentFont(false);
    copy.object->SetParent(band);
    copy.object->SetLeft(copy.left);
    copy.object->SetTop(copy.top);
    if (auto *stretcheable = ClassAs<TqlxStretcheable>(copy.object))
      stretcheable->SetStretchMode(smDontStretch);
  }
  if (grew)
    ShiftObjects(band, 0);
}

// The rows of the sub-reports printed in a band's place made their outline
// items and anchors at tops within the band: they go below the band's top
// (top), where its own anchors stand and move from with it.
void TqlxEngine::PlaceInPlaceEntries(const TInPlaceMarks &marks, double top) {
  const int shift = int(std::lround(top));
  if (TqlxCustomOutline *outline = Outline(); outline && marks.outline.level)
    outline->MoveItemsFrom(marks.outline, shift);
  if (marks.endAnchor > marks.firstAnchor) {
    TqlxCustomPreviewPages &pages = *PreviewPages();
    pages.MoveAnchorsFrom(marks.firstAnchor, shift);
    pages.MoveAnchorsFrom(marks.endAnchor, -shift);
  }
}

// The sub-reports beside a band start level with it (beside a row of a data
// band with columns, in the row's column); beside a band that was split,
// level with its last part, on the page the output has reached. When
// one of them moves the keep block that holds the band on to another page or
// column, the ones after it start beside the band where it now stands.
std::optional<TqlxOutputPlace> TqlxEngine::ShowSeparateSubreports(TqlxBand *band, bool split, double columnOffset) {
  TqlxCustomPreviewPages &pages = *PreviewPages();
  const int page0 = pages.CurrentPageIndex, column0 = CurColumn();
  const double x0 = CurX(), y0 = CurY(), origin0 = originX_;
  int bestPage = page0, bestColumn = column0;
  double bestY = y0;
  bool any = false;
  const std::vector<TqlxComponent *> &design = band->Objects();
  if (std::none_of(design.begin(), design.end(), [](TqlxComponent *o) { return ClassIs<TqlxSubreport>(o); }))
    return std::nullopt;
  const std::vector<TqlxComponent *> objects = design;
  // The band's child chain and what follows it print with the band's own line
  // numbers, not with those of the sub-reports' last rows.
  const int line0 = CurLine(), lineThrough0 = CurLineThrough();
  TqlxOutputPlace place{page0, pages.CurrentPageObjectCount(), y0};
  int column = column0;
  double x = x0;
  placesMoving_.push_back(&place);
  WithCleanUp(
      [&] {
        for (TqlxComponent *object : objects) {
          auto *subreport = ClassAs<TqlxSubreport>(object);
          auto *page = subreport ? ClassAs<TqlxReportPage>(subreport->Page()) : nullptr;
          if (!page || !subreport->Visible() || subreport->PrintOnParent())
            continue;
          any = true;
          pages.CurrentPageIndex = place.page;
          originX_ = origin0 + columnOffset + subreport->Left();
          SetCurColumn(column);
          SetCurX(x + columnOffset + subreport->Left());
          SetCurY(split ? lastPartTop_ : place.bottom - band->OutputHeight + subreport->Top());
          // Beside a band printed again at the top of a fresh page the sub-report's
          // rows are all new there: that the page holds their band (since the first
          // row) leaves none out.
          const bool storeEveryRow = storeEveryRow_;
          storeEveryRow_ = storeEveryRow || (inPageStart_ && !pageWrittenBefore_);
          const TqlxOutputPlace before = place;
          WithCleanUp([&] { RunPage(page); },
                      [&] {
                        storeEveryRow_ = storeEveryRow;
                        SetCurLine(line0);
                        SetCurLineThrough(lineThrough0);
                      });
          // A block moved on to a new page starts in its first column, on the
          // same page in the next one.
          if (place.page != before.page || place.bottom != before.bottom) {
            column = place.page != before.page ? 1 : column + 1;
            x = origin0 + (column > 1 ? ColumnOffset(column) : 0);
          }
          const int reachedPage = pages.CurrentPageIndex, reachedColumn = CurColumn();
          if (reachedPage > bestPage || (reachedPage == bestPage && reachedColumn > bestColumn) ||
              (reachedPage == bestPage && reachedColumn == bestColumn && CurY() > bestY)) {
            bestPage = reachedPage;
            bestColumn = reachedColumn;
            bestY = CurY();
          }
        }
      },
      [&] { placesMoving_.pop_back(); });
  if (!any)
    return std::nullopt;
  pages.CurrentPageIndex = bestPage;
  SetCurColumn(bestColumn);
  SetCurX(origin0 + (bestColumn > 1 ? ColumnOffset(bestColumn) : 0));
  SetCurY(bestY);
  originX_ = origin0;
  return place;
}

// --- Cross cells ------------------------------------------------------------------------------------------

// A vertical band in the row of the cross band: the cells of the cross band's
// objects it holds, placed in its column.
void TqlxEngine::ShowVerticalBand(TqlxBand *band) {
  TqlxReport &report = *Report();
  TqlxBand *cross = crossBand_;
  const bool footer = ClassIs<TqlxFooter>(band) || ClassIs<TqlxGroupFooter>(band);
  if (ClassIs<TqlxDataBand>(band))
    SetCurVColumn(CurVColumn() + 1);
  currentBand_ = footer ? band : cross;
  report.SetCurrentObjectName(band->Name());
  band->SaveForPrint();
  report.FireBeforePrint(band);
  if (band->Visible() && cross) {
    if (PageWidth() < CurX() + band->Width()) {
      if (!page_->EndlessWidth()) {
        TqlxCustomPreviewPages &pages = *PreviewPages();
        if (pages.CurrentPageIndex < pages.PageCount() - 1)
          ++pages.CurrentPageIndex;
        else
          pages.AppendPage(page_);
        SetCurX(0);
        crossPageMarks_.push_back(int(cross->Objects().size()));
        for (TqlxBand *header : std::vector<TqlxBand *>(vReprintList_))
          ShowBand(header);
      } else {
        SetPageWidth(PageWidth() + band->Width());
      }
    }
    const std::vector<TqlxComponent *> objects = band->Objects();
    for (TqlxComponent *object : objects) {
      auto *source = ClassAs<TqlxReportComponent>(object);
      if (!source || source->SourceBand() != cross)
        continue;
      report.SetCurrentObjectName(source->Name());
      source->SaveForPrint();
      report.FireBeforePrint(source);
      source->FetchData();
      report.RunScriptEvent(source, source->OnAfterData(), false);
      auto *cell = static_cast<TqlxComponent *>(source->ClassInfo()->Create(cross));
      cell->Assign(source);
      cell->SetAliasName(source->AliasName());
      cell->SetSourceObject(source->SourceObject());
      cell->SetLeft(cell->Left() + CurX());
      source->RestoreAfterPrint();
    }
    SetCurX(CurX() + band->Width());
  }
  report.SetCurrentObjectName(band->Name());
  report.FireAfterPrint(band);
  band->RestoreAfterPrint();
  if (ClassIs<TqlxDataBand>(band) && cross)
    totals_.AccumulateBand(cross, CurVColumn());
  if (footer)
    totals_.ResetForBand(band);
}

// Stores the cross band once per page its cells reach, each time with the
// cells of that page; the first page also holds its own objects.
void TqlxEngine::ShowCrossSlices(TqlxBand *band) {
  TqlxCustomPreviewPages &pages = *PreviewPages();
  TBandObjects objects(band);
  const std::vector<TqlxComponent *> &all = objects.Everything();
  const int pageIndex = pages.CurrentPageIndex;
  const double y = CurY();
  pages.PageAddMode = pamReuse;
  const std::vector<int> marks = crossPageMarks_;
  for (size_t i = 0; i + 1 < marks.size(); ++i) {
    const size_t from = size_t(std::clamp(marks[i], 0, int(all.size())));
    const size_t to = size_t(std::clamp(marks[i + 1], int(from), int(all.size())));
    objects.Show(std::vector<TqlxComponent *>(all.begin() + ptrdiff_t(from), all.begin() + ptrdiff_t(to)));
    AppendObject(band);
    if (i + 2 < marks.size()) {
      suppressHeaderReprint_ = true;
      WithCleanUp([&] { NewPage(); }, [&] { suppressHeaderReprint_ = false; });
    } else if (marks.size() > 2) {
      // The pages to the right get their footers.
      ClosePage();
    }
  }
  objects.Show(all);
  pages.CurrentPageIndex = pageIndex;
  SetCurY(y);
  SetCurX(crossX0_);
  pages.PageAddMode = pamAppend;
}

void TqlxEngine::RefreshRepeatedValues(TqlxBand *band) {
  bool any = false;
  for (TqlxComponent *object : band->Objects())
    if (auto *memo = ClassAs<TqlxCustomMemoView>(object); memo && memo->SuppressRepeated()) {
      memo->ResetSuppressRepeated();
      any = true;
    }
  if (!any || band->HasCrossBands)
    return;
  UnprepareBand(band);
  SetCurLine(band->RecordNo);
  SetCurLineThrough(band->RecordNoThrough);
  SetSecondScriptCall(true);
  WithCleanUp([&] { PrepareBand(band); }, [&] { SetSecondScriptCall(false); });
}
