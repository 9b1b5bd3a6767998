// The engine's run as a whole: checks before the run, dialog pages, one or
// two passes, the loops over report pages and data rows, groups with
// drill-down, data-band columns, outline entries and the reprint list.
#include "engine/engine.h"

#include "engine/class_test.h"
#include "engine/with_clean_up.h"

#include "platform/forms/ui_services.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/xml/xml_item.h"

#include <algorithm>
#include <cmath>
#include <limits>

TqlxEngine::TqlxEngine(TqlxReport *report) : TqlxCustomEngine(report), totals_(report) {}

TqlxEngine::~TqlxEngine() = default;

void RegisterEngineClass() {
  SetEngineClass(
      [](TqlxReport *report) -> std::unique_ptr<TqlxCustomEngine> { return std::make_unique<TqlxEngine>(report); });
}

TqlxCustomOutline *TqlxEngine::Outline() const { return PreviewPages() ? PreviewPages()->Outline() : nullptr; }

Variant TqlxEngine::AggregateValue(const QString &name, const QString &expression, TqlxComponent *band, int flags) {
  return totals_.LookupValue(currentBand_, CurVColumn(), name, expression, band, flags);
}

void TqlxEngine::ShowBandOfClass(const QString &bandClass) {
  if (!page_)
    return;
  for (TqlxComponent *object : page_->Objects())
    for (const TClassInfo *cls = object->ClassInfo(); cls; cls = cls->Parent())
      if (cls->ClassName().compare(bandClass, Qt::CaseInsensitive) == 0) {
        ShowBand(object);
        return;
      }
}

// --- The build
// -------------------------------------------------------------------------------------

bool TqlxEngine::BuildReport() {
  if (!PreviewPages())
    throw EInvalidOperation("The report cannot be built: no prepared-page store is installed");
  bool built = false;
  // Set while the first of two passes writes its pages.
  bool inFirstPass = false;
  try {
    if (PrepareRun()) {
      TqlxReport &report = *Report();
      report.DataSets().InitializeAll();
      report.RunScriptEvent(&report, report.OnStartReport(), false);
      try {
        if (RunDialogs()) {
          built = true;
          for (int i = 0; i < report.PagesCount(); ++i)
            if (auto *page = ClassAs<TqlxReportPage>(report.Pages(i))) {
              PreviewPages()->RegisterSourcePage(page);
              totals_.CollectFromPage(page);
            }
          SetFinalPass(!DoublePass());
          SetTotalPages(0);
          ClearStopAsked();
          PreviewPages()->StartPass();
          inFirstPass = DoublePass();
          RunPass();
          inFirstPass = false;
          if (DoublePass()) {
            // The first pass's pages are dropped; a stop the report asked for
            // there is asked for again at the same row of the final pass,
            // which would otherwise end before its first row and leave no
            // page. A person's cancel ends the run.
            if (report.Terminated() && StopAsked())
              report.SetTerminated(false);
            SetTotalPages(PreviewPages()->PageCount());
            PreviewPages()->DropFirstPassPages();
            totals_.ResetAll();
            // The final pass starts on the rows the first one started on:
            // what prints before the first row (a title, the first page
            // header) is not to show the row the first pass ended on.
            for (int i = 0; i < report.PagesCount(); ++i)
              if (auto *page = ClassAs<TqlxReportPage>(report.Pages(i)))
                RewindDataLevels(page);
            SetFinalPass(true);
            RunPass();
          }
        }
      } catch (...) {
        // The first pass's pages hold no values yet: what stays to be shown
        // is what the store held before this build.
        if (inFirstPass)
          PreviewPages()->DropFirstPassPages();
        try {
          report.RunScriptEvent(&report, report.OnStopReport(), false);
        } catch (const std::exception &) {
          // The first error is the one reported.
        }
        throw;
      }
      report.RunScriptEvent(&report, report.OnStopReport(), false);
    }
  } catch (...) {
    try {
      FinishRun();
    } catch (const std::exception &) {
    }
    throw;
  }
  FinishRun();
  return built;
}

bool TqlxEngine::PrepareRun() {
  lastFooterHeight_ = 0;
  footerRoomPage_ = nullptr;
  onPreviousPage_ = false;
  PreviewPages()->PrepareStorage();
  PreviewPages()->PageAddMode = pamAppend;
  // One reading of the clock split into the day and the time of day, so that
  // a text "[Date] [Time]" shows each once.
  const TDateTime now = Now();
  SetStartDate(std::floor(now));
  SetStartTime(now - std::floor(now));
  SetRunning(true);
  keepOpen_ = false;
  keepOwner_ = nullptr;
  SetCurVColumn(0);
  collector_ = nullptr;
  page_ = nullptr;
  currentBand_ = nullptr;
  subreportPagesRunning_.clear();
  reportedTooTall_.clear();
  rowToCount_ = nullptr;
  repeatsAtPageStart_ = false;
  drillPath_.clear();
  totals_.Clear();
  TqlxReport &report = *Report();
  for (int i = 0; i < report.PagesCount(); ++i)
    if (auto *page = ClassAs<TqlxReportPage>(report.Pages(i)))
      BuildBandTree(page);
  CheckDataSetUse();
  return report.Errors().Count() == 0;
}

