// Totals of a run: finding the calls in footer texts, and adding, holding,
// undoing and restarting their values.
#include "engine/aggregates.h"

#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "report/data/variables.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/text/bracketed_text.h"

namespace {

// Characters that separate names in an expression: blanks and controls,
// operators and digits.
bool SeparatesNames(QChar c) {
  // "(" and "<" are left out on purpose: ScanExpression has to stop at them to scan what they
  // enclose.
  const ushort code = c.unicode();
  return (code >= 1 && code <= 32) || QStringLiteral("!#$%&*+,-./0123456789=[]^|").contains(c);
}

// Characters that end a word (digits do not).
bool EndsWord(QChar c) {
  // "(" ends a word here, so after SUM( the scan stands on the parenthesis that tells a call from
  // a plain name.
  const ushort code = c.unicode();
  return (code >= 1 && code <= 32) || QStringLiteral("!#$%&(*+,-./=[]^|").contains(c);
}

bool IsFooter(const TqlxBand *band) {
  return dynamic_cast<const TqlxReportSummary *>(band) || dynamic_cast<const TqlxPageFooter *>(band) ||
         dynamic_cast<const TqlxFooter *>(band) || dynamic_cast<const TqlxGroupFooter *>(band);
}

bool IsTotalName(const QString &word) {
  return word == "SUM" || word == "MIN" || word == "MAX" || word == "AVG" || word == "COUNT";
}

// Expects the name in upper case; whatever is not one of the four names tested comes out as COUNT.
TqlxAggregateKind KindOf(const QString &name) {
  if (name == "SUM")
    return akSum;
  if (name == "AVG")
    return akAvg;
  if (name == "MIN")
    return akMin;
  if (name == "MAX")
    return akMax;
  return akCount;
}

// The arguments of a call whose "(" is at i, at depth one, quotes respected;
// i ends one past the closing ")".
QStringList SplitArguments(const QString &text, int &i) {
  // For "(<a>, Band1, 2)" the result is "<a>", "Band1" and "2". Commas inside quotes or deeper
  // parentheses do not split, and "()" gives one empty argument.
  QStringList arguments;
  int depth = 1;
  bool inSingle = false, inDouble = false;
  int j = i + 1, start = j;
  for (; j < text.size(); ++j) {
    const QChar c = text[j];
    if (c == '\'' && !inDouble) {
      inSingle = !inSingle;
    } else if (c == '"' && !inSingle) {
      inDouble = !inDouble;
    } else if (!inSingle && !inDouble) {
      if (c == '(') {
        ++depth;
      } else if (c == ')') {
        if (--depth == 0)
          break;
      } else if (c == ',' && depth == 1) {
        arguments << text.mid(start, j - start).trimmed();
        start = j + 1;
      }
    }
  }
  arguments << text.mid(start, j - start).trimmed();
  // Without a closing ")" j has reached the text's size, so i becomes size + 1. ScanExpression
  // recognises an unclosed call by that.
  i = j + 1;
  return arguments;
}

} // namespace

// --- One total
// ------------------------------------------------------------------------------------

void TqlxAggregateItem::Combine(Variant &slot, const Variant &value) const {
  // A null slot means that nothing has been combined yet, so the first value is taken as it is.
  // Later nulls leave the slot alone.
  if (slot.IsNull()) {
    slot = value;
    return;
  }
  if (value.IsNull())
    return;
  switch (Kind) {
  case akSum:
  case akAvg:
    slot = slot + value;
    break;
  case akMin:
    if (value < slot)
      slot = value;
    break;
  case akMax:
    if (value > slot)
      slot = value;
    break;
  // COUNT needs no slot: CurrentValue reads its result from the tally.
  case akCount:
    break;
  }
}

