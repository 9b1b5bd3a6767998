// Filling a series from its binding's collected values: the texts split at
// ";", optionally sorted by value or cut to the largest values, and each
// point added through the series' helper.
#pragma once

#include "objects/chart/series_data.h"

#include <QStringList>
#include <array>

class TChartSeries;

using TqlxValueLists = std::array<QStringList, TqlxSeriesItem::ValueCount>;

// Selection sort of all lists by the numbers of lists[1] (non-numbers count
// as 0), ties keeping their order; nothing when lists[0] and lists[1] differ
// in length. Lists beyond the second move only where they are long enough.
void SortValueLists(TqlxValueLists &lists, TqlxSeriesSortOrder order);
// Sorts descending, keeps the topN - 1 largest and appends one entry labelled
// caption with the sum of the rest; nothing when lists[0] and lists[1] differ
// in length.
void KeepTopValues(TqlxValueLists &lists, int topN, const QString &caption);
// Clears series and adds the item's points. The item itself is not changed.
void FillSeriesFromItem(TChartSeries &series, const TqlxSeriesItem &item);