void TqlxEngine::CheckDataSetUse() {
  TqlxReport &report = *Report();
  TqlxDataSet *reportDataSet = report.DataSet();
  for (int i = 0; i < report.PagesCount(); ++i) {
    auto *page = ClassAs<TqlxReportPage>(report.Pages(i));
    if (!page)
      continue;
    if (reportDataSet && reportDataSet == page->DataSet()) {
      report.Errors().Add("Cannot use the same dataset for Report.DataSet and Page.DataSet");
      return;
    }
    for (TqlxBand *band : page->MasterBands()) {
      TqlxDataSet *dataSet = static_cast<TqlxDataBand *>(band)->DataSet();
      if (reportDataSet && dataSet == reportDataSet) {
        report.Errors().Add("Cannot use the same dataset for Report.DataSet and Band.DataSet");
        break;
      }
      if (page->DataSet() && dataSet == page->DataSet()) {
        report.Errors().Add("Cannot use the same dataset for Page.DataSet and Band.DataSet");
        break;
      }
    }
  }
}

void TqlxEngine::FinishRun() {
  struct TStopped {
    TqlxEngine &engine;
    ~TStopped() { engine.SetRunning(false); }
  } stopped{*this};
  Report()->DataSets().FinalizeAll();
  PreviewPages()->CompleteBuild();
}

bool TqlxEngine::RunDialogs() {
  TqlxReport &report = *Report();
  const QString procName = report.OnRunDialogs().trimmed();
  if (!procName.isEmpty()) {
    Variant params = VarArrayOf({Variant(true)});
    report.RunScriptEventWithParams(procName, params, false);
    return VarArrayGet(params, {0}).ToBool();
  }
  for (int i = 0; i < report.PagesCount(); ++i) {
    auto *page = ClassAs<TqlxDialogPage>(report.Pages(i));
    if (!page || !page->Visible() || page->Objects().empty())
      continue;
    if (page->ShowModal() == mrCancel)
      return false;
  }
  return true;
}

void TqlxEngine::RunPass() {
  onFirstTemplatePage_ = true;
  columnBandsShown_.clear();
  TqlxReport &report = *Report();
  if (TqlxDataSet *dataSet = report.DataSet()) {
    dataSet->First();
    while (!dataSet->Eof() && !report.Terminated()) {
      RunReportPages();
      dataSet->Next();
    }
  } else {
    RunReportPages();
  }
}

void TqlxEngine::RunReportPages() {
  TqlxReport &report = *Report();
  for (int i = 0; i < report.PagesCount() && !report.Terminated(); ++i) {
    auto *page = ClassAs<TqlxReportPage>(report.Pages(i));
    if (!page)
      continue;
    if (!page->IsSubreport() && page->Visible())
      RunPage(page);
    onFirstTemplatePage_ = false;
  }
}

void TqlxEngine::RunPage(TqlxReportPage *page) {
  TqlxReport &report = *Report();
  if (page->IsSubreport()) {
    if (std::find(subreportPagesRunning_.begin(), subreportPagesRunning_.end(), page) != subreportPagesRunning_.end())
      throw Exception("Sub-report \"" + page->SubReport()->Name() + "\" leads back to page \"" + page->Name() +
                      "\", which is already being printed");
    subreportPagesRunning_.push_back(page);
    struct TPop {
      std::vector<TqlxReportPage *> &pages;
      ~TPop() { pages.pop_back(); }
    } pop{subreportPagesRunning_};
    TqlxReportPage *outer = page_;
    struct TRestorePage {
      TqlxReportPage *&page;
      TqlxReportPage *value;
      ~TRestorePage() { page = value; }
    } restorePage{page_, outer};
    RunDataBands(page);
    return;
  }
  page_ = page;
  nothingOutYet_ = true;
  report.RunScriptEvent(page, page->OnBeforePrint(), false);
  if (TqlxDataSet *dataSet = page->DataSet()) {
    dataSet->First();
    while (!dataSet->Eof() && !report.Terminated()) {
      RunPageOnce();
      dataSet->Next();
    }
  } else {
    for (int i = 0; i < page->PageCount() && !report.Terminated(); ++i)
      RunPageOnce();
  }
  report.RunScriptEvent(page, page->OnAfterPrint(), false);
}

