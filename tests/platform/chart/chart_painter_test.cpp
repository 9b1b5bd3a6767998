// Painting: what each series kind issues on a recording canvas, where title,
// legend and axis labels go, and bar extents in pixels.
#include "platform/chart/chart.h"
#include "platform/chart/chart_gallery.h"
#include "platform/chart/chart_painter.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_surface.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct ChartPainting : testing::Test {
  ChartPainting() {
    TDeviceCaps caps;
    caps.width = 400;
    caps.height = 300;
    auto surface = std::make_unique<TRecordingSurface>(caps);
    recorder = surface.get();
    canvas.SetSurface(std::move(surface));
    chart.Title()->SetText("Sales");
  }
  QStringList Paint() {
    recorder->Clear();
    chart.Paint(canvas, Rect(0, 0, 400, 300));
    return recorder->Lines();
  }
  // The recorded lines that start with prefix and mention text.
  static QStringList Matching(const QStringList &lines, const QString &prefix, const QString &text = {}) {
    QStringList found;
    for (const QString &line : lines)
      if (line.startsWith(prefix) && line.contains(text))
        found << line;
    return found;
  }
  // The points of a Polygon or Polyline line, or the two ends of a Line.
  static std::vector<TPoint> Points(const QString &line) {
    std::vector<TPoint> points;
    auto it = QRegularExpression(R"((-?\d+),(-?\d+)(?=\s|$))").globalMatch(line.section(' ', 1));
    while (it.hasNext()) {
      const auto m = it.next();
      points.push_back(Point(m.captured(1).toInt(), m.captured(2).toInt()));
    }
    return points;
  }
  // x and y of a TextOut line.
  static TPoint TextPlace(const QString &line) {
    const auto m = QRegularExpression(R"(^TextOut (-?\d+),(-?\d+))").match(line);
    return Point(m.captured(1).toInt(), m.captured(2).toInt());
  }

  TCanvas canvas;
  TRecordingSurface *recorder = nullptr;
  TChart chart{nullptr};
};

} // namespace

TEST_F(ChartPainting, TitleLegendAndAxisLabelsSitWhereTheyBelong) {
  chart.SetView3D(false);
  TChartSeries *bars = chart.CreateSeries(TBarSeries::StaticClassInfo());
  bars->Add(10, "North");
  bars->Add(30, "South");
  const QStringList lines = Paint();
  const QStringList title = Matching(lines, "TextOut", "\"Sales\"");
  ASSERT_EQ(title.size(), 1);
  EXPECT_LT(TextPlace(title[0]).Y, 30);
  EXPECT_NEAR(TextPlace(title[0]).X, 190, 20);
  // One series: the legend lists its points, on the right.
  const QStringList legend = Matching(lines, "TextOut", "North\"");
  ASSERT_EQ(legend.size(), 2) << lines.join('\n').toStdString();
  const TPoint inLegend = TextPlace(Matching(lines, "TextOut", "\"10 North\"").value(0));
  EXPECT_GT(inLegend.X, 300);
  // The category labels under the plot, the value labels left of it, 0 to 30.
  const TPoint north = TextPlace(Matching(lines, "TextOut", "\"North\"").value(0));
  const TPoint south = TextPlace(Matching(lines, "TextOut", "\"South\"").value(0));
  EXPECT_GT(north.Y, 250);
  EXPECT_EQ(north.Y, south.Y);
  EXPECT_LT(north.X, south.X);
  const TPoint zero = TextPlace(Matching(lines, "TextOut", "\"0\"").value(0));
  const TPoint thirty = TextPlace(Matching(lines, "TextOut", "\"30\"").value(0));
  EXPECT_LT(zero.X, 40);
  EXPECT_GT(zero.Y, thirty.Y);
}

