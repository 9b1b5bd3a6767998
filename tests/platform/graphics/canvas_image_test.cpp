// The Qt surface on an image: pixels of lines, shapes, clipped fills, text and images.
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_surface.h"

#include <gtest/gtest.h>

namespace {

// Draws through a TCanvas onto a white in-memory image of 40 by 20 pixels and compares the
// resulting pixels. The canvas's surface works on the fixture's own image, so a test may refill
// that image between drawings. At flushes the surface before it reads a pixel, and Row builds on
// At; code that reads the image directly has to flush first. The image is declared before the
// canvas and so outlives it and its surface.
struct ImageCanvas : testing::Test {
  ImageCanvas() : image(40, 20, QImage::Format_RGB32) {
    image.fill(Qt::white);
    canvas.SetSurface(MakeImageSurface(&image));
  }
  TColor At(int x, int y) {
    canvas.Surface()->Flush();
    return QColorToColor(QColor(image.pixel(x, y)));
  }
  // The pixels of row y from x0 to x1 (exclusive): '#' pen colour, '.' white, 'o' other.
  std::string Row(int y, int x0, int x1, TColor ink = clBlack) {
    std::string row;
    for (int x = x0; x < x1; ++x) {
      TColor c = At(x, y);
      // The ink test comes first. An 'o' only says "neither ink nor white", so tests that care
      // which colour fills a gap check it with At as well.
      row += c == ink ? '#' : c == clWhite ? '.' : 'o';
    }
    return row;
  }

  QImage image;
  TCanvas canvas;
};

} // namespace

// A line from x = 2 to 10 inks 2 to 9, while the same line drawn backwards inks 10 to 3. That is
// why the two expected rows differ by one column.
TEST_F(ImageCanvas, OnePixelLinesLeaveOutTheirEndPointInEveryDirection) {
  canvas.MoveTo(2, 1);
  canvas.LineTo(10, 1);
  canvas.MoveTo(10, 3);
  canvas.LineTo(2, 3);
  canvas.MoveTo(0, 5);
  canvas.LineTo(5, 10);
  EXPECT_EQ(Row(1, 0, 12), "..########..");
  EXPECT_EQ(Row(3, 0, 12), "...########.");
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(At(i, 5 + i), clBlack) << i;
  EXPECT_EQ(At(5, 10), clWhite);
}

TEST_F(ImageCanvas, StyledPensFollowThePlatformPatterns) {
  canvas.Brush()->SetColor(clRed); // opaque background: gaps take the brush colour
  canvas.Pen()->SetStyle(psDot);
  canvas.MoveTo(0, 1);
  canvas.LineTo(13, 1);
  // Three pixels on, three off: ink at 0-2, 6-8 and 12, gaps at 3-5 and 9-11. Column 13 is the end
  // point and stays white.
  EXPECT_EQ(Row(1, 0, 14, clBlack), "###ooo###ooo#.");
  EXPECT_EQ(At(4, 1), clRed);

  canvas.Brush()->SetStyle(bsClear); // transparent background: gaps stay
  canvas.Pen()->SetStyle(psDash);
  canvas.MoveTo(0, 3);
  canvas.LineTo(30, 3);
  // The window starts at x = 16: ink up to 17, a gap of six pixels from 18 to 23, then the next
  // dash from 24.
  EXPECT_EQ(Row(3, 16, 26), "##......##");

  canvas.Pen()->SetWidth(3); // a styled pen wider than one pixel draws solid
  canvas.Pen()->SetEndCap(pecFlat);
  canvas.MoveTo(0, 10);
  canvas.LineTo(30, 10);
  EXPECT_EQ(Row(10, 16, 26), "##########");
  // Width 3 is centred on y = 10, so rows 9 to 11 are inked and row 12 is the first one below the
  // line.
  EXPECT_EQ(At(20, 9), clBlack);
  EXPECT_EQ(At(20, 11), clBlack);
  EXPECT_EQ(At(20, 12), clWhite);
}

TEST_F(ImageCanvas, RectangleCoversItsBoundsWithoutRightAndBottomEdge) {
  canvas.Brush()->SetColor(clRed);
  // The right and bottom bounds are exclusive: the outline runs over columns 2 to 9 and rows 2 to
  // 7, and the red fill lies within it.
  canvas.Rectangle(2, 2, 10, 8);
  EXPECT_EQ(Row(2, 0, 12), "..########..");
  EXPECT_EQ(Row(5, 0, 12, clBlack), "..#oooooo#..");
  EXPECT_EQ(At(5, 5), clRed);
  EXPECT_EQ(Row(7, 0, 12), "..########..");
  EXPECT_EQ(At(5, 8), clWhite);

  canvas.Pen()->SetStyle(psClear); // without a pen the fill is one pixel smaller
  canvas.Rectangle(20, 2, 28, 8);
  // Bounds 20 to 28 would give eight columns; without a pen only 20 to 26 are filled. Likewise the
  // last filled row is 6, not 7.
  EXPECT_EQ(Row(2, 19, 29, clRed), ".#######..");
  EXPECT_EQ(At(21, 6), clRed);
  EXPECT_EQ(At(21, 7), clWhite);
}

