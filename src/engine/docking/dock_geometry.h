// The geometry decisions of dock sites and their splitters, without widgets:
// where the grip lies, what a press on it or a drag does to the site's size,
// and where a restored window fits on the screens that exist.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

// The edge of its parent a dock site lies along.
enum class TqlxDockSide { Top, Bottom, Left, Right };

// Top and bottom sites are sized by their height, left and right by their width.
inline bool SizedByHeight(TqlxDockSide side) { return side == TqlxDockSide::Top || side == TqlxDockSide::Bottom; }

// The grip of a splitter of width x height next to a site on side: 29 pixels
// along the splitter, centred, the splitter's full thickness.
QRect DockGripRect(TqlxDockSide side, int width, int height);
// A press within 20 pixels either side of the splitter's middle is on the grip.
bool OnDockGrip(TqlxDockSide side, int width, int height, QPoint point);
// The seven dots of the grip, three pixels apart, each the top-left of a 2 x 2 dot.
std::vector<QPoint> DockGripDots(TqlxDockSide side, int width, int height);

// A press on the grip: a site with a size collapses to 0 and remembers the
// size; a collapsed one comes back to the remembered size.
struct TqlxSiteSize {
  int size = 0;
  int restoreSize = 0;
};
TqlxSiteSize ToggleCollapsed(TqlxSiteSize current);
// The site's size after the splitter was dragged by offset (splitter
// coordinates): the site grows towards the parent's middle. Never below 0.
int DraggedSiteSize(TqlxDockSide side, int size, QPoint offset);

// Bounds moved (and shrunk when larger) onto the screen that holds their
// centre, else the one they overlap most, else the first; unchanged without
// screens.
QRect FitOnScreens(const QRect &bounds, const std::vector<QRect> &screens);
