// The primitives a canvas issues, seen on the recording surface.
#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_surface.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

namespace {

// Draws on a canvas whose surface writes each call down as a line of text, so tests compare the
// calls with their pen, brush, font and options instead of pixels. The fixture gives the surface a
// size of 200 by 100, which is also the initial clip, and hands it to the canvas. Lines reads the
// record through a second pointer to the same surface. Two tests at the end build their own
// canvas, one without any surface and one with printer capabilities.
struct RecordingCanvas : testing::Test {
  RecordingCanvas() {
    TDeviceCaps caps;
    caps.width = 200;
    caps.height = 100;
    auto surface = std::make_unique<TRecordingSurface>(caps);
    // Taken before the move, since the canvas owns the surface afterwards. The pointer holds only
    // as long as the canvas keeps this surface.
    recorder = surface.get();
    canvas.SetSurface(std::move(surface));
  }
  const QStringList &Lines() const { return recorder->Lines(); }

  TCanvas canvas;
  TRecordingSurface *recorder = nullptr;
};

} // namespace

TEST_F(RecordingCanvas, LinesRunFromThePenPositionWhichFollows) {
  canvas.Pen()->SetColor(clRed);
  canvas.MoveTo(10, 10);
  canvas.LineTo(20, 10);
  canvas.Pen()->SetWidth(3);
  canvas.Pen()->SetEndCap(pecSquare);
  canvas.LineTo(20, 30);
  // A polyline neither starts at the pen position nor moves it: the position stays at (20, 30),
  // where the last LineTo ended.
  canvas.Polyline({Point(0, 0), Point(5, 0), Point(5, 5)});
  EXPECT_EQ(canvas.PenPos(), Point(20, 30));
  // Each line shows the pen as it was at the time of its call, so the first keeps width 1 although
  // the pen was widened later.
  EXPECT_EQ(Lines(), QStringList({"Line 10,10 -> 20,10 pen(clRed 1 psSolid)",
                                  "Line 20,10 -> 20,30 pen(clRed 3 psSolid cap=square)",
                                  "Polyline 0,0 5,0 5,5 pen(clRed 3 psSolid cap=square)"}));
}

TEST_F(RecordingCanvas, ShapesCarryPenAndBrushAndTheBrushSetsTheBackground) {
  canvas.Brush()->SetColor(clYellow);
  canvas.Pen()->SetStyle(psDot);
  canvas.Rectangle(0, 0, 100, 50);
  // Nothing here set the background directly: the solid brush made it opaque, and its yellow
  // appears as the bk= part of the record.
  EXPECT_EQ(canvas.BackgroundMode(), bmOpaque);
  canvas.Brush()->SetStyle(bsClear);
  EXPECT_EQ(canvas.BackgroundMode(), bmTransparent);
  canvas.Ellipse(1, 2, 3, 4);
  canvas.Pen()->SetStyle(psClear);
  canvas.Brush()->SetStyle(bsDiagCross);
  // Set after the brush style, because the brush settings above change the mode themselves. Opaque
  // mode is what gives the hatched shapes below their bk= part.
  canvas.SetBackgroundMode(bmOpaque);
  canvas.RoundRect(0, 0, 40, 20, 10, 6);
  canvas.Polygon({Point(0, 0), Point(9, 0), Point(4, 4)});
  canvas.FillRect(Rect(5, 5, 6, 6));
  canvas.FrameRect(Rect(1, 1, 9, 9));
  // The record of FrameRect has no bk= part even though the background is opaque at that point,
  // and the transparent Ellipse has none either.
  EXPECT_EQ(Lines(), QStringList({
                         "Rectangle 0,0,100,50 pen(clBlack 1 psDot) brush(clYellow bsSolid) bk=clYellow",
                         "Ellipse 1,2,3,4 pen(clBlack 1 psDot) brush(bsClear)",
                         "RoundRect 0,0,40,20 10x6 pen(psClear) brush(clYellow bsDiagCross) bk=clYellow",
                         "Polygon 0,0 9,0 4,4 pen(psClear) brush(clYellow bsDiagCross) bk=clYellow",
                         "FillRect 5,5,6,6 brush(clYellow bsDiagCross) bk=clYellow",
                         "FrameRect 1,1,9,9 brush(clYellow bsDiagCross)",
                     }));
}

