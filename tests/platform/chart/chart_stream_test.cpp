// The chart's component stream: settings, series and points written and read
// back; another kit's stream read tolerantly; unreadable data refused whole.
#include "chart_properties.h"
#include "platform/chart/chart.h"
#include "platform/chart/chart_gallery.h"
#include "platform/chart/chart_stream.h"
#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

using qlx::test::ChangeProperties;
using qlx::test::DumpProperties;

namespace {

// The tests write a chart to its component stream, read it into a second chart and expect both to
// be equal. Equality is judged on text: Dump flattens the chart's properties, then each series
// with its properties and points, into lines that one list comparison covers. FillChart builds the
// source chart, and Write and Read pass the stream on as a plain byte string, so a test can cut or
// alter it. One test composes a stream by hand with TWriter. The last test works on the series
// directly, without a stream.
QStringList Dump(TCustomChart &chart) {
  QStringList lines;
  DumpProperties(&chart, "Chart.", lines);
  for (int i = 0; i < chart.SeriesCount(); ++i) {
    TChartSeries &series = *chart.Series(i);
    lines << series.ClassName() + " " + series.Name();
    DumpProperties(&series, series.Name() + ".", lines);
    for (int p = 0; p < series.Count(); ++p) {
      QStringList values;
      // A series kind has its own set of value lists, and each must hold a value for every point,
      // since p runs up to Count for all of them.
      for (TChartValueList *list : series.ValueLists())
        values << QString::number(list->Values()[size_t(p)]);
      lines << values.join(',') + " " + series.Labels(p) + " " + QString::number(series.PointColor(p));
    }
  }
  return lines;
}

// A chart with one series of every kind, every setting changed from its default.
void FillChart(TCustomChart &chart) {
  ChangeProperties(&chart, 0);
  int seed = 1;
  for (const TChartSeriesKind &kind : ChartSeriesKinds()) {
    TChartSeries *series = chart.CreateSeries(*kind.cls);
    ChangeProperties(series, seed++);
    // The seed was already raised on the line above, so the first series gets 3.0, "p2" and colour
    // 2.
    series->Add(seed * 1.5, QString("p%1").arg(seed), TColor(seed));
    // The second point is given no label and no colour, so points that rely on the defaults go
    // through the stream too.
    series->AddXY(2, 3.25);
  }
}

std::string Write(TCustomChart &chart) {
  TMemoryStream stream;
  WriteChartStream(chart, stream);
  // The length is passed explicitly because the stream is binary and may contain zero bytes. The
  // string copies the data before the memory stream goes away.
  return std::string(static_cast<const char *>(stream.Memory()), size_t(stream.Size()));
}

void Read(TCustomChart &chart, const std::string &bytes, QStringList &errors) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), Int64(bytes.size()));
  // Writing leaves the position at the end, so without this the reader would find no data.
  stream.SetPosition(0);
  ReadChartStream(chart, stream, errors);
}

} // namespace

TEST(ChartStream, EverySettingSeriesAndPointComesBack) {
  TChart chart(nullptr);
  FillChart(chart);
  // Two empty charts would also compare equal, so the number of series is fixed here. It has to
  // change when the gallery gains or loses a kind.
  ASSERT_EQ(chart.SeriesCount(), 11);
  TChart copy(nullptr);
  // The target already has a series, which reading must replace: if it were kept, the copy's dump
  // would have extra lines.
  copy.CreateSeries(TLineSeries::StaticClassInfo());
  QStringList errors;
  Read(copy, Write(chart), errors);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(Dump(copy), Dump(chart));
  // Assign copies the same.
  TChart assigned(nullptr);
  assigned.Assign(&chart);
  EXPECT_EQ(Dump(assigned), Dump(chart));
}

// A text emptied on purpose stays empty, though the kit's default is not.
TEST(ChartStream, EmptiedTextsStayEmpty) {
  TChart chart(nullptr);
  TChartSeries *series = chart.CreateSeries(TBarSeries::StaticClassInfo());
  series->SetValueFormat(QString());
  // The second series keeps its default format, to show that an emptied text and an untouched one
  // are told apart.
  chart.CreateSeries(TBarSeries::StaticClassInfo());
  TChart copy(nullptr);
  QStringList errors;
  Read(copy, Write(chart), errors);
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(copy.Series(0)->ValueFormat(), "");
  EXPECT_EQ(copy.Series(0)->PercentFormat(), series->PercentFormat());
  EXPECT_EQ(copy.Series(1)->ValueFormat(), "#,##0.###");
}

