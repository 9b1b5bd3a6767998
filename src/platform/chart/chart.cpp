// The chart: its series list, metadata and copying.
#include "platform/chart/chart.h"

#include "platform/chart/chart_assign.h"
#include "platform/rtl/exceptions.h"

#include <algorithm>

// Sets what differs from the parts' own initial state. The back wall's clear brush matters to the
// painter: as long as the wall has no colour either, PaintWalls draws just its outline.
TCustomChart::TCustomChart(TComponent *owner) : TComponent(owner) {
  ListenToNotifications();
  foot_.SetVisible(false);
  foot_.Font()->SetColor(0x000080);
  rightAxis_.SetVisible(true);
  topAxis_.SetVisible(true);
  backWall_.Brush()->SetStyle(bsClear);
  backWall_.SetDark3D(false);
}

// The components are freed here rather than left to the base destructor: by then series_ would be
// gone and the virtual Notification would no longer reach this class, so nothing would be
// detached.
TCustomChart::~TCustomChart() {
  Destroying();
  // The series leave the list as they are freed with the chart's components.
  DestroyComponents();
  // Series still listed lose their pointer to the chart, which would dangle from here on.
  for (TChartSeries *series : series_)
    series->parentChart_ = nullptr;
}

// Another chart is copied in two steps, settings through the property metadata and then the
// series; a source that is no chart goes to the base class.
void TCustomChart::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TCustomChart *>(source);
  if (!other)
    return TComponent::Assign(source);
  AssignPublished(*this, source);
  FreeAllSeries();
  for (TChartSeries *theirs : other->series_) {
    // Created with this chart as owner. As in CreateSeries, no Attach follows: creation itself is
    // relied on to put the series in the list.
    auto *mine = static_cast<TChartSeries *>(theirs->ClassInfo()->Create(this));
    mine->Assign(theirs);
    // AssignPublished leaves Name out, so the name is copied on its own.
    mine->SetName(theirs->Name());
  }
}

TChartSeries *TCustomChart::Series(int index) const {
  // Checked before the conversion to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= SeriesCount())
    throw EListError(QString("List index out of bounds (%1)").arg(index));
  return series_[size_t(index)];
}

int TCustomChart::SeriesIndex(const TChartSeries *series) const {
  const auto found = std::find(series_.begin(), series_.end(), series);
  return found == series_.end() ? -1 : int(found - series_.begin());
}

// The series is listed before its colour is chosen. With palette colours 0 and 1 in use it gets
// colour 2; the search stops at index 15, so once 0 to 15 are taken, further series repeat colour
// 15.
void TCustomChart::Attach(TChartSeries *series) {
  series->parentChart_ = this;
  series_.push_back(series);
  if (series->SeriesColor() == clDefault) {
    // The first palette colour that no other series shows.
    int index = 0;
    while (std::any_of(series_.begin(), series_.end(),
                       [&](const TChartSeries *s) { return s->SeriesColor() == ChartPaletteColor(index); }) &&
           index < 15)
      ++index;
    series->SetSeriesColor(ChartPaletteColor(index));
  }
}

// Takes the series off the list without freeing it; the order of the others stays.
void TCustomChart::Detach(TChartSeries *series) {
  series_.erase(std::remove(series_.begin(), series_.end(), series), series_.end());
  series->parentChart_ = nullptr;
}

void TCustomChart::AddSeries(TChartSeries *series) {
  if (series->parentChart_ == this)
    return;
  // Detached from its former chart before the owner changes, so that chart's Notification no
  // longer finds the series to be its own.
  if (series->parentChart_)
    series->parentChart_->Detach(series);
  if (series->Owner() != this) {
    if (series->Owner())
      series->Owner()->RemoveComponent(series);
    InsertComponent(series);
  }
  // Called here because the series already exists and a change of owner alone does not list it.
  Attach(series);
}

// Counts up from 1, so gaps are filled: with Series1 and Series3 present the result is Series2.
QString TCustomChart::UniqueSeriesName() const {
  for (int n = 1;; ++n) {
    const QString name = QStringLiteral("Series%1").arg(n);
    if (!FindComponent(name) && !(Owner() && Owner()->FindComponent(name)))
      return name;
  }
}

