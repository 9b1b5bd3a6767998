// The gradient object: every style sampled against the step colours computed
// here on their own, white to white, and sizes 0, 1 and 10 pixels that never
// paint outside the object.
#include "objects/gradient_view.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr TColor Begin = 0x00204080; // blue 0x20, green 0x40, red 0x80
constexpr TColor End = 0x00F0C010;
constexpr QRgb Background = 0xFF336699;

// The step colour by the rule: each byte moves by step × delta / steps, rounded half away from zero.
QRgb GradientExpected(int step, int steps) {
  const auto byte = [&](int shift) {
    const int from = (Begin >> shift) & 0xFF, to = (End >> shift) & 0xFF;
    return from + int(std::round(double(step) * (to - from) / steps));
  };
  return qRgb(byte(0), byte(8), byte(16));
}

QImage Paint(TqlxGradientStyle style, int width, int height, TColor begin = Begin, TColor end = End) {
  TBitmap page;
  page.SetSize(width + 20, height + 20);
  page.Canvas()->Brush()->SetColor(TColor(0x996633));
  page.Canvas()->FillRect(Rect(0, 0, width + 20, height + 20));
  TqlxGradientView view(nullptr);
  view.SetStyle(style);
  view.SetBeginColor(begin);
  view.SetEndColor(end);
  view.SetBounds(10, 10, width, height);
  view.Draw(page.Canvas(), 1, 1, 0, 0);
  return page.Image().convertToFormat(QImage::Format_RGB32);
}

// The stripe of the 256 that covers pixel x of n.
int StripeOf(int x, int n) {
  for (int i = 0; i < 256; ++i) {
    const int from = int(std::floor(i * n / 256.0 + 0.5)), to = int(std::floor((i + 1) * n / 256.0 + 0.5));
    if (x >= from && x < to)
      return i;
  }
  return -1;
}

TEST(GradientView, StripesTakeTheColourOfTheirStep) {
  for (int size : {10, 100, 300}) {
    const QImage across = Paint(gsHorizontal, size, 5);
    const QImage down = Paint(gsVertical, 5, size);
    for (int x = 0; x < size; ++x) {
      EXPECT_EQ(across.pixel(10 + x, 12), GradientExpected(StripeOf(x, size), 255)) << size << " column " << x;
      EXPECT_EQ(down.pixel(12, 10 + x), GradientExpected(StripeOf(x, size), 255)) << size << " row " << x;
    }
  }
}

TEST(GradientView, CentreStylesRunFromTheEdgesToTheMiddle) {
  const QImage rows = Paint(gsVertCenter, 6, 11);
  for (int i = 0; i <= 5; ++i) {
    EXPECT_EQ(rows.pixel(12, 10 + i), GradientExpected(i, 5)) << i;
    EXPECT_EQ(rows.pixel(12, 10 + 10 - i), GradientExpected(i, 5)) << i;
  }
  const QImage columns = Paint(gsHorizCenter, 10, 4);
  EXPECT_EQ(columns.pixel(10, 11), GradientExpected(0, 5));
  EXPECT_EQ(columns.pixel(19, 11), GradientExpected(0, 5));
  EXPECT_EQ(columns.pixel(11, 11), GradientExpected(1, 5));
  EXPECT_EQ(columns.pixel(14, 11), GradientExpected(5, 5));
  EXPECT_EQ(columns.pixel(15, 11), GradientExpected(5, 5));
}

// The outer steps overlap at the corners and the last ones shrink below a
// pixel: corners and centre lie within a few steps of the two colours.
TEST(GradientView, ShrinkingStylesRunFromTheOutsideToTheCentre) {
  const auto near = [](QRgb actual, QRgb expected) {
    return std::abs(qRed(actual) - qRed(expected)) <= 16 && std::abs(qGreen(actual) - qGreen(expected)) <= 16 &&
           std::abs(qBlue(actual) - qBlue(expected)) <= 16;
  };
  for (TqlxGradientStyle style : {gsElliptic, gsRectangle}) {
    const QImage image = Paint(style, 100, 60);
    EXPECT_TRUE(near(image.pixel(10, 10), GradientExpected(0, 1))) << style;
    EXPECT_TRUE(near(image.pixel(109, 69), GradientExpected(0, 1))) << style;
    EXPECT_TRUE(near(image.pixel(60, 40), GradientExpected(1, 1))) << style;
  }
  // A quarter of the way in on the middle row: the rectangles have shrunk half
  // way there, the ellipses (from half as large again as the object) two thirds.
  EXPECT_TRUE(near(Paint(gsRectangle, 100, 60).pixel(35, 40), GradientExpected(1, 2)));
  EXPECT_TRUE(near(Paint(gsElliptic, 100, 60).pixel(35, 40), GradientExpected(2, 3)));
}

TEST(GradientView, WhiteToWhiteIsPlainWhiteAndNothingFallsOutside) {
  for (int style = gsHorizontal; style <= gsHorizCenter; ++style) {
    for (auto [width, height] : {std::pair{0, 10}, {10, 0}, {1, 10}, {10, 1}, {1, 1}, {10, 10}, {37, 23}}) {
      const QImage image = Paint(TqlxGradientStyle(style), width, height, clWhite, clWhite);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
          const bool inside = x >= 10 && x < 10 + width && y >= 10 && y < 10 + height;
          ASSERT_EQ(image.pixel(x, y), inside ? 0xFFFFFFFF : Background)
              << "style " << style << " " << width << "x" << height << " at " << x << "," << y;
        }
    }
  }
  // One pixel across the centre styles' divisor: the begin colour.
  EXPECT_EQ(Paint(gsVertCenter, 10, 1).pixel(12, 10), GradientExpected(0, 1));
  EXPECT_EQ(Paint(gsHorizCenter, 1, 10).pixel(10, 12), GradientExpected(0, 1));
}

} // namespace
