// The series kinds the kit offers: class and description, in gallery order.
#pragma once

#include <QString>
#include <vector>

class TClassInfo;
class TChartSeries;

struct TChartSeriesKind {
  const TClassInfo *cls;
  QString description;
};

const std::vector<TChartSeriesKind> &ChartSeriesKinds();
// The kind of that class name (case-insensitive); nullptr for none.
const TChartSeriesKind *FindSeriesKind(const QString &className);
// The description of the series' class; its class name for a class of no kind.
QString SeriesDescription(const TChartSeries &series);
