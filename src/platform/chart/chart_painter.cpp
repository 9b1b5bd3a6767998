/*
 * Draws a chart in one pass: the background, titles and legend take their room from the edges, the
 * series' values give the scales, and what remains becomes the plot with its walls, axes, series
 * and marks. Each stage leaves its result in fields that later ones read, so the order of steps in
 * Paint matters: the label widths need the vertical scale, the plot needs the label widths, and
 * the horizontal scale needs the plot's width. Charts without a series on axes take a shorter path
 * that draws pies straight into the remaining room. For series on axes, depth is a plain shift:
 * what lies further back is moved right and up.
 */
#include "platform/chart/chart_painter.h"

#include "platform/chart/chart.h"
#include "platform/graphics/canvas.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// ColorToRGB comes first so that named system colours have real channels to work on. Each channel
// is scaled by itself and rounded down: 200 at 30 percent becomes 140.
TColor Darker(TColor color, int percent = 30) {
  const TColor rgb = ColorToRGB(color);
  auto part = [&](int shift) { return ((int(rgb >> shift) & 0xFF) * (100 - percent) / 100) << shift; };
  return TColor(part(0) | part(8) | part(16));
}

// The clamp keeps the result within int. A value far outside a fixed axis range can map to a huge
// pixel position, and converting that unclamped would overflow.
int Round(double v) { return int(std::lround(std::clamp(v, -1e8, 1e8))); }

// A line through far more points than pixel columns looks the same through
// the first, lowest, highest and last point of each column, in their order.
std::vector<TPoint> Thinned(const std::vector<TPoint> &points) {
  std::vector<TPoint> kept;
  size_t start = 0;
  while (start < points.size()) {
    size_t end = start, low = start, high = start;
    // A column is a run of neighbouring points with the same X; a line that turns back starts a
    // new run. The first test holds for the start point itself, so the outer loop always moves on.
    while (end < points.size() && points[end].X == points[start].X) {
      if (points[end].Y < points[low].Y)
        low = end;
      if (points[end].Y > points[high].Y)
        high = end;
      ++end;
    }
    // With Y values 5, 6, 9, 2, 4, 7 in one column, 5, 9, 2 and 7 are kept. The min and max of the
    // two indexes put lowest and highest back in drawing order, and the test against the last kept
    // point drops one that comes up twice in a row, such as a first point that is also the lowest.
    for (size_t index : {start, std::min(low, high), std::max(low, high), end - 1})
      if (kept.empty() || !(kept.back() == points[index]))
        kept.push_back(points[index]);
    start = end;
  }
  return kept;
}

// The series when it draws pointers at its points: line, point and area
// series (not gantt bars, arrows or bubbles, which draw their own shapes).
TCustomSeries *PointerSeries(TChartSeries &series) {
  if (dynamic_cast<TGanttSeries *>(&series) || dynamic_cast<TArrowSeries *>(&series) ||
      dynamic_cast<TBubbleSeries *>(&series))
    return nullptr;
  auto *custom = dynamic_cast<TCustomSeries *>(&series);
  return custom && custom->Pointer()->Visible() ? custom : nullptr;
}

struct TLegendEntry {
  TColor color;
  QString text;
};

// The stretches along an axis that its labels already take: a label that
// would overlap one is left out, as written over each other neither is read.
// Side by side, labels also keep a gap: touching, they read as one word.
class TAxisLabelRoom {
public:
  explicit TAxisLabelRoom(int gap = 0) : gap_(gap) {}
  // True (and the stretch taken) when from..to comes no nearer than the gap
  // to a label taken before.
  bool Take(int from, int to) {
    // With a gap of 6 and 10..29 taken, a label from 35 is refused and one from 36 fits. Whoever
    // asks first wins, and a refused label takes no room.
    for (const auto &[takenFrom, takenTo] : taken_)
      if (from <= takenTo + gap_ && takenFrom <= to + gap_)
        return false;
    taken_.emplace_back(from, to);
    return true;
  }

private:
  int gap_;
  std::vector<std::pair<int, int>> taken_;
};

// Serves a single Paint: margins, mark room, active series and waiting marks are only ever added
// to, so a second run on the same object would start from the first one's leftovers.
class TPainter {
public:
  TPainter(TCustomChart &chart, TCanvas &canvas, const TRect &rect) : chart_(chart), c_(canvas), rect_(rect) {}
  void Paint();

private:
  // Background, title, foot, legend: what is left for the plot.
  TRect PaintFrame();
  void PaintTitle(TChartTitle &title, TRect &room, bool top);
  // At most limit entries: a legend shows no more than fit.
  std::vector<TLegendEntry> LegendEntries(size_t limit) const;
  void PaintLegend(TRect &room);
  void ComputeScales();
  void FitScale(TChartAxisScale &scale, const TChartAxis &axis, int length, bool vertical);
  void PaintWalls();
  void PaintAxes();
  void PaintSeriesInDepth();
  void PaintSeries(TChartSeries &series, int barIndex, int barCount);
  void PaintLine(TChartSeries &series, bool area);
  void PaintPointers(TCustomSeries &series);
  void PaintBars(TCustomBarSeries &series, int barIndex, int barCount);
  void PaintPie(TPieSeries &series, const TRect &room);
  void PaintGantt(TGanttSeries &series);
  void PaintArrows(TArrowSeries &series);
  void PaintBubbles(TBubbleSeries &series);
  void PaintShape(TChartShape &series);
  // The mark's box stands ArrowLength away from (x, y) in the direction
  // (ux, uy), a unit vector (up by default), joined to the point by a line.
  void PaintMark(TChartSeries &series, int index, int x, int y, double ux = 0, double uy = -1);
  QString MarkText(TChartSeries &series, int index) const;
  // Whether the series' marks stand above their points (bars: above the bars).
  static bool MarksStandAbove(TChartSeries &series);
  // The height that the marks standing above their points take over the
  // highest one: the plot keeps it free below the title.
  int MarkRoomAbove();
  // Half the widest mark centred over a point on the plot's left or right
  // edge: the positions keep that far clear of the edges.
  int MarkRoomBeside();
  // The room the bars' marks take beyond the bars' ends: below the negative
  // upright bars, left and right of the lying ones.
  void BarMarkRoom();

  void Fill(TColor color, TColor penColor = clNone);
  // Outlined in the fill colour at half its brightness, so neighbouring faces of one colour stay
  // apart.
  void Poly(const std::vector<TPoint> &points, TColor color) {
    Fill(color, Darker(color, 50));
    c_.Polygon(points);
  }
  // The clear brush keeps the text from painting a background over what lies below. Brush and font
  // stay changed afterwards, so callers set theirs again before they draw or measure on. The
  // const_cast is there because Assign takes a non-const pointer.
  void Text(int x, int y, const QString &text, const TFont &font) {
    c_.Brush()->SetStyle(bsClear);
    c_.Font()->Assign(const_cast<TFont *>(&font));
    c_.TextOut(x, y, text);
  }
  // A bar face and, in 3D, its top and side.
  void Box(const TRect &r, TColor color, bool dark3D);
  // A line drawn in depth: a band from the points to the points moved back
  // by the depth, filled segment by segment and outlined once along each edge.
  void Ribbon(const std::vector<TPoint> &points, TColor color);

  // The margins move the ends of the scale inwards, not the plot's edges, so the smallest value
  // stands a little inside the plot when pointers or marks need the room.
  double XPos(double v) const {
    return Pos(horizontal_, plot_.Left + marginX_ + markLeft_, plot_.Right - marginX_ - markRight_, v);
  }
  // Runs from the bottom to the top, because pixels count downwards while values grow upwards.
  double YPos(double v) const { return Pos(vertical_, plot_.Bottom - marginY_ - markBelow_, plot_.Top + marginY_, v); }
  // Linear: on a scale of 0 to 50 laid over pixels 100 to 300, the value 20 lands at 180. A scale
  // whose ends were swapped for an inverted axis needs no special case.
  static double Pos(const TChartAxisScale &s, int from, int to, double v) {
    return from + (v - s.minimum) / s.Span() * (to - from);
  }
  // The spacing of neighbouring points along a value list, in pixels.
  double PointSpacing(const TChartValueList &positions, bool vertical) const;

