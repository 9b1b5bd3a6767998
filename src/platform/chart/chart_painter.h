// Painting a chart on a canvas with its primitives only: background, title
// and foot, legend, walls, axes (categories, numbers or dates with automatic
// range, ticks, labels and grid), the series of every kind with their marks,
// and the 3D look as a depth offset. Pie slices are polygons.
#pragma once

#include "platform/graphics/geometry.h"

#include <QString>
#include <vector>

class TCanvas;
class TCustomChart;
class TChartAxis;

// The range and labels an axis shows.
struct TChartAxisScale {
  double minimum = 0, maximum = 1;
  double increment = 1;
  bool dateTime = false;
  // Category labels at their positions; empty for numeric labels.
  std::vector<std::pair<double, QString>> texts;
  bool used = false;

  double Span() const { return maximum > minimum ? maximum - minimum : 1; }
};

// Picks a step of 1, 2 or 5 times a power of ten for span so that at most
// maxLabels labels fit, and widens [minimum, maximum] to whole steps.
void ChooseAxisSteps(TChartAxisScale &scale, int maxLabels, bool roundRange);

// The label of value on an axis of that scale.
QString AxisLabel(const TChartAxis &axis, const TChartAxisScale &scale, double value);

void PaintChart(TCustomChart &chart, TCanvas &canvas, const TRect &rect);