TEST_F(ChartPainting, BarsAndSlicesArePolygons) {
  chart.SetView3D(false);
  TChartSeries *bars = chart.CreateSeries(TBarSeries::StaticClassInfo());
  bars->Add(10);
  bars->Add(20);
  bars->SetSeriesColor(clRed);
  QStringList faces = Matching(Paint(), "Polygon", "brush(clRed");
  ASSERT_EQ(faces.size(), 2);
  chart.SetView3D(true);
  // In 3D each bar adds its top and side.
  EXPECT_EQ(Matching(Paint(), "Polygon").size(), 2 * 3 + 2);

  chart.FreeAllSeries();
  TChartSeries *pie = chart.CreateSeries(TPieSeries::StaticClassInfo());
  pie->Add(1, "a", clRed);
  pie->Add(3, "b", clBlue);
  chart.SetView3D(false);
  const QStringList slices = Matching(Paint(), "Polygon");
  ASSERT_EQ(slices.size(), 2);
  // A slice starts at the centre; the larger one has more arc points.
  EXPECT_TRUE(slices[0].contains("brush(clRed")) << slices[0].toStdString();
  EXPECT_GT(slices[1].count(' '), slices[0].count(' '));
  chart.SetView3D(true);
  EXPECT_EQ(Matching(Paint(), "Polygon").size(), 4);
}

// Every kind, flat and in 3D, with and without axes, paints something of its own colour.
TEST_F(ChartPainting, EveryKindPaintsInItsColour) {
  chart.Legend()->SetVisible(false);
  for (const TChartSeriesKind &kind : ChartSeriesKinds())
    for (bool view3D : {false, true})
      for (bool axes : {true, false}) {
        chart.FreeAllSeries();
        chart.SetView3D(view3D);
        chart.SetAxisVisible(axes);
        TChartSeries *series = chart.CreateSeries(*kind.cls);
        series->SetSeriesColor(0x123456);
        series->SetColorEachPoint(false);
        if (auto *gantt = dynamic_cast<TGanttSeries *>(series)) {
          gantt->AddGantt(1, 3, 1, "a");
          gantt->AddGantt(3, 5, 2, "b");
          gantt->NextTask()->Values()[0] = 1;
        } else if (auto *arrows = dynamic_cast<TArrowSeries *>(series)) {
          arrows->AddArrow(0, 0, 4, 5);
        } else if (auto *bubbles = dynamic_cast<TBubbleSeries *>(series)) {
          bubbles->AddBubble(1, 2, 1);
          bubbles->AddBubble(3, 4, 0.5);
        } else {
          series->Add(3, "a");
          series->Add(5, "b");
          series->Add(4, "c");
        }
        const QStringList lines = Paint();
        EXPECT_FALSE(Matching(lines, "", "$00123456").isEmpty())
            << kind.description.toStdString() << " 3D " << view3D << " axes " << axes;
        const bool numbers = lines.filter(QRegularExpression(R"(^TextOut \S+ "[0-9.,-]+")")).size() > 0;
        EXPECT_EQ(numbers, axes && series->UsesAxes())
            << kind.description.toStdString();
      }
}

TEST_F(ChartPainting, BarExtentsOnAnImage) {
  chart.SetView3D(false);
  chart.Legend()->SetVisible(false);
  chart.Title()->SetVisible(false);
  chart.LeftAxis()->SetAutomatic(false);
  chart.LeftAxis()->SetMinimum(0);
  chart.LeftAxis()->SetMaximum(100);
  TChartSeries *bars = chart.CreateSeries(TBarSeries::StaticClassInfo());
  bars->SetSeriesColor(clRed);
  bars->Add(25);
  bars->Add(100);
  TBitmap bitmap;
  bitmap.SetSize(400, 300);
  chart.Paint(*bitmap.Canvas(), Rect(0, 0, 400, 300));
  const QImage image = bitmap.Image().convertToFormat(QImage::Format_RGB32);
  auto redRun = [&](int x) {
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) == qRgb(255, 0, 0)) {
        if (top < 0)
          top = y;
        bottom = y;
      }
    return std::pair(top, bottom);
  };
  // The bars stand at a quarter and half of the plot's width; the tall one four times the short one.
  int firstX = -1, secondX = -1;
  for (int x = 0; x < 400 && secondX < 0; ++x)
    if (redRun(x).first >= 0) {
      if (firstX < 0)
        firstX = x;
      else if (x > firstX + 120 && redRun(x).first >= 0)
        secondX = x;
    }
  ASSERT_GE(firstX, 0);
  const auto [shortTop, shortBottom] = redRun(firstX + 5);
  ASSERT_GT(secondX, 0);
  const auto [tallTop, tallBottom] = redRun(secondX + 5);
  EXPECT_NEAR(shortBottom, tallBottom, 1);
  EXPECT_NEAR(double(tallBottom - tallTop), 4.0 * (shortBottom - shortTop), 10);
}

