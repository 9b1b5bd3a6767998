// What the chart editor decides, without its widgets: a working copy of the
// chart object that belongs to the dialog (never in the report's object tree,
// its saving or its band listeners), its series with their bindings added,
// removed, renamed and moved, the binding of a series read into the form's
// fields and stored from them, and the lists the form offers.
#pragma once

#include "objects/chart/series_data.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class TChart;
class TChartSeries;
class TClassInfo;
class TqlxChartView;
class TqlxReport;

namespace qlx::designer {

class TqlxChartEditorModel {
public:
  // A binding as the form shows it.
  struct TBinding {
    TqlxSeriesDataType dataType = dtDBData;
    QString dataSet; // user name; empty for none
    QString dataBand; // object name; empty for none
    std::array<QString, TqlxSeriesItem::ValueCount> sources;
    TqlxSeriesSortOrder sortOrder = soNone;
    QString topN = QStringLiteral("0");
    QString topNCaption;
    TqlxSeriesXType xType = xtText;
  };

  // The working copy takes the edited object's chart and bindings; report
  // (may be null) gives the data sets and bands.
  TqlxChartEditorModel(TqlxChartView &edited, TqlxReport *report);
  ~TqlxChartEditorModel();
  TqlxChartEditorModel(const TqlxChartEditorModel &) = delete;
  TqlxChartEditorModel &operator=(const TqlxChartEditorModel &) = delete;

  TqlxChartView &Working() { return *working_; }
  TqlxReport *Report() const { return report_; }
  TChart &Chart();
  // The edited object takes the working copy (OK).
  void Apply();

  // The report's data sets by user name, and the names of its data bands.
  QStringList DataSetNames() const;
  QStringList DataBandNames() const;
  // The value box items of a data set: UserName."Field" for each field.
  QStringList FieldItems(const QString &dataSetName) const;
  // Those of the band's data set; empty when the band has none.
  QStringList BandFieldItems(const QString &bandName) const;

  int SeriesCount() const;
  TChartSeries &Series(int index) const;
  // "{series type description} - {series name}".
  QString NodeText(int index) const;
  // A new series of cls with a new binding, at the end; a pie turns the axes,
  // the walls and the orthogonal 3D view off, any other series on. Its index.
  int AddSeries(const TClassInfo &cls);
  void DeleteSeries(int index);
  // Moves series and binding one place up (-1) or down (+1); the new index.
  int MoveSeries(int index, int delta);
  // EComponentError for a name that is no identifier or is taken.
  void RenameSeries(int index, const QString &name);
  // The helper's parameter names for the series: as many value boxes show.
  QStringList ParamNames(int index) const;

  TBinding Binding(int index) const;
  // EConvertError (and nothing stored) when topN is not a whole number.
  void StoreBinding(int index, const TBinding &binding);

private:
  TqlxSeriesItem &Item(int index) const;

  TqlxChartView &edited_;
  TqlxReport *report_;
  std::unique_ptr<TqlxChartView> working_;
};

} // namespace qlx::designer
