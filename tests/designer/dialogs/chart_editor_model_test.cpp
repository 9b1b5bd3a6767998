// The chart editor's decisions on a working copy: series added, moved,
// renamed and removed with their bindings, a pie switching the axes off and
// a bar on again, the value boxes each kind needs, the lists offered, and
// the edited object unchanged until OK.
#include "designer/dialogs/chart_editor_model.h"
#include "objects/chart/chart_view.h"
#include "platform/chart/chart.h"
#include "platform/rtl/exceptions.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"

#include <gtest/gtest.h>

namespace {

using qlx::designer::TqlxChartEditorModel;

// Checks the chart editor's model, which edits a working copy of a chart and writes it back on
// Apply. The fixture's chart sits on a data band bound to Sales and starts with one line series
// and one binding item. A series and its binding share the same index in two separate lists, so
// adding, moving and deleting must change both together. The tests make edits through the model,
// then read either the working copy or the original chart to see which of them changed.
struct ChartEditorModel : testing::Test {
  ChartEditorModel() {
    sales.SetUserName("Sales");
    // One field per line of text, so Sales gets the two fields Region and Amount.
    sales.Fields()->SetText("Region\nAmount");
    report.DataSets().AddDataSet(&sales);
    auto *page = new TqlxReportPage(&report);
    page->SetName("Page1");
    band = new TqlxMasterData(page);
    band->SetName("MasterData1");
    band->SetDataSet(&sales);
    chart = new TqlxChartView(band);
    chart->SetName("Chart1");
    // The point's label marks this series, so a test can recognise it after it has moved to
    // another index.
    chart->Chart()->CreateSeries(TLineSeries::StaticClassInfo())->Add(3, "kept");
    // CreateSeries is called on the chart itself, so the matching binding item is added by hand
    // here. Its source "1;2" marks the binding as the label marks the series.
    chart->SeriesData()->Add()->SetSource(1, "1;2");
  }

  TqlxReport report;
  TqlxUserDataSet sales{nullptr};
  TqlxMasterData *band = nullptr;
  TqlxChartView *chart = nullptr;
};

} // namespace

TEST_F(ChartEditorModel, APieTurnsTheAxesOffAndABarOnAgain) {
  TqlxChartEditorModel model(*chart, &report);
  // AddSeries returns the new series' index. The line series holds 0, so the pie gets 1.
  const int pie = model.AddSeries(TPieSeries::StaticClassInfo());
  EXPECT_EQ(pie, 1);
  EXPECT_FALSE(model.Chart().AxisVisible());
  EXPECT_FALSE(model.Chart().View3DWalls());
  EXPECT_FALSE(model.Chart().View3DOptions()->Orthogonal());
  // The pie is still in the chart at this point. The kind added last therefore decides the axes,
  // the walls and the projection.
  model.AddSeries(TBarSeries::StaticClassInfo());
  EXPECT_TRUE(model.Chart().AxisVisible());
  EXPECT_TRUE(model.Chart().View3DWalls());
  EXPECT_TRUE(model.Chart().View3DOptions()->Orthogonal());
  // The fixture's item plus one for each added series: AddSeries creates the binding along with
  // the series.
  EXPECT_EQ(model.Working().SeriesData()->Count(), 3);
}

TEST_F(ChartEditorModel, EachKindShowsTheValueBoxesItsPointsNeed) {
  TqlxChartEditorModel model(*chart, &report);
  const struct {
    const TClassInfo *cls;
    int boxes;
  } cases[] = {{&TLineSeries::StaticClassInfo(), 4}, {&TPieSeries::StaticClassInfo(), 3},
               {&TGanttSeries::StaticClassInfo(), 5}, {&TBubbleSeries::StaticClassInfo(), 5},
               {&TArrowSeries::StaticClassInfo(), 6}};
  // The series pile up in one model, and the index returned by AddSeries picks the one just added.
  // The size counts optional boxes too, as the four names of the line series below show.
  for (const auto &c : cases)
    EXPECT_EQ(model.ParamNames(model.AddSeries(*c.cls)).size(), c.boxes) << c.cls->ClassName().toStdString();
  EXPECT_EQ(model.ParamNames(0), QStringList({"Label", "Y", "X (optional)", "Color (optional)"}));
}

TEST_F(ChartEditorModel, CancelLeavesTheObjectAndTheReportUntouched) {
  // Counted before the model exists, so a working copy that registered itself in the report would
  // raise the number.
  const int objects = int(report.AllObjects().size());
  {
    // Leaving this scope without Apply is what Cancel amounts to: the model goes away and its copy
    // with it.
    TqlxChartEditorModel model(*chart, &report);
    model.AddSeries(TPieSeries::StaticClassInfo());
    model.RenameSeries(0, "Renamed");
    TqlxChartEditorModel::TBinding binding = model.Binding(0);
    // Binding returns a value to edit, and StoreBinding puts it into the working copy. The
    // original's source at index 1 must still read "1;2" afterwards.
    binding.sources[1] = "9;9";
    model.StoreBinding(0, binding);
    EXPECT_EQ(int(report.AllObjects().size()), objects);
    EXPECT_EQ(model.Working().Owner(), nullptr);
  }
  EXPECT_EQ(chart->Chart()->SeriesCount(), 1);
  EXPECT_EQ(chart->Chart()->Series(0)->Name(), "Series1");
  EXPECT_EQ(chart->SeriesData()->Items(0)->Source(1), "1;2");
  // The added pie switched the axes off in the working copy, so visible axes here show that the
  // switch never reached the original.
  EXPECT_TRUE(chart->Chart()->AxisVisible());
}