TEST(ChartAxisSteps, StepsOfOneTwoOrFive) {
  struct Case {
    double lo, hi;
    int labels;
    double step, min, max;
  };
  const Case cases[] = {{0, 30, 5, 10, 0, 30}, {3, 97, 10, 10, 0, 100}, {0.1, 0.74, 4, 0.2, 0, 0.8},
                        {-12, 12, 5, 5, -15, 15}, {5, 5, 4, 0.5, 4.5, 5.5}};
  for (const Case &c : cases) {
    TChartAxisScale scale;
    scale.minimum = c.lo;
    scale.maximum = c.hi;
    ChooseAxisSteps(scale, c.labels, true);
    EXPECT_DOUBLE_EQ(scale.increment, c.step) << c.lo << ".." << c.hi;
    EXPECT_NEAR(scale.minimum, c.min, 1e-9);
    EXPECT_NEAR(scale.maximum, c.max, 1e-9);
  }
}

TEST_F(ChartPainting, InThreeDEachSeriesTakesItsSliceOfTheDepthTheFirstInFront) {
  chart.Legend()->SetVisible(false);
  TChartSeries *line = chart.CreateSeries(TLineSeries::StaticClassInfo());
  line->SetSeriesColor(clBlue);
  line->Add(15);
  line->Add(5);
  // A ribbon's first band: a front point, the same point at the back, ...
  auto ribbonDepth = [&](const QStringList &lines) {
    const std::vector<TPoint> band = Points(Matching(lines, "Polygon", "brush(clBlue").value(0));
    return band.size() == 4 ? band[1].X - band[0].X : -1;
  };
  const int whole = ribbonDepth(Paint());
  ASSERT_GT(whole, 4);

  TChartSeries *bars = chart.CreateSeries(TBarSeries::StaticClassInfo());
  bars->SetSeriesColor(clRed);
  bars->Add(10);
  bars->Add(20);
  chart.MoveSeries(1, 0); // the bars in front, the line behind them
  const QStringList lines = Paint();
  EXPECT_NEAR(ribbonDepth(lines), whole / 2.0, 1);
  // The line, at the back, is painted before the bars' faces.
  EXPECT_LT(lines.indexOf(Matching(lines, "Polygon", "brush(clBlue").value(0)),
            lines.indexOf(Matching(lines, "Polygon", "brush(clRed").value(0)));
}

TEST_F(ChartPainting, FlatEachSeriesIsPaintedOverTheOnesBeforeIt) {
  chart.Legend()->SetVisible(false);
  chart.SetView3D(false);
  TChartSeries *bars = chart.CreateSeries(TBarSeries::StaticClassInfo());
  bars->SetSeriesColor(clRed);
  TChartSeries *line = chart.CreateSeries(TLineSeries::StaticClassInfo());
  line->SetSeriesColor(clBlue);
  for (double value : {10.0, 20.0}) {
    bars->Add(value);
    line->Add(value / 2);
  }
  // A line drawn to mark a level across the bars stays on top of them.
  const QStringList lines = Paint();
  const qsizetype bar = lines.indexOf(Matching(lines, "Polygon", "brush(clRed").value(0));
  const qsizetype trace = lines.indexOf(Matching(lines, "Polyline", "clBlue").value(0));
  ASSERT_GE(bar, 0) << lines.join('\n').toStdString();
  ASSERT_GE(trace, 0) << lines.join('\n').toStdString();
  EXPECT_LT(bar, trace);
}