  TCustomChart &chart_;
  TCanvas &c_;
  TRect rect_;
  // The front plane of the plot. PaintSeriesInDepth moves it back slice by slice while the series
  // are painted and then restores it.
  TRect plot_{};
  // How far the back plane is shifted right and up, 0 for a flat chart. PaintPointers and
  // PaintSeriesInDepth shrink both for a while; PaintPie just asks whether they are set.
  int dx_ = 0, dy_ = 0;
  // Room inside the plot for the pointers of the points on its edges.
  int marginX_ = 0, marginY_ = 0;
  // Room inside the plot for the bars' marks beyond the bars' ends.
  int markBelow_ = 0, markLeft_ = 0, markRight_ = 0;
  // While the series are painted inside the plot's clipping, their marks
  // wait to be written after them.
  struct TLaterMark {
    TChartSeries *series;
    int index, x, y;
    double ux, uy;
  };
  bool markingLater_ = false;
  std::vector<TLaterMark> laterMarks_;
  TChartAxisScale horizontal_, vertical_;
  // The active series in the chart's order, borrowed from it.
  std::vector<TChartSeries *> active_;
  // Horizontal bars put the values on the horizontal axis, the categories on the vertical one.
  bool horizontalBars_ = false;
};

// Sets brush and pen completely each time, as the drawing in between changes them. Without a pen
// colour the shape gets no outline; the width goes back to 1 because PaintLine may have left a
// thicker pen.
void TPainter::Fill(TColor color, TColor penColor) {
  c_.Brush()->SetStyle(bsSolid);
  c_.Brush()->SetColor(color);
  c_.Pen()->SetStyle(penColor == clNone ? psClear : psSolid);
  c_.Pen()->SetWidth(1);
  if (penColor != clNone)
    c_.Pen()->SetColor(penColor);
}

TRect TPainter::PaintFrame() {
  TRect room = rect_;
  if (chart_.Color() != clNone) {
    Fill(chart_.Color());
    c_.FillRect(room);
  }
  // Whatever their size, bevels show as one grey outline.
  if (chart_.BevelOuter() > 0 || chart_.BevelInner() > 0) {
    c_.Brush()->SetStyle(bsClear);
    c_.Pen()->SetStyle(psSolid);
    c_.Pen()->SetColor(clGray);
    c_.Rectangle(room);
  }
  const int w = room.Width(), h = room.Height();
  // The percentages are taken of the full size: a chart 400 wide with a margin of 3 loses 12
  // pixels on that side.
  room = Rect(room.Left + w * chart_.MarginLeft() / 100, room.Top + h * chart_.MarginTop() / 100,
              room.Right - w * chart_.MarginRight() / 100, room.Bottom - h * chart_.MarginBottom() / 100);
  // Title and foot shrink room before the legend is placed, so a legend at the side is centred
  // between them.
  PaintTitle(*chart_.Title(), room, true);
  PaintTitle(*chart_.Foot(), room, false);
  PaintLegend(room);
  return room;
}

void TPainter::PaintTitle(TChartTitle &title, TRect &room, bool top) {
  if (!title.Visible() || title.Text().isEmpty())
    return;
  const QStringList lines = title.Text().split(QLatin1Char('\n'));
  c_.Font()->Assign(title.Font());
  const int lineHeight = c_.TextHeight(u"Wg");
  // The foot starts high enough for its last line to end at the bottom of room.
  int y = top ? room.Top : room.Bottom - lineHeight * int(lines.size());
  for (const QString &line : lines) {
    const QString text = line.trimmed();
    Text(room.Left + (room.Width() - c_.TextWidth(text)) / 2, y, text, *title.Font());
    y += lineHeight;
  }
  // Half a line is left as a gap: two lines of 16 pixels take 40 from room, which the caller sees
  // changed.
  const int used = lineHeight * int(lines.size()) + lineHeight / 2;
  (top ? room.Top += used : room.Bottom -= used);
}

std::vector<TLegendEntry> TPainter::LegendEntries(size_t limit) const {
  std::vector<TLegendEntry> entries;
  const TChartLegend &legend = *chart_.Legend();
  TLegendStyle style = legend.LegendStyle();
  // A single active series is explained point by point, several by their names. With none active
  // the series branch returns an empty list.
  if (style == lsAuto)
    style = active_.size() == 1 ? lsValues : lsSeries;
  if (style == lsSeries || style == lsLastValues) {
    for (TChartSeries *series : active_) {
      if (!series->ShowInLegend())
        continue;
      QString text = series->DisplayTitle();
      // Puts the last point's value in front of the title; a series without points keeps the bare
      // title.
      if (style == lsLastValues && series->Count() > 0)
        text = series->FormatValue(series->MandatoryValueList()->Value(series->Count() - 1),
                                   *series->MandatoryValueList()) + QLatin1Char(' ') + text;
      entries.push_back({series->SeriesColor(), text});
      if (entries.size() >= limit)
        break;
    }
    return entries;
  }
  if (active_.empty() || !active_.front()->ShowInLegend())
    return entries;
  // The values style lists the first active series alone.
  TChartSeries &series = *active_.front();
  const TChartValueList &values = *series.MandatoryValueList();
  // Shares are taken of the absolute values, so -10 and 30 give 25 and 75 percent. The sum runs
  // over all points, also those beyond the limit, so the percentages stay shares of the whole.
  double total = 0;
  for (int i = 0; i < series.Count(); ++i)
    total += std::fabs(values.Value(i));
  for (int i = 0; i < series.Count() && entries.size() < limit; ++i) {
    const QString value = series.FormatValue(values.Value(i), values);
    const QString percent = FormatFloat(series.PercentFormat(), total ? std::fabs(values.Value(i)) / total * 100 : 0);
    const QString &label = series.Labels(i);
    QString text;
    switch (legend.TextStyle()) {
    case ltsPlain: text = label.isEmpty() ? value : label; break;
    case ltsLeftValue: text = value + QLatin1Char(' ') + label; break;
    case ltsRightValue: text = label + QLatin1Char(' ') + value; break;
    case ltsLeftPercent: text = percent + QLatin1Char(' ') + label; break;
    case ltsRightPercent: text = label + QLatin1Char(' ') + percent; break;
    case ltsXValue: text = series.FormatValue(series.XValues()->Value(i), *series.XValues()); break;
    }
    // Trimming removes the blank that an empty label leaves beside the value or percentage.
    entries.push_back({series.ValueColor(i), text.trimmed()});
  }
  return entries;
}

void TPainter::PaintLegend(TRect &room) {
  const TChartLegend &legend = *chart_.Legend();
  if (!legend.Visible())
    return;
  c_.Font()->Assign(legend.Font());
  const int lineHeight = c_.TextHeight(u"Wg") + 2;
  // An upper bound found before any text is measured, counting 40 pixels as the narrowest column:
  // a room of 400 by 300 with 18-pixel lines allows 16 * 10 = 160 entries. It keeps a series of
  // many thousand points from having each text measured.
  const int fitting = std::max(1, room.Height() / std::max(1, lineHeight)) * std::max(1, room.Width() / 40);
  const std::vector<TLegendEntry> entries = LegendEntries(size_t(fitting));
  if (entries.empty())
    return;
  const int box = lineHeight - 4;
  int textWidth = 0;
  for (const TLegendEntry &entry : entries)
    textWidth = std::max(textWidth, c_.TextWidth(entry.text));
  const bool vertical = legend.Alignment() == laLeft || legend.Alignment() == laRight;
  const int itemWidth = box + 6 + textWidth + 6;
  const int width = vertical ? itemWidth + 4 : std::min(room.Width(), itemWidth * int(entries.size()) + 4);
  // In a room 400 wide, six items of 90 would need 544; the width is capped at 400, four fit in a
  // row and the items take two rows.
  const int perRow = vertical ? 1 : std::max(1, (width - 4) / itemWidth);
  const int rows = (int(entries.size()) + perRow - 1) / perRow;
  const int height = std::min(room.Height(), rows * lineHeight + 4);
  TRect frame;
  // The cases place the frame and take its size plus a gap of 8 from room. The zeros are
  // placeholders: the right and bottom edges are set from width and height after the switch.
  switch (legend.Alignment()) {
  case laRight:
    frame = Rect(room.Right - width, room.Top + (room.Height() - height) / 2, room.Right, 0);
    room.Right = frame.Left - 8;
    break;
  case laLeft:
    frame = Rect(room.Left, room.Top + (room.Height() - height) / 2, room.Left + width, 0);
    room.Left = frame.Right + 8;
    break;
  case laTop:
    frame = Rect(room.Left + (room.Width() - width) / 2, room.Top, 0, 0);
    room.Top += height + 8;
    break;
  case laBottom:
    frame = Rect(room.Left + (room.Width() - width) / 2, room.Bottom - height, 0, 0);
    room.Bottom -= height + 8;
    break;
  }
  frame.Right = frame.Left + width;
  frame.Bottom = frame.Top + height;
  // Painted before the frame, which then covers all of the shadow but its right and lower strip.
  if (legend.ShadowSize() > 0) {
    Fill(clGray);
    c_.FillRect(Rect(frame.Left + legend.ShadowSize(), frame.Top + legend.ShadowSize(),
                     frame.Right + legend.ShadowSize(), frame.Bottom + legend.ShadowSize()));
  }
  Fill(legend.Color() == clNone ? clWhite : legend.Color(), clBlack);
  c_.Rectangle(frame);
  for (size_t i = 0; i < entries.size(); ++i) {
    const int x = frame.Left + 4 + int(i) % perRow * itemWidth, y = frame.Top + 2 + int(i) / perRow * lineHeight;
    // The frame's height was capped to the room, so rows that no longer fit are left out.
    if (y + lineHeight > frame.Bottom + 1)
      break;
    Fill(entries[i].color, clBlack);
    c_.Rectangle(x, y + 2, x + box, y + 2 + box);
    Text(x + box + 6, y + 1, entries[i].text, *legend.Font());
  }
}

} // namespace

