// TqlxChartView, the report object that shows a chart. It owns the chart
// (the kit's TChart, named "Chart") and one binding per series (SeriesData)
// saying where the series' values come from: a data set walked before the
// object prints, the rows of a data band as the engine prints them, or fixed
// lists. Each time it is drawn the series are filled from the collected
// values and the chart is painted into a recording of the object's size,
// played stretched onto the target.
#pragma once

#include "objects/chart/series_data.h"
#include "report/objects/view.h"

#include <QByteArray>
#include <QStringList>
#include <memory>

class TChart;
class TChartSeries;
class TStream;

class TqlxChartView : public TqlxView {
  QLX_CLASS_INFO(TqlxChartView)
public:
  static constexpr int PaletteImage = 25;

  explicit TqlxChartView(TComponent *owner);
  ~TqlxChartView() override;
  // The kit's chart class the object makes its chart of.
  static const TClassInfo &ChartClass();

  QString ClassDescription() const override;
  void Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) override;
  // Clears the collected values and listens to the engine's printed bands.
  void PrepareForReport() override;
  // Collects one value per source from band, when a binding is bound to it.
  void EngineNotify(TqlxComponent *band) override;
  // Collects from the bound data sets; fixed data takes its sources.
  void FetchData() override;
  void RestoreAfterPrint() override;
  // The view's differences, then the bindings with their collected values.
  AnsiString WriteDiff(TqlxComponent *reference) override;
  // "Chart" (the component stream), "ChartElevation" and "SeriesData".
  void DefineProperties(TFiler &filer) override;

  TChart *Chart() const { return chart_; }
  TqlxSeriesData *SeriesData() const { return seriesData_.get(); }
  // Series index of the chart; EListError outside.
  TChartSeries *Series(int index) const;
  // Fills every series that has a binding from it. A chart with more or
  // fewer series than bindings fills the pairs and adds an error line.
  void FillSeries();

  // Chart data that could not be read is kept as it was and written back
  // until the chart is changed through the editor, which calls this.
  bool HasKeptChartData() const { return !keptChart_.isEmpty(); }
  void ForgetKeptChartData() { keptChart_.clear(); }

protected:
  // For a descendant whose chart is of its own class, a TChart descendant.
  TqlxChartView(TComponent *owner, const TClassInfo &chartClass);
  void Notification(TComponent *component, TOperation operation) override;

private:
  // The chart as the object shows it: white, without bevels or frame, named
  // "Chart", not rotated, without title.
  static TChart *CreateChart(const TClassInfo &chartClass);
  void ReadChart(TStream &stream);
  void WriteChart(TStream &stream);
  void ClearValues();
  void AddError(const QString &line);

  TChart *chart_;
  std::unique_ptr<TqlxSeriesData> seriesData_;
  QByteArray keptChart_;
};

// The pack component a host program places on a form to include the chart object.
class TqlxChartObject : public TComponent {
  QLX_CLASS_INFO(TqlxChartObject)
public:
  using TComponent::TComponent;
};