TEST_F(ChartPainting, PieMarksStandOutsideTheirSlicesAndGanttTasksBesideTheirRows) {
  chart.Legend()->SetVisible(false);
  chart.SetView3D(false);
  TChartSeries *pie = chart.CreateSeries(TPieSeries::StaticClassInfo());
  for (const char *label : {"upper right", "upper left", "lower left", "lower right"})
    pie->Add(1, label);
  const QStringList lines = Paint();
  const TPoint centre = Points(Matching(lines, "Polygon").value(0)).front();
  const QStringList leaders = Matching(lines, "Line", "clGray");
  ASSERT_EQ(leaders.size(), 4) << lines.join('\n').toStdString();
  // Each mark's line leads away from the pie, in its slice's direction; its text lies that way.
  const int sideX[] = {1, -1, -1, 1}, sideY[] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    const std::vector<TPoint> ends = Points(leaders[i]);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ((ends[1].X > ends[0].X ? 1 : -1), sideX[i]) << leaders[i].toStdString();
    EXPECT_EQ((ends[1].Y > ends[0].Y ? 1 : -1), sideY[i]) << leaders[i].toStdString();
    const TPoint text = TextPlace(Matching(lines, "TextOut", pie->Labels(i)).value(0));
    EXPECT_EQ((text.X > centre.X ? 1 : -1), sideX[i]);
    EXPECT_EQ((text.Y > ends[0].Y ? 1 : -1), sideY[i]) << pie->Labels(i).toStdString();
  }

  // Marks straight above and below need no width: long ones leave the pie its size.
  chart.FreeAllSeries();
  TChartSeries *halves = chart.CreateSeries(TPieSeries::StaticClassInfo());
  halves->Add(1, "a label far wider than half the chart is wide");
  halves->Add(1, "and another one below the pie, just as wide");
  const QStringList two = Paint();
  int left = 1 << 20, right = -1;
  for (const TPoint &p : Points(Matching(two, "Polygon").value(0))) {
    left = std::min(left, p.X);
    right = std::max(right, p.X);
  }
  EXPECT_GT(right - left, 150);
  for (int i = 0; i < 2; ++i) {
    const TPoint text = TextPlace(Matching(two, "TextOut", halves->Labels(i)).value(0));
    EXPECT_TRUE(text.X >= 0 && text.Y >= 0 && text.Y < 300) << halves->Labels(i).toStdString();
  }

  chart.FreeAllSeries();
  auto *gantt = static_cast<TGanttSeries *>(chart.CreateSeries(TGanttSeries::StaticClassInfo()));
  gantt->SetSeriesColor(clGreen);
  gantt->SetColorEachPoint(false);
  gantt->AddGantt(1, 3, 0, "Dig");
  gantt->AddGantt(3, 5, 1, "Build");
  const QStringList plan = Paint();
  const TPoint dig = TextPlace(Matching(plan, "TextOut", "\"Dig\"").value(0));
  const TPoint build = TextPlace(Matching(plan, "TextOut", "\"Build\"").value(0));
  const std::vector<TPoint> firstBar = Points(Matching(plan, "Polygon", "brush(clGreen").value(0));
  ASSERT_FALSE(firstBar.empty());
  EXPECT_LT(dig.X, firstBar.front().X);
  EXPECT_LT(build.X, firstBar.front().X);
  EXPECT_GT(dig.Y, build.Y);
}

// Points on the plot's edges (the first at the left and lowest, the top one,
// the last at the right) show their whole pointer.
TEST_F(ChartPainting, PointersOnThePlotsEdgesShowWhole) {
  chart.SetView3D(false);
  chart.Legend()->SetVisible(false);
  TChartSeries *points = chart.CreateSeries(TPointSeries::StaticClassInfo());
  points->SetSeriesColor(clRed);
  for (const double value : {3.0, 8.0, 5.0})
    points->Add(value);
  TBitmap bitmap;
  bitmap.SetSize(400, 300);
  chart.Paint(*bitmap.Canvas(), Rect(0, 0, 400, 300));
  const QImage image = bitmap.Image().convertToFormat(QImage::Format_RGB32);
  // The runs of columns holding red, each with its red rows' extent.
  struct TRun {
    int width = 0, top = 1 << 20, bottom = -1;
  };
  std::vector<TRun> runs;
  bool inRun = false;
  for (int x = 0; x < image.width(); ++x) {
    bool red = false;
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) == qRgb(255, 0, 0)) {
        if (!inRun)
          runs.emplace_back();
        red = inRun = true;
        runs.back().top = std::min(runs.back().top, y);
        runs.back().bottom = std::max(runs.back().bottom, y);
      }
    if (red)
      ++runs.back().width;
    inRun = red;
  }
  ASSERT_EQ(runs.size(), 3u);
  for (const TRun &run : runs) {
    EXPECT_NEAR(run.width, runs[1].width, 1);
    EXPECT_NEAR(run.bottom - run.top, runs[1].bottom - runs[1].top, 1);
  }
}