TEST_F(ChartEditorModel, OKStoresSeriesAndBindings) {
  TqlxChartEditorModel model(*chart, &report);
  const int bars = model.AddSeries(TBarSeries::StaticClassInfo());
  TqlxChartEditorModel::TBinding binding = model.Binding(bars);
  binding.dataType = dtBandData;
  binding.dataBand = "MasterData1";
  binding.dataSet = "Sales";
  binding.sources[0] = "Sales.\"Region\"";
  // TopN is text as typed in the dialog. The spaces around it are accepted and the stored number
  // is 3.
  binding.topN = " 3 ";
  binding.sortOrder = soAscending;
  binding.xType = xtNumber;
  model.StoreBinding(bars, binding);
  binding.topN = "three";
  // A text that is no number throws, and the values stored just before must survive: TopN is still
  // 3 after Apply.
  EXPECT_THROW(model.StoreBinding(bars, binding), EConvertError);
  // MoveSeries returns the new index. The bar goes from 1 to 0, and a further move up stays at 0
  // instead of leaving the list.
  EXPECT_EQ(model.MoveSeries(bars, -1), 0);
  EXPECT_EQ(model.MoveSeries(0, -1), 0);
  model.Apply();
  ASSERT_EQ(chart->Chart()->SeriesCount(), 2);
  EXPECT_EQ(chart->Chart()->Series(0)->ClassName(), "TBarSeries");
  TqlxSeriesItem &item = *chart->SeriesData()->Items(0);
  // The binding was given names, and the item hands back the objects: "MasterData1" became the
  // fixture's band and "Sales" its data set.
  EXPECT_EQ(item.DataBand(), band);
  EXPECT_EQ(item.DataSet(), &sales);
  EXPECT_EQ(item.TopN(), 3);
  EXPECT_EQ(item.SortOrder(), soAscending);
  EXPECT_EQ(item.XType(), xtNumber);
  EXPECT_EQ(item.Source(0), "Sales.\"Region\"");
  // The line series was pushed to index 1, and its binding and its point have to be found there
  // with it.
  EXPECT_EQ(chart->SeriesData()->Items(1)->Source(1), "1;2");
  EXPECT_EQ(chart->Chart()->Series(1)->Labels(0), "kept");
}

TEST_F(ChartEditorModel, RenamingKeepsTheTypePrefixAndListsOfferTheReport) {
  TqlxChartEditorModel model(*chart, &report);
  model.AddSeries(TGanttSeries::StaticClassInfo());
  EXPECT_EQ(model.NodeText(1), "Gantt - Series2");
  model.RenameSeries(1, "Tasks");
  EXPECT_EQ(model.NodeText(1), "Gantt - Tasks");
  // A name with a space and a name already used by series 0 are both refused with an exception,
  // and the old name stays.
  EXPECT_THROW(model.RenameSeries(1, "two words"), EComponentError);
  EXPECT_THROW(model.RenameSeries(1, "Series1"), EComponentError);
  EXPECT_EQ(model.NodeText(1), "Gantt - Tasks");
  EXPECT_EQ(model.DataSetNames(), QStringList({"Sales"}));
  EXPECT_EQ(model.DataBandNames(), QStringList({"MasterData1"}));
  EXPECT_EQ(model.FieldItems("Sales"), QStringList({"Sales.\"Region\"", "Sales.\"Amount\""}));
  // The band's fields are those of the data set it is bound to, already qualified with the data
  // set's name.
  EXPECT_EQ(model.BandFieldItems("MasterData1"), model.FieldItems("Sales"));
  EXPECT_TRUE(model.FieldItems("").isEmpty());
  // Deleting must take the binding item too, or later series would be paired with the wrong
  // bindings.
  model.DeleteSeries(0);
  EXPECT_EQ(model.SeriesCount(), 1);
  EXPECT_EQ(model.Working().SeriesData()->Count(), 1);
}

TEST_F(ChartEditorModel, SeriesWithoutANameGetOneInTheWorkingCopy) {
  // The names are cleared on the original, so the model meets series it cannot label. It names
  // them by position, Series2 and Series3, in its copy, while the original keeps its empty name.
  chart->Chart()->CreateSeries(TBarSeries::StaticClassInfo())->SetName(QString());
  chart->Chart()->CreateSeries(TAreaSeries::StaticClassInfo())->SetName(QString());
  TqlxChartEditorModel model(*chart, &report);
  EXPECT_EQ(model.NodeText(1), "Bar - Series2");
  EXPECT_EQ(model.NodeText(2), "Area - Series3");
  EXPECT_EQ(chart->Chart()->Series(1)->Name(), "");
}
