// The chart kit's series: a list of points (values in one or more value
// lists, a label and a colour each) and how they look. The kinds: line,
// area, point, bar, horizontal bar, fast line, shape, pie, gantt, arrow and
// bubble. A series belongs to its chart (owner and parent chart).
#pragma once

#include "platform/chart/chart_parts.h"
#include "platform/rtl/classes.h"

#include <QString>
#include <initializer_list>
#include <vector>

class TCustomChart;
class TReader;
class TWriter;

class TChartSeries : public TComponent {
  QLX_CLASS_INFO(TChartSeries)
public:
  explicit TChartSeries(TComponent *owner);
  ~TChartSeries() override;

  // Settings and points of another series of the same class or a descendant.
  void Assign(TPersistent *source) override;
  // The points, as a "Points" list (written only when there are points).
  void DefineProperties(TFiler &filer) override;

  TCustomChart *ParentChart() const { return parentChart_; }
  // Adds the series to chart's list (taking it out of its old chart's).
  void SetParentChart(TCustomChart *chart);

  // --- Points
  int Count() const { return int(labels_.size()); }
  void Clear();
  // EListError outside 0..Count-1.
  void Delete(int index);
  // A point at X = its index; the colour clDefault takes the series' colour.
  int Add(double value, const QString &label = {}, TColor color = clDefault);
  int AddXY(double x, double y, const QString &label = {}, TColor color = clDefault);
  const QString &Labels(int index) const { return labels_[size_t(index)]; }
  // The point's own colour (clDefault when it has none).
  TColor PointColor(int index) const { return colors_[size_t(index)]; }
  // The colour the point is drawn in: its own, the palette's by index
  // (ColorEachPoint) or the series' colour.
  TColor ValueColor(int index) const;
  // The value lists in point order: X and Y, then a kind's own lists.
  virtual std::vector<TChartValueList *> ValueLists() const;
  // The lists of positions along X: XValues, and a kind's own (a gantt bar's
  // end, an arrow's end).
  virtual std::vector<TChartValueList *> XValueLists() const { return {XValues()}; }
  // The list whose values the marks, the legend and sorting show.
  virtual TChartValueList *MandatoryValueList() const { return YValues(); }
  // Whether the series is drawn against axes (a pie is not).
  virtual bool UsesAxes() const { return true; }
  // Whether its values lie along the horizontal axis (horizontal bars).
  virtual bool HorizontalValues() const { return false; }

  // --- Published settings
  bool Active() const { return active_; }
  void SetActive(bool value) { active_ = value; }
  TColor SeriesColor() const { return seriesColor_; }
  void SetSeriesColor(TColor value) { seriesColor_ = value; }
  const QString &Title() const { return title_; }
  void SetTitle(const QString &value) { title_ = value; }
  bool ShowInLegend() const { return showInLegend_; }
  void SetShowInLegend(bool value) { showInLegend_ = value; }
  bool ColorEachPoint() const { return colorEachPoint_; }
  void SetColorEachPoint(bool value) { colorEachPoint_ = value; }
  const QString &ValueFormat() const { return valueFormat_; }
  void SetValueFormat(const QString &value) { valueFormat_ = value; }
  const QString &PercentFormat() const { return percentFormat_; }
  void SetPercentFormat(const QString &value) { percentFormat_ = value; }
  THorizAxis HorizAxis() const { return horizAxis_; }
  void SetHorizAxis(THorizAxis value) { horizAxis_ = value; }
  TVertAxis VertAxis() const { return vertAxis_; }
  void SetVertAxis(TVertAxis value) { vertAxis_ = value; }
  QLX_CHART_PART(TSeriesMarks, Marks, marks_)
  QLX_CHART_PART(TChartValueList, XValues, xValues_)
  QLX_CHART_PART(TChartValueList, YValues, yValues_)

  // The title, or the component name without one.
  QString DisplayTitle() const;
  // A value as the marks and the legend write it (ValueFormat, or a date
  // when the list holds date-times).
  QString FormatValue(double value, const TChartValueList &list) const;

protected:
  // Appends a point: one value per list of ValueLists, in their order.
  int AddPoint(std::initializer_list<double> values, const QString &label, TColor color);

private:
  friend class TCustomChart;
  void ReadPoints(TReader &reader);
  void WritePoints(TWriter &writer);

