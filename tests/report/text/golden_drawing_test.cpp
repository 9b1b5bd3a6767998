// Drawing through the real Qt canvas, compared with reviewed images: a framed,
// shadowed, filled view, wrapped text in three alignments, and Hebrew, Arabic
// and mixed text in both reading orders. Set
// QLX_UPDATE_GOLDEN=1 to write the images again after a deliberate change.
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_surface.h"
#include "report/text/draw_text.h"
#include "support/test_support.h"
#include "report/objects/view_support.h"

#include <QImage>
#include <gtest/gtest.h>

using qlx::test::FixturePath;
using qlx::test::TTestView;

namespace {

// Pixels whose grey level differs by more than 64 may make up 0.5% of the
// image, so that antialiasing of another font build does not fail the test
// while a moved or missing line or glyph run does.
void ExpectMatchesGolden(const QImage &image, const QString &name) {
  const QString path = FixturePath("report/golden/" + name);
  if (qEnvironmentVariableIsSet("QLX_UPDATE_GOLDEN")) {
    ASSERT_TRUE(image.save(path));
    return;
  }
  QImage golden(path);
  ASSERT_FALSE(golden.isNull()) << "missing " << path.toStdString();
  golden = golden.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(golden.size(), image.size());
  int differing = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (std::abs(qGray(image.pixel(x, y)) - qGray(golden.pixel(x, y))) > 64)
        ++differing;
  EXPECT_LE(differing, image.width() * image.height() / 200)
      << name.toStdString() << ": " << differing << " pixels differ";
}

QImage WhiteImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

TEST(GoldenDrawing, FramedShadowedFilledView) {
  QImage image = WhiteImage(160, 100);
  {
    TCanvas canvas(MakeImageSurface(&image));
    TTestView view(nullptr);
    view.SetBounds(10, 10, 130, 70);
    view.SetColor(clYellow);
    view.SetBrushStyle(bsDiagCross);
    view.Frame()->SetTyp(TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
    view.Frame()->SetColor(clNavy);
    view.Frame()->SetWidth(3);
    view.Frame()->TopLine()->SetStyle(fsDouble);
    view.Frame()->BottomLine()->SetStyle(fsDash);
    view.Frame()->BottomLine()->SetWidth(1);
    view.Frame()->SetDropShadow(true);
    view.Frame()->SetShadowColor(clGray);
    view.Draw(&canvas, 1, 1, 0, 0);
    canvas.Surface()->Flush();
  }
  ExpectMatchesGolden(image, "framed_view.png");
  // The drawing stays inside the object and its shadow.
  EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(138, 70), qRgb(128, 128, 128)) << "shadow";
}

TEST(GoldenDrawing, WrappedTextInThreeAlignments) {
  QImage image = WhiteImage(240, 270);
  {
    TCanvas canvas(MakeImageSurface(&image));
    TFont font;
    font.SetName("Arial");
    font.SetSize(11);
    font.SetColor(clBlack);
    TqlxDrawText renderer;
    renderer.SetFont(font);
    renderer.SetLayoutOptions(true, false, 0, true, true, false, false);
    renderer.SetSpacing(2, 0, 0);
    TqlxWideStrings lines;
    lines.Add("Wrapped text laid out by the renderer and drawn through the real canvas.");
    int top = 10;
    for (int align : {int(haLeft), int(haCenter), int(haRight)}) {
      const TRect area = Rect(20, top, 220, top + 80);
      renderer.SetGeometry(area, area, 1, 1, 1);
      renderer.LayoutText(lines);
      renderer.DrawLines(canvas, align, vaTop);
      top += 85;
    }
    canvas.Surface()->Flush();
  }
  ExpectMatchesGolden(image, "wrapped_text.png");
}

TEST(GoldenDrawing, RightToLeftAndJoinedTextInBothReadingOrders) {
  if (MatchFont("DejaVu Sans", false, false).family != "DejaVu Sans")
    GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  // Hebrew, Arabic, Latin with a number, and the three mixed; each left to right
  // (left column) and right to left (right column), right-aligned.
  const char *texts[] = {"שלום עולם", "مرحبا بالعالم", "Hello world, 123.", "abc שלום 123 def",
                         "عربي (ABC) 45"};
  QImage image = WhiteImage(300, 30 * int(std::size(texts)) + 10);
  {
    TCanvas canvas(MakeImageSurface(&image));
    TFont font;
    font.SetName("Arial");
    font.SetSize(12);
    font.SetColor(clBlack);
    TqlxDrawText renderer;
    renderer.SetFont(font);
    renderer.SetSpacing(0, 0, 0);
    int top = 5;
    for (const char *text : texts) {
      TqlxWideStrings lines;
      lines.Add(QString::fromUtf8(text));
      for (bool rtl : {false, true}) {
        renderer.SetLayoutOptions(true, false, 0, true, true, false, rtl);
        const TRect area = rtl ? Rect(155, top, 295, top + 28) : Rect(5, top, 145, top + 28);
        renderer.SetGeometry(area, area, 1, 1, 1);
        renderer.LayoutText(lines);
        renderer.DrawLines(canvas, haRight, vaTop);
      }
      top += 30;
    }
    canvas.Surface()->Flush();
  }
  ExpectMatchesGolden(image, "right_to_left_text.png");
}

} // namespace
