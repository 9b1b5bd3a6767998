// The designer window on a sample template as a person sees it, compared with
// the reference picture that was looked at; the picture taken is kept beside
// the tests (tests/artifacts in the build folder) for whoever changes the window.
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"

#include "platform/forms/ui_services.h"
#include "report/document/report.h"
#include "support/test_support.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The share of pixels whose colour differs clearly; 1 for pictures of other sizes.
double DifferentPixels(const QImage &a, const QImage &b) {
  if (a.size() != b.size())
    return 1;
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  qint64 different = 0;
  for (int row = 0; row < x.height(); ++row) {
    auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
    auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
    for (int column = 0; column < x.width(); ++column)
      if (std::abs(qRed(p[column]) - qRed(q[column])) > 64 || std::abs(qGreen(p[column]) - qGreen(q[column])) > 64 ||
          std::abs(qBlue(p[column]) - qBlue(q[column])) > 64)
        ++different;
  }
  return double(different) / (double(x.width()) * x.height());
}

TEST(DesignerScreenshot, TheOrdersListLooksAsItDidWhenItWasLookedAt) {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  TqlxReport report;
  report.SetIniFile(dir.File("designer.ini"));
  ASSERT_TRUE(report.LoadFromFile(qlx::test::FixturePath("export/orders_list.qx3")));
  TqlxDesignerForm form(nullptr);
  form.Setup(&report, false);
  QMainWindow *window = form.Window();
  window->setWindowState(Qt::WindowNoState);
  window->resize(1000, 720);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  form.SelectedObjects() = {report.FindObject("Cust")};
  form.RepaintPage();
  const QImage taken = window->grab().toImage();
  taken.save(qlx::test::ArtifactPath("designer_orders_list.png"));
  const QImage reference(qlx::test::FixturePath("designer_ui/designer_orders_list.png"));
  ASSERT_FALSE(reference.isNull());
  EXPECT_LT(DifferentPixels(taken, reference), 0.02);
  ui->messageAnswers = {IDNO};
}

} // namespace