// Picks a step of 1, 2, 5 or 10 times a power of ten that needs no more than about maxLabels
// labels, and widens the range to whole steps when roundRange is set. For 0 to 87 with 6 labels
// the raw step is 14.5, the chosen one 20 and the rounded range 0 to 100.
void ChooseAxisSteps(TChartAxisScale &scale, int maxLabels, bool roundRange) {
  if (scale.maximum < scale.minimum)
    std::swap(scale.minimum, scale.maximum);
  // An empty range would make the raw step 0, which has no logarithm. A lone 50 becomes 45 to 55,
  // a lone 0 becomes -1 to 1.
  if (scale.maximum == scale.minimum) {
    const double pad = scale.minimum == 0 ? 1 : std::fabs(scale.minimum) * 0.1;
    scale.minimum -= pad;
    scale.maximum += pad;
  }
  const double raw = (scale.maximum - scale.minimum) / std::max(1, maxLabels);
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  // Stands if rounding lets none of the factors reach the raw step.
  double step = magnitude * 10;
  for (double factor : {1.0, 2.0, 5.0, 10.0})
    if (magnitude * factor >= raw) {
      step = magnitude * factor;
      break;
    }
  // Dates count in days. A raw step of more than an hour but a chosen one of less than a day
  // becomes a whole day; closer ranges keep their fraction of a day.
  if (scale.dateTime && step < 1 && raw > 1.0 / 24)
    step = 1;
  scale.increment = step;
  if (roundRange) {
    // The small tolerance keeps an end that already lies on a step where it is: 0.3 / 0.1 comes
    // out just under 3, and a bare floor would move the minimum down a whole step.
    scale.minimum = std::floor(scale.minimum / step + 1e-9) * step;
    scale.maximum = std::ceil(scale.maximum / step - 1e-9) * step;
  }
}

QString AxisLabel(const TChartAxis &axis, const TChartAxisScale &scale, double value) {
  if (scale.dateTime)
    return axis.DateTimeFormat().isEmpty() ? DateToStr(value) : FormatDateTime(axis.DateTimeFormat(), value);
  // A tick computed as first + i * increment can miss zero by a rounding error; it is pulled back
  // to a clean 0. The format below shows at most three decimals.
  if (std::fabs(value) < scale.increment * 1e-9)
    value = 0;
  return FormatFloat(QStringLiteral("#,##0.###"), value);
}