// Evaluates the expression for the current row and sends the value to one of three places: the
// slot of a vertical column, the hold of a keep block, or the total itself. Rows of an invisible
// data band are skipped unless IncludeHidden is set.
void TqlxAggregateItem::AddRow() {
  if (!DataBand->Visible() && !IncludeHidden)
    return;
  Report->SetCurrentObjectName(SourceName);
  Variant value;
  if (Kind != akCount) {
    value = Report->Calc(ExpressionText);
    // A true condition enters the total as the number 1.
    if (value.VarType() == varBoolean && value.ToBool())
      value = Variant(1);
  }
  const int counted = Counted(value);
  // Columns count from 1 and index the vectors directly, so column 3 needs four entries and entry
  // 0 stays unused. Column values bypass the total, the hold and the row mark.
  if (ColumnIndex >= 1) {
    if (size_t(ColumnIndex) >= ColumnTotals.size()) {
      ColumnTotals.resize(size_t(ColumnIndex) + 1, Variant::Null());
      ColumnTallies.resize(size_t(ColumnIndex) + 1, 0);
    }
    HasColumnTotals = true;
    ColumnTallies[size_t(ColumnIndex)] += counted;
    Combine(ColumnTotals[size_t(ColumnIndex)], value);
  } else if (Held) {
    HeldTally += counted;
    Combine(HeldTotal, value);
    HeldValues.push_back(value);
  } else {
    AddInPlace(value);
  }
}

void TqlxAggregateItem::AddInPlace(const Variant &value) {
  // Saved before the value goes in, and only one step deep: UndoRow can take back the last row
  // added in place, not the one before it.
  PrevTally = Tally;
  PrevTotal = Total;
  Tally += Counted(value);
  Combine(Total, value);
  if (Marking)
    SinceMark.push_back(value);
  if (AtPageBottom)
    SincePageStart.push_back(value);
}

void TqlxAggregateItem::UndoRow() {
  Tally = PrevTally;
  Total = PrevTotal;
}

void TqlxAggregateItem::Restart() {
  SincePageStart.clear();
  // A running total that has counted something goes on past its footer. Only the list of values
  // since the page start is emptied, because that belongs to the page and not to the total.
  if (RunningTotal && Tally != 0)
    return;
  Tally = 0;
  Total = Variant::Null();
  // A footer printed while a row of columns is open starts the row's mark too.
  MarkTally = 0;
  MarkTotal = Variant::Null();
  SinceMark.clear();
  ColumnTotals.clear();
  ColumnTallies.clear();
  HasColumnTotals = false;
}

void TqlxAggregateItem::BeginHold() {
  // Other totals take their rows at once. A hold that is already open stays as it is, so a nested
  // keep block adds to the outer one's values.
  if (!AtPageBottom || Held)
    return;
  Held = true;
  HeldTally = 0;
  HeldTotal = Variant::Null();
  HeldValues.clear();
}

void TqlxAggregateItem::ReleaseHold() {
  if (!Held)
    return;
  Held = false;
  // Replaying the values one at a time through AddInPlace also enters them in SincePageStart and,
  // while a row is marked, in SinceMark, so they can still move on later.
  for (const Variant &value : HeldValues)
    AddInPlace(value);
  HeldValues.clear();
  HeldTally = 0;
  HeldTotal = Variant::Null();
}

// Merges the held rows into the total once the block has its place. With SUM at 10 and 5 and 7
// held, a page footer printed meanwhile shows 10 and restarts the total; the merge then leaves 12
// with a tally of 2 on the new page.
void TqlxAggregateItem::EndHold(bool inPlace) {
  if (!AtPageBottom || !Held)
    return;
  Held = false;
  if (inPlace && Marking) {
    // A block opened and closed where it was printed, inside a row of columns
    // (a record kept with its details, a header kept with the first record):
    // what it held belongs to the row and moves on with it.
    SinceMark.insert(SinceMark.end(), HeldValues.begin(), HeldValues.end());
  } else if (HeldTally != 0 || !HeldTotal.IsNull()) {
    // A block that moved on on its own is not among the values since the
    // mark: the row stays counted where it is.
    EndMark();
  }
  HeldValues.clear();
  Tally += HeldTally;
  // HeldTotal is already a combined value, so it is merged once as a whole, while the tally grows
  // by the number of rows held. A null total simply takes it over.
  if (Total.IsNull()) {
    Total = HeldTotal;
  } else if (!HeldTotal.IsNull()) {
    if (Kind == akMin) {
      if (HeldTotal < Total)
        Total = HeldTotal;
    } else if (Kind == akMax) {
      if (HeldTotal > Total)
        Total = HeldTotal;
    } else {
      Total = Total + HeldTotal;
    }
  }
}

