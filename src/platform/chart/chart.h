// TCustomChart / TChart, the chart kit's chart: its series in order, title
// and foot, legend, four axes, three walls, 3D look and background, painted
// on any canvas with canvas primitives (chart_painter).
#pragma once

#include "platform/chart/chart_series.h"
#include "platform/graphics/geometry.h"

#include <vector>

class TCanvas;

class TCustomChart : public TComponent {
  QLX_CLASS_INFO(TCustomChart)
public:
  explicit TCustomChart(TComponent *owner);
  ~TCustomChart() override;

  // Settings, then the series: the old ones freed, a copy of each of
  // source's made on this chart (same class, name, settings and points).
  void Assign(TPersistent *source) override;

  // --- Series
  int SeriesCount() const { return int(series_.size()); }
  // EListError outside 0..SeriesCount-1.
  TChartSeries *Series(int index) const;
  // Appends series (owned by the chart from now on) and gives it the next
  // palette colour when it has none.
  void AddSeries(TChartSeries *series);
  // A new series of cls (a TChartSeries class), named like "Series1", appended.
  TChartSeries *CreateSeries(const TClassInfo &cls);
  // Frees the series at index.
  void DeleteSeries(int index);
  void FreeAllSeries();
  // Moves series from index to newIndex (clamped).
  void MoveSeries(int index, int newIndex);
  int SeriesIndex(const TChartSeries *series) const;
  // A component name "Series<n>" that neither the chart nor its owner uses.
  QString UniqueSeriesName() const;

  // Paints the chart into rect of canvas.
  void Paint(TCanvas &canvas, const TRect &rect);

  // --- Published settings
  bool AxisVisible() const { return axisVisible_; }
  void SetAxisVisible(bool value) { axisVisible_ = value; }
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  TColor BackColor() const { return backColor_; }
  void SetBackColor(TColor value) { backColor_ = value; }
  int BevelInner() const { return bevelInner_; }
  void SetBevelInner(int value) { bevelInner_ = value; }
  int BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(int value) { bevelOuter_ = value; }
  bool BufferedDisplay() const { return bufferedDisplay_; }
  void SetBufferedDisplay(bool value) { bufferedDisplay_ = value; }
  // Depth of the 3D look in percent of the plot's size.
  int Chart3DPercent() const { return chart3DPercent_; }
  void SetChart3DPercent(int value) { chart3DPercent_ = value; }
  bool View3D() const { return view3D_; }
  void SetView3D(bool value) { view3D_ = value; }
  bool View3DWalls() const { return view3DWalls_; }
  void SetView3DWalls(bool value) { view3DWalls_ = value; }
  // Margins in percent of the chart's size.
  int MarginLeft() const { return margins_[0]; }
  void SetMarginLeft(int value) { margins_[0] = value; }
  int MarginTop() const { return margins_[1]; }
  void SetMarginTop(int value) { margins_[1] = value; }
  int MarginRight() const { return margins_[2]; }
  void SetMarginRight(int value) { margins_[2] = value; }
  int MarginBottom() const { return margins_[3]; }
  void SetMarginBottom(int value) { margins_[3] = value; }
  QLX_CHART_PART(TChartTitle, Title, title_)
  QLX_CHART_PART(TChartTitle, Foot, foot_)
  QLX_CHART_PART(TChartLegend, Legend, legend_)
  QLX_CHART_PART(TChartAxis, LeftAxis, leftAxis_)
  QLX_CHART_PART(TChartAxis, RightAxis, rightAxis_)
  QLX_CHART_PART(TChartAxis, TopAxis, topAxis_)
  QLX_CHART_PART(TChartAxis, BottomAxis, bottomAxis_)
  QLX_CHART_PART(TChartWall, LeftWall, leftWall_)
  QLX_CHART_PART(TChartWall, BottomWall, bottomWall_)
  QLX_CHART_PART(TChartWall, BackWall, backWall_)
  QLX_CHART_PART(TView3DOptions, View3DOptions, view3DOptions_)
  QLX_CHART_PART(TTeeGradient, Gradient, gradient_)
  QLX_CHART_PART(TPen, Frame, frame_)

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  friend class TChartSeries;
  void Attach(TChartSeries *series);
  void Detach(TChartSeries *series);

  std::vector<TChartSeries *> series_;
  bool axisVisible_ = true;
  TColor color_ = clWhite;
  TColor backColor_ = clNone;
  int bevelInner_ = 0, bevelOuter_ = 1;
  bool bufferedDisplay_ = true;
  int chart3DPercent_ = 15;
  bool view3D_ = true, view3DWalls_ = true;
  int margins_[4] = {3, 4, 3, 4};
  TChartTitle title_, foot_;
  TChartLegend legend_;
  TChartAxis leftAxis_, rightAxis_, topAxis_, bottomAxis_;
  TChartWall leftWall_, bottomWall_, backWall_;
  TView3DOptions view3DOptions_;
  TTeeGradient gradient_;
  TPen frame_;
};

class TChart : public TCustomChart {
  QLX_CLASS_INFO(TChart)
public:
  explicit TChart(TComponent *owner) : TCustomChart(owner) {}
};
