/*
 * Turns the texts collected for one point into a point of a chart series, in the way the series'
 * class needs. FindSeriesHelper picks the helper, and the caller then hands AddPoint the texts of
 * each point, placed in the order GetParamNames lists. The shared readers give 0 or clDefault for
 * a text they cannot read, so one bad entry does not stop the filling. ReadValue goes by the
 * DateTime flag of the target list, so that flag must be set before points are added.
 */
#include "objects/chart/chart_helpers.h"

#include "platform/chart/chart_series.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "report/text/number_text.h"

#include <typeinfo>

double TqlxSeriesHelper::ReadNumber(const QString &text) {
  double value = 0;
  return TryStrToFloatAny(text, value) ? value : 0;
}

double TqlxSeriesHelper::ReadDateTime(const QString &text) {
  // A number is a date-time's serial value: "7" is day 7, not seven o'clock.
  double value = 0;
  if (TryStrToFloatAny(text, value))
    return value;
  TDateTime date = 0;
  return TryStrToDateTime(text, date) ? date : 0;
}

double TqlxSeriesHelper::ReadValue(const TChartValueList &list, const QString &text) {
  return list.DateTime() ? ReadDateTime(text) : ReadNumber(text);
}

TColor TqlxSeriesHelper::ReadColor(const QString &text) {
  if (text.trimmed().isEmpty())
    return clDefault;
  // An unknown colour name raises EConvertError, which ends here as the automatic colour; other
  // exceptions pass on to the caller.
  try {
    return StringToColor(text.trimmed());
  } catch (const EConvertError &) {
    return clDefault;
  }
}


QString TqlxStdSeriesHelper::GetParamNames() const { return QStringLiteral("Label;Y;X (optional);Color (optional)"); }

void TqlxStdSeriesHelper::AddPoint(TChartSeries &series, const QStringList &v, TqlxSeriesXType xType) const {
  const double y = ReadValue(*series.YValues(), v[1]);
  const TColor color = ReadColor(v[3]);
  // Without an X text the label serves as X: with xtNumber, label "2,5" and no X give x = 2.5,
  // while label "North" gives x = 0.
  const QString &xText = v[2].isEmpty() ? v[0] : v[2];
  switch (xType) {
  case xtText: series.Add(y, v[0], color); break;
  case xtNumber: series.AddXY(ReadNumber(xText), y, v[0], color); break;
  case xtDate: series.AddXY(ReadDateTime(xText), y, v[0], color); break;
  }
}

QString TqlxPieSeriesHelper::GetParamNames() const { return QStringLiteral("Label;Pie;Color (optional)"); }

void TqlxPieSeriesHelper::AddPoint(TChartSeries &series, const QStringList &v, TqlxSeriesXType) const {
  series.Add(ReadValue(*series.YValues(), v[1]), v[0], ReadColor(v[2]));
}

QString TqlxGanttSeriesHelper::GetParamNames() const { return QStringLiteral("Label;Start;End;Y;Next task"); }

void TqlxGanttSeriesHelper::AddPoint(TChartSeries &series, const QStringList &v, TqlxSeriesXType) const {
  auto &gantt = static_cast<TGanttSeries &>(series);
  const int index = gantt.AddGantt(ReadValue(*gantt.StartValues(), v[1]), ReadValue(*gantt.EndValues(), v[2]),
                                   ReadValue(*gantt.YValues(), v[3]), v[0]);
  // An empty text leaves the link as AddGantt set it. The link is read as a plain number, whatever
  // the date flags of the bar's lists.
  if (!v[4].isEmpty())
    gantt.NextTask()->Values()[size_t(index)] = ReadNumber(v[4]);
}

QString TqlxArrowSeriesHelper::GetParamNames() const { return QStringLiteral("Label;X0;Y0;X1;Y1;Color (optional)"); }

void TqlxArrowSeriesHelper::AddPoint(TChartSeries &series, const QStringList &v, TqlxSeriesXType) const {
  auto &arrows = static_cast<TArrowSeries &>(series);
  arrows.AddArrow(ReadValue(*arrows.XValues(), v[1]), ReadValue(*arrows.YValues(), v[2]),
                  ReadValue(*arrows.EndXValues(), v[3]), ReadValue(*arrows.EndYValues(), v[4]), v[0],
                  ReadColor(v[5]));
}

QString TqlxBubbleSeriesHelper::GetParamNames() const { return QStringLiteral("Label;X;Y;Radius;Color (optional)"); }

void TqlxBubbleSeriesHelper::AddPoint(TChartSeries &series, const QStringList &v, TqlxSeriesXType) const {
  auto &bubbles = static_cast<TBubbleSeries &>(series);
  bubbles.AddBubble(ReadValue(*bubbles.XValues(), v[1]), ReadValue(*bubbles.YValues(), v[2]),
                    ReadValue(*bubbles.RadiusValues(), v[3]), v[0], ReadColor(v[4]));
}

std::unique_ptr<TqlxSeriesHelper> FindSeriesHelper(const TChartSeries &series) {
  // typeid yields the object's dynamic class and is compared for equality, so a descendant of
  // TPieSeries gets the standard helper. The casts in the AddPoint methods rely on this pairing.
  const std::type_info &type = typeid(series);
  if (type == typeid(TPieSeries))
    return std::make_unique<TqlxPieSeriesHelper>();
  if (type == typeid(TGanttSeries))
    return std::make_unique<TqlxGanttSeriesHelper>();
  if (type == typeid(TArrowSeries))
    return std::make_unique<TqlxArrowSeriesHelper>();
  if (type == typeid(TBubbleSeries))
    return std::make_unique<TqlxBubbleSeriesHelper>();
  return std::make_unique<TqlxStdSeriesHelper>();
}