// The value joins SincePageStart again, so a block that has to move a second time can be taken
// back from the new page as well.
void TqlxAggregateItem::AddTaken(const Variant &value) {
  Tally += Counted(value);
  Combine(Total, value);
  SincePageStart.push_back(value);
}

// AVG over 4, null and 8 has a tally of 2 and gives 6. For the other kinds a row counts even when
// its value is null.
int TqlxAggregateItem::Counted(const Variant &value) const { return Kind != akAvg || !value.IsNull() ? 1 : 0; }

void TqlxAggregateItem::MarkRow() {
  if (!AtPageBottom)
    return;
  Marking = true;
  MarkTotal = Total;
  MarkTally = Tally;
  SinceMark.clear();
}

void TqlxAggregateItem::EndMark() {
  Marking = false;
  SinceMark.clear();
}

// Takes the open row out of the total before the page ends. If SUM stood at 100 at the mark and
// the row added 5 and 7, the total drops from 112 to 100 for the old page's footer, and 5 and 7
// wait in Moving.
void TqlxAggregateItem::TakeBackRow() {
  if (!Marking)
    return;
  Total = MarkTotal;
  Tally = MarkTally;
  // Out of reach of the footers that start the total again meanwhile.
  Moving.swap(SinceMark);
  SinceMark.clear();
}

void TqlxAggregateItem::PutBackRow() {
  if (!Marking)
    return;
  // The mark is set again before the values go in, so it holds the new page's total without the
  // row, and the row can move on once more.
  MarkTotal = Total;
  MarkTally = Tally;
  for (const Variant &value : Moving) {
    Tally += Counted(value);
    Combine(Total, value);
  }
  SinceMark.swap(Moving);
  Moving.clear();
}

Variant TqlxAggregateItem::CurrentValue() const {
  Variant total = Total;
  int tally = Tally;
  // Once a column has received a value, the column slots replace the plain total. A column that no
  // row has reached yields null here and so prints as 0.
  if (HasColumnTotals) {
    const size_t column = size_t(ColumnIndex);
    total = column < ColumnTotals.size() ? ColumnTotals[column] : Variant::Null();
    tally = column < ColumnTallies.size() ? ColumnTallies[column] : 0;
  }
  Variant result;
  if (Kind == akAvg)
    result = tally == 0 || total.IsNull() ? Variant::Null() : Variant(total.ToDouble() / tally);
  else if (Kind == akCount)
    result = Variant(tally);
  else
    result = total;
  // A total without values shows as 0. Null is kept for LookupValue, where it means that no item
  // matches.
  return result.IsNull() ? Variant(0) : result;
}

// --- The list
// -------------------------------------------------------------------------------------

TqlxAggregateList::TqlxAggregateList(TqlxReport *report) : report_(report) {}

TqlxAggregateList::~TqlxAggregateList() = default;

void TqlxAggregateList::Clear() { items_.clear(); }

// Adds to the items already there, so several pages can be collected one after another; Clear
// empties the list.
void TqlxAggregateList::CollectFromPage(TqlxReportPage *page) {
  scanAtPageBottom_ = false;
  ScanLevels(page->MasterBands());
  ScanLevels(page->VMasterBands());
  if (page->MasterBands().empty())
    return;
  // Page footers, column footers and the report summary belong to no data band of their own, so a
  // call in them that names no band counts the rows of the first master band.
  TqlxBand *first = page->MasterBands().front();
  // These chains print after a keep block that moves on has been counted.
  scanAtPageBottom_ = true;
  ScanBandChain(page->FindBand<TqlxPageFooter>(), first);
  ScanBandChain(page->FindBand<TqlxColumnFooter>(), first);
  scanAtPageBottom_ = false;
  ScanBandChain(page->FindBand<TqlxReportSummary>(), first);
}

