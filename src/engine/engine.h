// TqlxEngine: runs a template against its data sets and writes the result,
// page by page, into the report's prepared-page store. The run as a whole
// (passes, band trees, data loops, groups) is in engine_run.cpp and
// band_tree.cpp, one band's output in band_output.cpp and band_split.cpp,
// pages, columns and keep-together blocks in engine_pages.cpp.
#pragma once

#include "engine/aggregates.h"
#include "engine/header_list.h"
#include "report/document/custom_engine.h"
#include "report/objects/outline_mark.h"

#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

class TqlxBand;
class TqlxDataBand;
class TqlxCustomOutline;
class TqlxGroupHeader;
class TqlxNullBand;
struct TqlxOutputPlace;
class TqlxPageFooter;
class TqlxReportComponent;
class TqlxReportPage;

class TqlxEngine : public TqlxCustomEngine {
public:
  explicit TqlxEngine(TqlxReport *report);
  ~TqlxEngine() override;

  // --- TqlxCustomEngine
  // -----------------------------------------------------------
  void ClosePage() override;
  void ShowBandOfClass(const QString &bandClass) override;
  double PageHeadersHeight() override;
  double PageFootersHeight() override;
  double ReprintedHeadersHeight() override;
  double FreeSpace() override;
  bool KeepsBlockTogether() override { return keepOpen_; }
  bool PrintsPageBottom() override { return inPageBottom_; }
  Variant AggregateValue(const QString &name, const QString &expression, TqlxComponent *band, int flags) override;
  bool BuildReport() override;

  TqlxAggregateList &Totals() { return totals_; }

protected:
  void DoNewColumn() override;
  void DoNewPage() override;
  void DoShowBand(TqlxComponent *band) override;

private:
  friend class TEngineBandSplit;

  // --- Run control (engine_run.cpp)
  // -------------------------------------------------
  bool PrepareRun();
  void FinishRun();
  bool RunDialogs();
  void CheckDataSetUse();
  void RunPass();
  void RunReportPages();
  void RunPage(TqlxReportPage *page);
  void RunPageOnce();
  void OutputLooseObjects();
  bool HasData(TqlxComponent *owner, bool force);
  void StartReportPage();
  void SetOwnPageSize();
  void RunDataBands(TqlxComponent *owner);
  // Where a keep-together block begins that starts before the band that opens
  // it (the last row before a kept footer): the page's objects, the outline's
  // next entry (none while the outline is untouched) and the last anchor then.
  struct TKeepStart {
    int objects = -1;
    TqlxOutlineMark outline;
    int lastAnchor = -1;
    // The page and page column the marks belong to.
    int page = -1;
    int column = 0;
    TqlxTotalsMark totals;
    // Where the block begins on the page, when not where it is opened.
    std::optional<double> y;
  };
  TKeepStart KeepStartHere();
  // Whether a start was marked on the current page and page column.
  bool IsHere(const TKeepStart &start);
  void RunDataRow(TqlxDataBand *band, bool first, double &rowTopY, int &columnMark, TKeepStart &footerStart);
  void CloseDataLevel(TqlxDataBand *band, const TKeepStart &footerStart);
  void ShowGroupHeaders(TqlxDataBand *band, TqlxGroupHeader *chain, bool first, int from);
  void CheckGroupChange(TqlxDataBand *band, TqlxGroupHeader *chain, double rowTopY, int columnMark);
  void ShowGroupFooters(TqlxGroupHeader *chain, int from, TqlxDataBand *band);
  void ApplyDrillDown(TqlxDataBand *band, TqlxGroupHeader *chain);
  void AdvanceColumn(TqlxDataBand *band, int columnMark, double &rowTopY);
  void MoveColumnsRowOn(TqlxDataBand *band, int columnMark, double &rowTopY);
  bool KeepsHeaderWithRow(const TqlxDataBand *band) const;
  static bool UnderRowInColumn(TqlxDataBand *band);
  void RunUnderRowInColumn(TqlxDataBand *band, int columnMark, double &rowTopY, bool rowRanOn);
  static void EndColumnsRowHere(TqlxDataBand *band, double y, double &rowTopY);
  void ShowVerticalBands(TqlxBand *band);
  void RunVerticalBands(const std::vector<TqlxBand *> &level);
  void AddToReprintList(TqlxBand *band);
  void RemoveFromReprintList(TqlxBand *band);
  void NotifyListeners(TqlxBand *band);
  void AddOutlineItem(TqlxBand *band);
  void AddOutlineItem(TqlxBand *band, const TqlxOutputPlace &place);
  void LeaveOutlineItem(TqlxBand *band);
  void AddPageOutline();
  // Outline items about to move on to a new page, noted before its own item is
  // added: those from mark up to end, and the one open among them.
  struct TItemsToTake {
    TqlxOutlineMark mark;
    int end = 0;
    TqlxXMLItem *openItem = nullptr;
  };
  TItemsToTake ItemsToTakeFrom(const TqlxOutlineMark &mark) const;
  void TakeItemsToPageItem(const TItemsToTake &items);
  static void ResetRepeatedValues(TqlxBand *band);
  // The bands of a level: the page's master bands or a data band's details.
  std::vector<TqlxBand *> &LevelOf(TqlxComponent *owner);
  void RewindDataLevels(TqlxComponent *owner);
  void ReportError(const QString &stringKey, const QString &name);
  TqlxCustomOutline *Outline() const;