TEST_F(ImageCanvas, FillsStayInsideTheNarrowedClipUntilItIsRestored) {
  canvas.Brush()->SetColor(clBlue);
  canvas.SaveClip();
  // The clip has exclusive right and bottom bounds too, so of the whole-image fill only columns
  // and rows 5 to 9 may change.
  canvas.IntersectClipRect(Rect(5, 5, 10, 10));
  canvas.FillRect(Rect(0, 0, 40, 20));
  EXPECT_EQ(At(5, 5), clBlue);
  EXPECT_EQ(At(9, 9), clBlue);
  EXPECT_EQ(At(4, 5), clWhite);
  EXPECT_EQ(At(10, 9), clWhite);
  EXPECT_EQ(At(9, 10), clWhite);
  canvas.RestoreClip();
  // This rectangle lies wholly outside the narrowed clip, so blue can appear here only if the
  // restore took effect.
  canvas.FillRect(Rect(30, 0, 40, 20));
  EXPECT_EQ(At(35, 15), clBlue);
}

TEST_F(ImageCanvas, HatchesShowTheBackgroundOnlyWhenItIsOpaque) {
  canvas.Brush()->SetColor(clGreen);
  canvas.Brush()->SetStyle(bsHorizontal);
  canvas.FillRect(Rect(0, 0, 8, 8));
  // The background is set after the brush because changes to the brush also set the background
  // mode.
  canvas.SetBackgroundMode(bmOpaque);
  canvas.SetBackgroundColor(clYellow);
  canvas.FillRect(Rect(10, 0, 18, 8));
  int green = 0, yellow = 0, white = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 18; ++x) {
      TColor c = At(x, y);
      green += c == clGreen;
      // The limits on x tie each background colour to its own square; the white columns 8 and 9
      // between the squares are not counted.
      yellow += c == clYellow && x >= 10;
      white += c == clWhite && x < 8;
    }
  // Each square has 64 pixels, 8 green and 56 background. Which row the hatch line falls on is
  // left open.
  EXPECT_EQ(green, 16); // one line of 8 pixels in each square
  EXPECT_EQ(yellow, 56);
  EXPECT_EQ(white, 56);
}

TEST_F(ImageCanvas, PixelsReadAndWriteAndRespectTheClip) {
  canvas.SetPixels(3, 4, clFuchsia);
  EXPECT_EQ(canvas.Pixels(3, 4), clFuchsia);
  EXPECT_EQ(canvas.Pixels(-1, 0), CLR_INVALID);
  EXPECT_EQ(canvas.Pixels(40, 0), CLR_INVALID);
  canvas.IntersectClipRect(Rect(0, 0, 2, 2));
  // The pixel still holds fuchsia, but the clip now ends before column 2 and row 2, and reading
  // outside the clip gives the same answer as reading outside the image.
  EXPECT_EQ(canvas.Pixels(3, 4), CLR_INVALID);
}

TEST_F(ImageCanvas, TextIsDrawnInsideItsMeasuredCell) {
  canvas.Font()->SetName("Arial");
  canvas.Font()->SetHeight(-14);
  canvas.Brush()->SetStyle(bsClear);
  canvas.TextOut(3, 2, "Hi");
  TSize extent = canvas.TextExtent(u"Hi");
  int inside = 0, outside = 0;
  canvas.Surface()->Flush();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) > 160) // anti-aliased fringes are no ink
        continue;
      bool inCell = x >= 3 && x < 3 + extent.cx && y >= 2 && y < 2 + extent.cy;
      ++(inCell ? inside : outside);
    }
  // Without a minimum of ink the test would also pass if no text were drawn at all.
  EXPECT_GT(inside, 10);
  EXPECT_EQ(outside, 0);

  canvas.Brush()->SetColor(clYellow); // opaque: the cell is filled first
  canvas.TextOut(25, 2, "i");
  EXPECT_EQ(At(25, 2 + canvas.TextHeight(u"i") - 1), clYellow);
}

