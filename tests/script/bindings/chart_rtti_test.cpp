// Charts as scripts see them through qx-script: a chart object made by the
// script, series made on its chart and filled with points, bindings added,
// and the kit's enumerated properties set by name.
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace qlx::test;

TEST(ChartBindings, ScriptsBuildAndFillAChart) {
  ScratchDir folder;
  const QString script = folder.File("chart.pas");
  WriteFile(script, R"(var c: TqlxChartView; s: TBarSeries; p: TPieSeries; item: TqlxSeriesItem;
begin
  c := TqlxChartView.Create(nil);
  s := TBarSeries.Create(c.Chart);
  s.Name := 'Sales';
  s.Add(5, 'north', clRed);
  s.Add(7.5, 'south', clBlue);
  s.Add(1, 'gone', clBlue);
  s.Delete(2);
  s.BarStyle := bsPyramid;
  s.Marks.Style := smsLabelValue;
  s.Active := False;
  WriteLn(IntToStr(c.Series[0].Count) + ' ' + c.Series[0].Name);
  WriteLn(c.Series[0].Active);
  p := TPieSeries.Create(c.Chart);
  p.Add(1, 'a', clGreen);
  p.Clear;
  WriteLn(p.Count);
  c.Chart.Legend.Alignment := laBottom;
  c.Chart.Legend.LegendStyle := lsLastValues;
  c.Chart.LeftAxis.LabelStyle := talValue;
  c.Chart.View3DOptions.Orthogonal := False;
  item := c.SeriesData.Add;
  item.DataType := dtFixedData;
  item.Source1 := 'a;b';
  c.SeriesData[0].XType := xtDate;
  c.SeriesData.Items[0].SortOrder := soDescending;
  WriteLn(c.SeriesData[0].Source1);
  WriteLn((c.SeriesData[0].XType = xtDate) and (item.SortOrder = soDescending));
  WriteLn((c.Chart.Legend.Alignment = laBottom) and (s.BarStyle = bsPyramid) and (s.Marks.Style = smsLabelValue));
  WriteLn((c.Chart.LeftAxis.LabelStyle = talValue) and (c.Chart.Legend.LegendStyle = lsLastValues));
  c.Free;
end.
)");
  const ToolResult run = RunTool(qlx::test::ScriptDriverPath(), {script});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "2 Sales\nFalse\n0\na;b\nTrue\nTrue\nTrue\n");
}

} // namespace