// Walks the data bands depth first. A footer's calls count the rows of the band it closes unless
// they name another one.
void TqlxAggregateList::ScanLevels(const std::vector<TqlxBand *> &level) {
  for (TqlxBand *band : level) {
    ScanBandChain(band->FooterBand, band);
    // Group footers hang on the group headers, but what they total is the data band inside the
    // groups.
    if (band->GroupChain)
      for (TqlxBand *header : band->GroupChain->Details())
        ScanBandChain(header->FooterBand, band);
    ScanLevels(band->Details());
    // A vertical band holds the cells of the horizontal bands.
    if (band->Vertical())
      ScanBandChain(band, band);
  }
}

void TqlxAggregateList::ScanBandChain(TqlxBand *band, TqlxBand *dataBand) {
  // A null band makes an empty chain, so the callers pass on bands that may not exist without
  // testing them.
  for (; band; band = band->Child())
    for (TqlxComponent *object : band->Objects())
      if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(object))
        ScanMemo(memo, dataBand);
}

void TqlxAggregateList::ScanMemo(TqlxCustomMemoView *memo, TqlxBand *dataBand) {
  if (!memo->AllowExpressions())
    return;
  // AddCall reads these two for the home band, the source name and the default data band of the
  // items it makes.
  scanMemo_ = memo;
  scanDataBand_ = dataBand;
  const QString text = memo->Text();
  const QString delimiters = memo->ExpressionDelimiters();
  // Delimiters of "[,]" open with "[" and close with "]". Without a comma the whole string opens
  // and the closing part is empty.
  const int comma = delimiters.indexOf(',');
  const QString open = comma < 0 ? delimiters : delimiters.left(comma);
  const QString close = comma < 0 ? QString() : delimiters.mid(comma + 1, 255);
  int i = 0;
  while (true) {
    while (i < text.size() - 1 && !QStringView(text).mid(i).startsWith(open))
      ++i;
    int end = 0;
    const QString expression = GetBracketedText(text, open, close, i, end);
    if (end == i)
      break;
    // The text prints an unclosed bracket as written: nothing in it is totalled.
    if (!IsClosedBracket(i, end, open, expression, close))
      break;
    ScanExpression(expression);
    i = end;
  }
}

void TqlxAggregateList::ScanExpression(const QString &text) {
  // The text is first tried as one name, since the word scan below would split a name that
  // contains blanks or operators.
  if (ExpandNameReference(text.trimmed()))
    return;
  const int length = int(text.size());
  int i = 0;
  while (i < length) {
    while (i < length && SeparatesNames(text[i]))
      ++i;
    if (i >= length)
      break;
    const QChar c = text[i];
    if (c == '"' || c == '\'') {
      // Quoted text is skipped, so a SUM( inside a literal makes no item. An unclosed quote skips
      // the rest.
      const int next = int(text.indexOf(c, i + 1));
      i = next < 0 ? length : next + 1;
      continue;
    }
    if (c == '(' || c == '<') {
      int start = i, end = 0;
      const QString inner = GetBracketedText(text, c == '(' ? "(" : "<", c == '(' ? ")" : ">", start, end);
      ScanExpression(inner);
      // Moves at least one character on whatever the bracket search returned, so the loop ends.
      i = end <= i ? i + 1 : end + 1;
      continue;
    }
    const int wordStart = i;
    while (i < length && !EndsWord(text[i]))
      ++i;
    if (i == wordStart)
      ++i;
    const QString word = text.mid(wordStart, i - wordStart).toUpper();
    if (!IsTotalName(word)) {
      ExpandNameReference(word);
    } else if (i < length && text[i] == '(') {
      // The call is taken whole: i lands behind its ")", so a total inside another total's
      // arguments gets no item of its own.
      SplitArguments(text, i);
      // Without its ")" the call is the text's own error to report, not a total of nothing.
      if (i <= length)
        AddCall(text.mid(wordStart, i - wordStart));
    }
  }
}

