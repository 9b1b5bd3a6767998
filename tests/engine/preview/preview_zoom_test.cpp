// Zoom modes, zoom floors, the zoom box text and the build's refresh interval.
#include "engine/preview/preview_zoom.h"

#include <gtest/gtest.h>

namespace {

// The zoom and refresh functions are called with plain numbers and text, without a window, and
// checked at their edges: windows too small to fit a page, lower limits, unreadable text and the
// times where the refresh step changes.
TEST(PreviewZoom, FittedModesFitThePageAndNeverComeFromAnEmptyWindow) {
  const QSizeF a4(794, 1123);
  const struct {
    TqlxZoomMode mode;
    int width, height;
    double zoom;
  } cases[] = {
      {zmPageWidth, 837, 400, 1.0},                    // (837 - 17 - 26) / 794
      {zmWholePage, 1000, 1149, 1.0},                  // tall window limited by height: (1149 - 26) / 1123
      {zmWholePage, 500, 2000, (500 - 17 - 26) / 794.0}, // narrow window limited by width
      {zmDefault, 1000, 1000, 0.7},
      {zmManyPages, 1000, 1000, 0.7},
      {zmPageWidth, 0, 0, 0.7},   // no window yet: the zoom stays
      {zmWholePage, 30, 20, 0.7}, // narrower than the margins
      {zmWholePage, 800, 0, 0.7},
  };
  // The zoom passed in is 0.7, so a case that expects 0.7 was left alone. Whole page takes the
  // smaller factor: at 500 x 2000 that is 457 / 794 for the width, against 1974 / 1123 for the
  // height.
  for (const auto &c : cases)
    EXPECT_DOUBLE_EQ(ZoomForMode(c.mode, 0.7, a4, c.width, c.height, 17), c.zoom) << c.mode << " " << c.width;
  EXPECT_DOUBLE_EQ(ZoomForMode(zmPageWidth, 0.7, QSizeF(), 800, 600, 17), 0.7);
}

TEST(PreviewZoom, FloorsOfSetZoomAndTheWheel) {
  EXPECT_DOUBLE_EQ(ClampZoom(0.1), 0.25);
  EXPECT_DOUBLE_EQ(ClampZoom(-3), 0.25);
  EXPECT_DOUBLE_EQ(ClampZoom(40), 40);
  // Only the sign of the wheel delta counts: -120 and -1 both take off 0.1, and 960 adds 0.1. The
  // wheel stops at 0.3, above ClampZoom's 0.25.
  EXPECT_DOUBLE_EQ(WheelZoom(0.5, -120), 0.4);
  EXPECT_DOUBLE_EQ(WheelZoom(0.4, -1), 0.3);
  EXPECT_DOUBLE_EQ(WheelZoom(0.3, -960), 0.3);
  EXPECT_DOUBLE_EQ(WheelZoom(1.0, 960), 1.1);
  EXPECT_DOUBLE_EQ(WheelZoom(1.0, 0), 1.0);
}

TEST(PreviewZoom, ZoomBoxTextReadsPercentagesWithEitherSeparator) {
  EXPECT_EQ(ZoomText(1.5), "150%");
  EXPECT_EQ(ZoomText(1.234), "123%");
  EXPECT_EQ(ZoomText(0.25), "25%");
  const struct {
    const char *text;
    std::optional<double> zoom;
  } cases[] = {{"150 %", 1.5}, {" 33", 0.33}, {"12,5%", 0.125}, {"7.5", 0.075},
               {"%", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}, {"1%0%", std::nullopt}};
  for (const auto &c : cases) {
    const std::optional<double> zoom = ParseZoomText(c.text);
    // A mismatch has to end the test here, because *c.zoom is read below whenever zoom has a
    // value.
    ASSERT_EQ(zoom.has_value(), c.zoom.has_value()) << c.text;
    if (zoom) {
      EXPECT_DOUBLE_EQ(*zoom, *c.zoom) << c.text;
    }
  }
}

TEST(PreviewZoom, RefreshStepFollowsTheSecondPagesTime) {
  const struct {
    unsigned ms;
    // The step changes at 5 and at 10 ms: 4 still gives 50, 5 to 9 give 20, and 10 gives 5.
    int step;
  } cases[] = {{0, 50}, {3, 50}, {4, 50}, {5, 20}, {7, 20}, {9, 20}, {10, 5}, {12, 5}};
  for (const auto &c : cases)
    EXPECT_EQ(RefreshStepFor(c.ms), c.step) << c.ms;
}

} // namespace
