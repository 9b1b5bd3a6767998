// Totals of a run: the SUM, AVG, MIN, MAX and COUNT calls found in advance in
// the footers of each report page, one item per call, fed a value for every
// printed row of their data band and started again after their home band.
#pragma once

#include "platform/rtl/variant.h"

#include <QSet>
#include <QString>
#include <memory>
#include <vector>

class TqlxBand;
class TqlxComponent;
class TqlxCustomMemoView;
class TqlxReport;
class TqlxReportPage;

enum TqlxAggregateKind { akSum, akAvg, akMin, akMax, akCount };

// The totals at one point of a page, item by item: what the page-bottom
// totals held there and how many values they had taken since the page began.
struct TqlxTotalsMark {
  struct TItem {
    Variant total;
    int tally = 0;
    size_t added = 0;
  };
  std::vector<TItem> items;
};

class TqlxAggregateItem {
public:
  TqlxAggregateKind Kind = akSum;
  TqlxBand *DataBand = nullptr;
  TqlxBand *HomeBand = nullptr;
  // HomeBand prints at the bottom of a page or column (a page footer, its
  // children, a column footer): rows of a keep block are held apart until the
  // block has found its page.
  bool AtPageBottom = false;
  bool IncludeHidden = false;
  bool RunningTotal = false;
  QString ExpressionText;
  QString SourceName;
  TqlxReport *Report = nullptr;
  Variant Total, PrevTotal, HeldTotal;
  int Tally = 0, PrevTally = 0, HeldTally = 0;
  bool Held = false;
  // The values held, one a row, so that a hold can be given up (ReleaseHold).
  std::vector<Variant> HeldValues;
  // Per vertical column, from column 1; they grow with the columns seen.
  std::vector<Variant> ColumnTotals;
  std::vector<int> ColumnTallies;
  bool HasColumnTotals = false;
  int ColumnIndex = 0;
  // While a row of data-band columns is open: the page-bottom total before it
  // and the values added since, so that the row can move on and count on the
  // page it lands on.
  bool Marking = false;
  Variant MarkTotal;
  int MarkTally = 0;
  std::vector<Variant> SinceMark, Moving;
  // The page-bottom values added since the page or column began, and those a
  // kept block took along to its new page (TqlxAggregateList::TakeBackSince).
  std::vector<Variant> SincePageStart, Taken;

  void AddRow();
  void UndoRow();
  void Restart();
  void BeginHold();
  // inPlace: the block closes where it was printed, not moved on.
  void EndHold(bool inPlace);
  // Gives the hold up: the held values count as rows added where they were
  // printed, as if no block had been kept.
  void ReleaseHold();
  void MarkRow();
  void EndMark();
  void TakeBackRow();
  void PutBackRow();
  // Counts again a value a kept block took along to its new page.
  void AddTaken(const Variant &value);
  Variant CurrentValue() const;

private:
  // Adds one value to Total as a row printed in place.
  void AddInPlace(const Variant &value);
  // Combines a slot (a running total) with a value by the item's kind.
  void Combine(Variant &slot, const Variant &value) const;
  // 1 when value counts in the tally (AVG leaves nulls out).
  int Counted(const Variant &value) const;
};

class TqlxAggregateList {
public:
  explicit TqlxAggregateList(TqlxReport *report);
  ~TqlxAggregateList();

  void Clear();
  int Count() const { return int(items_.size()); }
  TqlxAggregateItem &Items(int index) { return *items_.at(size_t(index)); }

  // Finds the total calls in the footers of a report page and makes their
  // items.
  void CollectFromPage(TqlxReportPage *page);
  void AccumulateBand(TqlxBand *band, int column);
  void UndoBand(TqlxBand *band);
  void ResetForBand(TqlxBand *band);
  void BeginHoldAll();
  void EndHoldAll();
  // EndHold of every item for a block closed where it was printed.
  void CloseHoldAll();
  // Every item gives its hold up (ReleaseHold): the kept block moves on as
  // part of a row of columns instead.
  void ReleaseHoldAll();
  // A row of data-band columns: it starts (MarkRow), moves on to the next page
  // or column with what it added to the page-bottom totals (TakeBackRow before
  // the move, PutBackRow after it), and ends (EndRowMark).
  void MarkRow();
  void TakeBackRow();
  void PutBackRow();
  void EndRowMark();
  // Rows printed from a point of the page on that move on with a kept block:
  // the page-bottom totals go back to that point (TakeBackSince, before the
  // move) and count the rows again on the new page (PutBackTaken, after it).
  TqlxTotalsMark MarkTotals() const;
  void TakeBackSince(const TqlxTotalsMark &mark);
  void PutBackTaken();
  // Starts every item again, running totals included.
  void ResetAll();
  // The current value of the matching item; null when none matches.
  Variant LookupValue(TqlxBand *currentBand, int column, const QString &name, const QString &expression,
                      TqlxComponent *band, int flags);

private:
  void ScanLevels(const std::vector<TqlxBand *> &level);
  void ScanBandChain(TqlxBand *band, TqlxBand *dataBand);
  void ScanMemo(TqlxCustomMemoView *memo, TqlxBand *dataBand);
  void ScanExpression(const QString &text);
  bool ExpandNameReference(const QString &name);
  void AddCall(const QString &callText);

  TqlxReport *report_;
  std::vector<std::unique_ptr<TqlxAggregateItem>> items_;
  // What the scan is working on.
  TqlxCustomMemoView *scanMemo_ = nullptr;
  TqlxBand *scanDataBand_ = nullptr;
  bool scanAtPageBottom_ = false;
  // The report variables being expanded, so that variables naming each other
  // stop.
  QSet<QString> expanding_;
};