  // --- Band tree (band_tree.cpp)
  // ------------------------------------------------------
  void BuildBandTree(TqlxReportPage *page);

  // --- One band (band_output.cpp)
  // -------------------------------------------------------
  // Where the band's own output ended when sub-reports beside it ran after it,
  // or, for a band split over pages, where its first part's entry would end.
  std::optional<TqlxOutputPlace> OutputBand(TqlxBand *band);
  // The height an outline entry is measured up by from the end of its band.
  static double OutlineHeight(const TqlxBand *band);
  // Adds the row being output to the totals, once.
  void CountRowWherePrinted();
  std::optional<double> ColumnOffsetOf(TqlxBand *band) const;
  bool FitBand(TqlxBand *band, std::optional<double> columnOffset);
  void SplitRowInColumn(TqlxDataBand *row, double offset);
  void ReportBandTooTall(TqlxBand *band);
  // An object that wrote output of its own into the pages while it fetched
  // its data (a cross-tab), and where the band stood when it began.
  struct TOwnOutput {
    TqlxReportComponent *object = nullptr;
    int page = 0;
    double left = 0, top = 0;
    // The objects the page held when the band began: more mean the output has begun.
    int mark = 0;
  };
  // How the start of an own output being written goes along with a page or
  // column change.
  struct TOwnOutputMove {
    enum { stays, withKeepBlock, toNewStart } how = stays;
    int stored = 0;    // objects of the output on the page
    double bottom = 0; // where the output has come to
  };
  TOwnOutputMove OwnOutputAtBreak();
  void FollowToNewStart(const TOwnOutputMove &move);
  void PlaceBand(TqlxBand *band, std::optional<double> columnOffset, const TOwnOutput &ownOutput);
  void StoreAroundOwnOutput(TqlxBand *band, const TOwnOutput &ownOutput);
  TOwnOutput PrepareBand(TqlxBand *band);
  void UnprepareBand(TqlxBand *band);
  void BuildShiftTree(TqlxBand *band);
  void ShiftObjects(TqlxReportComponent *parent, double amount);
  void RunInPlaceSubreports(TqlxBand *band);
  // What the sub-reports printed in a band's place added to the outline and
  // the anchors while the band was prepared.
  struct TInPlaceMarks {
    TqlxOutlineMark outline;
    int firstAnchor = 0, endAnchor = 0;
  };
  void PlaceInPlaceEntries(const TInPlaceMarks &marks, double top);
  // Where the band's own output ended, moved along with it; none without
  // sub-reports beside it.
  std::optional<TqlxOutputPlace> ShowSeparateSubreports(TqlxBand *band, bool split, double columnOffset);
  void RefreshRepeatedValues(TqlxBand *band);
  void SplitBand(TqlxBand *band);
  void CutEndlessStretch(TqlxReportComponent *object);
  void ShowVerticalBand(TqlxBand *band);
  void ShowCrossSlices(TqlxBand *band);
  void AppendObject(TqlxComponent *object);

  // --- Pages, columns and keep blocks (engine_pages.cpp)
  // -----------------------------
  void OpenPage();
  void NextColumn();
  void ShowReprintBand(TqlxBand *band);
  void ShowReprintChain(TqlxBand *band);
  void PlaceSummaryAcrossColumns(TqlxBand *summary);
  void ShowPageFooter(TqlxBand *footer);
  double LiftGrownFooter(int mark, int firstAnchor, double room);
  void GrowEndlessPage(double by);
  double MeasureFooterChain(TqlxBand *footer);
  // Where a band's output began, with the page's objects and anchors then.
  struct TRowStart {
    int page = 0, column = 0, objects = 0, anchors = 0;
    double x = 0, y = 0;
  };
  void KeepRoomForPageFooter(TqlxBand *band, const TRowStart &start);
  bool ShowBottomBand(TqlxBand *footer);
  void ShowColumnFooter();
  void OpenKeepBlock(TqlxBand *band);
  void OpenKeepBlock(TqlxBand *band, const TKeepStart &start);
  void CloseKeepBlock(TqlxBand *band);
  // Closes the open block without moving it: what it held counts where it
  // was printed, as if nothing had been kept.
  void GiveUpKeepBlock();
  bool MovesWithKeepBlock(const TqlxBand *band) const;
  std::optional<double> CutKeepBlock();
  double KeepColumnBottom();
  void MoveKeepBlock(double x, const TOwnOutputMove &own, int fromPage, std::optional<double> blockEnd);
  // The places being followed that lie on fromPage after object mark moved dy
  // lower onto the current page, where they now follow firstIndex.
  void MovePlaces(int fromPage, int mark, double dy, int firstIndex);
  // The left edge of page column column (1-based), in pixels from OriginX.
  double ColumnOffset(int column) const;