void TqlxEngine::RunPageOnce() {
  if (!HasData(page_, Report()->EngineOptions().PrintIfEmpty()))
    return;
  if (page_->PaperHeight() <= page_->TopMargin() + page_->BottomMargin() ||
      page_->PaperWidth() <= page_->LeftMargin() + page_->RightMargin()) {
    Report()->Errors().Add("Page \"" + page_->Name() + "\" has no room to print: its margins are as wide or as high as "
                           "its paper");
    return;
  }
  StartReportPage();
  OutputLooseObjects();
  if (Report()->OnManualBuild)
    Report()->OnManualBuild(page_);
  else if (!page_->OnManualBuild().trimmed().isEmpty())
    Report()->RunScriptEvent(page_, page_->OnManualBuild(), false);
  else
    RunDataBands(page_);
  onLastPage_ = true;
  if (page_->EndlessHeight() || page_->EndlessWidth()) {
    const double width = page_->EndlessWidth()
                             ? page_->LeftMargin() * qx01cm + PageWidth() + page_->RightMargin() * qx01cm
                             : page_->PaperWidth() * qx01cm;
    double height = page_->PaperHeight() * qx01cm;
    if (page_->EndlessHeight()) {
      SetPageHeight(CurY() + PageFootersHeight());
      height = page_->TopMargin() * qx01cm + PageHeight() + page_->BottomMargin() * qx01cm;
    }
    PreviewPages()->ResizeSourcePage(page_, width, height);
  }
  ClosePage();
  onLastPage_ = false;
}

// The objects that lie on the page outside any band, printed once per page
// run through a band of their own that holds them while it is output.
void TqlxEngine::OutputLooseObjects() {
  const std::vector<TqlxComponent *> order = page_->Objects();
  auto first = std::find_if(order.begin(), order.end(), [](TqlxComponent *object) {
    return !ClassIs<TqlxBand>(object) && ClassIs<TqlxReportComponent>(object);
  });
  if (first == order.end())
    return;
  auto band = std::make_unique<TqlxNullBand>(page_);
  band->SetBounds(0, 0, PageWidth(), PageHeight());
  for (auto it = first; it != order.end(); ++it)
    if (!ClassIs<TqlxBand>(*it) && ClassIs<TqlxReportComponent>(*it))
      (*it)->SetParent(band.get());
  // The page gets its objects back in their order, also after an error.
  struct TGiveBack {
    TqlxReportPage *page;
    const std::vector<TqlxComponent *> &order;
    std::vector<TqlxComponent *>::const_iterator first;
    ~TGiveBack() {
      for (auto it = first; it != order.end(); ++it)
        (*it)->SetParent(nullptr);
      for (auto it = first; it != order.end(); ++it)
        (*it)->SetParent(page);
    }
  } giveBack{page_, order, first};
  band->ArrangeChildren();
  const double y = CurY();
  ShowBand(band.get());
  SetCurY(y);
}

bool TqlxEngine::HasData(TqlxComponent *owner, bool force) {
  if (force)
    return true;
  std::vector<TqlxBand *> &level = LevelOf(owner);
  if (level.empty())
    return ClassAs<TqlxBand>(owner) != nullptr;
  for (TqlxBand *band : level) {
    auto *data = static_cast<TqlxDataBand *>(band);
    TqlxDataSet *dataSet = data->DataSet();
    if (!dataSet)
      continue;
    Report()->RunScriptEvent(data, data->OnMasterDetail(), false);
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
      if (HasData(data, data->PrintIfDetailEmpty()))
        return true;
  }
  return false;
}

// The data sets of the data bands of a level and of the levels below it go
// back to their first rows, outer levels first.
void TqlxEngine::RewindDataLevels(TqlxComponent *owner) {
  for (TqlxBand *band : LevelOf(owner)) {
    if (auto *dataBand = ClassAs<TqlxDataBand>(band); dataBand && dataBand->DataSet())
      dataBand->DataSet()->First();
    RewindDataLevels(band);
  }
}

std::vector<TqlxBand *> &TqlxEngine::LevelOf(TqlxComponent *owner) {
  if (auto *page = ClassAs<TqlxReportPage>(owner))
    return page->MasterBands();
  return static_cast<TqlxBand *>(owner)->Details();
}

// The printable size of the report page's own paper.
void TqlxEngine::SetOwnPageSize() {
  SetPageHeight((page_->PaperHeight() * qx01cm) - (page_->TopMargin() * qx01cm) - (page_->BottomMargin() * qx01cm));
  SetPageWidth((page_->PaperWidth() * qx01cm) - (page_->LeftMargin() * qx01cm) - (page_->RightMargin() * qx01cm));
  onPreviousPage_ = false;
}

void TqlxEngine::StartReportPage() {
  TqlxReportTitle *title = page_->FindBand<TqlxReportTitle>();
  TqlxPageHeader *header = page_->FindBand<TqlxPageHeader>();
  reprintList_.Clear();
  if (page_->TitleBeforeHeader()) {
    reprintList_.Add(title, 0);
    reprintList_.Add(header, 0);
  } else {
    reprintList_.Add(header, 0);
    reprintList_.Add(title, 0);
  }
  // The size of the page printed last, where this one may go on.
  const double previousHeight = PageHeight(), previousWidth = PageWidth();
  SetOwnPageSize();
  SetCurX(0);
  SetCurY(0);
  SetCurColumn(1);
  originX_ = 0;
  onFirstPage_ = true;
  onLastPage_ = false;
  if (TqlxCustomOutline *outline = Outline())
    outline->LevelRoot();
  outlineLevelsOnPage_ = -1;
  if (page_->ResetPageNumbers())
    PreviewPages()->RestartLogicalNumbering();
  if (PreviewPages()->PageCount() > 0 && page_->PrintOnPreviousPage()) {
    PreviewPages()->CurrentPageIndex = PreviewPages()->PageCount() - 1;
    // The page it goes on keeps its own paper and margins: the rows fill it
    // and its footer ends at its bottom; the next page opened has this
    // report page's size.
    SetPageHeight(previousHeight);
    SetPageWidth(previousWidth);
    onPreviousPage_ = true;
    SetCurY(PreviewPages()->BottomOfContent(0));
    reprintList_.Remove(title);
    if (title)
      ShowBand(title);
  } else {
    OpenPage();
  }
  if (onFirstTemplatePage_)
    PreviewPages()->RunStartPage = PreviewPages()->CurrentPageIndex;
  columnsTopY_ = CurY();
  TqlxColumnHeader *columnHeader = page_->FindBand<TqlxColumnHeader>();
  if (columnHeader)
    ShowBand(columnHeader);
  reprintList_.Add(columnHeader, 0);
  reprintList_.Remove(title);
  AddPageOutline();
}

