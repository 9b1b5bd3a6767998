// The series helpers: per kind of series, the values a point needs (their
// names are shown in the chart editor) and how a point is added from the
// collected texts.
#pragma once

#include "objects/chart/series_data.h"
#include "platform/graphics/colors.h"

#include <QString>
#include <QStringList>
#include <memory>

class TChartSeries;
class TChartValueList;

class TqlxSeriesHelper {
public:
  virtual ~TqlxSeriesHelper() = default;
  // The parameter names, ";"-separated.
  virtual QString GetParamNames() const = 0;
  // Adds one point from the texts v[0] .. v[5].
  virtual void AddPoint(TChartSeries &series, const QStringList &v, TqlxSeriesXType xType) const = 0;

  // A value text as list holds it: a date-time when the list holds date-times,
  // a number when the text is one ("," or "." as decimal separator), else 0.
  static double ReadValue(const TChartValueList &list, const QString &text);
  // A number (a date-time's serial value), else a date-time text, else 0.
  static double ReadDateTime(const QString &text);
  // A number, or 0 for a text that is none.
  static double ReadNumber(const QString &text);
  // A colour name or number; clDefault (the automatic colour) when empty or invalid.
  static TColor ReadColor(const QString &text);
};

// Line, area, point, bar, horizontal bar, fast line, shape and any other series.
class TqlxStdSeriesHelper : public TqlxSeriesHelper {
public:
  QString GetParamNames() const override;
  void AddPoint(TChartSeries &series, const QStringList &v, TqlxSeriesXType xType) const override;
};

class TqlxPieSeriesHelper : public TqlxSeriesHelper {
public:
  QString GetParamNames() const override;
  void AddPoint(TChartSeries &series, const QStringList &v, TqlxSeriesXType xType) const override;
};

class TqlxGanttSeriesHelper : public TqlxSeriesHelper {
public:
  QString GetParamNames() const override;
  void AddPoint(TChartSeries &series, const QStringList &v, TqlxSeriesXType xType) const override;
};

class TqlxArrowSeriesHelper : public TqlxSeriesHelper {
public:
  QString GetParamNames() const override;
  void AddPoint(TChartSeries &series, const QStringList &v, TqlxSeriesXType xType) const override;
};

class TqlxBubbleSeriesHelper : public TqlxSeriesHelper {
public:
  QString GetParamNames() const override;
  void AddPoint(TChartSeries &series, const QStringList &v, TqlxSeriesXType xType) const override;
};

// The helper for the series' exact class; the standard helper for others.
std::unique_ptr<TqlxSeriesHelper> FindSeriesHelper(const TChartSeries &series);