  TCustomChart *parentChart_ = nullptr;
  bool active_ = true;
  TColor seriesColor_ = clDefault;
  QString title_;
  bool showInLegend_ = true;
  bool colorEachPoint_ = false;
  QString valueFormat_ = QStringLiteral("#,##0.###");
  QString percentFormat_ = QStringLiteral("##0.## %");
  THorizAxis horizAxis_ = aBottomAxis;
  TVertAxis vertAxis_ = aLeftAxis;
  TSeriesMarks marks_;
  TChartValueList xValues_{QStringLiteral("X")}, yValues_{QStringLiteral("Y")};
  std::vector<QString> labels_;
  std::vector<TColor> colors_;
};

class TCustomSeries : public TChartSeries {
  QLX_CLASS_INFO(TCustomSeries)
public:
  explicit TCustomSeries(TComponent *owner);

  QLX_CHART_PART(TPen, LinePen, linePen_)
  QLX_CHART_PART(TSeriesPointer, Pointer, pointer_)
  // Steps instead of slanted lines between points.
  bool Stairs() const { return stairs_; }
  void SetStairs(bool value) { stairs_ = value; }

private:
  TPen linePen_;
  TSeriesPointer pointer_;
  bool stairs_ = false;
};

class TLineSeries : public TCustomSeries {
  QLX_CLASS_INFO(TLineSeries)
public:
  explicit TLineSeries(TComponent *owner);
};

class TPointSeries : public TCustomSeries {
  QLX_CLASS_INFO(TPointSeries)
public:
  explicit TPointSeries(TComponent *owner);
};

class TAreaSeries : public TCustomSeries {
  QLX_CLASS_INFO(TAreaSeries)
public:
  explicit TAreaSeries(TComponent *owner);

  TMultiArea MultiArea() const { return multiArea_; }
  void SetMultiArea(TMultiArea value) { multiArea_ = value; }
  QLX_CHART_PART(TChartBrush, AreaBrush, areaBrush_)

private:
  TMultiArea multiArea_ = maNone;
  TChartBrush areaBrush_;
};

class TCustomBarSeries : public TChartSeries {
  QLX_CLASS_INFO(TCustomBarSeries)
public:
  explicit TCustomBarSeries(TComponent *owner);

  TBarStyle BarStyle() const { return barStyle_; }
  void SetBarStyle(TBarStyle value) { barStyle_ = value; }
  TMultiBar MultiBar() const { return multiBar_; }
  void SetMultiBar(TMultiBar value) { multiBar_ = value; }
  // Share of the room per point that the bar takes, in percent.
  int BarWidthPercent() const { return barWidthPercent_; }
  void SetBarWidthPercent(int value) { barWidthPercent_ = value; }
  bool Dark3D() const { return dark3D_; }
  void SetDark3D(bool value) { dark3D_ = value; }
  QLX_CHART_PART(TChartBrush, BarBrush, barBrush_)
  QLX_CHART_PART(TPen, BarPen, barPen_)

private:
  TBarStyle barStyle_ = bsRectangle;
  TMultiBar multiBar_ = mbSide;
  int barWidthPercent_ = 70;
  bool dark3D_ = true;
  TChartBrush barBrush_;
  TPen barPen_;
};

class TBarSeries : public TCustomBarSeries {
  QLX_CLASS_INFO(TBarSeries)
public:
  explicit TBarSeries(TComponent *owner) : TCustomBarSeries(owner) {}
};

class THorizBarSeries : public TCustomBarSeries {
  QLX_CLASS_INFO(THorizBarSeries)
public:
  explicit THorizBarSeries(TComponent *owner) : TCustomBarSeries(owner) {}
  bool HorizontalValues() const override { return true; }
};

class TCircledSeries : public TChartSeries {
  QLX_CLASS_INFO(TCircledSeries)
public:
  explicit TCircledSeries(TComponent *owner);
  bool UsesAxes() const override { return false; }

  // Keeps the circle round whatever the rectangle's shape.
  bool Circled() const { return circled_; }
  void SetCircled(bool value) { circled_ = value; }
  // Degrees, counter-clockwise from three o'clock, where the first slice starts.
  int RotationAngle() const { return rotationAngle_; }
  void SetRotationAngle(int value) { rotationAngle_ = value; }
  TColor CircleBackColor() const { return circleBackColor_; }
  void SetCircleBackColor(TColor value) { circleBackColor_ = value; }

private:
  bool circled_ = true;
  int rotationAngle_ = 0;
  TColor circleBackColor_ = clNone;
};

class TPieSeries : public TCircledSeries {
  QLX_CLASS_INFO(TPieSeries)
public:
  explicit TPieSeries(TComponent *owner);