namespace {

void TPainter::ComputeScales() {
  // The limits start reversed, so the first value sets both. If they are still reversed at the
  // end, no series on axes had a point.
  double hMin = std::numeric_limits<double>::max(), hMax = -hMin, vMin = hMin, vMax = -hMin;
  auto widen = [](double &lo, double &hi, double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  };
  bool bars = false, ganttRows = false;
  for (TChartSeries *series : active_) {
    if (!series->UsesAxes() || series->Count() == 0)
      continue;
    // Series that lie on their side have their positions on the vertical axis and their values on
    // the horizontal one.
    const bool swap = series->HorizontalValues();
    const TChartValueList &positions = *series->XValues(), &values = *series->YValues();
    (swap ? vertical_ : horizontal_).dateTime |= positions.DateTime();
    (swap ? horizontal_ : vertical_).dateTime |= values.DateTime();
    const bool bar = dynamic_cast<TCustomBarSeries *>(series) != nullptr;
    bars |= bar && !swap;
    horizontalBars_ |= bar && swap;
    for (int i = 0; i < series->Count(); ++i) {
      double x = positions.Value(i), y = values.Value(i);
      if (swap)
        std::swap(x, y);
      widen(hMin, hMax, x);
      widen(vMin, vMax, y);
    }
    // Zero belongs to the range because bars grow from it: values from 40 to 60 give a scale from
    // 0 to 60.
    if (bar)
      swap ? widen(hMin, hMax, 0) : widen(vMin, vMax, 0);
    if (auto *gantt = dynamic_cast<TGanttSeries *>(series)) {
      for (int i = 0; i < gantt->Count(); ++i)
        widen(hMin, hMax, gantt->EndValues()->Value(i));
      // The tasks' names stand at their rows.
      if (vertical_.texts.empty())
        for (int i = 0; i < gantt->Count(); ++i)
          if (!gantt->Labels(i).isEmpty())
            vertical_.texts.emplace_back(values.Value(i), gantt->Labels(i));
      // Room for the bars' height above the top and below the bottom row.
      ganttRows = true;
    }
    // The arrows' end points count as well, or heads could fall outside the scale.
    if (auto *arrows = dynamic_cast<TArrowSeries *>(series))
      for (int i = 0; i < arrows->Count(); ++i) {
        widen(hMin, hMax, arrows->EndXValues()->Value(i));
        widen(vMin, vMax, arrows->EndYValues()->Value(i));
      }
    if (auto *bubbles = dynamic_cast<TBubbleSeries *>(series))
      for (int i = 0; i < bubbles->Count(); ++i) {
        // The radius is in axis units, so the bubble's rim, not just its centre, widens the range
        // both ways.
        const double r = std::fabs(bubbles->RadiusValues()->Value(i));
        widen(vMin, vMax, values.Value(i) + r);
        widen(vMin, vMax, values.Value(i) - r);
        widen(hMin, hMax, positions.Value(i) + r);
        widen(hMin, hMax, positions.Value(i) - r);
      }
    // The first series with labels gives the category axis its texts.
    TChartAxisScale &categories = swap ? vertical_ : horizontal_;
    // Dates are labelled by their format instead of texts. Shapes write their labels inside
    // themselves, and gantt labels name rows, which was settled above.
    if (categories.texts.empty() && !positions.DateTime() && !dynamic_cast<TChartShape *>(series) &&
        !dynamic_cast<TArrowSeries *>(series) && !dynamic_cast<TGanttSeries *>(series))
      for (int i = 0; i < series->Count(); ++i)
        if (!series->Labels(i).isEmpty())
          categories.texts.emplace_back(positions.Value(i), series->Labels(i));
  }
  // Without a point both scales keep the range they were created with and are marked unused.
  horizontal_.used = vertical_.used = hMin <= hMax;
  if (!horizontal_.used)
    return;
  horizontal_.minimum = hMin;
  horizontal_.maximum = hMax;
  vertical_.minimum = vMin;
  vertical_.maximum = vMax;
  // Bars stand in the middle of their category's room.
  if (bars) {
    // Positions 0 to 3 become -0.5 to 3.5, so the outer bars are not cut in half at the plot's
    // edges.
    horizontal_.minimum -= 0.5;
    horizontal_.maximum += 0.5;
  }
  if (horizontalBars_ || ganttRows) {
    vertical_.minimum -= 0.5;
    vertical_.maximum += 0.5;
  }
}

// Settles one scale's range and step from the axis settings and the pixels available. It changes
// the canvas font and has to run before anything is placed with XPos or YPos on that scale.
void TPainter::FitScale(TChartAxisScale &scale, const TChartAxis &axis, int length, bool vertical) {
  if (!axis.Automatic()) {
    scale.minimum = axis.Minimum();
    scale.maximum = axis.Maximum();
  }
  c_.Font()->Assign(axis.LabelsFont());
  // A label gets twice the digit height on a vertical axis, six digits and a gap on a horizontal
  // one. With digits 14 high, 300 pixels hold 10 labels.
  const int room = vertical ? c_.TextHeight(u"0") * 2 : c_.TextWidth(u"000000") + 8;
  const int maxLabels = std::max(2, length / std::max(1, room));
  const double lo = scale.minimum, hi = scale.maximum;
  // Only the value axis widens to whole steps; positions keep their range.
  const bool valueAxis = vertical != horizontalBars_;
  // Values are on the vertical axis, or on the horizontal one when bars lie on their side. An axis
  // with fixed limits or with texts is not rounded either.
  ChooseAxisSteps(scale, maxLabels, axis.Automatic() && scale.texts.empty() && valueAxis);
  // The axis' own increment is taken unless it would cut the range into more than 500 steps: for a
  // span of 1000 it has to be at least 2. Otherwise the computed step stays.
  if (axis.Increment() > 0 && axis.Increment() * 500 >= scale.Span())
    scale.increment = axis.Increment();
  // Texts stand at their own positions, so the range goes back to what it was before
  // ChooseAxisSteps.
  if (!scale.texts.empty()) {
    scale.minimum = lo;
    scale.maximum = hi;
  }
  // Done last, since ChooseAxisSteps would put swapped ends back in order.
  if (axis.Inverted())
    std::swap(scale.minimum, scale.maximum);
}

// The smallest distance between neighbours in the list sets the spacing: positions 1, 2, 4 give 1.
// Equal neighbours are passed over, as bars would get no width, and a single point counts as one
// unit wide.
double TPainter::PointSpacing(const TChartValueList &positions, bool vertical) const {
  double spacing = std::numeric_limits<double>::max();
  for (int i = 1; i < positions.Count(); ++i) {
    const double d = std::fabs(positions.Value(i) - positions.Value(i - 1));
    if (d > 0)
      spacing = std::min(spacing, d);
  }
  if (spacing == std::numeric_limits<double>::max())
    spacing = 1;
  // Taking the difference of two positions cancels the plot's offset; the absolute value covers
  // the upward axis and inverted ones.
  return std::fabs(vertical ? YPos(spacing) - YPos(0) : XPos(spacing) - XPos(0));
}

void TPainter::PaintWalls() {
  // The front plane shifted by the depth; in a flat chart the two are the same.
  const TRect back = Rect(plot_.Left + dx_, plot_.Top - dy_, plot_.Right + dx_, plot_.Bottom - dy_);
  auto wallColor = [](TChartWall &wall) {
    return wall.Color() != clNone ? wall.Color() : wall.Brush()->Color();
  };
  TChartWall &backWall = *chart_.BackWall();
  if (backWall.Visible()) {
    if (backWall.Brush()->Style() == bsClear && backWall.Color() == clNone) {
      c_.Brush()->SetStyle(bsClear);
      c_.Pen()->SetStyle(psSolid);
      c_.Pen()->SetColor(clBlack);
    } else {
      Fill(wallColor(backWall), clBlack);
    }
    c_.Rectangle(back);
  }
  // Without depth the left and bottom walls have no area.
  if (dx_ == 0 && dy_ == 0)
    return;
  TChartWall &left = *chart_.LeftWall();
  if (left.Visible()) {
    const TColor color = wallColor(left);
    // A slanted strip between the front plane's left edge and the back wall's.
    Poly({Point(plot_.Left, plot_.Top), Point(back.Left, back.Top), Point(back.Left, back.Bottom),
          Point(plot_.Left, plot_.Bottom)},
         left.Dark3D() ? Darker(color, 10) : color);
  }
  TChartWall &bottom = *chart_.BottomWall();
  if (bottom.Visible()) {
    const TColor color = wallColor(bottom);
    Poly({Point(plot_.Left, plot_.Bottom), Point(back.Left, back.Bottom), Point(back.Right, back.Bottom),
          Point(plot_.Right, plot_.Bottom)},
         bottom.Dark3D() ? Darker(color, 10) : color);
  }
}

void TPainter::PaintAxes() {
  TChartAxis &left = *chart_.LeftAxis(), &bottom = *chart_.BottomAxis();
  c_.Pen()->SetWidth(1);
  // Calls visit for each text at its own position, or for each whole step in the range with an
  // empty text, which the callers then replace by the formatted value.
  auto ticks = [&](const TChartAxisScale &scale, auto visit) {
    if (!scale.texts.empty()) {
      for (const auto &[position, text] : scale.texts)
        visit(position, text);
      return;
    }
    const double lo = std::min(scale.minimum, scale.maximum), hi = std::max(scale.minimum, scale.maximum);
    // The first multiple of the step inside the range: from 3 with a step of 5 it is 5. Using the
    // smaller end makes this work on an inverted scale too.
    const double first = std::ceil(lo / scale.increment - 1e-9) * scale.increment;
    // Each tick is computed from the first one, so rounding errors do not add up. The count is
    // capped at 1000 in case the step is tiny against the range.
    for (int i = 0; i < 1000; ++i) {
      const double v = first + i * scale.increment;
      if (v > hi + scale.increment * 1e-9)
        break;
      visit(v, QString());
    }
  };
  if (left.Visible()) {
    TAxisLabelRoom room;
    ticks(vertical_, [&](double v, QString text) {
      const int y = Round(YPos(v));
      // The grid line runs on the back wall, hence the shift; the tick below stands at the front
      // plane.
      if (left.Grid()->Style() != psClear) {
        c_.Pen()->Assign(left.Grid());
        c_.MoveTo(plot_.Left + dx_, y - dy_);
        c_.LineTo(plot_.Right + dx_, y - dy_);
      }
      c_.Pen()->Assign(left.Axis());
      c_.MoveTo(plot_.Left - left.TickLength(), y);
      c_.LineTo(plot_.Left, y);
      if (left.Labels() && left.LabelStyle() != talNone) {
        if (text.isEmpty())
          text = AxisLabel(left, vertical_, v);
        c_.Font()->Assign(left.LabelsFont());
        const int top = y - c_.TextHeight(text) / 2;
        // A label that finds no room is dropped, while its grid line and tick are already drawn.
        if (room.Take(top, top + c_.TextHeight(text) - 1))
          Text(plot_.Left - left.TickLength() - 2 - c_.TextWidth(text), top, text, *left.LabelsFont());
      }
    });
    c_.Pen()->Assign(left.Axis());
    c_.MoveTo(plot_.Left, plot_.Top);
    c_.LineTo(plot_.Left, plot_.Bottom);
  }
  if (bottom.Visible()) {
    c_.Font()->Assign(bottom.LabelsFont());
    // Labels side by side keep one digit's width between them; those of the left axis stand above
    // each other and need no gap.
    TAxisLabelRoom room(c_.TextWidth(u"0"));
    ticks(horizontal_, [&](double v, QString text) {
      const int x = Round(XPos(v));
      if (bottom.Grid()->Style() != psClear) {
        c_.Pen()->Assign(bottom.Grid());
        c_.MoveTo(x + dx_, plot_.Top - dy_);
        c_.LineTo(x + dx_, plot_.Bottom - dy_);
      }
      c_.Pen()->Assign(bottom.Axis());
      c_.MoveTo(x, plot_.Bottom);
      c_.LineTo(x, plot_.Bottom + bottom.TickLength());
      if (bottom.Labels() && bottom.LabelStyle() != talNone) {
        if (text.isEmpty())
          text = AxisLabel(bottom, horizontal_, v);
        c_.Font()->Assign(bottom.LabelsFont());
        const int from = x - c_.TextWidth(text) / 2;
        if (room.Take(from, from + c_.TextWidth(text) - 1))
          Text(from, plot_.Bottom + bottom.TickLength() + 1, text, *bottom.LabelsFont());
      }
    });
    c_.Pen()->Assign(bottom.Axis());
    c_.MoveTo(plot_.Left, plot_.Bottom);
    c_.LineTo(plot_.Right, plot_.Bottom);
  }
  if (left.Visible() && !left.Title()->Caption().isEmpty()) {
    TFont font;
    font.Assign(left.Title()->Font());
    font.SetOrientation(900);
    c_.Font()->Assign(&font);
    const int w = c_.TextWidth(left.Title()->Caption());
    // The turned caption runs upwards from its start point, so it starts half its length below the
    // middle: in a plot 200 high a caption of 80 starts 140 below the top and ends at 60.
    Text(rect_.Left + 4, plot_.Top + (plot_.Height() + w) / 2, left.Title()->Caption(), font);
  }
  if (bottom.Visible() && !bottom.Title()->Caption().isEmpty()) {
    c_.Font()->Assign(bottom.Title()->Font());
    const QString &caption = bottom.Title()->Caption();
    // Placed one label line below the ticks, in the room that Paint added to bottomRoom for it.
    Text(plot_.Left + (plot_.Width() - c_.TextWidth(caption)) / 2, plot_.Bottom + bottom.TickLength() + 2 +
         c_.TextHeight(u"0"), caption, *bottom.Title()->Font());
  }
}

// Percentages are worked out as in LegendEntries, from absolute values over the whole series, so
// mark and legend agree. The label styles that combine two texts do not trim, unlike the legend.
QString TPainter::MarkText(TChartSeries &series, int index) const {
  const TChartValueList &values = *series.MandatoryValueList();
  const QString value = series.FormatValue(values.Value(index), values);
  const QString &label = series.Labels(index);
  double total = 0;
  for (int i = 0; i < series.Count(); ++i)
    total += std::fabs(values.Value(i));
  const QString percent =
      FormatFloat(series.PercentFormat(), total ? std::fabs(values.Value(index)) / total * 100 : 0);
  switch (series.Marks()->Style()) {
  case smsValue: return value;
  case smsPercent:
  case smsPercentTotal: return percent;
  case smsLabel:
  case smsLegend: return label.isEmpty() ? value : label;
  case smsLabelPercent:
  case smsLabelPercentTotal: return label + QLatin1Char(' ') + percent;
  case smsLabelValue: return label + QLatin1Char(' ') + value;
  case smsXValue: return series.FormatValue(series.XValues()->Value(index), *series.XValues());
  }
  return value;
}

void TPainter::PaintMark(TChartSeries &series, int index, int x, int y, double ux, double uy) {
  // Inside the plot's clipping the call is just noted. Paint clears the flag before it replays the
  // list; otherwise the replay would add to the list it is walking through.
  if (markingLater_) {
    laterMarks_.push_back({&series, index, x, y, ux, uy});
    return;
  }
  TSeriesMarks &marks = *series.Marks();
  const QString text = MarkText(series, index);
  if (text.isEmpty())
    return;
  c_.Font()->Assign(marks.Font());
  // The 4 and 2 pixels are the padding; the text is written 2 to the right and 1 down from the
  // box's corner.
  const int w = c_.TextWidth(text) + 4, h = c_.TextHeight(text) + 2;
  const int tipX = Round(x + ux * marks.ArrowLength()), tipY = Round(y + uy * marks.ArrowLength());
  // The box's side that faces the point touches the tip.
  const int left = Round(tipX - w / 2.0 + ux * w / 2.0), top = Round(tipY - h / 2.0 + uy * h / 2.0);
  // Straight up, the box spans from tipY - h to tipY, centred on tipX; for a direction to the
  // right it starts at tipX. Slanted directions fall in between, so the box slides round the tip.
  const TRect box = Rect(left, top, left + w, top + h);
  c_.Pen()->SetStyle(psSolid);
  c_.Pen()->SetColor(clGray);
  c_.MoveTo(x, y);
  c_.LineTo(tipX, tipY);
  if (!marks.Transparent()) {
    Fill(marks.BackColor(), clGray);
    c_.Rectangle(box);
  }
  Text(box.Left + 2, box.Top + 1, text, *marks.Font());
}

bool TPainter::MarksStandAbove(TChartSeries &series) {
  // Gantt and arrow series draw no marks, a shape writes its text inside.
  const auto *bars = dynamic_cast<TCustomBarSeries *>(&series);
  // Lying bars are left out because their marks go sideways; BarMarkRoom makes room for those.
  // Pies fall out as they use no axes.
  return series.UsesAxes() && series.Marks()->Visible() && !(bars && bars->HorizontalValues()) &&
         !dynamic_cast<TGanttSeries *>(&series) && !dynamic_cast<TArrowSeries *>(&series) &&
         !dynamic_cast<TChartShape *>(&series);
}

int TPainter::MarkRoomAbove() {
  int room = 0;
  for (TChartSeries *series : active_) {
    if (!MarksStandAbove(*series))
      continue;
    c_.Font()->Assign(series->Marks()->Font());
    // Arrow plus the height of the mark's box as PaintMark builds it: 8 + 14 + 2 = 24. It is kept
    // free whether or not the highest point needs it, as the scales are not consulted here.
    room = std::max(room, std::max(0, series->Marks()->ArrowLength()) + c_.TextHeight(u"Wg") + 2);
  }
  return room;
}

int TPainter::MarkRoomBeside() {
  int room = 0;
  for (TChartSeries *series : active_) {
    // Bars stand half a category in from the edges, with room of their own.
    if (!MarksStandAbove(*series) || dynamic_cast<TCustomBarSeries *>(series) || series->HorizontalValues())
      continue;
    c_.Font()->Assign(series->Marks()->Font());
    for (int i = 0; i < series->Count(); ++i) {
      const double x = series->XValues()->Value(i);
      // The exact comparison works because the limits are still the very values ComputeScales
      // copied from the points. For that reason Paint calls this before FitScale touches the
      // horizontal scale. Where bars widened the range by half a unit, no point equals a limit.
      if (x == horizontal_.minimum || x == horizontal_.maximum)
        room = std::max(room, (c_.TextWidth(MarkText(*series, i)) + 4 + 1) / 2 + 1);
    }
  }
  return room;
}

void TPainter::Ribbon(const std::vector<TPoint> &points, TColor color) {
  Fill(color);
  std::vector<TPoint> back;
  back.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    back.push_back(Point(points[i].X + dx_, points[i].Y - dy_));
    // Needs the previous point, so a single point gives no band.
    if (i > 0)
      c_.Polygon({points[i - 1], back[i - 1], back[i], points[i]});
  }
  c_.Pen()->SetStyle(psSolid);
  c_.Pen()->SetColor(Darker(color, 50));
  c_.Polyline(points);
  c_.Polyline(back);
}