// --- Data levels
// -------------------------------------------------------------------------------------

void TqlxEngine::RunDataBands(TqlxComponent *owner) {
  ProcessMessagesNowAndThen();
  TqlxReport &report = *Report();
  if (report.Terminated())
    return;
  double rowTopY = CurY();
  int columnMark = 0;
  // A copy: a script may not change the tree, but a level is short.
  const std::vector<TqlxBand *> level = LevelOf(owner);
  for (TqlxBand *levelBand : level) {
    auto *band = static_cast<TqlxDataBand *>(levelBand);
    TqlxDataSet *dataSet = band->DataSet();
    if (!dataSet)
      continue;
    dataSet->First();
    band->RecordNo = 1;
    band->RecordNoThrough = 1;
    band->SetCurColumn(1);
    bool first = true;
    TKeepStart footerStart;
    ResetRepeatedValues(band);
    while (!dataSet->Eof()) {
      bool footerInColumn = false;
      if (HasData(band, band->PrintIfDetailEmpty())) {
        RunDataRow(band, first, rowTopY, columnMark, footerStart);
        first = false;
        footerInColumn = UnderRowInColumn(band);
      }
      nothingOutYet_ = false;
      if (band->FooterAfterEach() && band->FooterBand && !footerInColumn)
        ShowBand(band->FooterBand);
      if (!band->GroupChain && band->KeepTogether() && !KeepsHeaderWithRow(band))
        CloseKeepBlock(band);
      dataSet->Next();
      if ((band->RowCount() != 0 && band->RowCount() < band->RecordNo) || report.Terminated())
        break;
    }
    band->SetCurColumn(band->Columns());
    AdvanceColumn(band, columnMark, rowTopY);
    if (!first)
      CloseDataLevel(band, footerStart);
    if (report.Terminated())
      return;
    nothingOutYet_ = false;
  }
}

void TqlxEngine::RunDataRow(TqlxDataBand *band, bool first, double &rowTopY, int &columnMark,
                            TKeepStart &footerStart) {
  auto *chain = static_cast<TqlxGroupHeader *>(band->GroupChain);
  if (first) {
    if (band->KeepHeader() && band->HeaderBand && !nothingOutYet_) {
      headerKeepPending_ = true;
      OpenKeepBlock(band);
    }
    AddToReprintList(band->HeaderBand);
    if (band->HeaderBand)
      ShowBand(band->HeaderBand);
    if (band->KeepTogether())
      OpenKeepBlock(band);
  } else if (!chain && band->KeepTogether()) {
    OpenKeepBlock(band);
  }
  if (chain) {
    if (first)
      ShowGroupHeaders(band, chain, true, 0);
    else
      CheckGroupChange(band, chain, rowTopY, columnMark);
  }
  // The footer is kept with the last row: with columns, the whole row of them.
  if (band->KeepFooter() && (band->Columns() < 2 || band->ColumnNo() == 1))
    footerStart = KeepStartHere();
  if (band->Columns() > 1 && band->ColumnNo() == 1) {
    columnMark = PreviewPages()->CurrentPageObjectCount();
    totals_.MarkRow();
    TqlxCustomOutline *outline = Outline();
    band->RowOutlineMark = outline ? outline->NextItemMark() : TqlxOutlineMark{};
    band->RowAnchorMark = PreviewPages()->AnchorCount();
  }
  rowTopY = CurY();
  SetCurLine(band->RecordNo);
  SetCurLineThrough(band->RecordNoThrough);
  ShowBand(band);
  const bool rowRanOn = splitColumnsRow_ == band;
  splitColumnsRow_ = nullptr;
  NotifyListeners(band);
  // A row of columns is fitted once it is complete: the header stays kept
  // with it until then (AdvanceColumn).
  if (first && band->KeepHeader() && band->HeaderBand && band->Columns() < 2)
    CloseKeepBlock(band);
  drillPath_.emplace_back(band->Name(), band->RecordNoThrough);
  ++band->RecordNo;
  ++band->RecordNoThrough;
  // A row of columns with details (or a footer after each row) is complete
  // once they are out.
  const bool detailsInColumn = UnderRowInColumn(band);
  // A column takes the cursor back up to the row's top, or the row moves on;
  // its outline entry points at the row as printed, where it went.
  TqlxOutputPlace place = band->OutputPlace;
  if (!detailsInColumn) {
    placesMoving_.push_back(&place);
    WithCleanUp(
        [&] {
          if (rowRanOn)
            EndColumnsRowHere(band, CurY(), rowTopY);
          AdvanceColumn(band, columnMark, rowTopY);
        },
        [&] { placesMoving_.pop_back(); });
  }
  AddOutlineItem(band, place);
  struct TLeave {
    std::vector<std::pair<QString, int>> &path;
    ~TLeave() { path.pop_back(); }
  } leave{drillPath_};
  if (detailsInColumn)
    RunUnderRowInColumn(band, columnMark, rowTopY, rowRanOn);
  else
    RunDataBands(band);
  LeaveOutlineItem(band);
}