// Given their exact places, glyphs are drawn between pixels: half a pixel
// further right moves the ink by half a pixel, not by none or a whole one.
TEST_F(ImageCanvas, GlyphsGoBetweenPixelsAtTheirExactPlaces) {
  canvas.Font()->SetName("Arial");
  canvas.Font()->SetHeight(-14);
  canvas.Brush()->SetStyle(bsClear);
  // The whole-pixel advances stay the same in all three drawings, so only the exact places and
  // advances can account for a shift.
  const int dx[] = {4, 4, 4};
  // Returns the mean column of the ink, each pixel weighted by its darkness. A shift of less than
  // a pixel changes the grey of the edges and so moves this mean by a fraction. An image without
  // ink gives -1, which the assertion below catches for the first drawing.
  auto inkCentre = [&](double exactX, const double *exactDx) {
    image.fill(Qt::white);
    canvas.ExtTextOut(2, 2, 0, nullptr, "lll", dx, exactX, 2, exactDx);
    canvas.Surface()->Flush();
    double ink = 0, moment = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const double weight = 255 - qGray(image.pixel(x, y));
        ink += weight;
        moment += weight * x;
      }
    return ink > 0 ? moment / ink : -1;
  };
  // With advances one pixel longer the three equal glyphs move by 0, 1 and 2, so the centre moves
  // by 3 / 3 = 1.
  const double exactDx[] = {4.25, 4.25, 4.25}, widerDx[] = {5.25, 5.25, 5.25};
  const double atWhole = inkCentre(2, exactDx), atHalf = inkCentre(2.5, exactDx), wider = inkCentre(2, widerDx);
  ASSERT_GT(atWhole, 0);
  EXPECT_NEAR(atHalf - atWhole, 0.5, 0.15);
  // The advances are the exact ones too: the second and third glyphs move by 1 and 2.
  EXPECT_NEAR(wider - atWhole, 1, 0.15);
}

TEST_F(ImageCanvas, ImagesStretchMirrorAndLeaveOutTheirTransparentColour) {
  QImage picture(2, 1, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(255, 0, 0));
  picture.setPixel(1, 0, qRgb(0, 0, 255));
  canvas.DrawImage(Rect(0, 0, 4, 2), picture);
  // Each source pixel becomes two by two: red in columns 0 and 1, blue in 2 and 3. Reading row 1
  // checks the vertical stretch as well.
  EXPECT_EQ(Row(1, 0, 4, clRed), "##oo");
  canvas.DrawImage(Rect(14, 0, 10, 2), picture); // negative width mirrors
  EXPECT_EQ(Row(0, 10, 14, clBlue), "##oo");
  TImageDrawing how;
  how.transparentColor = clBlue;
  canvas.DrawImage(Rect(20, 0, 24, 2), picture, how);
  EXPECT_EQ(Row(0, 20, 24, clRed), "##..");
}

TEST_F(ImageCanvas, TransparentBitmapsLeaveOutTheirCornerColour) {
  TBitmap bitmap;
  bitmap.SetSize(4, 4); // white, so the bottom-left pixel makes white transparent
  bitmap.Canvas()->SetPixels(1, 1, clRed);
  bitmap.SetTransparent(true);
  // On black, white pixels that were wrongly drawn would show.
  image.fill(Qt::black);
  canvas.Draw(2, 2, &bitmap);
  EXPECT_EQ(At(3, 3), clRed);
  EXPECT_EQ(At(2, 2), clBlack);
  canvas.StretchDraw(Rect(10, 0, 18, 8), &bitmap);
  // At double size bitmap pixel (1, 1) covers columns 12 to 13 and rows 2 to 3, so (14, 4) is
  // already the next, transparent pixel.
  EXPECT_EQ(At(12, 2), clRed);
  EXPECT_EQ(At(13, 3), clRed);
  EXPECT_EQ(At(14, 4), clBlack);
  canvas.Draw(0, 0, nullptr); // nothing to draw
}

TEST_F(ImageCanvas, TextTurnsCounterClockwiseWithTheFontOrientation) {
  canvas.Font()->SetName("Arial");
  canvas.Font()->SetHeight(-12);
  // The orientation is in tenths of a degree: 900 is a quarter turn, and the text runs upwards
  // from (5, 19).
  canvas.Font()->SetOrientation(900);
  canvas.Brush()->SetStyle(bsClear);
  canvas.TextOut(5, 19, "HH");
  canvas.Surface()->Flush();
  // Width is measured along the baseline and height across it, so in the turned cell the height
  // counts columns and the width counts rows.
  int width = canvas.TextWidth(u"HH"), height = canvas.TextHeight(u"HH");
  int inside = 0, outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) > 160)
        continue;
      // Pixel row y holds the text from x = 19 - y - 1 to 19 - y along the baseline.
      bool inCell = x >= 5 && x < 5 + height && y >= 19 - width && y <= 19;
      ++(inCell ? inside : outside);
    }
  EXPECT_GT(inside, 10);
  EXPECT_EQ(outside, 0);
}

TEST_F(ImageCanvas, AbsurdCoordinatesDrawOnlyTheVisiblePart) {
  // The ends lie 4000000000 apart, more than a 32-bit int holds, so a plain int difference of the
  // coordinates would overflow.
  canvas.MoveTo(-2000000000, 5);
  canvas.LineTo(2000000000, 5);
  EXPECT_EQ(Row(5, 0, 40), std::string(40, '#'));
  canvas.MoveTo(-2000000000, -2000000000);
  canvas.LineTo(2000000000, 2000000000);
  EXPECT_EQ(At(10, 10), clBlack);
  canvas.Brush()->SetColor(clRed);
  // Only the top edge, at row 12, falls inside the image; (20, 15) is below it and must show the
  // fill, not the outline.
  canvas.Rectangle(-2000000000, 12, 2000000000, 2000000000);
  EXPECT_EQ(At(20, 15), clRed);
}
