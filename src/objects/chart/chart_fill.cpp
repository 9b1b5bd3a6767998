#include "objects/chart/chart_fill.h"

#include "objects/chart/chart_helpers.h"
#include "platform/chart/chart_series.h"
#include "report/text/number_text.h"

#include <algorithm>
#include <vector>

void SortValueLists(TqlxValueLists &lists, TqlxSeriesSortOrder order) {
  if (order == soNone || lists[0].size() != lists[1].size())
    return;
  const qsizetype count = lists[1].size();
  std::vector<double> numbers(static_cast<size_t>(count));
  for (qsizetype i = 0; i < count; ++i)
    numbers[size_t(i)] = TqlxSeriesHelper::ReadNumber(lists[1][i]);
  const bool ascending = order == soAscending;
  for (qsizetype position = 0; position < count; ++position) {
    qsizetype best = position;
    for (qsizetype k = position + 1; k < count; ++k)
      if (ascending ? numbers[size_t(k)] < numbers[size_t(best)] : numbers[size_t(k)] > numbers[size_t(best)])
        best = k;
    if (best == position)
      continue;
    // The chosen entry moves to the position, the ones between shift back by one.
    const double chosen = numbers[size_t(best)];
    numbers.erase(numbers.begin() + best);
    numbers.insert(numbers.begin() + position, chosen);
    for (QStringList &list : lists)
      if (best < list.size())
        list.move(best, position);
  }
}

void KeepTopValues(TqlxValueLists &lists, int topN, const QString &caption) {
  if (lists[0].size() != lists[1].size())
    return;
  SortValueLists(lists, soDescending);
  double rest = 0;
  for (qsizetype i = topN - 1; i < lists[1].size(); ++i)
    rest += TqlxSeriesHelper::ReadNumber(lists[1][i]);
  for (QStringList &list : lists)
    if (list.size() > topN - 1)
      list.erase(list.begin() + (topN - 1), list.end());
  lists[0] << caption;
  lists[1] << FloatToStrShort(rest);
}

void FillSeriesFromItem(TChartSeries &series, const TqlxSeriesItem &item) {
  series.Clear();
  // Fixed data shows in the designer, before anything was collected.
  bool collected = false;
  for (int i = 0; i < TqlxSeriesItem::ValueCount; ++i)
    collected |= !item.Values(i).isEmpty();
  const bool fromSources = !collected && item.DataType() == dtFixedData;
  TqlxValueLists lists;
  for (int i = 0; i < TqlxSeriesItem::ValueCount; ++i)
    lists[size_t(i)] = TqlxSeriesItem::SplitValues(fromSources ? item.Source(i) : item.Values(i));
  // Collected, every source gave one value a row; a final empty value left no
  // entry after the last ";" and is put back, or the lists would differ in
  // length and neither sorting nor the largest values would be taken.
  if (item.DataType() != dtFixedData) {
    qsizetype rows = 0;
    for (const QStringList &list : lists)
      rows = std::max(rows, list.size());
    for (int i = 0; i < TqlxSeriesItem::ValueCount; ++i)
      if (!item.Source(i).isEmpty())
        lists[size_t(i)].resize(rows);
  }
  const std::unique_ptr<TqlxSeriesHelper> helper = FindSeriesHelper(series);
  if (lists[1].isEmpty())
    return;
  if (item.TopN() > 0 && item.TopN() < lists[1].size())
    KeepTopValues(lists, item.TopN(), item.TopNCaption());
  else
    SortValueLists(lists, item.SortOrder());
  // Dates along X: a gantt bar's end and an arrow's end are read as dates too.
  if (item.XType() == xtDate)
    for (TChartValueList *list : series.XValueLists())
      list->SetDateTime(true);
  QStringList point(TqlxSeriesItem::ValueCount);
  for (qsizetype k = 0; k < lists[1].size(); ++k) {
    for (int i = 0; i < TqlxSeriesItem::ValueCount; ++i)
      point[i] = k < lists[size_t(i)].size() ? lists[size_t(i)][k] : QString();
    helper->AddPoint(series, point, item.XType());
  }
}
