/*
 * Keeps one table of series classes with their display names and answers lookups on it by class
 * name or by series.
 */
#include "platform/chart/chart_gallery.h"

#include "platform/chart/chart_series.h"

const std::vector<TChartSeriesKind> &ChartSeriesKinds() {
  // Built on the first call and unchanged afterwards, so the pointers FindSeriesKind returns stay
  // valid.
  static const std::vector<TChartSeriesKind> kinds = {
      {&TLineSeries::StaticClassInfo(), QStringLiteral("Line")},
      {&TBarSeries::StaticClassInfo(), QStringLiteral("Bar")},
      {&THorizBarSeries::StaticClassInfo(), QStringLiteral("Horiz. Bar")},
      {&TAreaSeries::StaticClassInfo(), QStringLiteral("Area")},
      {&TPointSeries::StaticClassInfo(), QStringLiteral("Point")},
      {&TPieSeries::StaticClassInfo(), QStringLiteral("Pie")},
      {&TFastLineSeries::StaticClassInfo(), QStringLiteral("Fast Line")},
      {&TChartShape::StaticClassInfo(), QStringLiteral("Shape")},
      {&TGanttSeries::StaticClassInfo(), QStringLiteral("Gantt")},
      {&TArrowSeries::StaticClassInfo(), QStringLiteral("Arrow")},
      {&TBubbleSeries::StaticClassInfo(), QStringLiteral("Bubble")},
  };
  return kinds;
}

const TChartSeriesKind *FindSeriesKind(const QString &className) {
  for (const TChartSeriesKind &kind : ChartSeriesKinds())
    if (kind.cls->ClassName().compare(className, Qt::CaseInsensitive) == 0)
      return &kind;
  return nullptr;
}

QString SeriesDescription(const TChartSeries &series) {
  // Matches the exact class name, not ancestors: a class derived from TLineSeries without an entry
  // of its own shows its class name, not "Line".
  const TChartSeriesKind *kind = FindSeriesKind(series.ClassName());
  return kind ? kind->description : series.ClassName();
}
