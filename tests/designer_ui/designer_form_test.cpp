// The designer window under the offscreen platform: a template opens with its
// page tabs, an object is clicked, dragged, sized by a handle, undone, redone,
// copied and pasted, and the window closes with the save question.
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/inspector/object_inspector.h"
#include "designer/settings/designer_component.h"

#include "platform/forms/ui_services.h"
#include "platform/rtl/ini_files.h"
#include "report/document/report.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A copy of a template with a band and texts, loaded, its settings beside it.
void LoadOrdersTemplate(TqlxReport &report, qlx::test::ScratchDir &dir) {
  const QString file = dir.File("orders.qx3");
  // Tests save over the template when the designer closes, so they work on a scratch copy and
  // leave the shared fixture as it is.
  qlx::test::WriteFile(file, qlx::test::ReadFile(qlx::test::FixturePath("export/orders_list.qx3")));
  // A failed ASSERT returns from this helper only; callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE to stop as well.
  ASSERT_TRUE(report.LoadFromFile(file));
  report.SetIniFile(dir.File("designer.ini"));
}

TEST(DesignerForm, EditsATemplateWithTheMouseAndClosesWithTheSaveQuestion) {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  const QString file = dir.File("orders.qx3");
  TqlxReport report;
  ASSERT_NO_FATAL_FAILURE(LoadOrdersTemplate(report, dir));
  TqlxDesignerForm form(nullptr);
  form.Setup(&report, false);
  auto *window = static_cast<qlx::designer_ui::TDesignerWindow *>(form.Window());
  // Wider than the test screen: the tool windows at both sides leave the page room.
  window->setWindowState(Qt::WindowNoState);
  window->resize(1200, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_EQ(window->windowTitle(), "Quillax - orders.qx3");
  QTabBar *tabs = window->Tabs();
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->tabText(0), "Code");
  EXPECT_EQ(tabs->tabText(2), "Page1");
  EXPECT_EQ(tabs->currentIndex(), 2);

  QWidget *sheet = window->Sheet();
  const QPoint origin = window->Sheet()->WorkspaceOrigin();
  TqlxComponent *cust = report.FindObject("Cust");
  // Object positions count from the page's corner and mouse events from the sheet's, so the
  // workspace origin is added. The extra 20 and 8 pixels put the press inside the object, off its
  // corner.
  const QPoint at = origin + QPoint(int(cust->AbsLeft()) + 20, int(cust->AbsTop()) + 8);
  QTest::mouseMove(sheet, at);
  QTest::mousePress(sheet, Qt::LeftButton, {}, at);
  QTest::mouseMove(sheet, at + QPoint(16, 0));
  QTest::mouseRelease(sheet, Qt::LeftButton, {}, at + QPoint(16, 0));
  ASSERT_EQ(form.SelectedObjects().size(), 1u);
  EXPECT_EQ(form.SelectedObjects().front(), cust);
  // The move snaps to grid steps of 3.77953 pixels: 16 pixels hold four whole steps, so Left goes
  // from 70 to about 85.118, not 86.
  EXPECT_NEAR(cust->Left(), 70 + 4 * 3.77953, 1e-6);

  // The bottom-right handle makes it wider.
  const QPoint corner = origin + QPoint(int(std::round(cust->AbsLeft() + cust->Width())),
                                        int(std::round(cust->AbsTop() + cust->Height())));
  QTest::mouseMove(sheet, corner);
  QTest::mousePress(sheet, Qt::LeftButton, {}, corner);
  QTest::mouseMove(sheet, corner + QPoint(12, 0));
  QTest::mouseRelease(sheet, Qt::LeftButton, {}, corner + QPoint(12, 0));
  // Sizing snaps the same way: 12 pixels hold three whole steps, giving about 261.339. From here
  // on the object is looked up by name, so no check depends on cust still pointing to it after
  // Undo and Redo.
  EXPECT_NEAR(report.FindObject("Cust")->Width(), 250 + 3 * 3.77953, 1e-6);
  // Two edits were made, the move and the sizing, and the expected count is one higher than that.
  EXPECT_EQ(form.UndoBuffer().UndoCount(), 3);

  form.Undo();
  EXPECT_DOUBLE_EQ(report.FindObject("Cust")->Width(), 250);
  form.Redo();
  EXPECT_NEAR(report.FindObject("Cust")->Width(), 250 + 3 * 3.77953, 1e-6);

  form.SelectedObjects() = {report.FindObject("Cust")};
  form.Copy();
  form.Paste();
  // Cust is still on the page, so the pasted copy has to come in under a name of its own.
  EXPECT_NE(report.FindObject("Memo1"), nullptr);

  // The answer is queued before the close, because close() asks the save question before it
  // returns.
  ui->messageAnswers = {IDYES};
  window->close();
  EXPECT_FALSE(window->isVisible());
  ASSERT_EQ(ui->messages.size(), 1u);
  // A second report reads the file back from disk, which shows that answering Yes wrote the pasted
  // object and did not just close the window.
  TqlxReport saved;
  ASSERT_TRUE(saved.LoadFromFile(file));
  EXPECT_NE(saved.FindObject("Memo1"), nullptr);
  // Saving on close does not clear the report's own flag: it still says that designing changed it.
  EXPECT_TRUE(report.Modified());
  // The window's layout went to the settings store.
  TIniFile ini(dir.File("designer.ini"));
  EXPECT_GT(ini.ReadInteger("Form4.TqlxDesignerForm", "Width", 0), 0);
  EXPECT_FALSE(ini.ReadString("Dock4.LeftDockSite1", "Data2005", "").isEmpty());
}