// Category labels too long for their place are left out rather than written
// over each other.
TEST_F(ChartPainting, AxisLabelsWithoutRoomAreLeftOutNotWrittenOverEachOther) {
  chart.SetView3D(false);
  TChartSeries *bars = chart.CreateSeries(TBarSeries::StaticClassInfo());
  const QStringList names{"Kauai Dive Shoppe", "Unisco & Co", "Cayman Divers", "Tom Sawyer", "Action Club"};
  for (const QString &name : names)
    bars->Add(1000 + 100 * names.indexOf(name), name);
  recorder->Clear();
  chart.Paint(canvas, Rect(0, 0, 300, 90));
  const QStringList lines = recorder->Lines();
  canvas.Font()->Assign(chart.BottomAxis()->LabelsFont());
  std::vector<std::pair<int, int>> spans; // left and right of each category label under the plot
  for (const QString &name : names)
    for (const QString &line : Matching(lines, "TextOut", "\"" + name + "\""))
      if (!line.contains("\"1"))
        spans.emplace_back(TextPlace(line).X, TextPlace(line).X + canvas.TextWidth(name));
  ASSERT_FALSE(spans.empty()) << lines.join('\n').toStdString();
  EXPECT_LT(spans.size(), names.size());
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i)
    EXPECT_LT(spans[i - 1].second, spans[i].first) << lines.join('\n').toStdString();
}

// Many short category names: the ones written keep a gap between them, so
// that neighbours do not run together into one word ("P0P41P89").
TEST_F(ChartPainting, AxisLabelsWrittenKeepAGapBetweenThem) {
  chart.SetView3D(false);
  chart.Legend()->SetVisible(false);
  TChartSeries *line = chart.CreateSeries(TLineSeries::StaticClassInfo());
  for (int i = 0; i < 500; ++i)
    line->Add(i % 7, QString("P%1").arg(i));
  const QStringList lines = Paint();
  canvas.Font()->Assign(chart.BottomAxis()->LabelsFont());
  std::vector<std::pair<int, int>> spans; // left and right of each label written under the plot
  for (const QString &text : Matching(lines, "TextOut", "\"P")) {
    const QString name = text.section('"', 1, 1);
    spans.emplace_back(TextPlace(text).X, TextPlace(text).X + canvas.TextWidth(name));
  }
  ASSERT_GT(spans.size(), 2u) << lines.join('\n').toStdString();
  std::sort(spans.begin(), spans.end());
  for (size_t i = 1; i < spans.size(); ++i)
    EXPECT_GE(spans[i].first - spans[i - 1].second, canvas.TextWidth(u" ")) << lines.join('\n').toStdString();
}

// A plan's tasks: each bar in a colour of its own, and the legend names each
// task by its label and start, not by the row it is drawn on.
TEST_F(ChartPainting, GanttTasksTakeTheirOwnColoursAndTheLegendShowsTheirStarts) {
  chart.SetView3D(false);
  auto *gantt = static_cast<TGanttSeries *>(chart.CreateSeries(TGanttSeries::StaticClassInfo()));
  gantt->AddGantt(10, 13, 0, "Plan");
  gantt->AddGantt(13, 20, 1, "Build");
  const QStringList lines = Paint();
  const QStringList bars = Matching(lines, "Polygon");
  ASSERT_GE(bars.size(), 2) << lines.join('\n').toStdString();
  const auto brush = [](const QString &line) { return line.section("brush(", 1).section(')', 0, 0); };
  EXPECT_NE(brush(bars[0]), brush(bars[1])) << lines.join('\n').toStdString();
  EXPECT_EQ(Matching(lines, "TextOut", "\"10 Plan\"").size(), 1) << lines.join('\n').toStdString();
  EXPECT_EQ(Matching(lines, "TextOut", "\"13 Build\"").size(), 1) << lines.join('\n').toStdString();
  EXPECT_TRUE(Matching(lines, "TextOut", "\"0 Plan\"").isEmpty());
}