void TPainter::Box(const TRect &r, TColor color, bool dark3D) {
  // Bars narrower than a few pixels show only their colour.
  if (r.Width() < 4 && r.Height() >= 0) {
    // An outline on both sides would leave no colour in so narrow a bar. It is at least one pixel
    // wide and high, so even a value of 0 leaves a trace.
    Fill(color);
    c_.FillRect(Rect(r.Left, r.Top, std::max(r.Right, r.Left + 1), std::max(r.Bottom, r.Top + 1)));
    return;
  }
  if (dx_ || dy_) {
    // With depth going right and up, the right side and the top are the faces in view; two shades
    // set them off from the front, which is painted last over their edges.
    const TColor side = dark3D ? Darker(color, 40) : color, top = dark3D ? Darker(color, 20) : color;
    Poly({Point(r.Right, r.Top), Point(r.Right + dx_, r.Top - dy_), Point(r.Right + dx_, r.Bottom - dy_),
          Point(r.Right, r.Bottom)},
         side);
    Poly({Point(r.Left, r.Top), Point(r.Left + dx_, r.Top - dy_), Point(r.Right + dx_, r.Top - dy_),
          Point(r.Right, r.Top)},
         top);
  }
  Poly({Point(r.Left, r.Top), Point(r.Right, r.Top), Point(r.Right, r.Bottom), Point(r.Left, r.Bottom)}, color);
}

void TPainter::PaintBars(TCustomBarSeries &series, int barIndex, int barCount) {
  const bool horizontal = series.HorizontalValues();
  const double room = PointSpacing(*series.XValues(), horizontal);
  const bool side = series.MultiBar() == mbSide && barCount > 1;
  // With 60 pixels between positions, a bar width of 70 percent and two series side by side, each
  // bar is 21 wide.
  const double width = room * series.BarWidthPercent() / 100.0 / (side ? barCount : 1);
  // Centres the group on its position: two bars of 21 are moved by -10.5 and +10.5. Other
  // arrangements keep the full width and stand in the same place.
  const double shift = side ? (barIndex - (barCount - 1) / 2.0) * width : 0;
  for (int i = 0; i < series.Count(); ++i) {
    const double position = series.XValues()->Value(i), value = series.YValues()->Value(i);
    TRect r;
    if (horizontal) {
      const double y = YPos(position) + shift;
      r = Rect(Round(XPos(std::min(0.0, value))), Round(y - width / 2), Round(XPos(std::max(0.0, value))),
               Round(y + width / 2));
    } else {
      const double x = XPos(position) + shift;
      // Spans from the zero line to the value: the larger of 0 and value gives the top, the
      // smaller the bottom, so negative bars hang down.
      r = Rect(Round(x - width / 2), Round(YPos(std::max(0.0, value))), Round(x + width / 2),
               Round(YPos(std::min(0.0, value))));
    }
    Box(r, series.ValueColor(i), series.Dark3D());
    // The mark stands at the bar's end, away from the zero line.
    if (series.Marks()->Visible()) {
      const bool negative = value < 0;
      if (horizontal)
        PaintMark(series, i, negative ? r.Left : r.Right, (r.Top + r.Bottom) / 2, negative ? -1 : 1, 0);
      else
        PaintMark(series, i, (r.Left + r.Right) / 2, negative ? r.Bottom : r.Top, 0, negative ? 1 : -1);
    }
  }
}