TEST(DesignerForm, ASecondOpeningWithStoredSettingsShowsEveryTabAndListsTheTemplate) {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  const QString file = dir.File("orders.qx3");
  TqlxReport report;
  ASSERT_NO_FATAL_FAILURE(LoadOrdersTemplate(report, dir));
  // Both rounds share one report and one settings file. The first close stores the layout, and the
  // second opening has to build its window from it.
  for (int opening = 1; opening <= 2; ++opening) {
    TqlxDesignerForm form(nullptr);
    form.Setup(&report, false);
    auto *window = static_cast<qlx::designer_ui::TDesignerWindow *>(form.Window());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTabBar *tabs = window->Tabs();
    EXPECT_TRUE(tabs->isVisible()) << opening;
    // A tab bar squeezed flat by a restored layout would still count as visible, so its height is
    // checked too.
    EXPECT_GT(tabs->height(), 10) << opening;
    ASSERT_EQ(tabs->count(), 3) << opening;
    EXPECT_EQ(tabs->tabText(2), "Page1") << opening;
    // Opening the same template twice must leave one entry in the list, not two.
    EXPECT_EQ(form.Commands().RecentFiles().Names(), QStringList{file}) << opening;
    window->close();
  }
}

TEST(DesignerForm, StoredInspectorDividersToolsColourAndStartupScreenReachTheWindow) {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  TqlxDesigner component(nullptr);
  int startupScreens = 0;
  // The component is never handed to the report, yet its handler is expected to run when the
  // designer opens.
  component.OnShowStartupScreen = [&](TObject *) { ++startupScreens; };
  for (bool showStartup : {true, false}) {
    {
      // The settings are written out and the object is gone before the report is pointed at the
      // same file.
      TIniFile ini(dir.File("designer.ini"));
      ini.WriteFloat("Form4.TqlxDesignerForm", "Scale", 1);
      ini.WriteInteger("Form4.TqlxObjectInspector", "SplitPos", 120);
      ini.WriteInteger("Form4.TqlxObjectInspector", "Split1Pos", 90);
      ini.WriteInteger("Form4.TqlxDesignerForm", "ToolsColor", 0xE0F0D0);
      ini.WriteBool("Form4.TqlxDesignerForm", "ShowStartup", showStartup);
      ini.UpdateFile();
    }
    TqlxReport report;
    report.SetIniFile(dir.File("designer.ini"));
    startupScreens = 0;
    // DesignTemplate blocks until the window closes, so the checks are queued first and run inside
    // its event loop. They must end by closing the window, or the call would not return.
    QTimer::singleShot(50, [&] {
      auto *form = dynamic_cast<TqlxDesignerForm *>(report.Designer());
      ASSERT_NE(form, nullptr);
      auto *window = static_cast<qlx::designer_ui::TDesignerWindow *>(form->Window());
      TqlxObjectInspector *inspector = window->Inspector();
      EXPECT_EQ(inspector->SplitPos(), 120);
      EXPECT_EQ(inspector->HintPanelHeight(), 90);
      // The stored colour keeps red in its lowest byte: 0xE0F0D0 is red D0, green F0, blue E0, the
      // reverse of QColor's argument order.
      EXPECT_EQ(inspector->findChild<QComboBox *>()->palette().color(QPalette::Base), QColor(0xD0, 0xF0, 0xE0));
      // Moved away from the stored 120, so that finding 80 in the file afterwards proves the
      // current position was written.
      inspector->SetSplitPos(80);
      window->close();
    });
    DesignTemplate(&report);
    EXPECT_EQ(startupScreens, showStartup ? 1 : 0);
    // What the window shows now goes back to the store.
    TIniFile ini(dir.File("designer.ini"));
    EXPECT_EQ(ini.ReadInteger("Form4.TqlxObjectInspector", "SplitPos", 0), 80);
  }
}

