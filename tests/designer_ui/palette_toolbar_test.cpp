// The object palette in the designer window: a band from the band menu and a
// text object drawn into it with the mouse, as a user does it.
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/palette/palette_toolbar.h"

#include "platform/forms/ui_services.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include "designer_ui/designer_ui_steps.h"

#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using qlx::test::ClickMenuItem;
using qlx::test::RegistryIndexOf;

TEST(PaletteToolBar, InsertsABandFromTheMenuAndDrawsATextObjectIntoIt) {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  TqlxReport report;
  report.SetIniFile(dir.File("designer.ini"));
  TqlxDesignerForm form(nullptr);
  form.Setup(&report, false);
  auto *window = static_cast<qlx::designer_ui::TDesignerWindow *>(form.Window());
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  qlx::designer_ui::TPaletteToolBar *palette = window->Palette();
  ASSERT_NE(palette, nullptr);

  // The button has no handle of its own here, so it is found through the action with this caption;
  // the null check below catches a changed caption.
  QToolButton *bandButton = nullptr;
  for (QAction *action : palette->actions())
    if (action->text() == "Insert Band")
      bandButton = static_cast<QToolButton *>(palette->widgetForAction(action));
  ASSERT_NE(bandButton, nullptr);
  ASSERT_TRUE(bandButton->isVisible());
  // A new data band opens its dialog, as when a user inserts one; OK keeps it.
  QString dataBandDialog;
  // A modal dialog runs its own event loop inside the menu click, so the lines after the click
  // wait until it closes. The timer still fires in that loop and accepts the dialog from there; it
  // must be running before the first click.
  QTimer answer;
  answer.setInterval(10);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
      dataBandDialog = dialog->objectName();
      dialog->accept();
    }
  });
  answer.start();
  for (const char *caption : {"Page Header", "Master Data"}) {
    QTest::mouseClick(bandButton, Qt::LeftButton);
    ClickMenuItem(palette->BandMenu(), caption);
  }
  answer.stop();
  // The name is set only when the timer met a dialog, so this fails if the band went in without
  // one.
  EXPECT_FALSE(dataBandDialog.isEmpty());
  auto *band = dynamic_cast<TqlxMasterData *>(form.Page()->FindObject("MasterData1"));
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(form.SelectedObjects(), (std::vector<TqlxComponent *>{band}));
  QTest::mouseClick(bandButton, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(palette->BandMenu()));
  // With one of each inserted, Page Header must be disabled, while Master Data may be added again.
  for (QAction *action : palette->BandMenu()->actions())
    if (action->text() == "Page Header" || action->text() == "Master Data") {
      EXPECT_EQ(action->isEnabled(), action->text() == "Master Data") << action->text().toStdString();
    }
  palette->BandMenu()->close();

  QToolButton *memoButton = palette->ButtonOf(RegistryIndexOf(TqlxMemoView::StaticClassInfo()));
  ASSERT_NE(memoButton, nullptr);
  QTest::mouseClick(memoButton, Qt::LeftButton);
  EXPECT_TRUE(memoButton->isChecked());
  qlx::designer_ui::TSheetWidget *sheet = window->Sheet();
  // AbsTop is added as pixels with no zoom factor. The drag starts 2 pixels below the band's top
  // and ends 14 lower, at 16, so the band must be taller than that to hold the whole object.
  const QPoint from = sheet->WorkspaceOrigin() + QPoint(20, int(band->AbsTop()) + 2);
  const QPoint to = from + QPoint(150, 14);
  QTest::mouseMove(sheet, from);
  QTest::mousePress(sheet, Qt::LeftButton, {}, from);
  QTest::mouseMove(sheet, to);
  QTest::mouseRelease(sheet, Qt::LeftButton, {}, to);
  ASSERT_EQ(form.SelectedObjects().size(), 1u);
  auto *memo = dynamic_cast<TqlxMemoView *>(form.SelectedObjects().front());
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->Parent(), band);
  EXPECT_TRUE(report.Modified());
  // One pass of the event loop lets pending events run before the button is expected to be
  // released.
  QTest::qWait(0);
  EXPECT_FALSE(memoButton->isChecked());

  // The report is modified by now, so the answer No must be in place before the window closes.
  ui->messageAnswers = {IDNO};
  window->close();
}

} // namespace
