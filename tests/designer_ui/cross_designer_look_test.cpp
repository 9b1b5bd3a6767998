// The designer window on a template with a script-fed cross-tab: the cross-tab
// shows its live sample (corner, header, cells and totals) on the page. The
// picture taken is kept in tests/artifacts of the build folder to be looked at.
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"

#include "objects/cross/cross_view.h"
#include "platform/forms/ui_services.h"
#include "report/document/report.h"
#include "support/test_support.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

TEST(CrossDesignerLook, TheCrossTabShowsItsSample) {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  TqlxReport report;
  report.SetIniFile(dir.File("designer.ini"));
  ASSERT_TRUE(report.LoadFromFile(qlx::test::FixturePath("objects/cross/script_cross.qx3")));
  auto *cross = dynamic_cast<TqlxCrossView *>(report.FindObject("Cross1"));
  ASSERT_NE(cross, nullptr);
  const double designedWidth = cross->Width();
  TqlxDesignerForm form(nullptr);
  form.Setup(&report, false);
  QMainWindow *window = form.Window();
  window->setWindowState(Qt::WindowNoState);
  window->resize(1000, 720);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  form.RepaintPage();
  const QImage taken = window->grab().toImage();
  taken.save(qlx::test::ArtifactPath("designer_cross_tab.png"));
  // Drawing the sample sized the object to it, with room around it.
  EXPECT_NE(cross->Width(), designedWidth);
  EXPECT_GT(cross->ContainerObjects().size(), 4u);
  ui->messageAnswers = {IDNO};
}