// Returns true for a report variable, after scanning its value for calls, and for a data set
// field, which holds none. A variable whose value is SUM(<a>) thus makes an item as if the call
// stood in the memo.
bool TqlxAggregateList::ExpandNameReference(const QString &name) {
  if (name.isEmpty())
    return false;
  const int index = report_->Variables().IndexOf(name);
  if (index >= 0) {
    const QString key = name.toUpper();
    if (expanding_.contains(key))
      throw Exception("Circular variable reference: \"" + report_->Variables().Items(index)->Name() +
                      "\" is part of its own value");
    expanding_.insert(key);
    // Removes the name on leaving the block, also when the nested scan throws; otherwise a later
    // use of the variable would be reported as circular.
    struct TDone {
      QSet<QString> &set;
      QString key;
      ~TDone() { set.remove(key); }
    } done{expanding_, key};
    ScanExpression(VarToStr(report_->Variables().Items(index)->Value()));
    return true;
  }
  TqlxDataSet *dataSet = nullptr;
  QString field;
  report_->GetDataSetAndField(name, dataSet, field);
  return dataSet && !field.isEmpty();
}

void TqlxAggregateList::AddCall(const QString &callText) {
  auto item = std::make_unique<TqlxAggregateItem>();
  const int open = int(callText.indexOf('('));
  const QString name = callText.left(open).trimmed().toUpper();
  int i = open;
  const QStringList arguments = SplitArguments(callText, i);
  auto argument = [&arguments](int index) { return index < arguments.size() ? arguments[index] : QString(); };
  item->Kind = KindOf(name);
  // COUNT has no expression, so its band comes first: COUNT(Band1, 2) against SUM(<a>, Band1, 2).
  const int first = item->Kind == akCount ? 0 : 1;
  if (item->Kind != akCount)
    item->ExpressionText = argument(0);
  const QString bandName = argument(first);
  const QString flagsText = argument(first + 1);
  if (!bandName.isEmpty())
    item->DataBand = dynamic_cast<TqlxBand *>(report_->FindObject(bandName));
  // Bit 1 includes hidden rows and bit 2 keeps the total running, so 3 sets both.
  const int flags = flagsText.isEmpty() ? 0 : StrToInt(flagsText);
  item->IncludeHidden = flags & 1;
  item->RunningTotal = flags & 2;
  // A name that leads to no band falls back to the scanned data band, just as a missing name does.
  if (!item->DataBand)
    item->DataBand = scanDataBand_;
  item->Report = report_;
  item->HomeBand = dynamic_cast<TqlxBand *>(scanMemo_->Parent());
  // A cell of a footer in a vertical band starts again with that footer.
  if (auto *cellSource = dynamic_cast<TqlxBand *>(scanMemo_->SourceBand());
      cellSource && item->HomeBand && item->HomeBand->Vertical() && IsFooter(cellSource))
    item->HomeBand = cellSource;
  // The scan flag covers the child bands of page and column footers, which are of neither type
  // themselves.
  item->AtPageBottom = scanAtPageBottom_ || dynamic_cast<TqlxPageFooter *>(item->HomeBand) ||
                       dynamic_cast<TqlxColumnFooter *>(item->HomeBand);
  item->SourceName = scanMemo_->Name();
  item->Restart();
  items_.push_back(std::move(item));
}

// --- Feeding and looking up
// -------------------------------------------------------------------------

void TqlxAggregateList::AccumulateBand(TqlxBand *band, int column) {
  // Items are fed by their data band but restarted by their home band, see ResetForBand. Column 0
  // stands for a row outside vertical columns.
  for (auto &item : items_)
    if (item->DataBand == band) {
      item->ColumnIndex = column;
      item->AddRow();
    }
}

void TqlxAggregateList::UndoBand(TqlxBand *band) {
  for (auto &item : items_)
    if (item->DataBand == band)
      item->UndoRow();
}