void TPainter::PaintLine(TChartSeries &series, bool area) {
  std::vector<TPoint> points;
  // Stairs add a corner for each point after the first.
  points.reserve(size_t(series.Count()) * 2);
  const bool stairs = dynamic_cast<TCustomSeries *>(&series) && static_cast<TCustomSeries &>(series).Stairs();
  for (int i = 0; i < series.Count(); ++i) {
    const TPoint p = Point(Round(XPos(series.XValues()->Value(i))), Round(YPos(series.YValues()->Value(i))));
    // A step goes across first and then up or down: from (10, 50) to (30, 20) it passes (30, 50).
    if (stairs && !points.empty())
      points.push_back(Point(p.X, points.back().Y));
    points.push_back(p);
  }
  if (points.empty())
    return;
  // Thinned keeps up to four points for a column, so below four a pixel there is little to gain.
  if (!stairs && points.size() > size_t(std::max(1, plot_.Width())) * 4)
    points = Thinned(points);
  const TColor color = series.SeriesColor();
  if (area) {
    // The fill goes down to zero, or to the nearest end of the scale when zero lies outside: on 20
    // to 80 it ends at 20. The ends are sorted first because clamp needs them in order and an
    // inverted axis swaps them.
    const int base = Round(YPos(std::clamp(0.0, std::min(vertical_.minimum, vertical_.maximum),
                                           std::max(vertical_.minimum, vertical_.maximum))));
    if (dx_ || dy_)
      Ribbon(points, Darker(color, 20));
    // Filled a segment at a time down to the base line, the outline drawn as
    // one line: one polygon of a thousand jagged corners fills far slower.
    Fill(color);
    for (size_t i = 1; i < points.size(); ++i)
      c_.Polygon({points[i - 1], points[i], Point(points[i].X, base), Point(points[i - 1].X, base)});
    c_.Pen()->SetStyle(psSolid);
    c_.Pen()->SetColor(Darker(color, 50));
    c_.Polyline(points);
  } else {
    const TPen *linePen = nullptr;
    if (auto *custom = dynamic_cast<TCustomSeries *>(&series))
      linePen = custom->LinePen();
    else if (auto *fast = dynamic_cast<TFastLineSeries *>(&series))
      linePen = fast->LinePen();
    // Hides just the line; PaintSeries still draws the pointers and marks.
    if (linePen && linePen->Style() == psClear)
      return;
    // Fast lines stay flat in a 3D chart too, without the cost of a band.
    if ((dx_ || dy_) && !dynamic_cast<TFastLineSeries *>(&series)) {
      Ribbon(points, color);
      return;
    }
    c_.Pen()->SetStyle(linePen ? linePen->Style() : psSolid);
    c_.Pen()->SetWidth(linePen ? std::max(1, linePen->Width()) : 1);
    c_.Pen()->SetColor(color);
    c_.Polyline(points);
  }
}

void TPainter::PaintPointers(TCustomSeries &series) {
  TSeriesPointer &pointer = *series.Pointer();
  if (!pointer.Visible())
    return;
  const int h = pointer.HorizSize(), v = pointer.VertSize();
  // A pointer's depth is its own size, not the plot's.
  const int plotDx = dx_, plotDy = dy_;
  // Box reads dx_ and dy_, so they are limited to the pointer's size here and put back after the
  // loop. A return in between would leave the plot with the wrong depth.
  dx_ = std::min(dx_, h);
  dy_ = std::min(dy_, v);
  for (int i = 0; i < series.Count(); ++i) {
    const int x = Round(XPos(series.XValues()->Value(i))), y = Round(YPos(series.YValues()->Value(i)));
    const TColor color = series.ValueColor(i);
    Fill(color, Darker(color, 50));
    switch (pointer.Style()) {
    case psCircle:
    case psSmallDot: c_.Ellipse(x - h, y - v, x + h + 1, y + v + 1); break;
    case psTriangle: c_.Polygon({Point(x - h, y + v), Point(x, y - v), Point(x + h, y + v)}); break;
    case psDownTriangle: c_.Polygon({Point(x - h, y - v), Point(x, y + v), Point(x + h, y - v)}); break;
    case psDiamond: c_.Polygon({Point(x, y - v), Point(x + h, y), Point(x, y + v), Point(x - h, y)}); break;
    case psCross:
    case psDiagCross:
    case psStar:
      // These styles have no area to fill, so the lines take the point's own colour instead of the
      // darker outline.
      c_.Pen()->SetColor(color);
      c_.MoveTo(x - h, y);
      c_.LineTo(x + h + 1, y);
      c_.MoveTo(x, y - v);
      c_.LineTo(x, y + v + 1);
      break;
    case psRectangle:
      if (dx_ && pointer.Draw3D())
        Box(Rect(x - h, y - v, x + h + 1, y + v + 1), color, true);
      else
        c_.Rectangle(x - h, y - v, x + h + 1, y + v + 1);
      break;
    }
  }
  dx_ = plotDx;
  dy_ = plotDy;
}

void TPainter::PaintPie(TPieSeries &series, const TRect &room) {
  const TChartValueList &values = *series.YValues();
  double total = 0;
  for (int i = 0; i < series.Count(); ++i)
    total += std::fabs(values.Value(i));
  // With nothing but zeros there are no shares to draw, and the division below would fail.
  if (total <= 0)
    return;
  // Each slice's span of angles, from the rotation on.
  std::vector<std::pair<double, double>> spans;
  // Angles are in radians and run anticlockwise, as the sine is subtracted from the downward Y. A
  // value of 25 out of 100 sweeps a quarter turn.
  double angle = series.RotationAngle() * std::numbers::pi / 180;
  for (int i = 0; i < series.Count(); ++i) {
    const double sweep = std::fabs(values.Value(i)) / total * 2 * std::numbers::pi;
    spans.emplace_back(angle, angle + sweep);
    angle += sweep;
  }
  // dx_ and dy_ say just whether there is depth; its size is half of Chart3DPercent of the height,
  // at least 4: 15 pixels for a height of 200 at 15 percent.
  const int depth = (dx_ || dy_) ? std::max(4, room.Height() * chart_.Chart3DPercent() / 200) : 0;
  // In 3D the pie leans back: its height shrinks.
  const double lean = depth ? 0.6 : 1;
  const double halfWidth = room.Width() / 2.0, halfHeight = (room.Height() - depth) / 2.0;
  double rx = halfWidth, ry = halfHeight;
  // The marks stand round the pie, each out in its slice's direction: the
  // pie takes the room they leave (a mark above or below needs no width).
  if (series.Marks()->Visible()) {
    c_.Font()->Assign(series.Marks()->Font());
    const int arrow = series.Marks()->ArrowLength();
    for (int i = 0; i < series.Count(); ++i) {
      const QString text = MarkText(series, i);
      if (text.isEmpty())
        continue;
      const double mid = (spans[size_t(i)].first + spans[size_t(i)].second) / 2;
      const double ux = std::fabs(std::cos(mid)), uy = std::fabs(std::sin(mid));
      const double w = c_.TextWidth(text) + 4, h = c_.TextHeight(text) + 2;
      // Along one direction the radius, the arrow and the mark's box must fit into half the room;
      // the box reaches w / 2 * (1 + ux) past the arrow's tip. With a half width of 150, an arrow
      // of 8 and a box of 40 pointing sideways, 102 remains. Nearly vertical marks are skipped, as
      // dividing by a tiny ux means nothing.
      if (ux > 0.01)
        rx = std::min(rx, (halfWidth - arrow * ux - w / 2 * (1 + ux)) / ux);
      if (uy > 0.01)
        ry = std::min(ry, (halfHeight - arrow * uy - h / 2 * (1 + uy)) / (uy * lean));
    }
  }
  // The smaller radius serves for both, so the circle fits either way; the lean still flattens it
  // in 3D.
  if (series.Circled())
    rx = ry = std::min(rx, ry);
  if (rx < 2 || ry < 2)
    return;
  const double cx = room.Left + halfWidth, cy = room.Top + halfHeight;
  const double ryTop = ry * lean;
  int biggest = 0;
  // Of equal slices the first is taken.
  for (int i = 1; i < series.Count(); ++i)
    if (std::fabs(values.Value(i)) > std::fabs(values.Value(biggest)))
      biggest = i;
  struct TSlice {
    double from, to, ox, oy;
  };
  std::vector<TSlice> slices;
  for (int i = 0; i < series.Count(); ++i) {
    const auto [from, to] = spans[size_t(i)];
    double ox = 0, oy = 0;
    if (i == biggest && series.ExplodeBiggest() > 0) {
      // The slice moves out along its middle by a percentage of the radius: 10 percent of 100 is
      // 10 pixels. The vertical part is scaled by ryTop / rx to match the flattened pie.
      const double mid = (from + to) / 2, shift = rx * series.ExplodeBiggest() / 100.0;
      ox = std::cos(mid) * shift;
      oy = -std::sin(mid) * shift * ryTop / rx;
    }
    slices.push_back({from, to, ox, oy});
  }
  auto arc = [&](const TSlice &s, double lift, std::vector<TPoint> &points) {
    // About one corner for two degrees, and two steps at the least, so a thin slice still gets an
    // arc. lift lowers the arc on the screen.
    const int steps = std::max(2, int((s.to - s.from) / (std::numbers::pi / 90)));
    for (int k = 0; k <= steps; ++k) {
      const double a = s.from + (s.to - s.from) * k / steps;
      points.push_back(Point(Round(cx + s.ox + std::cos(a) * rx), Round(cy + s.oy + lift - std::sin(a) * ryTop)));
    }
  };
  // The rims of all slices come before the top faces, which then cover the rims' parts at the
  // back.
  if (depth)
    for (int i = 0; i < series.Count(); ++i) {
      // The rim: the slice's front arc and the same arc lowered by the depth.
      std::vector<TPoint> rim;
      arc(slices[size_t(i)], 0, rim);
      std::vector<TPoint> lower;
      arc(slices[size_t(i)], depth, lower);
      // Appended backwards, so the outline runs round the rim without crossing itself.
      rim.insert(rim.end(), lower.rbegin(), lower.rend());
      Poly(rim, series.Dark3D() ? Darker(series.ValueColor(i), 40) : series.ValueColor(i));
    }
  for (int i = 0; i < series.Count(); ++i) {
    const TSlice &s = slices[size_t(i)];
    // Starts at the slice's own tip, the pie's centre moved out with an exploded slice.
    std::vector<TPoint> polygon{Point(Round(cx + s.ox), Round(cy + s.oy))};
    arc(s, 0, polygon);
    Fill(series.ValueColor(i), series.PiePen()->Style() == psClear ? clNone : series.PiePen()->Color());
    c_.Polygon(polygon);
  }
  if (series.Marks()->Visible())
    for (int i = 0; i < series.Count(); ++i) {
      // From the middle of the slice's rim outwards (below the rim in front).
      const TSlice &s = slices[size_t(i)];
      const double mid = (s.from + s.to) / 2, ux = std::cos(mid), uy = -std::sin(mid);
      // In the front half the line starts below the rim, so it does not cross the pie's side.
      const int x = Round(cx + s.ox + ux * rx), y = Round(cy + s.oy + uy * ryTop + (uy > 0 ? depth : 0));
      PaintMark(series, i, x, y, ux, uy);
    }
}

