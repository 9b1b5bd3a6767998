// How the main window looks with two sample tables, the first shown in the
// grid: its picture is kept in the build folder (tests/artifacts) and compared
// with the reference picture in the fixtures within a tolerance. Whoever
// changes the window looks at the new picture and, when it is right, copies
// it over the reference.
#include "shell_ui/main_window.h"

#include "platform/forms/ui_services.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;

// The share of pixels whose colour differs clearly (by more than a quarter in some channel).
double ShareOfDifferentPixels(const QImage &a, const QImage &b) {
  const QImage left = a.convertToFormat(QImage::Format_RGB32), right = b.convertToFormat(QImage::Format_RGB32);
  int different = 0;
  for (int y = 0; y < left.height(); ++y)
    for (int x = 0; x < left.width(); ++x) {
      const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
      if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))}) > 64)
        ++different;
    }
  return double(different) / (left.width() * left.height());
}

TEST(MainWindowLook, MatchesItsReferencePicture) {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  QFile::copy(FixturePath("data/orders_changes.xml"), dir.File("Kupci.xml"));
  QFile::copy(FixturePath("data/all_types.xml"), dir.File("Racuni.xml"));
  TfmQX_Des window;
  window.Controller().InsertCDS(false, dir.File("Kupci.xml"), {dir.File("Racuni.xml")});
  window.Controller().SelectCDS(0);
  window.findChild<QWidget *>("edQX3")->findChild<QLineEdit *>()->setText("orders_report.qx3");
  window.show();
  const QImage picture = window.grab().toImage();

  ASSERT_TRUE(picture.save(qlx::test::ArtifactPath("main_window.png")));
  const QImage reference(FixturePath("shell_ui/main_window.png"));
  ASSERT_FALSE(reference.isNull());
  ASSERT_EQ(picture.size(), reference.size());
  EXPECT_LT(ShareOfDifferentPixels(picture, reference), 0.002)
      << "compare " << (qlx::test::ArtifactPath("main_window.png")).toStdString() << " with the reference";
}

} // namespace
