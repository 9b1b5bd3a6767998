// The chart object's chart, made of the object's chart class, and its stored
// data: chart, elevation and bindings written and read back, and chart data
// this kit cannot read kept byte for byte.
#include "objects/chart/chart_view.h"
#include "platform/chart/chart.h"
#include "platform/chart/chart_series.h"
#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "report/document/report.h"

#include <gtest/gtest.h>

namespace {

// The "Chart" bytes of a view's defined properties.
AnsiString StoredChart(TqlxChartView &view) {
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteDefinedProperties(&view);
  stream.SetPosition(0);
  TReader reader(stream);
  while (!reader.AtEnd()) {
    const QString name = reader.ReadPropName();
    if (name == "Chart")
      return reader.ReadBinary();
    reader.SkipValue();
  }
  return {};
}

void ReadDefined(TqlxChartView &view, const std::function<void(TWriter &)> &write) {
  TMemoryStream stream;
  TWriter writer(stream);
  write(writer);
  stream.SetPosition(0);
  TReader reader(stream);
  while (!reader.AtEnd())
    reader.ReadProperty(&view);
}

class TOwnClassChart : public TChart {
  QLX_CLASS_INFO(TOwnClassChart)
public:
  using TChart::TChart;
};

const TClassInfo &TOwnClassChart::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TOwnClassChart, TChart>("TOwnClassChart");
  return info;
}

class TOwnClassChartView : public TqlxChartView {
public:
  TOwnClassChartView(TComponent *owner, const TClassInfo &chartClass) : TqlxChartView(owner, chartClass) {}
};

} // namespace

TEST(ChartViewStream, ADescendantMakesItsChartOfItsOwnClass) {
  EXPECT_EQ(&TqlxChartView::ChartClass(), &TChart::StaticClassInfo());
  TOwnClassChartView view(nullptr, TOwnClassChart::StaticClassInfo());
  ASSERT_NE(dynamic_cast<TOwnClassChart *>(view.Chart()), nullptr);
  EXPECT_EQ(view.Chart()->Name(), "Chart");
  EXPECT_EQ(view.Chart()->Color(), clWhite);
  EXPECT_EQ(view.Chart()->Title()->Text(), "");
  EXPECT_THROW(TOwnClassChartView(nullptr, TBarSeries::StaticClassInfo()), EInvalidOperation);
}

TEST(ChartViewStream, ChartElevationAndBindingsComeBack) {
  TqlxReport report;
  auto *view = new TqlxChartView(&report);
  view->SetName("Chart1");
  view->Chart()->CreateSeries(TPieSeries::StaticClassInfo())->SetTitle("Share");
  view->Chart()->View3DOptions()->SetElevation(300);
  TqlxSeriesItem *item = view->SeriesData()->Add();
  item->SetDataType(dtFixedData);
  item->SetSource(1, "1;2");
  item->SetTopN(2);
  TMemoryStream stream;
  TWriter writer(stream);
  writer.WriteDefinedProperties(view);
  stream.SetPosition(0);

  auto *copy = new TqlxChartView(&report);
  TReader reader(stream);
  while (!reader.AtEnd())
    reader.ReadProperty(copy);
  ASSERT_EQ(copy->Chart()->SeriesCount(), 1);
  EXPECT_EQ(copy->Chart()->Series(0)->Title(), "Share");
  EXPECT_EQ(copy->Chart()->View3DOptions()->Elevation(), 300);
  ASSERT_EQ(copy->SeriesData()->Count(), 1);
  EXPECT_EQ(copy->SeriesData()->Items(0)->Source(1), "1;2");
  EXPECT_EQ(copy->SeriesData()->Items(0)->TopN(), 2);
  EXPECT_FALSE(copy->HasKeptChartData());
}

// A template written by another chart kit: its chart data is kept as it was
// and written back, with one line in the load errors, until the chart is edited.
TEST(ChartViewStream, ChartDataOfAnotherKitIsKeptByteForByte) {
  TqlxReport report;
  auto *view = new TqlxChartView(&report);
  view->SetName("Chart1");
  const AnsiString foreign = std::string("KIT2\x06" "Chart1\x00\x00\xFF\x10", 14);
  ReadDefined(*view, [&](TWriter &writer) {
    writer.WritePropName("Chart");
    writer.WriteBinary(foreign);
  });
  EXPECT_TRUE(view->HasKeptChartData());
  EXPECT_TRUE(report.Errors().Text().contains("Chart1: chart data kept unread")) << report.Errors().Text().toStdString();
  EXPECT_EQ(StoredChart(*view), foreign);
  view->ForgetKeptChartData();
  EXPECT_EQ(StoredChart(*view).substr(0, 4), "QXC1");
}