TEST_F(RecordingCanvas, ClipIsSavedNarrowedAndRestored) {
  EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 200, 100));
  {
    // The saver accounts for the first SaveClip in the record and, when the block ends, for the
    // second RestoreClip.
    TClipSaver saver(canvas);
    canvas.IntersectClipRect(Rect(0, 0, 50, 50));
    canvas.IntersectClipRect(Rect(25, 30, 100, 100));
    // Clips intersect and do not replace each other: the left and top come from the second
    // rectangle (25, 30), the right and bottom from the first (50, 50).
    EXPECT_EQ(canvas.ClipRect(), Rect(25, 30, 50, 50));
    canvas.SaveClip();
    canvas.IntersectClipRect(Rect(90, 90, 95, 95)); // outside: nothing may be drawn
    EXPECT_TRUE(canvas.ClipRect().IsEmpty());
    canvas.RestoreClip();
    EXPECT_EQ(canvas.ClipRect(), Rect(25, 30, 50, 50));
  }
  EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 200, 100));
  canvas.RestoreClip(); // nothing saved: no change
  EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 200, 100));
  // The third RestoreClip is the unmatched one: it still reaches the surface, though the canvas's
  // clip does not change.
  EXPECT_EQ(Lines(), QStringList({"SaveClip", "IntersectClipRect 0,0,50,50", "IntersectClipRect 25,30,100,100",
                                  "SaveClip", "IntersectClipRect 90,90,95,95", "RestoreClip", "RestoreClip",
                                  "RestoreClip"}));
}

TEST_F(RecordingCanvas, TextOutputRecordsFontAdvancesAndOptions) {
  canvas.Font()->SetName("Arial");
  canvas.Font()->SetHeight(-13);
  canvas.Font()->SetColor(clNavy);
  canvas.Font()->SetStyle({fsBold});
  canvas.Brush()->SetStyle(bsClear);
  canvas.TextOut(10, 20, "Hi");
  // TextOut moves the pen right by the measured width and leaves it at the y of the text.
  EXPECT_EQ(canvas.PenPos(), Point(10 + canvas.TextWidth(u"Hi"), 20));
  const int dx[] = {7, 3};
  TRect box = Rect(0, 0, 50, 20);
  canvas.ExtTextOut(1, 2, ETO_CLIPPED | ETO_RTLREADING, &box, "ab", dx);
  // Setting a colour ends the clear style, even though it is white. The next text is therefore
  // recorded as opaque, with a background, while the two before it are not.
  canvas.Brush()->SetColor(clWhite);
  canvas.TextRect(box, 3, 4, "x");
  EXPECT_EQ(Lines(), QStringList({
                         R"(TextOut 10,20 "Hi" font("Arial" -13 [fsBold] clNavy))",
                         R"(TextOut 1,2 "ab" font("Arial" -13 [fsBold] clNavy) dx=7,3 options=clipped,rtl rect=0,0,50,20)",
                         R"(TextOut 3,4 "x" font("Arial" -13 [fsBold] clNavy) options=opaque,clipped rect=0,0,50,20 bk=clWhite)",
                     }));
}

TEST_F(RecordingCanvas, ChangingRunsBeforeTheStateIsTaken) {
  // A printer canvas adjusts its font before each drawing operation.
  int changed = 0;
  // The green pen shows up in the recorded line only if this handler runs before the canvas reads
  // its pen.
  canvas.SetOnChanging([](TCanvas *c) { c->Pen()->SetColor(clGreen); });
  canvas.SetOnChange([&](TCanvas *) { ++changed; });
  canvas.LineTo(1, 1);
  canvas.SetPixels(2, 3, clRed);
  // One change for the line and one for the pixel; the pen change made inside the handler adds
  // none.
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(Lines(), QStringList({"Line 0,0 -> 1,1 pen(clGreen 1 psSolid)", "SetPixel 2,3 clRed"}));
  // The recording surface keeps no pixels, so even a point that was just set cannot be read back.
  EXPECT_EQ(canvas.Pixels(2, 3), CLR_INVALID);
}

TEST(Canvas, WithoutSurfaceDrawingFailsButMeasuringWorks) {
  TCanvas canvas;
  EXPECT_FALSE(canvas.HandleAllocated());
  // Caught by hand and not with EXPECT_THROW, because the message is checked too.
  try {
    canvas.Rectangle(0, 0, 1, 1);
    FAIL() << "drawing without a surface succeeded";
  } catch (const EInvalidOperation &e) {
    EXPECT_EQ(e.Message(), QString("Canvas does not allow drawing"));
  }
  canvas.Font()->SetName("Arial");
  canvas.Font()->SetHeight(-13);
  EXPECT_GT(canvas.TextWidth(u"Hello"), 0);
  EXPECT_EQ(canvas.TextHeight(u"Hello"), canvas.TextMetrics().Height);
  // Without a surface the canvas measures at 96 dots per inch.
  EXPECT_EQ(canvas.DpiY(), 96);
  EXPECT_FALSE(canvas.IsPrinter());
  canvas.RestoreClip(); // harmless without a surface
}

TEST(Canvas, DeviceCapabilitiesComeFromTheSurface) {
  TDeviceCaps caps;
  // Different values for the two directions, so that a mix-up of x and y would show.
  caps.dpiX = 600;
  caps.dpiY = 300;
  caps.isPrinter = true;
  TCanvas canvas(std::make_unique<TRecordingSurface>(caps));
  EXPECT_EQ(canvas.DpiX(), 600);
  EXPECT_EQ(canvas.DpiY(), 300);
  EXPECT_TRUE(canvas.IsPrinter());
}