  // The bands out once per page column (its footer, the headers printed again
  // at its top), by page index, column and band.
  std::set<std::tuple<int, int, const TqlxComponent *>> columnBandsShown_;
  TqlxHeaderList reprintList_;
  std::vector<TqlxBand *> vReprintList_;
  // The horizontal band whose cross cells are being made, the object counts
  // at which its cells continue on the next page to the right, and CurX when
  // its output started.
  TqlxBand *crossBand_ = nullptr;
  std::vector<int> crossPageMarks_;
  double crossX0_ = 0;
  TqlxAggregateList totals_;
  std::vector<std::pair<QString, int>> drillPath_;
  TqlxReportPage *page_ = nullptr;
  TqlxBand *currentBand_ = nullptr;
  TqlxBand *bandCausingBreak_ = nullptr;
  TqlxBand *breakingBand_ = nullptr;
  TqlxNullBand *collector_ = nullptr;
  double originX_ = 0;
  double columnsTopY_ = 0;
  // Where the content of the current page or column begins, below what is
  // printed again at its top.
  double contentTopY_ = 0;
  double lastFooterHeight_ = 0;
  // The report page goes on on the page printed last, of that page's size.
  bool onPreviousPage_ = false;
  // The height kept free for the page footer and its children on the page
  // opened last, and the report page it was measured for.
  double footerRoom_ = 0;
  const TqlxReportPage *footerRoomPage_ = nullptr;
  // The top of the last part of the band SplitBand output.
  double lastPartTop_ = 0;
  bool nothingOutYet_ = false;
  bool onFirstPage_ = false, onLastPage_ = false;
  bool onFirstTemplatePage_ = false;
  bool inPageStart_ = false;
  // The page opened last was written before (a sub-report beside a band went
  // on to it first): what starts it may stand on it already.
  bool pageWrittenBefore_ = false;
  // The rows of a sub-report are stored although their band is on the page.
  bool storeEveryRow_ = false;
  // While the child chain of a row of a data band with columns is shown: the
  // row's column offset, so that its children print in the same column.
  std::optional<double> childColumnOffset_;
  // The data row being output that is still to be added to the totals.
  TqlxBand *rowToCount_ = nullptr;
  // The row of a data band with columns that was just split across pages.
  TqlxDataBand *splitColumnsRow_ = nullptr;
  // Set while a band that starts every page (all but the title) is shown.
  bool repeatsAtPageStart_ = false;
  // The bands and objects already reported as too tall in this run.
  std::unordered_set<const TqlxComponent *> reportedTooTall_;
  bool printingSummary_ = false;
  bool suppressHeaderReprint_ = false;
  bool headerKeepPending_ = false;
  bool inClosingFooter_ = false;
  // The page footer chain of the page being closed is printed.
  bool inPageBottom_ = false;
  // Bands are prepared only to learn their height: the user's events do not
  // run (they run once, when the band prints).
  bool measuring_ = false;
  bool keepOpen_ = false;
  // The open block was opened for a data band's footer after the band's last
  // row and its details were counted: moving on, they leave the old page's
  // totals and count on the new one. Rows of other blocks are held apart
  // until the block has found its place.
  bool keepHasCountedRow_ = false;
  // The totals where that block starts.
  TqlxTotalsMark keepTotalsMark_;
  TqlxBand *keepOwner_ = nullptr;
  double keepStartY_ = 0;
  // The band start of the own output being written (PrepareBand), if any.
  TOwnOutput *ownOutputInProgress_ = nullptr;
  int keepObjectMark_ = 0;
  // The page the open keep block stands on, and the sub-report origin it
  // was opened at.
  int keepPage_ = 0;
  double keepOriginX_ = 0;
  // The column of a data band with columns the open block began in, from keepOriginX_.
  double keepColumnOffset_ = 0;
  TqlxOutlineMark keepOutlineMark_;
  int keepAnchorMark_ = 0;
  // The output places of bands whose outline entry is still to come, followed
  // while what is printed after them may move them on to another page.
  std::vector<TqlxOutputPlace *> placesMoving_;
  // Bands whose outline item is entered and not yet left.
  std::unordered_set<TqlxBand *> outlineEntered_;
  // Items entered and not yet left since the current page's own outline item
  // was added; -1 when the page has none.
  int outlineLevelsOnPage_ = -1;
  TInPlaceMarks inPlaceMarks_;
  // Where the first part of the band being split was printed.
  struct TPartStart {
    int page = 0;
    double top = 0;
  };
  std::optional<TPartStart> firstPartStart_;
  // Sub-report pages being run, innermost last: a page that leads back to one
  // of them would recurse without end.
  std::vector<TqlxReportPage *> subreportPagesRunning_;
};

// Installs TqlxEngine as the engine class of every report.
void RegisterEngineClass();