// A mark over the highest point stands above the plot: the plot leaves room
// for it below the title, flat and in depth, for bars, lines and bubbles.
TEST_F(ChartPainting, MarksAboveTheHighestPointStayClearOfTheTitle) {
  const struct {
    const TClassInfo *kind;
    bool depth;
    int arrowLength;
  } cases[] = {{&TBarSeries::StaticClassInfo(), false, 8},   {&TBarSeries::StaticClassInfo(), true, 8},
               {&TLineSeries::StaticClassInfo(), false, 8},  {&TPointSeries::StaticClassInfo(), true, 8},
               {&TBubbleSeries::StaticClassInfo(), false, 8}, {&TBarSeries::StaticClassInfo(), false, 40}};
  canvas.Font()->Assign(chart.Title()->Font());
  const int titleBottom = TextPlace(Matching(Paint(), "TextOut", "\"Sales\"").value(0)).Y + canvas.TextHeight(u"Wg");
  for (const auto &c : cases) {
    chart.FreeAllSeries();
    chart.Legend()->SetVisible(false);
    chart.SetView3D(c.depth);
    TChartSeries *series = chart.CreateSeries(*c.kind);
    series->Marks()->SetVisible(true);
    series->Marks()->SetArrowLength(c.arrowLength);
    series->Marks()->SetStyle(smsLabel);
    if (auto *bubbles = dynamic_cast<TBubbleSeries *>(series)) {
      bubbles->AddBubble(1, 10, 2, "low");
      bubbles->AddBubble(2, 30, 2, "peak");
    } else {
      series->Add(10, "low");
      series->Add(30, "peak");
    }
    const QStringList lines = Paint();
    const QString context = QString("%1 depth %2 arrow %3\n").arg(c.kind->ClassName()).arg(c.depth).arg(c.arrowLength) +
                            lines.join('\n');
    const QStringList peak = Matching(lines, "TextOut", "\"peak\"");
    ASSERT_FALSE(peak.isEmpty()) << context.toStdString();
    // The mark's box reaches one pixel above its text.
    EXPECT_GE(TextPlace(peak.back()).Y - 1, titleBottom) << context.toStdString();
  }
}

// The marks of the first and the last point stand over the plot's edges:
// the positions keep clear of them, or the plot's clipping would cut them.
TEST_F(ChartPainting, MarksOfTheEdgePointsShowWhole) {
  chart.SetView3D(false);
  chart.Legend()->SetVisible(false);
  TChartSeries *line = chart.CreateSeries(TLineSeries::StaticClassInfo());
  line->Marks()->SetVisible(true);
  line->Marks()->SetStyle(smsLabel);
  line->Add(10, "the first of the points");
  line->Add(30, "middle");
  line->Add(20, "and the last of them");
  const QStringList lines = Paint();
  const QStringList clips = Matching(lines, "IntersectClipRect");
  ASSERT_EQ(clips.size(), 2) << lines.join('\n').toStdString();
  // The second clip is the plot's: left, top, right, bottom.
  const QStringList plot = clips[1].section(' ', 1, 1).split(',');
  ASSERT_EQ(plot.size(), 4) << clips[1].toStdString();
  canvas.Font()->Assign(line->Marks()->Font());
  for (int i : {0, 2}) {
    const QString label = line->Labels(i);
    const QStringList mark = Matching(lines, "TextOut", '"' + label + '"');
    ASSERT_FALSE(mark.isEmpty()) << lines.join('\n').toStdString();
    // The mark is written after the axis labels. Its box reaches 2 pixels
    // left of its text and 2 beyond it on the right.
    const int left = TextPlace(mark.back()).X - 2, right = left + canvas.TextWidth(label) + 4;
    EXPECT_GE(left, plot[0].toInt()) << label.toStdString() << "\n" << clips[1].toStdString();
    EXPECT_LE(right, plot[2].toInt()) << label.toStdString() << "\n" << clips[1].toStdString();
  }
}