// The open block keeps the band's header with the band's first row of columns.
bool TqlxEngine::KeepsHeaderWithRow(const TqlxDataBand *band) const {
  return headerKeepPending_ && keepOpen_ && keepOwner_ == band && band->Columns() > 1;
}

bool TqlxEngine::UnderRowInColumn(TqlxDataBand *band) {
  return band->Columns() > 1 && (!band->Details().empty() || (band->FooterAfterEach() && band->FooterBand));
}

// The details of a row of a data band with columns, and its footer after each
// row, print under that row, in its column, instead of in the first column
// over the rows beside it. The next column starts level with the row again;
// when they (or the row itself) ran on to another page or column, the row of
// columns ends where they ended.
void TqlxEngine::RunUnderRowInColumn(TqlxDataBand *band, int columnMark, double &rowTopY, bool rowRanOn) {
  if (CurY() > PageHeight() - PageFootersHeight() && !page_->EndlessHeight()) {
    band->RowBottom = std::max(band->RowBottom, CurY());
    MoveColumnsRowOn(band, columnMark, rowTopY);
  }
  TqlxCustomPreviewPages &pages = *PreviewPages();
  const int pageIndex = pages.CurrentPageIndex, pageColumn = CurColumn();
  // The band's Left holds its column's offset (SetCurColumn).
  const double offset = band->Left();
  const double origin = originX_;
  originX_ += offset;
  SetCurX(CurX() + offset);
  WithCleanUp(
      [&] {
        RunDataBands(band);
        if (band->FooterAfterEach() && band->FooterBand)
          ShowBand(band->FooterBand);
      },
      [&] {
        SetCurX(CurX() - offset);
        originX_ = origin;
      });
  if (rowRanOn || pages.CurrentPageIndex != pageIndex || CurColumn() != pageColumn)
    EndColumnsRowHere(band, CurY(), rowTopY);
  AdvanceColumn(band, columnMark, rowTopY);
}

// The row of columns ends at y, on the page or column output ran on to: the
// next row starts in the first column below it.
void TqlxEngine::EndColumnsRowHere(TqlxDataBand *band, double y, double &rowTopY) {
  band->RowBottom = y;
  rowTopY = y;
  band->SetCurColumn(band->Columns());
}

void TqlxEngine::CloseDataLevel(TqlxDataBand *band, const TKeepStart &footerStart) {
  auto *chain = static_cast<TqlxGroupHeader *>(band->GroupChain);
  if (chain)
    ShowGroupFooters(chain, 0, band);
  if (!band->FooterAfterEach()) {
    // A last row that began a new page or column stands at its top already:
    // the footer goes on alone when it does not fit, and the marks taken
    // before the row belong to the page it left.
    if (band->KeepFooter() && !keepOpen_ && IsHere(footerStart)) {
      OpenKeepBlock(band, footerStart);
      keepHasCountedRow_ = keepOpen_;
      keepTotalsMark_ = footerStart.totals;
    }
    inClosingFooter_ = true;
    struct TClosing {
      bool &flag;
      ~TClosing() { flag = false; }
    } closing{inClosingFooter_};
    if (band->FooterBand)
      ShowBand(band->FooterBand);
    if (band->KeepFooter())
      CloseKeepBlock(band);
  }
  RemoveFromReprintList(band->HeaderBand);
  if (chain && band->KeepTogether())
    CloseKeepBlock(band);
}

// --- Groups
// ---------------------------------------------------------------------------------------------

