// Ruler divisions: a small division per step, a medium one every `medium`-th and
// a major one, which may carry a label, every `major`-th.
#include "designer/rulers/ruler_layout.h"

#include "platform/rtl/conversions.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"

#include <algorithm>
#include <cmath>

namespace {

// A tenth of an inch at 96 pixels per inch.
constexpr double qx01in = 9.6;

struct TDivisions {
  int Major, Medium;
};

TDivisions DivisionsOf(TqlxRulerUnits units) { return units == ruPixels ? TDivisions{100, 50} : TDivisions{10, 5}; }

double RulerCharSize(bool vertical) { return vertical ? qx1CharY : qx1CharX; }

} // namespace

// The distance between two small divisions in screen pixels: at scale 2 an inch ruler steps by
// 19.2. A pixel ruler steps by one report pixel, which is the scale itself.
double RulerStep(TqlxRulerUnits units, double scale, bool vertical) {
  switch (units) {
  case ruCM: return scale * qx01cm;
  case ruInches: return scale * qx01in;
  case ruChars: return scale * RulerCharSize(vertical) / 10;
  case ruPixels: break;
  }
  return scale;
}

// Ten steps make one unit, so 48 pixels on an inch ruler are 48 / (9.6 * 10) = 0.5.
double RulerPosition(TqlxRulerUnits units, double position, bool vertical) {
  return units == ruPixels ? position : position / (RulerStep(units, 1, vertical) * 10);
}

TqlxRulerLayout LayoutRuler(const TqlxRulerSettings &ruler, const std::function<int(const QString &)> &textWidth) {
  TqlxRulerLayout layout;
  const int extent = ruler.Vertical ? ruler.Height : ruler.Width;
  layout.PageStart = ruler.Offset;
  layout.PageEnd = ruler.Size != 0 ? ruler.Size + ruler.Offset : extent;
  // The lower bound matters because lengths are divided by the step below.
  const double scale = ruler.Scale > MinRulerScale ? ruler.Scale : MinRulerScale;
  const double step = RulerStep(ruler.Units, scale, ruler.Vertical);
  const auto [major, medium] = DivisionsOf(ruler.Units);
  const bool pixels = ruler.Units == ruPixels;
  const double length = ruler.Size != 0 ? ruler.Size : extent + ruler.Start;
  // The screen position of division 0; scrolling by Start moves it left of the page area.
  int base = ruler.Offset - ruler.Start;
  // Shifts the divisions by half a character: 9.6 wide at scale 1 gives 4.8, rounded to 5.
  if (ruler.Units == ruChars)
    base += int(Round(RulerCharSize(ruler.Vertical) * scale / 2));

  const qint64 lastDivision = Round(length / step) + ruler.Start;
  const int labelWidth = textWidth(QString::number(pixels ? lastDivision : lastDivision / 10));
  const double majorPixels = step * major;
  // Thins out labels that would run together. With 96 pixels between major divisions, a label
  // wider than 144 shows on every fourth, one wider than 67.2 on every second, and a narrower one
  // on each.
  const int labelEvery = labelWidth > 1.5 * majorPixels ? 4 * major
                         : 0.7 * majorPixels < labelWidth ? 2 * major
                                                          : major;
  // Divisions left of the page area draw nothing, so the walk starts at the first visible one.
  const qint64 first = std::max<qint64>(0, qint64(std::floor((ruler.Offset - base) / step)) - 1);
  for (qint64 i = first;; ++i) {
    const double p = double(i) * step;
    if (p >= length)
      break;
    const int at = int(Round(p)) + base;
    if (p + base < ruler.Offset)
      continue;
    // A label takes the place of the mark.
    if (i % labelEvery == 0) {
      layout.Labels.push_back({at, QString::number(pixels ? i : i / 10)});
      continue;
    }
    // On an inch ruler division 10 without a label gets 6, division 5 gets 4 and division 3 gets
    // 2; a pixel ruler has no small marks.
    int mark = i % major == 0 ? 6 : i % medium == 0 ? 4 : pixels ? 0 : 2;
    // Small marks vanish once major divisions are closer than 41 pixels, medium ones below 21.
    if ((mark == 2 && majorPixels < 41) || (mark == 4 && majorPixels < 21))
      mark = 0;
    if (mark > 0)
      layout.Marks.push_back({at, mark});
  }
  // Reverses RulerPosition at the current scale: 0.5 inches at scale 1 is 0.5 * 9.6 * 10 = 48. A
  // marker before the page area leaves the layout's initial value.
  const double marker = ruler.Position * step * (pixels ? 1 : 10);
  if (marker + base >= ruler.Offset)
    layout.Marker = int(Round(marker)) + base;
  return layout;
}