  // Pushes the largest slice out of the pie by this many percent of the radius.
  int ExplodeBiggest() const { return explodeBiggest_; }
  void SetExplodeBiggest(int value) { explodeBiggest_ = value; }
  bool Dark3D() const { return dark3D_; }
  void SetDark3D(bool value) { dark3D_ = value; }
  QLX_CHART_PART(TPen, PiePen, piePen_)

private:
  int explodeBiggest_ = 0;
  bool dark3D_ = true;
  TPen piePen_;
};

class TFastLineSeries : public TChartSeries {
  QLX_CLASS_INFO(TFastLineSeries)
public:
  explicit TFastLineSeries(TComponent *owner) : TChartSeries(owner) {}
  QLX_CHART_PART(TPen, LinePen, linePen_)

private:
  TPen linePen_;
};

enum TChartShapeStyle { chasRectangle, chasCircle, chasTriangle, chasDiamond };
const TEnumInfo &GetEnumInfo(TChartShapeStyle);

// A figure spanning its points' X and Y range, the labels written inside.
class TChartShape : public TChartSeries {
  QLX_CLASS_INFO(TChartShape)
public:
  explicit TChartShape(TComponent *owner) : TChartSeries(owner) {}

  TChartShapeStyle Style() const { return style_; }
  void SetStyle(TChartShapeStyle value) { style_ = value; }
  QLX_CHART_PART(TChartBrush, Brush, brush_)
  QLX_CHART_PART(TPen, Pen, pen_)

private:
  TChartShapeStyle style_ = chasRectangle;
  TChartBrush brush_;
  TPen pen_;
};

// Bars from a start (X) to an end value at a height (Y); a bar may name the
// index of the task that follows it.
class TGanttSeries : public TPointSeries {
  QLX_CLASS_INFO(TGanttSeries)
public:
  explicit TGanttSeries(TComponent *owner);

  int AddGantt(double start, double end, double y, const QString &label = {}, TColor color = clDefault);
  std::vector<TChartValueList *> ValueLists() const override;
  std::vector<TChartValueList *> XValueLists() const override { return {XValues(), EndValues()}; }
  TChartValueList *StartValues() const { return XValues(); }
  // A task is told by when it starts; its Y is only the row it is drawn on.
  TChartValueList *MandatoryValueList() const override { return StartValues(); }
  QLX_CHART_PART(TChartValueList, EndValues, endValues_)
  QLX_CHART_PART(TChartValueList, NextTask, nextTask_)
  QLX_CHART_PART(TPen, ConnectingPen, connectingPen_)

private:
  TChartValueList endValues_{QStringLiteral("End")}, nextTask_{QStringLiteral("NextTask")};
  TPen connectingPen_;
};

class TArrowSeries : public TPointSeries {
  QLX_CLASS_INFO(TArrowSeries)
public:
  explicit TArrowSeries(TComponent *owner);

  int AddArrow(double x0, double y0, double x1, double y1, const QString &label = {}, TColor color = clDefault);
  std::vector<TChartValueList *> ValueLists() const override;
  std::vector<TChartValueList *> XValueLists() const override { return {XValues(), EndXValues()}; }
  QLX_CHART_PART(TChartValueList, EndXValues, endXValues_)
  QLX_CHART_PART(TChartValueList, EndYValues, endYValues_)
  int ArrowWidth() const { return arrowWidth_; }
  void SetArrowWidth(int value) { arrowWidth_ = value; }
  int ArrowHeight() const { return arrowHeight_; }
  void SetArrowHeight(int value) { arrowHeight_ = value; }

private:
  TChartValueList endXValues_{QStringLiteral("EndX")}, endYValues_{QStringLiteral("EndY")};
  int arrowWidth_ = 8, arrowHeight_ = 8;
};

// Circles at (X, Y) whose radius is in the units of the vertical axis.
class TBubbleSeries : public TPointSeries {
  QLX_CLASS_INFO(TBubbleSeries)
public:
  explicit TBubbleSeries(TComponent *owner);

  int AddBubble(double x, double y, double radius, const QString &label = {}, TColor color = clDefault);
  std::vector<TChartValueList *> ValueLists() const override;
  QLX_CHART_PART(TChartValueList, RadiusValues, radiusValues_)

private:
  TChartValueList radiusValues_{QStringLiteral("Radius")};
};

// The palette that new series and the points of a ColorEachPoint series take their colours from.
TColor ChartPaletteColor(int index);