void TqlxEngine::ShowGroupHeaders(TqlxDataBand *band, TqlxGroupHeader *chain, bool first, int from) {
  std::vector<TqlxBand *> &headers = chain->Details();
  for (size_t i = size_t(from); i < headers.size(); ++i) {
    TqlxBand *header = headers[i];
    if (first) {
      header->RecordNo = 1;
      header->RecordNoThrough = 1;
      ResetRepeatedValues(header);
    } else {
      ++header->RecordNo;
      if (i + 1 < headers.size())
        headers[i + 1]->RecordNo = 0;
      ++header->RecordNoThrough;
    }
  }
  ApplyDrillDown(band, chain);
  TqlxReport &report = *Report();
  // An inner group kept together takes the outer headers starting with it
  // along: left alone at the bottom of a page, they would print there over
  // nothing and again above the moved group.
  TKeepStart chainStart = KeepStartHere();
  chainStart.y = CurY();
  for (size_t i = size_t(from); i < headers.size(); ++i) {
    auto *header = static_cast<TqlxGroupHeader *>(headers[i]);
    SetCurLine(header->RecordNo);
    SetCurLineThrough(header->RecordNoThrough);
    report.SetCurrentObjectName(header->Name());
    header->LastConditionValue = report.Calc(header->Condition());
    if (header->KeepTogether())
      OpenKeepBlock(header, i > size_t(from) && !header->Vertical() && IsHere(chainStart) ? chainStart : TKeepStart());
    ShowBand(header);
    AddOutlineItem(header);
    AddToReprintList(header);
  }
}

void TqlxEngine::CheckGroupChange(TqlxDataBand *band, TqlxGroupHeader *chain, double rowTopY, int columnMark) {
  ApplyDrillDown(band, chain);
  TqlxReport &report = *Report();
  std::vector<TqlxBand *> &headers = chain->Details();
  int changed = -1;
  for (size_t i = 0; i < headers.size() && changed < 0; ++i) {
    auto *header = static_cast<TqlxGroupHeader *>(headers[i]);
    report.SetCurrentObjectName(header->Name());
    const Variant value = report.Calc(header->Condition());
    if (!VarEquals(value, header->LastConditionValue))
      changed = int(i);
  }
  if (changed < 0)
    return;
  band->SetCurColumn(band->Columns());
  AdvanceColumn(band, columnMark, rowTopY);
  bool steppedBack = true;
  try {
    band->DataSet()->Prior();
  } catch (const std::exception &) {
    // A data set that cannot step back prints the footers on its current row.
    steppedBack = false;
  }
  ShowGroupFooters(chain, changed, band);
  if (steppedBack)
    band->DataSet()->Next();
  ShowGroupHeaders(band, chain, false, changed);
  band->RecordNo = 1;
  ResetRepeatedValues(band);
}

void TqlxEngine::ShowGroupFooters(TqlxGroupHeader *chain, int from, TqlxDataBand *band) {
  std::vector<TqlxBand *> &headers = chain->Details();
  for (int i = int(headers.size()) - 1; i >= from; --i) {
    auto *header = static_cast<TqlxGroupHeader *>(headers[size_t(i)]);
    if (TqlxBand *footer = header->FooterBand) {
      auto *groupFooter = ClassAs<TqlxGroupFooter>(footer);
      if (groupFooter && groupFooter->HideIfSingleDataRecord() && band->RecordNo < 3)
        totals_.ResetForBand(footer);
      else
        ShowBand(footer);
    }
    LeaveOutlineItem(header);
    RemoveFromReprintList(header);
    if (header->KeepTogether())
      CloseKeepBlock(header);
  }
}

void TqlxEngine::ApplyDrillDown(TqlxDataBand *band, TqlxGroupHeader *chain) {
  for (TqlxBand *item : chain->Details()) {
    auto *header = static_cast<TqlxGroupHeader *>(item);
    if (!header->DrillDown())
      continue;
    QString name;
    for (const auto &[bandName, number] : drillPath_)
      name += bandName + "." + QString::number(number) + ".";
    header->SetDrillName(name + header->Name() + "." + QString::number(header->RecordNoThrough));
    // A group the user toggled in the preview shows the other way round.
    const bool expanded = header->ExpandDrillDown() != Report()->DrillState().contains(header->DrillName());
    if (header->Child() && !chain->ShowChildIfDrillDown())
      header->Child()->SetVisible(expanded);
    bool after = false;
    for (TqlxBand *other : chain->Details()) {
      if (after) {
        other->SetVisible(expanded);
        if (other->FooterBand)
          other->FooterBand->SetVisible(expanded);
      }
      after = after || other == header;
    }
    band->SetVisible(expanded);
    if (header->FooterBand && !header->ShowFooterIfDrillDown())
      header->FooterBand->SetVisible(expanded);
    if (!expanded)
      break;
  }
}

// --- Columns of a data band
// ------------------------------------------------------------------------------

void TqlxEngine::AdvanceColumn(TqlxDataBand *band, int columnMark, double &rowTopY) {
  if (band->Columns() < 2)
    return;
  if (CurY() > band->RowBottom)
    band->RowBottom = CurY();
  if (band->ColumnNo() < band->Columns()) {
    SetCurY(rowTopY);
  } else if (band->RowBottom <= PageHeight() - PageFootersHeight() || page_->EndlessHeight()) {
    SetCurY(band->RowBottom);
  } else {
    MoveColumnsRowOn(band, columnMark, rowTopY);
  }
  if (band->ColumnNo() >= band->Columns()) {
    if (KeepsHeaderWithRow(band))
      CloseKeepBlock(band);
    totals_.EndRowMark();
  }
  if (band->Visible())
    band->SetCurColumn(band->ColumnNo() < band->Columns() ? band->ColumnNo() + 1 : 1);
}