// A stream as a kit with more settings writes it: a chart property, a series
// property and a series class this kit lacks.
TEST(ChartStream, WhatTheKitHasNoNameForIsSkippedWithAnErrorLine) {
  TMemoryStream stream;
  // The layout is four signature bytes, the chart's class and name, its properties up to a list
  // end, then the series. Each series has the same shape, and a last list end closes them all.
  stream.WriteBuffer("QXC1", 4);
  TWriter writer(stream);
  writer.WriteString("TChart");
  writer.WriteText("Chart");
  writer.WritePropName("AnimatedZoom");
  writer.WriteBoolean(true);
  writer.WritePropName("View3D");
  writer.WriteBoolean(false);
  // Here the property is known but its value is not: the line is reported and the alignment stays
  // at laRight.
  writer.WritePropName("Legend.Alignment");
  writer.WriteIdent("laNowhere");
  writer.WriteListEnd();
  writer.WriteString("TSurfaceSeries");
  writer.WriteText("Series1");
  writer.WritePropName("Grid");
  // The unknown property holds a list. Skipping it must consume the list's own end as well, or
  // that end would be taken for the end of the series.
  writer.WriteListBegin();
  writer.WriteInteger(5);
  writer.WriteListEnd();
  writer.WriteListEnd();
  writer.WriteString("TBarSeries");
  writer.WriteText("Series2");
  writer.WritePropName("Sides");
  writer.WriteInteger(9);
  writer.WritePropName("Title");
  writer.WriteText("Sales");
  writer.WriteListEnd();
  writer.WriteListEnd();
  stream.SetPosition(0);

  TChart chart(nullptr);
  QStringList errors;
  ReadChartStream(chart, stream, errors);
  EXPECT_FALSE(chart.View3D());
  EXPECT_EQ(chart.Legend()->Alignment(), laRight);
  ASSERT_EQ(chart.SeriesCount(), 1);
  // The name comes from the stream: numbered by its place in this chart, the only series would be
  // Series1.
  EXPECT_EQ(chart.Series(0)->Name(), "Series2");
  EXPECT_EQ(chart.Series(0)->Title(), "Sales");
  EXPECT_EQ(errors, QStringList({"TChart.AnimatedZoom: property skipped", "TChart.Legend.Alignment: property skipped",
                                 "Series1: series class TSurfaceSeries is not known; series skipped",
                                 "Series2.Sides: property skipped"}));
}

TEST(ChartStream, UnreadableDataLeavesTheChartAsItWas) {
  TChart source(nullptr);
  FillChart(source);
  const std::string bytes = Write(source);
  // The cases are no data, a wrong signature before otherwise good data, and a good start cut off
  // halfway. The last one fails only after part of the content has been read, and the chart must
  // still be untouched.
  const std::vector<std::string> broken = {"", "XXXX" + bytes.substr(4), bytes.substr(0, bytes.size() / 2)};
  for (const std::string &data : broken) {
    TChart chart(nullptr);
    chart.CreateSeries(TPieSeries::StaticClassInfo())->Add(5, "kept");
    QStringList errors;
    EXPECT_THROW(Read(chart, data, errors), EReadError) << data.size();
    ASSERT_EQ(chart.SeriesCount(), 1);
    EXPECT_EQ(chart.Series(0)->Labels(0), "kept");
  }
}

TEST(ChartSeries, PointsOfEachKindAndAutomaticColours) {
  TChart chart(nullptr);
  TChartSeries *line = chart.CreateSeries(TLineSeries::StaticClassInfo());
  TChartSeries *bar = chart.CreateSeries(TBarSeries::StaticClassInfo());
  EXPECT_NE(line->SeriesColor(), bar->SeriesColor());
  EXPECT_EQ(line->Name(), "Series1");
  EXPECT_EQ(bar->Name(), "Series2");
  line->Add(4, "a");
  line->Add(6, "b", clRed);
  // Points added without an X value are numbered from 0.
  EXPECT_EQ(line->XValues()->Values(), (std::vector<double>{0, 1}));
  EXPECT_EQ(line->ValueColor(0), line->SeriesColor());
  EXPECT_EQ(line->ValueColor(1), clRed);
  line->Delete(0);
  EXPECT_EQ(line->Count(), 1);
  EXPECT_EQ(line->Labels(0), "b");
  // One point is left, so index 3 is out of range.
  EXPECT_THROW(line->Delete(3), EListError);

  auto *gantt = static_cast<TGanttSeries *>(chart.CreateSeries(TGanttSeries::StaticClassInfo()));
  gantt->AddGantt(1, 4, 2, "task");
  EXPECT_EQ(gantt->EndValues()->Values(), std::vector<double>{4});
  EXPECT_EQ(gantt->NextTask()->Values(), std::vector<double>{-1});
  auto *arrows = static_cast<TArrowSeries *>(chart.CreateSeries(TArrowSeries::StaticClassInfo()));
  arrows->AddArrow(1, 2, 3, 4);
  EXPECT_EQ(arrows->EndYValues()->Values(), std::vector<double>{4});
  auto *bubbles = static_cast<TBubbleSeries *>(chart.CreateSeries(TBubbleSeries::StaticClassInfo()));
  bubbles->AddBubble(1, 2, 0.5);
  EXPECT_EQ(bubbles->RadiusValues()->Values(), std::vector<double>{0.5});

  // There are five series, so 5 is one past the last index, and the moved series ends up at 4.
  chart.MoveSeries(0, 5);
  EXPECT_EQ(chart.Series(4), line);
  // Deleting a series also takes it out of its chart, so the count drops from 5 to 4.
  delete bar;
  EXPECT_EQ(chart.SeriesCount(), 4);
  chart.FreeAllSeries();
  EXPECT_EQ(chart.SeriesCount(), 0);
}
