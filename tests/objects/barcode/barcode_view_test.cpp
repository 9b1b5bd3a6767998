// The barcode object: sizing to the symbol and keeping its alignment, zoom,
// the message in place of a symbol it cannot draw, the rectangle widened for
// the digits beside the bars, and those digits on the page.
#include "objects/barcode/barcode_view.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_surface.h"
#include "report/data/data_set.h"
#include "report/components/xml_serializer.h"
#include "report/document/report.h"

#include <gtest/gtest.h>

namespace {

// Draws the object at 100 % on a white page of 300 × 200 pixels.
QImage DrawOnPage(TqlxBarCodeView &view) {
  TBitmap page;
  page.SetSize(300, 200);
  page.Canvas()->Brush()->SetColor(clWhite);
  page.Canvas()->FillRect(Rect(0, 0, 300, 200));
  view.Draw(page.Canvas(), 1, 1, 0, 0);
  return page.Image();
}

// Pixels of a colour class in the columns from x1 to x2 (exclusive).
int CountPixels(const QImage &image, int x1, int x2, bool (*matches)(QRgb)) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = std::max(0, x1); x < std::min(image.width(), x2); ++x)
      count += matches(image.pixel(x, y)) ? 1 : 0;
  return count;
}
bool IsDark(QRgb c) { return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100; }
bool IsRed(QRgb c) { return qRed(c) > 150 && qGreen(c) < 100 && qBlue(c) < 100; }

TEST(BarcodeView, FetchDataTakesTheFieldThenTheExpression) {
  TqlxReport report;
  report.SetScriptLanguage("PascalScript");
  report.ScriptText()->SetText("begin end.");
  ASSERT_TRUE(report.CompileScript());
  TqlxUserDataSet data(&report);
  data.OnGetValue = [](const QString &, Variant &v) { v = Variant(4006381); };
  auto *view = new TqlxBarCodeView(&report);
  view->SetExpression("'9' + '87'");
  view->FetchData();
  EXPECT_EQ(view->Text(), "987");
  view->SetDataSet(&data);
  view->SetDataField("Code");
  view->FetchData();
  EXPECT_EQ(view->Text(), "4006381");
}

// An empty text (cleared in the designer, or an empty field or expression
// value on a prepared page) is written and read back as empty: a new object's
// text must not come back in its place and print as a barcode.
TEST(BarcodeView, AnEmptyTextSurvivesWritingAndReading) {
  TqlxReport report;
  for (const char *text : {"", "987", "12345678"}) {
    auto *view = new TqlxBarCodeView(&report);
    view->SetText(text);
    TqlxXMLSerializer serializer;
    const AnsiString attributes = serializer.PropsToXML(view);
    auto *read = new TqlxBarCodeView(&report);
    serializer.XMLToProps(attributes, read);
    EXPECT_EQ(read->Text(), QString(text)) << attributes;
  }
}

TEST(BarcodeView, ANewObjectIsCode39OfItsTextAsWideAsThePattern) {
  TqlxBarCodeView view(nullptr);
  view.SetBounds(10, 10, 50, 60);
  DrawOnPage(view);
  EXPECT_EQ(view.BarType(), bcCode39);
  EXPECT_EQ(view.Text(), "12345678");
  TqlxBarcode generator;
  generator.SetTyp(bcCode39);
  generator.SetText("12345678");
  EXPECT_EQ(view.Width(), generator.Width());
  EXPECT_TRUE(view.ErrorText().isEmpty());

  view.SetZoom(0);
  DrawOnPage(view);
  EXPECT_EQ(view.Zoom(), 1);
  EXPECT_EQ(view.Width(), generator.Width());
  view.SetZoom(2);
  DrawOnPage(view);
  EXPECT_EQ(view.Width(), 2 * generator.Width());
}

TEST(BarcodeView, TurnedObjectsTakeTheSymbolAsTheirHeight) {
  TqlxBarCodeView view(nullptr);
  view.SetBounds(10, 10, 50, 60);
  view.SetRotation(90);
  DrawOnPage(view);
  EXPECT_EQ(view.Width(), 50);
  TqlxBarcode generator = view.Generator();
  EXPECT_EQ(view.Height(), generator.Width());
}