// A row of columns that runs past the page's bottom moves on whole to the
// next column or page, with its outline entries (within a keep block, the
// block moves with it); rowTopY becomes the row's new top.
void TqlxEngine::MoveColumnsRowOn(TqlxDataBand *band, int columnMark, double &rowTopY) {
  const double height = band->RowBottom - rowTopY;
  TqlxCustomPreviewPages &pages = *PreviewPages();
  // A block kept for one record of this row lies inside the row: the whole
  // row moves on and takes the block along, not the block alone, away from
  // the records beside it.
  if (keepOpen_ && keepPage_ == pages.CurrentPageIndex && keepObjectMark_ >= columnMark)
    GiveUpKeepBlock();
  if (keepOpen_) {
    NewColumn();
    rowTopY = CurY() - height;
    return;
  }
  const int fromPage = pages.CurrentPageIndex;
  pages.CutObjectsFrom(columnMark);
  // The row is gone from here: the column footer closing this column goes
  // where the row stood, under the rows that stay.
  SetCurY(rowTopY);
  // The footers closing this page or column leave the row out: it counts
  // where it lands.
  totals_.TakeBackRow();
  TqlxCustomOutline *outline = Outline();
  const TqlxOutlineMark rowMark = band->RowOutlineMark;
  const TItemsToTake rowItems = ItemsToTakeFrom(rowMark);
  NewColumn();
  totals_.PutBackRow();
  const int firstIndex = pages.CurrentPageObjectCount();
  pages.PasteCutObjects(CurX(), CurY());
  MovePlaces(fromPage, columnMark, CurY() - rowTopY, firstIndex);
  const int shift = int(std::lround(CurY() - rowTopY));
  if (outline)
    outline->MoveItemsFrom(rowMark, shift);
  if (pages.CurrentPageIndex != fromPage)
    TakeItemsToPageItem(rowItems);
  pages.MoveAnchorsFrom(band->RowAnchorMark, shift);
  rowTopY = CurY();
  SetCurY(CurY() + height);
  band->RowBottom = CurY();
}

// --- Vertical data levels ------------------------------------------------------------------------------

namespace {

// Where the page's first vertical band stands: its cells start there, right
// of what the horizontal band prints before them (row labels), as designed.
double LeftOfFirstVerticalBand(TqlxReportPage &page) {
  double left = std::numeric_limits<double>::infinity();
  for (TqlxComponent *object : page.Objects())
    if (auto *band = ClassAs<TqlxBand>(object); band && band->Vertical())
      left = std::min(left, band->Left());
  return std::isfinite(left) ? std::max(left, 0.0) : 0.0;
}

} // namespace

// Runs the vertical levels of band's page for one output of band: every
// vertical data row adds the cells of band's objects in its column.
void TqlxEngine::ShowVerticalBands(TqlxBand *band) {
  crossBand_ = band;
  band->DesignObjectCount = int(band->Objects().size());
  band->SetAllowSplit(false);
  const int pageIndex = PreviewPages()->CurrentPageIndex;
  vReprintList_.clear();
  crossPageMarks_ = {0};
  SetCurVColumn(0);
  if (auto *page = ClassAs<TqlxReportPage>(band->Page())) {
    SetCurX(CurX() + LeftOfFirstVerticalBand(*page));
    RunVerticalBands(page->VMasterBands());
  }
  crossPageMarks_.push_back(int(band->Objects().size()));
  PreviewPages()->CurrentPageIndex = pageIndex;
}

void TqlxEngine::RunVerticalBands(const std::vector<TqlxBand *> &level) {
  TqlxReport &report = *Report();
  if (report.Terminated())
    return;
  for (TqlxBand *levelBand : level) {
    auto *band = static_cast<TqlxDataBand *>(levelBand);
    TqlxDataSet *dataSet = band->DataSet();
    if (!dataSet)
      continue;
    auto *chain = static_cast<TqlxGroupHeader *>(band->GroupChain);
    dataSet->First();
    band->RecordNo = 1;
    band->RecordNoThrough = 1;
    // A vertical band has no columns: it keeps its place on the page, where
    // the cells start.
    const double left = band->Left();
    band->SetCurColumn(1);
    band->SetLeft(left);
    SetCurLine(1);
    SetCurLineThrough(1);
    bool first = true;
    ResetRepeatedValues(band);
    while (!dataSet->Eof()) {
      if (first && band->HeaderBand) {
        ShowBand(band->HeaderBand);
        AddToReprintList(band->HeaderBand);
      }
      if (chain) {
        if (first)
          ShowGroupHeaders(band, chain, true, 0);
        else
          CheckGroupChange(band, chain, 0, 0);
      }
      first = false;
      SetCurLine(band->RecordNo);
      SetCurLineThrough(band->RecordNoThrough);
      ShowBand(band);
      NotifyListeners(band);
      ++band->RecordNo;
      ++band->RecordNoThrough;
      RunVerticalBands(band->Details());
      if (band->FooterAfterEach() && band->FooterBand)
        ShowBand(band->FooterBand);
      dataSet->Next();
      if ((band->RowCount() != 0 && band->RowCount() < band->RecordNo) || report.Terminated())
        break;
    }
    if (chain)
      ShowGroupFooters(chain, 0, band);
    if (!first) {
      RemoveFromReprintList(band->HeaderBand);
      if (!band->FooterAfterEach() && band->FooterBand)
        ShowBand(band->FooterBand);
    }
    if (report.Terminated())
      return;
  }
}