void TPainter::PaintGantt(TGanttSeries &series) {
  // Bars take 60 percent of the distance between rows and are at least 4 pixels high.
  const double height = std::max(4.0, PointSpacing(*series.YValues(), true) * 0.6);
  // Kept for the second loop, as a connection may lead to a task further down the list; drawn
  // then, the lines lie over the bars.
  std::vector<TRect> bars;
  for (int i = 0; i < series.Count(); ++i) {
    const double y = YPos(series.YValues()->Value(i));
    const TRect r = Rect(Round(XPos(series.StartValues()->Value(i))), Round(y - height / 2),
                         Round(XPos(series.EndValues()->Value(i))), Round(y + height / 2));
    bars.push_back(r);
    Box(r, series.ValueColor(i), true);
  }
  c_.Pen()->Assign(series.ConnectingPen());
  for (int i = 0; i < series.Count(); ++i) {
    // The next task is an index stored as a number. One outside the series, or the task itself,
    // means there is no connection.
    const int next = int(series.NextTask()->Value(i));
    if (next < 0 || next >= series.Count() || next == i)
      continue;
    const TRect &from = bars[size_t(i)], &to = bars[size_t(next)];
    const int midY = (from.Top + from.Bottom) / 2;
    c_.MoveTo(from.Right, midY);
    // Goes along the bar's middle to 4 pixels before the next bar, then up or down to that row,
    // then into the bar.
    c_.LineTo(to.Left - 4, midY);
    c_.LineTo(to.Left - 4, (to.Top + to.Bottom) / 2);
    c_.LineTo(to.Left, (to.Top + to.Bottom) / 2);
  }
}

void TPainter::PaintArrows(TArrowSeries &series) {
  for (int i = 0; i < series.Count(); ++i) {
    const double x0 = XPos(series.XValues()->Value(i)), y0 = YPos(series.YValues()->Value(i));
    const double x1 = XPos(series.EndXValues()->Value(i)), y1 = YPos(series.EndYValues()->Value(i));
    const TColor color = series.ValueColor(i);
    c_.Pen()->SetStyle(psSolid);
    c_.Pen()->SetWidth(1);
    c_.Pen()->SetColor(color);
    c_.MoveTo(Round(x0), Round(y0));
    c_.LineTo(Round(x1), Round(y1));
    const double length = std::hypot(x1 - x0, y1 - y0);
    // An arrow shorter than a pixel has no usable direction, and dividing by its length could
    // fail.
    if (length < 1)
      continue;
    const double ux = (x1 - x0) / length, uy = (y1 - y0) / length;
    const double back = series.ArrowHeight(), half = series.ArrowWidth() / 2.0;
    // The two rear corners lie back along the arrow and half the width to either side. For an
    // arrow to the right with its tip at (100, 50), height 10 and width 6, they are (90, 53) and
    // (90, 47).
    Poly({Point(Round(x1), Round(y1)), Point(Round(x1 - ux * back - uy * half), Round(y1 - uy * back + ux * half)),
          Point(Round(x1 - ux * back + uy * half), Round(y1 - uy * back - ux * half))},
         color);
  }
}

void TPainter::PaintBubbles(TBubbleSeries &series) {
  for (int i = 0; i < series.Count(); ++i) {
    const double x = XPos(series.XValues()->Value(i)), y = YPos(series.YValues()->Value(i));
    // The radius is measured on the vertical axis and used both ways, so bubbles are round
    // whatever the horizontal scale.
    const double r = std::fabs(YPos(series.YValues()->Value(i) + series.RadiusValues()->Value(i)) - y);
    const TColor color = series.ValueColor(i);
    Fill(color, Darker(color, 40));
    c_.Ellipse(Round(x - r), Round(y - r), Round(x + r), Round(y + r));
    if (series.Marks()->Visible())
      PaintMark(series, i, Round(x), Round(y - r));
  }
}

void TPainter::PaintShape(TChartShape &series) {
  if (series.Count() == 0)
    return;
  // The shape fills the rectangle around all its points. Comparing pixels instead of values gives
  // the right corners on inverted axes as well.
  double x0 = std::numeric_limits<double>::max(), x1 = -x0, y0 = x0, y1 = -x0;
  QStringList texts;
  for (int i = 0; i < series.Count(); ++i) {
    x0 = std::min(x0, XPos(series.XValues()->Value(i)));
    x1 = std::max(x1, XPos(series.XValues()->Value(i)));
    y0 = std::min(y0, YPos(series.YValues()->Value(i)));
    y1 = std::max(y1, YPos(series.YValues()->Value(i)));
    if (!series.Labels(i).isEmpty())
      texts << series.Labels(i);
  }
  const TRect r = Rect(Round(x0), Round(y0), Round(x1), Round(y1));
  Fill(series.SeriesColor(), series.Pen()->Style() == psClear ? clNone : series.Pen()->Color());
  const int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
  switch (series.Style()) {
  case chasRectangle: c_.Rectangle(r); break;
  case chasCircle: c_.Ellipse(r); break;
  case chasTriangle: c_.Polygon({Point(r.Left, r.Bottom), Point(cx, r.Top), Point(r.Right, r.Bottom)}); break;
  case chasDiamond:
    c_.Polygon({Point(cx, r.Top), Point(r.Right, cy), Point(cx, r.Bottom), Point(r.Left, cy)});
    break;
  }
  // The points' labels become one text in the middle of the shape, in the marks' font.
  const QString text = texts.join(QLatin1Char(' '));
  c_.Font()->Assign(series.Marks()->Font());
  Text(cx - c_.TextWidth(text) / 2, cy - c_.TextHeight(text) / 2, text, *series.Marks()->Font());
}

// The special kinds are tested first; whatever is left is drawn as a line or area, then its
// pointers and marks on top. PaintSeriesInDepth passes on series with axes alone, so a pie does
// not get here.
void TPainter::PaintSeries(TChartSeries &series, int barIndex, int barCount) {
  if (auto *bars = dynamic_cast<TCustomBarSeries *>(&series))
    return PaintBars(*bars, barIndex, barCount);
  if (auto *gantt = dynamic_cast<TGanttSeries *>(&series))
    return PaintGantt(*gantt);
  if (auto *arrows = dynamic_cast<TArrowSeries *>(&series))
    return PaintArrows(*arrows);
  if (auto *bubbles = dynamic_cast<TBubbleSeries *>(&series))
    return PaintBubbles(*bubbles);
  if (auto *shape = dynamic_cast<TChartShape *>(&series))
    return PaintShape(*shape);
  PaintLine(series, dynamic_cast<TAreaSeries *>(&series) != nullptr);
  if (TCustomSeries *custom = PointerSeries(series))
    PaintPointers(*custom);
  if (series.Marks()->Visible())
    for (int i = 0; i < series.Count(); ++i)
      PaintMark(series, i, Round(XPos(series.XValues()->Value(i))), Round(YPos(series.YValues()->Value(i))));
}

