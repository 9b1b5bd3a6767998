// A barcode turned by 90, 180 or 270 degrees (or 360, -90...) is the upright symbol turned,
// pixel for pixel, inside the same rectangle: no bar moves or is cut at an
// edge.
#include "objects/barcode/barcode.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"

#include <QImage>
#include <QTransform>
#include <gtest/gtest.h>

namespace {

// The symbol drawn into a rectangle of one pixel a unit, with a margin of 4.
QImage DrawnSymbol(TqlxBarcode &barcode, int angle, int height = 40, bool showText = false) {
  const int length = barcode.Width(), margin = 4;
  const bool upright = angle % 180 == 0;
  const int w = upright ? length : height, h = upright ? height : length;
  TBitmap bitmap;
  bitmap.SetSize(w + 2 * margin, h + 2 * margin);
  TCanvas *canvas = bitmap.Canvas();
  canvas->Brush()->SetColor(clFuchsia);
  canvas->FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
  barcode.SetAngle(angle);
  barcode.DrawBarcode(*canvas, Rect(margin, margin, margin + w, margin + h), showText);
  return bitmap.Image().convertToFormat(QImage::Format_RGB32);
}

TEST(BarcodeDrawing, TurnedSymbolsAreTheUprightSymbolTurned) {
  const struct {
    TqlxBarcodeType type;
    const char *text;
  } symbols[] = {{bcCode128B, "Turned"}, {bcCodeEAN13, "4006381333931"}, {bcCodePostNet, "12345"}};
  for (const auto &symbol : symbols) {
    TqlxBarcode barcode;
    barcode.SetTyp(symbol.type);
    barcode.SetText(symbol.text);
    const QImage upright = DrawnSymbol(barcode, 0);
    // A turn past a full one, or backwards, is the turn it names.
    for (int angle : {90, 180, 270, 360, -90, 450}) {
      // The angle turns counter-clockwise on the page, whose y axis points down.
      const QImage expected = upright.transformed(QTransform().rotate(-((angle % 360 + 360) % 360)));
      EXPECT_EQ(DrawnSymbol(barcode, angle), expected) << BCdata[symbol.type].name << " at " << angle;
    }
  }
}

// A rectangle too shallow for the text under the bars gets the bars alone,
// at full height, rather than a text band covering every bar; a deeper one
// keeps its text.
TEST(BarcodeDrawing, AShallowRectangleGetsTheBarsWithoutTheText) {
  const struct {
    TqlxBarcodeType type;
    const char *text;
  } symbols[] = {{bcCode128B, "Short"}, {bcCodeEAN13, "4006381333931"}};
  for (const auto &symbol : symbols) {
    TqlxBarcode barcode;
    barcode.SetTyp(symbol.type);
    barcode.SetText(symbol.text);
    for (int angle : {0, 90, 180, 270}) {
      for (int height : {6, 16})
        EXPECT_EQ(DrawnSymbol(barcode, angle, height, true), DrawnSymbol(barcode, angle, height, false))
            << BCdata[symbol.type].name << " " << height << " at " << angle;
      EXPECT_NE(DrawnSymbol(barcode, angle, 40, true), DrawnSymbol(barcode, angle, 40, false))
          << BCdata[symbol.type].name << " at " << angle;
    }
  }
}

} // namespace