// --- Listeners, outline, reprint list
// ------------------------------------------------------------------------

void TqlxEngine::NotifyListeners(TqlxBand *band) {
  for (TqlxComponent *listener : BandListeners())
    listener->EngineNotify(band);
}

void TqlxEngine::AddOutlineItem(TqlxBand *band) { AddOutlineItem(band, band->OutputPlace); }

// The entry points at the band's own output (place), above the child chain
// printed under it, on the page it is on.
void TqlxEngine::AddOutlineItem(TqlxBand *band, const TqlxOutputPlace &place) {
  if (band->OutlineText().isEmpty())
    return;
  TqlxCustomOutline *outline = Outline();
  outlineEntered_.erase(band);
  if (!outline || !band->Visible())
    return;
  Report()->SetCurrentObjectName(band->Name());
  const double height = OutlineHeight(band);
  const QString text = VarToStr(Report()->Calc(band->OutlineText()));
  TqlxCustomPreviewPages &pages = *PreviewPages();
  const int page = pages.CurrentPageIndex;
  pages.CurrentPageIndex = place.page;
  WithCleanUp([&] { outline->AddItem(text, int(std::lround(place.bottom - height))); },
              [&] { pages.CurrentPageIndex = page; });
  outlineEntered_.insert(band);
  if (outlineLevelsOnPage_ >= 0)
    ++outlineLevelsOnPage_;
}

double TqlxEngine::OutlineHeight(const TqlxBand *band) {
  return band->Stretched() ? band->OutputHeight : band->Height();
}

void TqlxEngine::LeaveOutlineItem(TqlxBand *band) {
  if (outlineEntered_.erase(band) == 0)
    return;
  // An item entered before the page's own item was left when that item was
  // added: what follows goes on under the page's item, not beside it.
  if (outlineLevelsOnPage_ == 0)
    return;
  if (outlineLevelsOnPage_ > 0)
    --outlineLevelsOnPage_;
  if (TqlxCustomOutline *outline = Outline())
    outline->LevelUp();
}

void TqlxEngine::AddPageOutline() {
  TqlxCustomOutline *outline = Outline();
  if (!outline || page_->OutlineText().isEmpty())
    return;
  outline->LevelRoot();
  outlineLevelsOnPage_ = -1;
  Report()->SetCurrentObjectName(page_->Name());
  outline->AddItem(VarToStr(Report()->Calc(page_->OutlineText())), 0);
  outlineLevelsOnPage_ = 0;
}

TqlxEngine::TItemsToTake TqlxEngine::ItemsToTakeFrom(const TqlxOutlineMark &mark) const {
  TqlxCustomOutline *outline = Outline();
  return {mark, mark.level ? mark.level->Count() : 0, outline ? outline->CurItem() : nullptr};
}

// The items noted (those of a kept block or of a row of columns moved on to a
// page with its own item) go under that item, and the one that was open among
// them stays open there.
void TqlxEngine::TakeItemsToPageItem(const TItemsToTake &items) {
  const auto &[mark, end, openItem] = items;
  TqlxCustomOutline *outline = Outline();
  TqlxXMLItem *pageItem = outline ? outline->CurItem() : nullptr;
  if (outlineLevelsOnPage_ != 0 || !mark.level || !pageItem || pageItem == mark.level)
    return;
  for (int i = mark.count; i < end && mark.count < mark.level->Count(); ++i)
    pageItem->AddItem(mark.level->Items(mark.count));
  int depth = 0;
  for (TqlxXMLItem *item = openItem; item; item = item->Parent(), ++depth)
    if (item == pageItem) {
      outline->SetCurItem(openItem);
      outlineLevelsOnPage_ = depth;
      return;
    }
}

void TqlxEngine::AddToReprintList(TqlxBand *band) {
  const auto *header = ClassAs<TqlxHeader>(band);
  const auto *groupHeader = ClassAs<TqlxGroupHeader>(band);
  if (!(header && header->ReprintOnNewPage()) && !(groupHeader && groupHeader->ReprintOnNewPage()))
    return;
  if (band->Vertical())
    vReprintList_.push_back(band);
  else
    reprintList_.Add(band, originX_);
}

void TqlxEngine::RemoveFromReprintList(TqlxBand *band) {
  if (!band)
    return;
  if (!band->Vertical()) {
    reprintList_.Remove(band);
  } else if (auto it = std::find(vReprintList_.begin(), vReprintList_.end(), band); it != vReprintList_.end()) {
    vReprintList_.erase(it);
  }
}

void TqlxEngine::ResetRepeatedValues(TqlxBand *band) {
  for (TqlxComponent *object : band->Objects())
    if (auto *memo = ClassAs<TqlxCustomMemoView>(object))
      memo->ResetSuppressRepeated();
}