// A turn typed as 360, -90 or 450 is the turn it names; a turn between the
// quarters cannot lie in the object's rectangle and shows a message instead.
TEST(BarcodeView, RotationIsTakenModuloAFullTurn) {
  struct TCase {
    int rotation;
    int sameAs; // -1: not a quarter turn
  } const cases[] = {{360, 0}, {-90, 270}, {450, 90}, {-180, 180}, {720, 0}, {45, -1}, {-30, -1}};
  const auto drawn = [](int rotation, TqlxBarCodeView &view) {
    view.SetBarType(bcCode128B);
    view.SetText("Turn");
    view.SetRotation(rotation);
    view.SetBounds(20, 20, 80, 80);
    return DrawOnPage(view);
  };
  for (const TCase &c : cases) {
    TqlxBarCodeView view(nullptr);
    const QImage image = drawn(c.rotation, view);
    if (c.sameAs < 0) {
      EXPECT_EQ(view.ErrorText(), "Rotation must be 0, 90, 180 or 270 degrees") << c.rotation;
      EXPECT_EQ(CountPixels(image, 0, 300, IsDark), 0) << c.rotation;
      continue;
    }
    TqlxBarCodeView expected(nullptr);
    const QImage wanted = drawn(c.sameAs, expected);
    EXPECT_TRUE(view.ErrorText().isEmpty()) << c.rotation;
    EXPECT_EQ(view.Width(), expected.Width()) << c.rotation;
    EXPECT_EQ(view.Height(), expected.Height()) << c.rotation;
    EXPECT_TRUE(image == wanted) << c.rotation;
    const FloatRect rect = view.AbsoluteRect(), wantedRect = expected.AbsoluteRect();
    EXPECT_EQ(rect.Left, wantedRect.Left) << c.rotation;
    EXPECT_EQ(rect.Right, wantedRect.Right) << c.rotation;
  }
}

TEST(BarcodeView, AlignmentKeepsItsEdgeWhenTheTextGrows) {
  for (TqlxHAlign align : {haLeft, haRight, haCenter}) {
    TqlxBarCodeView view(nullptr);
    view.SetHAlign(align);
    view.SetText("12");
    view.SetBounds(100, 10, 50, 60);
    DrawOnPage(view);
    const double left = view.Left(), right = view.Left() + view.Width(), centre = view.Left() + view.Width() / 2;
    view.SetText("123456");
    DrawOnPage(view);
    const double kept = align == haLeft ? view.Left() - left
                        : align == haRight ? view.Left() + view.Width() - right
                                           : view.Left() + view.Width() / 2 - centre;
    EXPECT_NEAR(kept, 0, align == haCenter ? 0.5 : 0) << align;
  }
}

TEST(BarcodeView, ATextItCannotEncodeShowsTheMessageInRed) {
  TqlxBarCodeView view(nullptr);
  view.SetBarType(bcCodeEAN13);
  view.SetText("ABC");
  view.SetBounds(10, 10, 120, 60);
  const QImage image = DrawOnPage(view);
  EXPECT_EQ(view.ErrorText(), "Barcode must be numeric");
  EXPECT_EQ(view.Width(), 120);
  EXPECT_GT(CountPixels(image, 10, 130, IsRed), 20);
  EXPECT_EQ(CountPixels(image, 0, 300, IsDark), 0);
  // Sized from the fallback text afterwards, as the object was.
  EXPECT_EQ(view.Generator().Text(), "0000012345678");
}

// The message is written whole inside the object, however narrow: a word
// wider than the object ("TqlxBarcode:Code128") is broken at its edge rather
// than cut off there.
TEST(BarcodeView, TheMessageIsWrittenWholeInsideANarrowObject) {
  for (const int width : {30, 60, 100, 300}) {
    TqlxBarCodeView view(nullptr);
    view.SetBarType(bcCode128C);
    view.SetText("12AB");
    view.SetBounds(10, 10, width, 200);
    TCanvas canvas;
    auto surface = std::make_unique<TRecordingSurface>();
    TRecordingSurface *recorder = surface.get();
    canvas.SetSurface(std::move(surface));
    view.Draw(&canvas, 1, 1, 0, 0);
    QString written;
    for (const QString &line : recorder->Lines()) {
      if (!line.startsWith("TextOut"))
        continue;
      const QString text = line.section('"', 1, 1);
      written += text;
      EXPECT_LE(10 + 2 + canvas.TextWidth(text), 10 + width) << width << " " << line.toStdString();
    }
    EXPECT_EQ(written.remove(' '), QString(view.ErrorText()).remove(' ')) << width;
    EXPECT_EQ(view.ErrorText(), "TqlxBarcode:Code128 bad Data <12AB>");
  }
}

