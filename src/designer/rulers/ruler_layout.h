// What a ruler beside the page shows, as a pure function of its settings: the
// page area, the division marks with their lengths, the labels and the marker
// line. The ruler widget only draws the result.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <vector>

// In the order of the designer's units (centimetres, inches, pixels, characters).
enum TqlxRulerUnits { ruCM, ruInches, ruPixels, ruChars };

// Scales at or below zero would give a division step that never advances.
inline constexpr double MinRulerScale = 0.01;

struct TqlxRulerSettings {
  int Offset = 0;          // pixel at which the page area begins
  double Scale = 1;        // zoom; kept at MinRulerScale or above by the setter
  int Start = 0;           // scroll amount: the scale's zero lies at Offset - Start
  TqlxRulerUnits Units = ruCM;
  double Position = 0;     // the marker, in major units (pixels for ruPixels)
  int Size = 0;            // length of the page area in pixels; 0: up to the control's end
  bool Vertical = false;
  int Width = 0, Height = 0;  // the control's size
};

struct TqlxRulerMark {
  int At;      // pixel along the ruler
  int Length;  // 2, 4 or 6
  bool operator==(const TqlxRulerMark &) const = default;
};

struct TqlxRulerLabel {
  int At;  // pixel along the ruler the label is centred on
  QString Text;
  bool operator==(const TqlxRulerLabel &) const = default;
};

struct TqlxRulerLayout {
  // The page area's extent along the ruler (pixels, end exclusive).
  int PageStart = 0, PageEnd = 0;
  std::vector<TqlxRulerMark> Marks;
  std::vector<TqlxRulerLabel> Labels;
  // The marker line's pixel along the ruler, when it lies on the page area.
  std::optional<int> Marker;
};

// Pixels between two small divisions at the given scale.
double RulerStep(TqlxRulerUnits units, double scale, bool vertical);
// A position in report units (pixels at 96 dpi) as the ruler's major units.
double RulerPosition(TqlxRulerUnits units, double position, bool vertical);
// textWidth measures a label in the ruler's font.
TqlxRulerLayout LayoutRuler(const TqlxRulerSettings &ruler, const std::function<int(const QString &)> &textWidth);
