// What the workspace paints only at design time, checked on the painted pixels.
#include "designer/workspace/workspace_painter.h"

#include "designer/workspace/workspace_fixture.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image_list.h"
#include "objects/dialog_controls.h"
#include "platform/graphics/qt_surface.h"
#include "report/objects/memo_view.h"
#include "report/resources/resources.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

struct PainterFixture : WorkspaceFixture {
  QImage Paint() {
    // The image is not filled beforehand, so a pixel expected to be white also proves that the
    // workspace painted its page there.
    QImage image(ws.WorkspaceWidth(), ws.WorkspaceHeight(), QImage::Format_RGB32);
    TCanvas canvas(MakeImageSurface(&image));
    PaintWorkspace(canvas, ws);
    // The canvas would otherwise be destroyed only after the return value is formed, while still
    // holding a surface over the image.
    canvas.ReleaseSurface();
    return image;
  }
};

TEST_F(PainterFixture, InheritedObjectsCarryTheirMark) {
  Add<TqlxMemoView>(page, "Own", 40, 40, 100, 40);
  auto *inherited = Add<TqlxMemoView>(page, "Inherited", 40, 140, 100, 40);
  inherited->SetAncestorFlag(true);
  Reload();
  ws.SetShowGrid(false);
  // Must follow Reload, which sets the page to 794 by 1123; the smaller page keeps the painted
  // image small.
  ws.SetPageDimensions(400, 300, 0, 0, 0, 0);
  for (double scale : {1.0, 2.0}) {
    ws.SetScale(scale);
    const QImage painted = Paint();
    // Image 99 at (AbsLeft + 2, AbsTop + 1), scaled; compared where the picture is opaque.
    const TImageList &images = qlxResources().DesgnButtonsList();
    const QImage &mark = images.Image(99);
    // The bottom left pixel of the picture gives the colour treated as transparent.
    const QRgb transparent = mark.pixel(0, mark.height() - 1);
    int compared = 0;
    for (int y = 0; y < mark.height(); ++y)
      for (int x = 0; x < mark.width(); ++x) {
        if (mark.pixel(x, y) == transparent)
          continue;
        ++compared;
        // 42 is the left edge 40 plus 2, and 141 is the top 140 plus 1. At scale 2 the mark starts
        // at (84, 282), but x and y are added unscaled because the picture keeps its own size.
        const QPoint at(int(std::nearbyint(42 * scale)) + x, int(std::nearbyint(141 * scale)) + y);
        EXPECT_EQ(painted.pixel(at) & 0xFFFFFF, mark.pixel(x, y) & 0xFFFFFF) << scale << " " << x << "," << y;
        // The object of this report has none.
        const QPoint ownAt(at.x(), at.y() - int(std::nearbyint(100 * scale)));
        // The own object lies 100 units higher at the same left edge, so the same spot on it must
        // be plain white.
        EXPECT_EQ(painted.pixel(ownAt) & 0xFFFFFF, 0xFFFFFFu) << scale << " " << x << "," << y;
      }
    // Keeps the test from passing on a picture that is almost wholly transparent, where the loop
    // would compare next to nothing.
    ASSERT_GT(compared, 20);
  }
}

TEST_F(PainterFixture, ObjectsAndDialogControlsWithScriptEventsCarryTheRedMarker) {
  auto *printed = Add<TqlxMemoView>(page, "Printed", 40, 40, 100, 40);
  printed->SetOnBeforePrint("PrintedOnBeforePrint");
  auto *clicked = Add<TqlxButtonControl>(page, "Clicked", 40, 100, 75, 25);
  clicked->SetOnClick("ClickedOnClick");
  auto *keyed = Add<TqlxEditControl>(page, "Keyed", 40, 150, 75, 21);
  keyed->SetOnKeyPress("KeyedOnKeyPress");
  // The control without any event, to show that the marker comes from the script and not from the
  // kind of object.
  Add<TqlxButtonControl>(page, "Quiet", 40, 200, 75, 25);
  Reload();
  ws.SetShowGrid(false);
  ws.SetPageDimensions(400, 300, 0, 0, 0, 0);
  const QImage painted = Paint();
  // The marker's first stroke: 7 units down from (AbsLeft + 2, AbsTop + 1).
  for (auto [top, marked] : {std::pair{40, true}, {100, true}, {150, true}, {200, false}}) {
    int red = 0;
    // For the object at top 40 this reads column 42, rows 41 to 47, which makes 7 red pixels when
    // the marker is there.
    for (int y = top + 1; y < top + 8; ++y)
      red += (painted.pixel(42, y) & 0xFFFFFF) == 0xFF0000;
    EXPECT_EQ(red, marked ? 7 : 0) << top;
  }
}

} // namespace

namespace {

TEST_F(PainterFixture, GuidesShowOverFilledObjectsUnlessHidden) {
  // Covers x from 0 to 300 and y from 90 to 130, so the guide at y 100 crosses the fill while the
  // point (50, 250) on the other guide lies on bare page.
  auto *filled = Add<TqlxMemoView>(page, "Filled", 0, 90, 300, 40);
  filled->SetColor(clYellow);
  page->HGuides()->Add("100");
  page->VGuides()->Add("50");
  Reload();
  ws.SetShowGrid(false);
  ws.SetPageDimensions(400, 300, 0, 0, 0, 0);
  // The guide colour 0xFFCC00 is blue 0xFF, green 0xCC, red 0.
  const QRgb guide = qRgb(0, 0xCC, 0xFF);
  QImage painted = Paint();
  EXPECT_EQ(painted.pixel(200, 100), guide);
  EXPECT_EQ(painted.pixel(50, 250), guide);
  // Ten pixels below the guide the fill is untouched, so the guide is a line over the object and
  // does not replace it.
  EXPECT_EQ(painted.pixel(200, 110), qRgb(0xFF, 0xFF, 0));
  ws.SetShowGuides(false);
  painted = Paint();
  EXPECT_EQ(painted.pixel(200, 100), qRgb(0xFF, 0xFF, 0));
  EXPECT_EQ(painted.pixel(50, 250), qRgb(0xFF, 0xFF, 0xFF));
}

} // namespace