TEST(DesignerForm, AStoredWindowPlaceOffEveryScreenComesBackOnAScreen) {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  {
    TIniFile ini(dir.File("designer.ini"));
    // Only the first entry spells out std::pair; the list takes its element type from it.
    for (auto [key, value] : {std::pair{"Left", 50000}, {"Top", -40000}, {"Width", 900}, {"Height", 700}})
      ini.WriteInteger("Form4.TqlxDesignerForm", key, value);
    ini.WriteFloat("Form4.TqlxDesignerForm", "Scale", 1.5);
    ini.WriteInteger("Form4.TqlxDesignerForm", "WorkspaceColor", 0xFFFFFF);
    ini.UpdateFile();
  }
  TqlxReport report;
  report.SetIniFile(dir.File("designer.ini"));
  TqlxDesignerForm form(nullptr);
  form.Setup(&report, false);
  QMainWindow *window = form.Window();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The window is not shown yet, so Setup itself must have corrected the place. The whole
  // frameless geometry has to fit the usable screen area, its size as well as its position.
  EXPECT_TRUE(screen.contains(window->geometry())) << window->geometry().x() << "," << window->geometry().y();
  EXPECT_EQ(form.ZoomText(), "150%");
}

TEST(DesignerForm, TheStatusBarsSizeStandsClearOfALongPosition) {
  TScopedHeadlessUI ui;
  qlx::designer_ui::TCoordinatesPanel panel(nullptr);
  // Widths are measured in the panel's own font, so the limits hold whatever font the platform
  // picks.
  const QFontMetrics metrics = panel.fontMetrics();
  panel.SetTexts("1.00; 2.00", "3.00; 4.00", {});
  EXPECT_EQ(panel.SecondLeft(), 110) << "short texts keep their places";
  for (const QString &position : {QString("188.00; 144.00"), QString("11188.00; 11144.00")}) {
    const QString size = "10028.00; 10028.00";
    panel.SetTexts(position, size, {});
    // The size text must start to the right of where the position text ends, 20 pixels plus its
    // width, so a longer position pushes it along from its usual 110.
    EXPECT_GT(panel.SecondLeft(), 20 + metrics.horizontalAdvance(position)) << position.toStdString();
    EXPECT_GE(panel.minimumWidth(), panel.SecondLeft() + 20 + metrics.horizontalAdvance(size));
  }
}

TEST(DesignerForm, TheReportOpensItModallyAndOnItsOwn) {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  TqlxReport report;
  report.SetIniFile(dir.File("designer.ini"));
  // Modal: the window is closed from the event loop it runs.
  bool seen = false;
  // Queued before the blocking call below; the zero timer fires once the modal designer runs its
  // event loop.
  QTimer::singleShot(0, [&] {
    auto *form = dynamic_cast<TqlxDesignerForm *>(report.Designer());
    ASSERT_NE(form, nullptr);
    seen = form->Window()->isVisible();
    form->Window()->close();
  });
  // Nothing was edited, so the call reports no change; once it returns, the report no longer has a
  // designer.
  EXPECT_FALSE(DesignTemplate(&report));
  EXPECT_TRUE(seen);
  EXPECT_EQ(report.Designer(), nullptr);

  // On its own: the window frees itself once closed.
  report.OpenDesigner(false);
  auto *form = dynamic_cast<TqlxDesignerForm *>(report.Designer());
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->Window()->isVisible());
  // QPointer turns null when the window is destroyed, which a plain pointer could not show.
  QPointer<QMainWindow> window = form->Window();
  window->close();
  // The window is not deleted inside close(), so pending events are run before the pointer is
  // checked.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(report.Designer(), nullptr);
}

TEST(DesignerForm, AWindowOpenedBesideTheModalDesignerTakesClicksWhileTheOthersWait) {
  // The debugger's preview opens beside the modal designer and must take the
  // user's clicks (to close it at least); the windows from before the
  // designer wait until it closes.
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  TqlxReport report;
  report.SetIniFile(dir.File("designer.ini"));
  QPushButton before("Main window");
  before.show();
  bool beforeWaited = false, besideClicked = false;
  QTimer::singleShot(0, [&] {
    auto *form = dynamic_cast<TqlxDesignerForm *>(report.Designer());
    ASSERT_NE(form, nullptr);
    // Either way of holding the earlier window back counts: disabling it, or making the designer
    // the active modal window.
    beforeWaited = !before.isEnabled() || QApplication::activeModalWidget() == form->Window();
    QPushButton beside("Preview");
    QObject::connect(&beside, &QPushButton::clicked, [&] { besideClicked = true; });
    beside.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&beside));
    // The click goes to the native window rather than the widget, so it passes through Qt's modal
    // blocking as a user's click would. Sent to the widget directly, it could arrive even when
    // blocked.
    QTest::mouseClick(beside.windowHandle(), Qt::LeftButton, {}, beside.rect().center());
    form->Window()->close();
  });
  DesignTemplate(&report);
  EXPECT_TRUE(beforeWaited);
  EXPECT_TRUE(besideClicked) << "blocked by the designer";
  // The earlier window must be usable again once the modal designer has closed.
  EXPECT_TRUE(before.isEnabled());
}

} // namespace