TChartSeries *TCustomChart::CreateSeries(const TClassInfo &cls) {
  // The check is what makes the static_cast below valid, and an abstract class could not be
  // created.
  if (!cls.InheritsFrom(TChartSeries::StaticClassInfo()) || cls.IsAbstract())
    throw EInvalidOperation(QString("%1 is not a series class").arg(cls.ClassName()));
  auto *series = static_cast<TChartSeries *>(cls.Create(this));
  series->SetName(UniqueSeriesName());
  return series;
}

// Deleting is enough: the removal notice reaches Notification, which detaches the series.
void TCustomChart::DeleteSeries(int index) { delete Series(index); }

void TCustomChart::FreeAllSeries() {
  // Ends because deleting a series takes it off series_ through Notification. If that link broke,
  // the loop would delete the same pointer again.
  while (!series_.empty())
    delete series_.back();
}

void TCustomChart::MoveSeries(int index, int newIndex) {
  // Fetched first, so a bad index throws before the list changes.
  TChartSeries *series = Series(index);
  newIndex = std::clamp(newIndex, 0, SeriesCount() - 1);
  series_.erase(series_.begin() + index);
  // newIndex is the place in the finished list: moving 0 to 2 in A B C D gives B C A D.
  series_.insert(series_.begin() + newIndex, series);
}

void TCustomChart::Notification(TComponent *component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove)
    if (auto *series = dynamic_cast<TChartSeries *>(component); series && series->parentChart_ == this)
      Detach(series);
}

const TClassInfo &TCustomChart::StaticClassInfo() {
  using T = TCustomChart;
  // Built on the first call. AssignPublished walks this list, so a setting missing here is not
  // copied by Assign. The Default values repeat the initial values in chart.h and must change
  // together with them.
  static const TClassInfo info = TClassBuilder<T, TComponent>("TCustomChart")
                                     .Property("AxisVisible", &T::AxisVisible, &T::SetAxisVisible)
                                     .Default(true)
                                     .Property("BackColor", &T::BackColor, &T::SetBackColor)
                                     .TypeName("TColor")
                                     .Property("BackWall", &T::BackWall, &T::SetBackWall)
                                     .Property("BevelInner", &T::BevelInner, &T::SetBevelInner)
                                     .Default(0)
                                     .Property("BevelOuter", &T::BevelOuter, &T::SetBevelOuter)
                                     .Default(1)
                                     .Property("BottomAxis", &T::BottomAxis, &T::SetBottomAxis)
                                     .Property("BottomWall", &T::BottomWall, &T::SetBottomWall)
                                     .Property("BufferedDisplay", &T::BufferedDisplay, &T::SetBufferedDisplay)
                                     .Default(true)
                                     .Property("Chart3DPercent", &T::Chart3DPercent, &T::SetChart3DPercent)
                                     .Default(15)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Property("Foot", &T::Foot, &T::SetFoot)
                                     .Property("Frame", &T::Frame, &T::SetFrame)
                                     .Property("Gradient", &T::Gradient, &T::SetGradient)
                                     .Property("LeftAxis", &T::LeftAxis, &T::SetLeftAxis)
                                     .Property("LeftWall", &T::LeftWall, &T::SetLeftWall)
                                     .Property("Legend", &T::Legend, &T::SetLegend)
                                     .Property("MarginBottom", &T::MarginBottom, &T::SetMarginBottom)
                                     .Default(4)
                                     .Property("MarginLeft", &T::MarginLeft, &T::SetMarginLeft)
                                     .Default(3)
                                     .Property("MarginRight", &T::MarginRight, &T::SetMarginRight)
                                     .Default(3)
                                     .Property("MarginTop", &T::MarginTop, &T::SetMarginTop)
                                     .Default(4)
                                     .Property("RightAxis", &T::RightAxis, &T::SetRightAxis)
                                     .Property("Title", &T::Title, &T::SetTitle)
                                     .Property("TopAxis", &T::TopAxis, &T::SetTopAxis)
                                     .Property("View3D", &T::View3D, &T::SetView3D)
                                     .Default(true)
                                     .Property("View3DOptions", &T::View3DOptions, &T::SetView3DOptions)
                                     .Property("View3DWalls", &T::View3DWalls, &T::SetView3DWalls)
                                     .Default(true);
  return info;
}

const TClassInfo &TChart::StaticClassInfo() {
  // Adds no properties of its own to TCustomChart's.
  static const TClassInfo info = TClassBuilder<TChart, TCustomChart>("TChart");
  return info;
}
