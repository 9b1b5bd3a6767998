/*
 * Edits a chart object through a private copy: the constructor copies the chart and its bindings
 * in, the form reads and changes that copy by series index, and Apply copies it back, so a model
 * dropped without Apply leaves the edited object as it was. Series and bindings sit in two
 * separate lists matched by index alone, so a method that adds, deletes or moves one does the same
 * to the other. The lists of data sets, bands and fields come from the report and are empty
 * without one.
 */
#include "designer/dialogs/chart_editor_model.h"

#include "objects/chart/chart_helpers.h"
#include "objects/chart/chart_view.h"
#include "platform/chart/chart.h"
#include "platform/chart/chart_gallery.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/string_lists.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"

namespace qlx::designer {

namespace {

// The chart, the bindings (with their data sets and bands, which a copy
// through the stream could not resolve outside the report) and the view's settings.
void CopyChartObject(TqlxChartView &target, TqlxChartView &source) {
  target.Assign(&source);
  target.SeriesData()->Assign(source.SeriesData());
}

} // namespace

TqlxChartEditorModel::TqlxChartEditorModel(TqlxChartView &edited, TqlxReport *report)
    : edited_(edited), report_(report), working_(std::make_unique<TqlxChartView>(nullptr)) {
  CopyChartObject(*working_, edited);
  // Series a script made have no name: the tree shows each by one that can be edited.
  TChart &chart = *working_->Chart();
  // Each name is set before the next one is asked for, so UniqueSeriesName sees those already
  // given. The names reach the edited object only with Apply.
  for (int i = 0; i < chart.SeriesCount(); ++i)
    if (chart.Series(i)->Name().isEmpty())
      chart.Series(i)->SetName(chart.UniqueSeriesName());
}

// Defined here because the header only declares TqlxChartView, and the unique_ptr needs the
// complete type to delete it.
TqlxChartEditorModel::~TqlxChartEditorModel() = default;

TChart &TqlxChartEditorModel::Chart() { return *working_->Chart(); }

void TqlxChartEditorModel::Apply() {
  working_->ForgetKeptChartData();
  CopyChartObject(edited_, *working_);
}

QStringList TqlxChartEditorModel::DataSetNames() const {
  QStringList names;
  if (!report_)
    return names;
  TStringList list;
  report_->GetDataSetList(list);
  for (int i = 0; i < list.Count(); ++i)
    names << list.Strings(i);
  return names;
}

QStringList TqlxChartEditorModel::DataBandNames() const {
  QStringList names;
  if (report_)
    for (TqlxComponent *object : report_->AllObjects())
      if (dynamic_cast<TqlxDataBand *>(object))
        names << object->Name();
  return names;
}

QStringList TqlxChartEditorModel::FieldItems(const QString &dataSetName) const {
  QStringList items;
  TqlxDataSet *dataSet = report_ && !dataSetName.isEmpty() ? FindDataSetByName(report_, nullptr, dataSetName) : nullptr;
  if (!dataSet)
    return items;
  // The prefix is the found data set's own user name, not the text passed in: field Amount of
  // Orders becomes Orders."Amount".
  for (const QString &field : dataSet->ListedFieldNames())
    items << dataSet->UserName() + QStringLiteral(".\"") + field + QLatin1Char('"');
  return items;
}

QStringList TqlxChartEditorModel::BandFieldItems(const QString &bandName) const {
  auto *band = report_ ? dynamic_cast<TqlxDataBand *>(report_->FindObject(bandName)) : nullptr;
  // An unknown name, an object that is no data band and a band without a data set all end in the
  // empty list.
  return band && band->DataSet() ? FieldItems(band->DataSet()->UserName()) : QStringList();
}

int TqlxChartEditorModel::SeriesCount() const { return working_->Chart()->SeriesCount(); }

TChartSeries &TqlxChartEditorModel::Series(int index) const { return *working_->Chart()->Series(index); }

// May lengthen the binding list although it is const: with three series and one binding, Item(2)
// adds two. Callers also use it for that effect alone, before they touch the list by index.
TqlxSeriesItem &TqlxChartEditorModel::Item(int index) const {
  // Bindings are added with their series; a template whose lists differ gets the missing ones here.
  while (working_->SeriesData()->Count() <= index)
    working_->SeriesData()->Add();
  return *working_->SeriesData()->Items(index);
}

QString TqlxChartEditorModel::NodeText(int index) const {
  const TChartSeries &series = Series(index);
  return SeriesDescription(series) + QStringLiteral(" - ") + series.Name();
}

int TqlxChartEditorModel::AddSeries(const TClassInfo &cls) {
  TChart &chart = *working_->Chart();
  chart.CreateSeries(cls);
  Item(chart.SeriesCount() - 1);
  // Classes derived from TPieSeries count as pies too. The settings below belong to the whole
  // chart, so the series added last decides: a bar series added after a pie turns the axes and
  // walls on again.
  const bool pie = cls.InheritsFrom(TPieSeries::StaticClassInfo());
  chart.View3DOptions()->SetOrthogonal(!pie);
  chart.SetAxisVisible(!pie);
  chart.SetView3DWalls(!pie);
  return chart.SeriesCount() - 1;
}

void TqlxChartEditorModel::DeleteSeries(int index) {
  // Makes sure a binding exists at index, so that the Delete below has one to remove.
  Item(index);
  working_->Chart()->DeleteSeries(index);
  working_->SeriesData()->Delete(index);
}

int TqlxChartEditorModel::MoveSeries(int index, int delta) {
  // A move past either end stays put: of three series, index 2 with delta +1 gives 2 again. The
  // chart must hold at least one series, or the upper bound falls below the lower.
  const int target = std::clamp(index + delta, 0, SeriesCount() - 1);
  // Both positions need a binding before the move, so the list is filled up to the higher one.
  Item(std::max(index, target));
  working_->Chart()->MoveSeries(index, target);
  working_->SeriesData()->Items(index)->SetIndex(target);
  return target;
}

void TqlxChartEditorModel::RenameSeries(int index, const QString &name) { Series(index).SetName(name); }

QStringList TqlxChartEditorModel::ParamNames(int index) const {
  // Empty parts are kept, so a helper that returns an empty string yields one empty name, not an
  // empty list.
  return FindSeriesHelper(Series(index))->GetParamNames().split(QLatin1Char(';'));
}

TqlxChartEditorModel::TBinding TqlxChartEditorModel::Binding(int index) const {
  const TqlxSeriesItem &item = Item(index);
  TBinding binding;
  binding.dataType = item.DataType();
  binding.dataSet = item.DataSetName();
  binding.dataBand = item.DataBand() ? item.DataBand()->Name() : QString();
  for (int i = 0; i < TqlxSeriesItem::ValueCount; ++i)
    binding.sources[size_t(i)] = item.Source(i);
  binding.sortOrder = item.SortOrder();
  binding.topN = QString::number(item.TopN());
  binding.topNCaption = item.TopNCaption();
  binding.xType = item.XType();
  return binding;
}

void TqlxChartEditorModel::StoreBinding(int index, const TBinding &binding) {
  // Converted before Item and the first setter, because a failed conversion must leave the binding
  // untouched. Surrounding spaces are allowed.
  const int topN = StrToInt(binding.topN.trimmed());
  TqlxSeriesItem &item = Item(index);
  item.SetDataType(binding.dataType);
  item.SetDataBand(report_ && !binding.dataBand.isEmpty()
                       ? dynamic_cast<TqlxDataBand *>(report_->FindObject(binding.dataBand))
                       : nullptr);
  TqlxDataSet *dataSet =
      report_ && !binding.dataSet.isEmpty() ? FindDataSetByName(report_, nullptr, binding.dataSet) : nullptr;
  item.SetDataSet(dataSet);
  // Covers both an empty choice and a name that finds no data set; Binding reads the name back
  // through DataSetName.
  if (!dataSet)
    item.SetDataSetName(QString());
  for (int i = 0; i < TqlxSeriesItem::ValueCount; ++i)
    item.SetSource(i, binding.sources[size_t(i)]);
  item.SetSortOrder(binding.sortOrder);
  item.SetTopN(topN);
  item.SetTopNCaption(binding.topNCaption);
  item.SetXType(binding.xType);
}

} // namespace qlx::designer
