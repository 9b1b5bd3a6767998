// Where the PDF puts things: a sample page rendered by poppler at 96 dpi
// against the same objects drawn by our canvas, and the word boxes pdftotext
// reports against the ink the canvas drew.
#include "export/pdf/pdf_test_support.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/qt_surface.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/shape_view.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

// Owns the objects of one page. Views() hands out plain pointers in the same order, so they hold
// only while the sample lives and its objects stay in place. Tests that keep a table of cases push
// one object per case, which lets an index into the table also pick the object.
struct Sample {
  std::vector<std::unique_ptr<TqlxView>> objects;
  std::vector<TqlxView *> Views() const {
    std::vector<TqlxView *> views;
    for (const auto &object : objects)
      views.push_back(object.get());
    return views;
  }
};

// Lays the objects out so that no two come within twelve pixels of each other: the comparison
// looks six pixels beyond each object's bounds and must not pick up a neighbour's ink.
Sample MakeSample() {
  Sample sample;
  auto add = [&](const QString &text, double top, TqlxHAlign align, int size, const QString &font) {
    auto memo = MakeMemo(text, 60, top, 400, 30, font);
    // MakeMemo returns the base view type, while alignment is set through the memo type. The
    // pointer is taken before the memo is moved into the sample.
    auto *view = static_cast<TqlxMemoView *>(memo.get());
    view->SetHAlign(align);
    view->Font()->SetSize(size);
    sample.objects.push_back(std::move(memo));
  };
  add("Left aligned Arial text", 40, haLeft, 10, "Arial");
  add("Right aligned Times text", 100, haRight, 12, "Times New Roman");
  add("Centred Courier", 160, haCenter, 11, "Courier New");
  // Latin, Cyrillic and Greek letters in one line, more than a single one-byte code page can hold.
  add("Ćevapi, Жёлтый, Ελληνικά", 220, haLeft, 14, "Arial");
  auto framed = MakeMemo("Framed", 60, 280, 200, 40);
  framed->Frame()->SetTyp(TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
  framed->Frame()->SetWidth(2);
  sample.objects.push_back(std::move(framed));
  auto line = std::make_unique<TqlxLineView>(nullptr);
  // A height of zero makes a horizontal line. Its area in the comparison has rows only because of
  // the margin: twelve of them, 344 to 355.
  line->SetBounds(60, 350, 500, 0);
  sample.objects.push_back(std::move(line));
  auto box = std::make_unique<TqlxShapeView>(nullptr);
  box->SetBounds(300, 280, 120, 50);
  box->SetColor(0x00C0C0);
  sample.objects.push_back(std::move(box));
  return sample;
}

// Draws the sample on a white image of A4 size at 96 dpi (210 mm gives 794 pixels, 297 mm gives
// 1123). pdftoppm is run at the same resolution, so one pair of coordinates names the same spot in
// both images.
QImage CanvasPage(const Sample &sample) {
  QImage image(794, 1123, QImage::Format_RGB32);
  image.fill(Qt::white);
  TCanvas canvas(MakeImageSurface(&image));
  for (const auto &object : sample.objects)
    object->Draw(&canvas, 1, 1, 0, 0);
  // The surface was made on the address of the local image, so the canvas lets go of it before the
  // image is returned.
  canvas.SetSurface(nullptr);
  return image;
}

// The ink (pixels darker than mid-grey) inside a rectangle.
QRect Ink(const QImage &image, QRect area) {
  // The starting values lie beyond any pixel, so the first dark one sets all four edges. If none
  // is found, right stays -1, which marks the area as empty.
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  // Clipping keeps pixel() within the image. An area wholly outside becomes empty, the loops don't
  // run and the result is a null rectangle.
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  // The corners are inclusive: ink in columns 60 to 69 gives a width of 10.
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

TEST(PdfPlacement, RenderedPageMatchesTheCanvas) {
  if (!HaveTool("pdftoppm") || !HaveTool("pdftotext"))
    GTEST_SKIP() << "poppler-utils are not installed";
  ScratchDir dir;
  const Sample sample = MakeSample();
  TqlxPDFFile file(false, {});
  SavePdf(file, {sample.Views()}, dir.File("p.pdf"));
  ASSERT_EQ(RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", dir.File("p.pdf"), dir.File("p")}).exitCode, 0);
  const QImage rendered = QImage(dir.File("p.png")).convertToFormat(QImage::Format_RGB32);
  const QImage drawn = CanvasPage(sample);
  ASSERT_FALSE(rendered.isNull());

  // Each object's ink lies where the canvas put it, within two pixels (three
  // at the end of a line, where the canvas's whole-pixel advances add up).
  for (const auto &object : sample.objects) {
    // Six pixels of margin on each side let ink that strayed a little outside the bounds be seen
    // and measured, rather than cut off at the edge.
    const QRect area(int(object->AbsLeft()) - 6, int(object->AbsTop()) - 6, int(object->Width()) + 12,
                     int(object->Height()) + 12);
    const QRect expected = Ink(drawn, area), actual = Ink(rendered, area);
    // Stops when the canvas drew nothing, since two null rectangles would agree with each other.
    // Ink missing from the PDF alone gives left 0 and right -1, which fails against objects
    // starting at column 60.
    ASSERT_FALSE(expected.isNull()) << object->AbsTop();
    EXPECT_NEAR(actual.left(), expected.left(), 2) << object->AbsTop();
    EXPECT_NEAR(actual.right(), expected.right(), 3) << object->AbsTop();
    EXPECT_NEAR(actual.top(), expected.top(), 2) << object->AbsTop();
    EXPECT_NEAR(actual.bottom(), expected.bottom(), 2) << object->AbsTop();
  }
  // The filled box has the same colour (components are written with two decimals).
  const QColor fill(rendered.pixel(360, 305)), expectedFill(drawn.pixel(360, 305));
  // Two decimals put a component off by up to 0.005 of 255, about 1.3 levels: 192 is 0.753,
  // written as 0.75, and comes back as 191. Two levels allow for that.
  EXPECT_NEAR(fill.red(), expectedFill.red(), 2);
  EXPECT_NEAR(fill.green(), expectedFill.green(), 2);
  EXPECT_NEAR(fill.blue(), expectedFill.blue(), 2);

  // pdftotext's word boxes start where the canvas's ink does.
  const std::string boxes = RunTool("pdftotext", {"-bbox", dir.File("p.pdf"), "-"}).out;
  const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(\w+)</word>)re");
  int checked = 0;
  for (auto it = word.globalMatch(QString::fromStdString(boxes)); it.hasNext();) {
    const auto match = it.next();
    if (match.captured(5) != "Left" && match.captured(5) != "Right" && match.captured(5) != "Centred")
      continue;
    // pdftotext reports points, 72 to the inch, against 96 pixels, hence the division by 0.75: 45
    // points is column 60.
    const double xMin = match.captured(1).toDouble() / 0.75, yMax = match.captured(4).toDouble() / 0.75;
    // The three words each begin their line, so nothing stands to the left of them. The window
    // opens eight pixels before the reported start, enough to find ink that begins too early, and
    // reaches from 30 pixels above the bottom of the word to just below it.
    const QRect ink = Ink(drawn, QRect(int(xMin) - 8, int(yMax) - 30, 30, 32));
    EXPECT_NEAR(ink.left(), xMin, 2.5) << match.captured(5).toStdString();
    ++checked;
  }
  // Without the count, output the expression doesn't match would pass with nothing compared.
  EXPECT_EQ(checked, 3) << boxes;
}

TEST(PdfPlacement, TurnedTextLiesWhereTheCanvasDrawsIt) {
  if (!HaveTool("pdftoppm"))
    GTEST_SKIP() << "poppler-utils are not installed";
  Sample sample;
  struct Case {
    int rotation;
    TqlxHAlign align;
    TqlxVAlign vAlign;
    QRectF box;
  } cases[] = {{90, haLeft, vaTop, {60, 40, 40, 300}},       {270, haCenter, vaTop, {160, 40, 40, 300}},
               {180, haRight, vaBottom, {260, 40, 300, 40}}, {45, haLeft, vaTop, {300, 140, 200, 200}},
               {90, haRight, vaCenter, {60, 400, 60, 300}}};
  for (const Case &c : cases) {
    auto memo = MakeMemo("Turned text", c.box.left(), c.box.top(), c.box.width(), c.box.height());
    auto *view = static_cast<TqlxMemoView *>(memo.get());
    view->SetRotation(c.rotation);
    view->SetHAlign(c.align);
    view->SetVAlign(c.vAlign);
    view->Font()->SetSize(12);
    sample.objects.push_back(std::move(memo));
  }
  ScratchDir dir;
  TqlxPDFFile file(false, {});
  SavePdf(file, {sample.Views()}, dir.File("t.pdf"));
  ASSERT_EQ(RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", dir.File("t.pdf"), dir.File("t")}).exitCode, 0);
  const QImage rendered = QImage(dir.File("t.png")).convertToFormat(QImage::Format_RGB32);
  const QImage drawn = CanvasPage(sample);
  ASSERT_FALSE(rendered.isNull());
  for (const auto &object : sample.objects) {
    // The boxes stand far enough apart for the margin to take in no other text.
    const QRect area(int(object->AbsLeft()) - 6, int(object->AbsTop()) - 6, int(object->Width()) + 12,
                     int(object->Height()) + 12);
    const QRect expected = Ink(drawn, area), actual = Ink(rendered, area);
    // The cast holds because this sample is made of memos only.
    const int rotation = static_cast<TqlxMemoView *>(object.get())->Rotation();
    ASSERT_FALSE(expected.isNull()) << rotation;
    // Whole, not a sliver cut by the text's box.
    EXPECT_NEAR(actual.width(), expected.width(), 4) << rotation;
    EXPECT_NEAR(actual.height(), expected.height(), 4) << rotation;
    // Equal sizes would also fit text that is shifted as a whole, so the centre is compared too.
    EXPECT_NEAR(actual.center().x(), expected.center().x(), 3) << rotation;
    EXPECT_NEAR(actual.center().y(), expected.center().y(), 3) << rotation;
  }
}

// Lines aligned to the middle or the bottom of their box lie where the canvas
// draws them, whatever the spacing between them.
TEST(PdfPlacement, AlignedLinesLieWhereTheCanvasDrawsThem) {
  if (!HaveTool("pdftoppm"))
    GTEST_SKIP() << "poppler-utils are not installed";
  Sample sample;
  struct Case {
    TqlxVAlign vAlign;
    double lineSpacing;
  } cases[] = {{vaTop, 10}, {vaCenter, 10}, {vaBottom, 10}, {vaCenter, 2}, {vaBottom, 2}, {vaBottom, 0}};
  // Six boxes 110 wide at steps of 120 run from column 40 to 750, within the 794 of the page.
  double left = 40;
  for (const Case &c : cases) {
    auto memo = MakeMemo("one\ntwo\nthree", left, 40, 110, 150);
    left += 120;
    auto *view = static_cast<TqlxMemoView *>(memo.get());
    view->SetVAlign(c.vAlign);
    view->SetLineSpacing(c.lineSpacing);
    sample.objects.push_back(std::move(memo));
  }
  ScratchDir dir;
  TqlxPDFFile file(false, {});
  SavePdf(file, {sample.Views()}, dir.File("a.pdf"));
  ASSERT_EQ(RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", dir.File("a.pdf"), dir.File("a")}).exitCode, 0);
  const QImage rendered = QImage(dir.File("a.png")).convertToFormat(QImage::Format_RGB32);
  const QImage drawn = CanvasPage(sample);
  ASSERT_FALSE(rendered.isNull());
  for (std::size_t k = 0; k < sample.objects.size(); ++k) {
    const TqlxView &object = *sample.objects[k];
    SCOPED_TRACE(testing::Message() << "alignment " << cases[k].vAlign << ", spacing " << cases[k].lineSpacing);
    // Here the area lies two pixels inside the box, so only ink within the box is measured.
    const QRect area(int(object.AbsLeft()) + 2, int(object.AbsTop()) + 2, int(object.Width()) - 4,
                     int(object.Height()) - 4);
    const QRect expected = Ink(drawn, area), actual = Ink(rendered, area);
    ASSERT_FALSE(expected.isNull());
    // Only the vertical edges matter here: alignment and spacing move the lines up and down.
    EXPECT_NEAR(actual.top(), expected.top(), 2);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), 2);
  }
}

// The dark pixels inside a rectangle.
int InkCount(const QImage &image, QRect area) {
  int count = 0;
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      count += qGray(image.pixel(x, y)) < 128;
  return count;
}

// Shapes drawn as pictures keep the width of their outline.
TEST(PdfPlacement, DrawnShapesKeepTheirOutlineWidth) {
  if (!HaveTool("pdftoppm"))
    GTEST_SKIP() << "poppler-utils are not installed";
  Sample sample;
  const TqlxShapeKind kinds[] = {skRoundRectangle, skEllipse, skTriangle, skDiamond};
  for (int i = 0; i < 4; ++i) {
    auto shape = std::make_unique<TqlxShapeView>(nullptr);
    shape->SetBounds(60 + 150 * i, 60, 120, 80);
    shape->SetShape(kinds[i]);
    shape->Frame()->SetWidth(6);
    sample.objects.push_back(std::move(shape));
  }
  ScratchDir dir;
  TqlxPDFFile file(false, {});
  SavePdf(file, {sample.Views()}, dir.File("s.pdf"));
  ASSERT_EQ(RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", dir.File("s.pdf"), dir.File("s")}).exitCode, 0);
  const QImage rendered = QImage(dir.File("s.png")).convertToFormat(QImage::Format_RGB32);
  const QImage drawn = CanvasPage(sample);
  ASSERT_FALSE(rendered.isNull());
  for (int i = 0; i < 4; ++i) {
    // Bounds plus six pixels on each side: the first area covers columns 54 to 185 and the next
    // starts at 204.
    const QRect area(54 + 150 * i, 54, 132, 92);
    // The amount of ink is compared because a thin outline can have the same extent as a thick
    // one. With 1000 dark pixels on the canvas, 501 to 1100 pass. If the canvas drew none, no
    // count can meet both limits, so that fails as well.
    const int expected = InkCount(drawn, area), actual = InkCount(rendered, area);
    // The picture ends at the object's bounds, where it cuts the outer half
    // of a pen that runs along them; a one-pixel outline has a sixth of the ink.
    EXPECT_GT(actual, expected / 2) << kinds[i];
    EXPECT_LE(actual, expected + expected / 10) << kinds[i];
  }
}

// The darkness inside a rectangle, in black pixels: smoothed edges count by their shade.
double InkWeight(const QImage &image, QRect area) {
  // A bar one pixel wide that smoothing spreads over two half-grey columns still weighs about one
  // pixel per row, where counting dark pixels would give two or none.
  double weight = 0;
  area = area.intersected(image.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      weight += (255 - qGray(image.pixel(x, y))) / 255.0;
  return weight;
}

// How far the ink leans: the mean column of its upper half less that of its
// lower half, pixels.
double InkLean(const QImage &image, QRect area) {
  // Narrowing to the ink first splits the ink's own height in two, not that of the box. The result
  // is positive when the top leans right: 20 rows slanting one column in five have halves ten rows
  // apart on average, a lean of 2.
  area = Ink(image, area);
  double sum[2] = {0, 0};
  int count[2] = {0, 0};
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        const int half = y < area.center().y() ? 0 : 1;
        sum[half] += x;
        ++count[half];
      }
  // With no ink, or a single row of it, one half is empty, and 0 is returned instead of dividing
  // by zero.
  return count[0] && count[1] ? sum[0] / count[0] - sum[1] / count[1] : 0;
}

// A face without a bold or italic of its own is thickened or slanted as the
// canvas draws it, not shown upright and thin.
TEST(PdfPlacement, AFaceWithoutBoldOrItalicIsThickenedAndSlantedAsOnTheCanvas) {
  if (!HaveTool("pdftoppm"))
    GTEST_SKIP() << "poppler-utils are not installed";
  const QString family = "DejaVu Math TeX Gyre";
  const TFontFace &boldFace = GetFontFace(family, -21, {fsBold});
  // The name is compared because a missing family can be matched by another one. A family with a
  // bold or italic of its own also skips the test, as nothing would be synthesised.
  if (boldFace.Match().family.compare(family, Qt::CaseInsensitive) != 0 || !boldFace.SyntheticBold() ||
      !GetFontFace(family, -21, {fsItalic}).SyntheticItalic())
    GTEST_SKIP() << family.toStdString() << " without bold and italic faces is not installed";
  struct Case {
    TFontStyles style;
    int rotation;
  } cases[] = {{{}, 0}, {{fsBold}, 0}, {{fsItalic}, 0}, {{fsBold, fsItalic}, 0}, {{fsItalic}, 90}};
  Sample sample;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const bool turned = cases[i].rotation != 0;
    // Upright bars make both effects easy to measure: thickening adds to their weight, and
    // slanting shows directly as lean.
    auto memo = MakeMemo("||||| ||||| |||||", 40, 40 + 90 * double(i), turned ? 80 : 400, turned ? 300 : 80, family);
    if (turned)
      memo->SetLeft(500);
    auto *view = static_cast<TqlxMemoView *>(memo.get());
    view->Font()->SetSize(16);
    view->Font()->SetStyle(cases[i].style);
    view->SetRotation(cases[i].rotation);
    sample.objects.push_back(std::move(memo));
  }
  ScratchDir dir;
  TqlxPDFFile file(false, {});
  SavePdf(file, {sample.Views()}, dir.File("b.pdf"));
  EXPECT_EQ(QpdfProblems(dir.File("b.pdf")), "");
  ASSERT_EQ(RunTool("pdftoppm", {"-r", "96", "-png", "-singlefile", dir.File("b.pdf"), dir.File("b")}).exitCode, 0);
  const QImage rendered = QImage(dir.File("b.png")).convertToFormat(QImage::Format_RGB32);
  const QImage drawn = CanvasPage(sample);
  ASSERT_FALSE(rendered.isNull());
  auto areaOf = [](const TqlxView &view) {
    return QRect(int(view.AbsLeft()), int(view.AbsTop()), int(view.Width()), int(view.Height()));
  };
  // Taken from the canvas, not the PDF, so that the bold check below tests the reference itself.
  const double plainInk = InkWeight(drawn, areaOf(*sample.objects[0]));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(testing::Message() << "bold " << cases[i].style.Contains(fsBold) << ", italic "
                                    << cases[i].style.Contains(fsItalic) << ", rotation " << cases[i].rotation);
    const QRect area = areaOf(*sample.objects[i]);
    const double expectedInk = InkWeight(drawn, area), actualInk = InkWeight(rendered, area);
    // A pixel-wide bar is two pixels wide thickened.
    if (cases[i].style.Contains(fsBold)) {
      // Makes sure the canvas really thickened the text, without which agreement would prove
      // nothing.
      ASSERT_GT(expectedInk, plainInk * 1.5);
    }
    // A quarter is narrow enough to catch a missing bold: the canvas has over 1.5 times the plain
    // ink, so the PDF needs over 1.125 times, and plain bars fall short.
    EXPECT_NEAR(actualInk, expectedInk, expectedInk / 4);
    // Lean compares columns of upper and lower rows, which says nothing of a slant in text turned
    // by 90 degrees. That case is judged by weight alone.
    if (cases[i].rotation == 0) {
      const double expectedLean = InkLean(drawn, area), actualLean = InkLean(rendered, area);
      if (cases[i].style.Contains(fsItalic)) {
        // With the canvas leaning more than 1.5 and a tolerance of 1, the PDF must lean more than
        // 0.5, so upright text fails.
        ASSERT_GT(expectedLean, 1.5);
      }
      EXPECT_NEAR(actualLean, expectedLean, 1);
    }
  }
}

} // namespace
