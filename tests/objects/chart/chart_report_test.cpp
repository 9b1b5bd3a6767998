// Charts in a template printed by qx-report: a pie from a data set, bars
// from the rows of a data band and a line of fixed values; exported to PDF
// and to images, directly and from saved prepared pages, which must draw the
// same charts.
#include "objects/chart/chart_view.h"
#include "platform/chart/chart.h"
#include "platform/db/client_data_set.h"
#include "platform/db/fields.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "support/test_support.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace qlx::test;

const char BaseTemplate[] = R"(<?xml version="1.0" encoding="utf-8"?>
<TqlxReport ScriptLanguage="PascalScript" ScriptText.Text="begin&#13;&#10;end." PropData="08446174617365747301010C2200000020446174615365743D22526F77732220446174615365744E616D653D22526F7773220000095661726961626C65730100055374796C650100">
  <TqlxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" PaperSize="9" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10">
    <TqlxMasterData Name="MasterData1" DataSetName="Rows" Height="20" Left="0" Top="0" Width="700">
      <TqlxMemoView Name="Row" Left="0" Top="0" Width="200" Height="20" Text="[Rows.&#34;city&#34;]"/>
    </TqlxMasterData>
    <TqlxReportSummary Name="ReportSummary1" Height="720" Left="0" Top="100" Width="700"/>
  </TqlxReportPage>
</TqlxReport>
)";

// The template with a chart of three series in its summary, and the rows packet.
void MakeFiles(const ScratchDir &dir) {
  WriteFile(dir.File("base.qx3"), BaseTemplate);
  TqlxReport report;
  ASSERT_TRUE(report.LoadFromFile(dir.File("base.qx3"), true));
  auto *summary = dynamic_cast<TqlxComponent *>(report.FindObject("ReportSummary1"));
  ASSERT_NE(summary, nullptr);
  auto *chart = new TqlxChartView(report.FindObject("ReportSummary1")->Owner());
  chart->SetName("Chart1");
  chart->SetParent(summary);
  chart->SetBounds(0, 0, 700, 400);
  TChart &kit = *chart->Chart();
  kit.Title()->SetText("Sales by city");
  kit.SetView3D(false);
  kit.CreateSeries(TBarSeries::StaticClassInfo())->SetTitle("Band rows");
  kit.CreateSeries(TLineSeries::StaticClassInfo())->SetTitle("Fixed");
  TqlxSeriesItem *bars = chart->SeriesData()->Add();
  bars->SetDataType(dtBandData);
  bars->SetDataBand(dynamic_cast<TqlxDataBand *>(report.FindObject("MasterData1")));
  bars->SetSource(0, "Rows.\"city\"");
  bars->SetSource(1, "Rows.\"amount\"");
  TqlxSeriesItem *line = chart->SeriesData()->Add();
  line->SetDataType(dtFixedData);
  line->SetSource(0, "Split;Osijek;Zagreb");
  line->SetSource(1, "2;5;3");
  auto *pieChart = new TqlxChartView(chart->Owner());
  pieChart->SetName("Chart2");
  pieChart->SetParent(summary);
  pieChart->SetBounds(0, 410, 300, 280);
  pieChart->Chart()->CreateSeries(TPieSeries::StaticClassInfo());
  TqlxSeriesItem *pie = pieChart->SeriesData()->Add();
  pie->SetDataSetName("Rows");
  pie->SetSource(0, "Rows.\"city\"");
  pie->SetSource(1, "Rows.\"amount\"");
  report.SaveToFile(dir.File("chart.qx3"));

  TClientDataSet rows(nullptr);
  rows.FieldDefs().Add("city", ftString, 10);
  rows.FieldDefs().Add("amount", ftInteger);
  rows.CreateDataSet();
  for (auto [city, amount] : {std::pair("Split", 7), std::pair("Osijek", 3), std::pair("Zagreb", 9)}) {
    rows.Append();
    rows.FieldByName("city")->SetAsString(city);
    rows.FieldByName("amount")->SetAsInteger(amount);
    rows.Post();
  }
  rows.SaveToFile(dir.File("rows.xml"));
}

// Pixels of every second row and column in pure red (the bars and a slice)
// or yellow (only the pie's third slice).
int Pixels(const QImage &image, bool yellow) {
  int count = 0;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2) {
      const QColor c = image.pixelColor(x, y);
      count += c.red() > 200 && (c.green() > 200) == yellow && (yellow || c.green() < 60) && c.blue() < 60;
    }
  return count;
}
int RedPixels(const QImage &image) { return Pixels(image, false); }

} // namespace

TEST(ChartReport, PrintsExportsAndKeepsItsValuesInPreparedPages) {
  ScratchDir dir;
  MakeFiles(dir);
  const QString data = "Rows=" + dir.File("rows.xml");
  const auto printed = RunTool(qlx::test::ReportDriverPath(), {dir.File("chart.qx3"), "--data", data, "--errors", "--prepared",
                                                   dir.File("chart.qp3"), "--export", "jpeg", dir.File("direct.jpg")});
  ASSERT_EQ(printed.exitCode, 0) << printed.err << printed.out;
  const auto reloaded = RunTool(qlx::test::ReportDriverPath(), {"--load-prepared", dir.File("chart.qp3"), "--export", "jpeg",
                                                    dir.File("reloaded.jpg")});
  ASSERT_EQ(reloaded.exitCode, 0) << reloaded.err;
  const QImage direct(dir.File("direct.1.jpg")), again(dir.File("reloaded.1.jpg"));
  ASSERT_FALSE(direct.isNull());
  EXPECT_EQ(direct, again);
  EXPECT_GT(RedPixels(direct), 500);
  EXPECT_GT(Pixels(direct, true), 100);
  // The page is kept beside the tests (tests/artifacts in the build folder).
  EXPECT_TRUE(direct.save(qlx::test::ArtifactPath("chart_page.png")));

  // The PDF export places the chart as a picture: rasterised, its bars show.
  if (!HaveTool("pdftoppm"))
    GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
  const auto pdf = RunTool(qlx::test::ReportDriverPath(), {dir.File("chart.qx3"), "--data", data, "--export", "pdf",
                                               dir.File("chart.pdf")});
  ASSERT_EQ(pdf.exitCode, 0) << pdf.err;
  ASSERT_EQ(RunTool("pdftoppm", {"-r", "72", "-png", "-singlefile", dir.File("chart.pdf"), dir.File("pdf")}).exitCode, 0);
  const QImage fromPdf(dir.File("pdf.png"));
  ASSERT_FALSE(fromPdf.isNull());
  EXPECT_NEAR(double(RedPixels(fromPdf)) / (fromPdf.width() * fromPdf.height()),
              double(RedPixels(direct)) / (direct.width() * direct.height()), 0.01);
}