TEST(BarcodeView, TheDigitsBesideTheBarsAreOnThePage) {
  struct TCase {
    TqlxBarcodeType type;
    const char *text;
    bool left, right;
  } const cases[] = {{bcCodeEAN13, "400638133393", true, false},
                     {bcCodeUPC_A, "03600029145", true, true},
                     {bcCodeUPC_E0, "425261", false, true}};
  for (const TCase &c : cases) {
    TqlxBarCodeView view(nullptr);
    view.SetBarType(c.type);
    view.SetCalcCheckSum(true);
    view.SetText(c.text);
    view.SetBounds(50, 20, 100, 60);
    const QImage image = DrawOnPage(view);
    const int right = int(view.Left() + view.Width());
    EXPECT_EQ(CountPixels(image, 40, 50, IsDark) > 5, c.left) << BCdata[c.type].name;
    EXPECT_EQ(CountPixels(image, right + 1, right + 10, IsDark) > 5, c.right) << BCdata[c.type].name;
  }
}

TEST(BarcodeView, AbsoluteRectTakesInTheOverhangingText) {
  struct TCase {
    TqlxBarcodeType type;
    int rotation;
    double left, top, right, bottom; // added outside the object's own rectangle
  } const cases[] = {
      {bcCodeEAN13, 0, 8, 0, 0, 0},  {bcCodeUPC_A, 0, 8, 0, 8, 0},   {bcCodeUPC_E0, 0, 0, 0, 8, 0},
      {bcCodeUPC_E0, 90, 0, 8, 0, 0}, {bcCodeUPC_E0, 180, 8, 0, 0, 0}, {bcCodeUPC_E0, 270, 0, 0, 0, 8},
      {bcCodeEAN13, 90, 0, 0, 0, 8},  {bcCodeEAN13, 270, 0, 8, 0, 0},  {bcCode39, 0, 0, 0, 0, 0},
  };
  for (const TCase &c : cases) {
    TqlxBarCodeView view(nullptr);
    view.SetBarType(c.type);
    view.SetRotation(c.rotation);
    view.SetText("123456");
    view.SetBounds(100, 100, 60, 60);
    const FloatRect rect = view.AbsoluteRect();
    EXPECT_EQ(100 - rect.Left, c.left) << BCdata[c.type].name << " " << c.rotation;
    EXPECT_EQ(100 - rect.Top, c.top) << BCdata[c.type].name << " " << c.rotation;
    EXPECT_EQ(rect.Right - (100 + view.Width()), c.right) << BCdata[c.type].name << " " << c.rotation;
    EXPECT_EQ(rect.Bottom - (100 + view.Height()), c.bottom) << BCdata[c.type].name << " " << c.rotation;
  }
  // The digits are stretched with the bars.
  TqlxBarCodeView zoomed(nullptr);
  zoomed.SetBarType(bcCodeUPC_A);
  zoomed.SetZoom(3);
  zoomed.SetBounds(100, 100, 60, 60);
  EXPECT_EQ(100 - zoomed.AbsoluteRect().Left, 24);
  // A text wider than the bars overhangs both sides alike.
  TqlxBarCodeView narrow(nullptr);
  narrow.SetText("abcdefghij"); // lower case: Code 39 draws the start and stop only
  narrow.SetBounds(100, 100, 10, 60);
  const FloatRect rect = narrow.AbsoluteRect();
  EXPECT_GT(100 - rect.Left, 2);
  EXPECT_EQ(100 - rect.Left, rect.Right - (100 + narrow.Width()));
}

} // namespace