void TPainter::Paint() {
  TClipSaver clip(c_);
  c_.IntersectClipRect(rect_);
  for (int i = 0; i < chart_.SeriesCount(); ++i)
    if (chart_.Series(i)->Active())
      active_.push_back(chart_.Series(i));
  TRect room = PaintFrame();
  const bool axes = std::any_of(active_.begin(), active_.end(), [](TChartSeries *s) { return s->UsesAxes(); });
  if (!axes || active_.empty()) {
    // A mere sign to PaintPie that it has depth; no pixel shift is made from it.
    if (chart_.View3D())
      dx_ = dy_ = 1;
    for (TChartSeries *series : active_)
      if (auto *pie = dynamic_cast<TPieSeries *>(series))
        PaintPie(*pie, room);
    // A chart without active series still shows its empty walls, flat and without scales.
    if (active_.empty() && chart_.AxisVisible()) {
      plot_ = room;
      dx_ = dy_ = 0;
      PaintWalls();
    }
    return;
  }
  ComputeScales();
  const bool showAxes = chart_.AxisVisible();
  TChartAxis &left = *chart_.LeftAxis(), &bottom = *chart_.BottomAxis();
  c_.Font()->Assign(left.LabelsFont());
  const int textHeight = c_.TextHeight(u"0");
  int leftRoom = 0, bottomRoom = 0;
  if (showAxes && left.Visible()) {
    // Fitted over the whole height left, before the plot is known: the width of its labels decides
    // how much the plot gives up on the left.
    FitScale(vertical_, left, room.Height(), true);
    c_.Font()->Assign(left.LabelsFont());
    leftRoom = left.TickLength() + 4;
    // The labels at the two ends stand for all the formatted ones, as they are usually the
    // longest; the scale's own texts are each measured.
    for (double v : {vertical_.minimum, vertical_.maximum})
      leftRoom = std::max(leftRoom, left.TickLength() + 4 + c_.TextWidth(AxisLabel(left, vertical_, v)));
    for (const auto &[position, text] : vertical_.texts)
      leftRoom = std::max(leftRoom, left.TickLength() + 4 + c_.TextWidth(text));
    if (!left.Title()->Caption().isEmpty())
      leftRoom += textHeight + 4;
  } else {
    // A hidden axis takes no room, but its scale still places the series.
    FitScale(vertical_, left, room.Height(), true);
  }
  if (showAxes && bottom.Visible()) {
    bottomRoom = bottom.TickLength() + textHeight + 4;
    if (!bottom.Title()->Caption().isEmpty())
      bottomRoom += textHeight + 2;
  }
  const int markRoom = MarkRoomAbove();
  // At least half a line stays free above, as the top label is centred on the plot's upper edge.
  // The text height on the right leaves space for part of the last label.
  plot_ = Rect(room.Left + leftRoom, room.Top + std::max(textHeight / 2, markRoom), room.Right - textHeight,
               room.Bottom - bottomRoom);
  if (chart_.View3D()) {
    // A share of the shorter side: 15 percent of a plot 400 by 300 is 45. The plot then gives up
    // that much on the right and at the top, so that the back plane stays within the same room.
    const int depth = std::min(plot_.Width(), plot_.Height()) * chart_.Chart3DPercent() / 100;
    dx_ = dy_ = std::max(0, depth);
    plot_.Right -= dx_;
    plot_.Top += dy_;
  }
  // Too small for a plot; background, titles and legend are already painted.
  if (plot_.Width() < 4 || plot_.Height() < 4)
    return;
  // Pointers on the plot's edges show whole: the positions keep clear of them.
  for (TChartSeries *series : active_)
    if (TCustomSeries *custom = series->Count() > 0 ? PointerSeries(*series) : nullptr) {
      // The largest pointer decides, with one pixel more for its outline.
      marginX_ = std::max(marginX_, custom->Pointer()->HorizSize() + 1);
      marginY_ = std::max(marginY_, custom->Pointer()->VertSize() + 1);
    }
  // Has to come before the horizontal FitScale, which may change the limits that MarkRoomBeside
  // compares with.
  marginX_ = std::max(marginX_, MarkRoomBeside());
  BarMarkRoom();
  FitScale(horizontal_, bottom, plot_.Width(), false);
  if (showAxes && chart_.View3DWalls())
    PaintWalls();
  if (showAxes)
    PaintAxes();
  {
    // The series stay inside the plot; their marks, written after all of
    // them, only inside the chart, so a mark beside an edge is not cut.
    TClipSaver plotClip(c_);
    // Reaches above the plot by the depth and the room for marks, and to the right by the depth,
    // so back slices are not cut off.
    c_.IntersectClipRect(Rect(plot_.Left, plot_.Top - dy_ - std::max(textHeight * 2, markRoom), plot_.Right + dx_ + 1,
                              plot_.Bottom + 1));
    markingLater_ = true;
    PaintSeriesInDepth();
    markingLater_ = false;
  }
  // By now the plot's clipping has ended and the marks lie over every series. Their positions were
  // stored as pixels, so the slice shifts are already in them.
  for (const TLaterMark &mark : laterMarks_)
    PaintMark(*mark.series, mark.index, mark.x, mark.y, mark.ux, mark.uy);
}

// Raises the three mark margins that XPos and YPos subtract, so it has to run before anything is
// placed. Marks over positive upright bars get their room from MarkRoomAbove instead.
void TPainter::BarMarkRoom() {
  for (TChartSeries *series : active_) {
    auto *bars = dynamic_cast<TCustomBarSeries *>(series);
    if (!bars || !bars->Marks()->Visible())
      continue;
    c_.Font()->Assign(bars->Marks()->Font());
    const int arrow = std::max(0, bars->Marks()->ArrowLength());
    for (int i = 0; i < bars->Count(); ++i) {
      const bool negative = bars->YValues()->Value(i) < 0;
      if (bars->HorizontalValues())
        (negative ? markLeft_ : markRight_) =
            std::max(negative ? markLeft_ : markRight_, arrow + c_.TextWidth(MarkText(*bars, i)) + 4 + 1);
      else if (negative)
        markBelow_ = std::max(markBelow_, arrow + c_.TextHeight(u"Wg") + 2 + 1);
    }
  }
}

void TPainter::PaintSeriesInDepth() {
  // In 3D each series takes its own slice of the depth, the first in front,
  // except the bars, which stand side by side in one slice; the back slices
  // are painted first.
  struct TPlotted {
    TChartSeries *series;
    int barIndex, slice;
  };
  std::vector<TPlotted> plotted;
  // A line, two bar series and an area get slices 0, 1, 1 and 2: the first bar series opens a
  // slice that later ones share, and barIndex numbers them within the group.
  int barCount = 0, slices = 0, barSlice = -1;
  for (TChartSeries *series : active_) {
    if (!series->UsesAxes())
      continue;
    if (dynamic_cast<TCustomBarSeries *>(series)) {
      if (barSlice < 0)
        barSlice = slices++;
      plotted.push_back({series, barCount++, barSlice});
    } else {
      plotted.push_back({series, 0, slices++});
    }
  }
  if (!chart_.View3D()) {
    // Flat, there is no back: each series is painted over the ones before it.
    for (const TPlotted &entry : plotted)
      PaintSeries(*entry.series, entry.barIndex, barCount);
    return;
  }
  const TRect plot = plot_;
  const int depthX = dx_, depthY = dy_;
  // A depth of 45 shared by three slices gives each 15.
  if (slices > 1) {
    dx_ = depthX / slices;
    dy_ = depthY / slices;
  }
  for (int slice = slices - 1; slice >= 0; --slice)
    for (const TPlotted &entry : plotted)
      if (entry.slice == slice) {
        // The plot itself moves back with the slice, so XPos and YPos need not know about slices:
        // with 15 a slice, slice 2 is painted 30 pixels right and up.
        plot_ = Rect(plot.Left + slice * dx_, plot.Top - slice * dy_, plot.Right + slice * dx_,
                     plot.Bottom - slice * dy_);
        PaintSeries(*entry.series, entry.barIndex, barCount);
      }
  // The full plot and depth are put back for whatever is painted after the series.
  plot_ = plot;
  dx_ = depthX;
  dy_ = depthY;
}

} // namespace

// A fresh painter for each call, so nothing carries over from one painting to the next.
void PaintChart(TCustomChart &chart, TCanvas &canvas, const TRect &rect) { TPainter(chart, canvas, rect).Paint(); }

void TCustomChart::Paint(TCanvas &canvas, const TRect &rect) { PaintChart(*this, canvas, rect); }