void TqlxAggregateList::ResetForBand(TqlxBand *band) {
  for (auto &item : items_)
    if (item->HomeBand == band)
      item->Restart();
}

void TqlxAggregateList::BeginHoldAll() {
  for (auto &item : items_)
    item->BeginHold();
}

void TqlxAggregateList::EndHoldAll() {
  for (auto &item : items_)
    item->EndHold(false);
}

void TqlxAggregateList::CloseHoldAll() {
  for (auto &item : items_)
    item->EndHold(true);
}

void TqlxAggregateList::ReleaseHoldAll() {
  for (auto &item : items_)
    item->ReleaseHold();
}

void TqlxAggregateList::MarkRow() {
  for (auto &item : items_)
    item->MarkRow();
}

void TqlxAggregateList::TakeBackRow() {
  for (auto &item : items_)
    item->TakeBackRow();
}

void TqlxAggregateList::PutBackRow() {
  for (auto &item : items_)
    item->PutBackRow();
}

void TqlxAggregateList::EndRowMark() {
  for (auto &item : items_)
    item->EndMark();
}

// Entries match the items by position, so the list must not be collected anew or cleared between
// the mark and TakeBackSince.
TqlxTotalsMark TqlxAggregateList::MarkTotals() const {
  TqlxTotalsMark mark;
  mark.items.reserve(items_.size());
  for (const auto &item : items_)
    mark.items.push_back({item->Total, item->Tally, item->SincePageStart.size()});
  return mark;
}

void TqlxAggregateList::TakeBackSince(const TqlxTotalsMark &mark) {
  for (size_t i = 0; i < items_.size() && i < mark.items.size(); ++i) {
    TqlxAggregateItem &item = *items_[i];
    const TqlxTotalsMark::TItem &at = mark.items[i];
    // Fewer values than at the mark mean that a footer has restarted the total since, so the old
    // state must not come back.
    if (!item.AtPageBottom || item.SincePageStart.size() < at.added)
      continue;
    // With 3 values at the mark and 5 now, the last 2 go to Taken and the total returns to its
    // state at the mark. The copy has to come before the resize that drops them.
    item.Taken.assign(item.SincePageStart.begin() + std::ptrdiff_t(at.added), item.SincePageStart.end());
    item.SincePageStart.resize(at.added);
    item.Total = at.total;
    item.Tally = at.tally;
  }
}

void TqlxAggregateList::PutBackTaken() {
  for (auto &item : items_) {
    // Restart leaves Taken alone, so these values outlive the footer printed between the two
    // calls. Emptying the list afterwards keeps them from being counted twice.
    for (const Variant &value : item->Taken)
      item->AddTaken(value);
    item->Taken.clear();
  }
}

void TqlxAggregateList::ResetAll() {
  for (auto &item : items_) {
    const bool running = item->RunningTotal;
    // Switched off for the moment because Restart would otherwise spare a running total that has
    // already counted.
    item->RunningTotal = false;
    item->Restart();
    item->RunningTotal = running;
  }
}

Variant TqlxAggregateList::LookupValue(TqlxBand *currentBand, int column, const QString &name,
                                       const QString &expression, TqlxComponent *band, int flags) {
  const TqlxAggregateKind kind = KindOf(name);
  const QString wanted = expression.trimmed();
  for (auto &item : items_) {
    // Without a band argument an item matches whatever its data band. COUNT items have an empty
    // expression, so a lookup for them must pass an empty one too.
    if (item->HomeBand != currentBand || item->Kind != kind ||
        item->ExpressionText.compare(wanted, Qt::CaseInsensitive) != 0 || (band && item->DataBand != band) ||
        item->IncludeHidden != bool(flags & 1) || item->RunningTotal != bool(flags & 2))
      continue;
    // CurrentValue reads the column from the item; the next AccumulateBand for its data band sets
    // it again.
    item->ColumnIndex = column;
    return item->CurrentValue();
  }
  return Variant::Null();
}
