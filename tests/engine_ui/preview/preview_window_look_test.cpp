// The preview window on the sample report as a person sees it, compared with
// the reference picture that was looked at; the picture taken is kept beside
// the tests (tests/artifacts in the build folder) for whoever changes the window.
#include "engine_ui/preview/preview.h"
#include "engine_ui/preview/preview_form.h"
#include "preview_fixture.h"
#include "report/data/report_options.h"
#include "support/test_support.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qlx::test::TPreviewFixture;

// The share of pixels whose colour differs clearly (by more than a quarter in some channel).
double ShareOfDifferentPixels(const QImage &a, const QImage &b) {
  const QImage left = a.convertToFormat(QImage::Format_RGB32), right = b.convertToFormat(QImage::Format_RGB32);
  qint64 different = 0;
  for (int y = 0; y < left.height(); ++y)
    for (int x = 0; x < left.width(); ++x) {
      const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
      if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 64)
        ++different;
    }
  return double(different) / (double(left.width()) * left.height());
}

TEST(PreviewWindowLook, MatchesItsReferencePicture) {
  TPreviewFixture f;
  f.report.PreviewOptions()->SetMaximized(false);
  f.report.PreviewOptions()->SetOutlineVisible(true);
  TqlxPreviewForm *form = f.ShowReport();
  ASSERT_NE(form, nullptr);
  form->resize(803, 640);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
  TPreviewFixture::Pump();
  const QImage picture = form->grab().toImage();

  ASSERT_TRUE(picture.save(qlx::test::ArtifactPath("preview_window.png")));
  const QImage reference(qlx::test::FixturePath("engine_ui/preview_window.png"));
  ASSERT_FALSE(reference.isNull());
  ASSERT_EQ(picture.size(), reference.size());
  EXPECT_LT(ShareOfDifferentPixels(picture, reference), 0.02)
      << "compare " << (qlx::test::ArtifactPath("preview_window.png")).toStdString() << " with the reference";
}

} // namespace