// A bar's mark stands beyond the bar's end, away from the zero line, and is
// written whole: neither cut by the plot's clipping nor over the axis labels.
TEST_F(ChartPainting, BarMarksStandWholeBeyondTheBarsEnds) {
  const struct {
    const TClassInfo *kind;
    double value;
    QString label;
  } cases[] = {
      {&TBarSeries::StaticClassInfo(), -20, "below"},
      {&THorizBarSeries::StaticClassInfo(), 40, "right of the longest"},
      {&THorizBarSeries::StaticClassInfo(), -20, "left"},
      {&TBarSeries::StaticClassInfo(), 5, "a mark much wider than its bar's room"},
  };
  chart.SetView3D(false);
  chart.Legend()->SetVisible(false);
  for (const auto &c : cases) {
    chart.FreeAllSeries();
    TChartSeries *bars = chart.CreateSeries(*c.kind);
    bars->Marks()->SetVisible(true);
    bars->Marks()->SetStyle(smsLabel);
    bars->Add(c.value, c.label);
    bars->Add(c.value > 0 ? -1 : 1, "other");
    const QStringList lines = Paint();
    const std::string context = (c.label + "\n" + lines.join('\n')).toStdString();
    // The clipping in force when the mark is written.
    std::vector<TRect> clips{Rect(-100000, -100000, 100000, 100000)};
    QString markLine;
    TRect clip{};
    for (const QString &line : lines) {
      if (line == "SaveClip")
        clips.push_back(clips.back());
      else if (line == "RestoreClip")
        clips.pop_back();
      else if (line.startsWith("IntersectClipRect")) {
        const QStringList r = line.section(' ', 1, 1).split(',');
        ASSERT_EQ(r.size(), 4) << line.toStdString();
        TRect &top = clips.back();
        top = Rect(std::max(top.Left, r[0].toInt()), std::max(top.Top, r[1].toInt()), std::min(top.Right, r[2].toInt()),
                   std::min(top.Bottom, r[3].toInt()));
      } else if (line.startsWith("TextOut") && line.contains('"' + c.label + '"')) {
        markLine = line;
        clip = clips.back();
      }
    }
    ASSERT_FALSE(markLine.isEmpty()) << context;
    canvas.Font()->Assign(bars->Marks()->Font());
    const TPoint at = TextPlace(markLine);
    const int w = canvas.TextWidth(c.label), h = canvas.TextHeight(c.label);
    EXPECT_GE(at.X, clip.Left) << context;
    EXPECT_LE(at.X + w, clip.Right) << context;
    EXPECT_GE(at.Y, clip.Top) << context;
    EXPECT_LE(at.Y + h, clip.Bottom) << context;
    // Beyond the bar's end, on the value's side of the zero line.
    const QStringList zero = Matching(lines, "TextOut", "\"0\"");
    ASSERT_FALSE(zero.isEmpty()) << context;
    const TPoint origin = TextPlace(zero.back());
    if (c.kind == &TBarSeries::StaticClassInfo())
      EXPECT_TRUE(c.value < 0 ? at.Y > origin.Y : at.Y + h < origin.Y) << context;
    else
      EXPECT_TRUE(c.value < 0 ? at.X + w < origin.X : at.X > origin.X) << context;
    // Every axis label stays clear of the mark.
    for (const QString &line : Matching(lines, "TextOut")) {
      if (line == markLine || line.contains("Sales"))
        continue;
      const TPoint label = TextPlace(line);
      const QString text = line.section('"', 1, 1);
      const bool apart = label.X + canvas.TextWidth(text) <= at.X || at.X + w <= label.X ||
                         label.Y + canvas.TextHeight(text) <= at.Y || at.Y + h <= label.Y;
      EXPECT_TRUE(apart) << text.toStdString() << " under the mark\n" << context;
    }
  }
}
