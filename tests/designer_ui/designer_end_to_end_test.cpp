// A report built in the designer from nothing, as a user works: a new report
// from the File menu, a text object drawn from the palette into the master
// data band, its font size typed into the object inspector, a page header from
// the band menu, its text typed into it in place, saved through the save dialog, the window closed, and the
// template opened again from the recent files of a new designer window.
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/inspector/object_inspector.h"
#include "designer_ui/palette/palette_toolbar.h"

#include "designer/inspector/inspector_model.h"
#include "designer/inspector/property_editor.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/graphics_objects.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "support/test_support.h"

#include "designer_ui/designer_ui_steps.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using qlx::test::ClickMenuItem;
using qlx::test::RegistryIndexOf;
using qlx::test::RowOf;

using qlx::designer_ui::TDesignerWindow;

TEST(DesignerEndToEnd, AReportBuiltFromNothingIsSavedAndOpensAgain) {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  const QString file = dir.File("list.qx3");
  QString memoName;
  {
    TqlxReport report;
    report.SetIniFile(dir.File("designer.ini"));
    TqlxDesignerForm form(nullptr);
    form.Setup(&report, false);
    auto *window = static_cast<TDesignerWindow *>(form.Window());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->Action(dcNewReport)->trigger();
    auto *band = dynamic_cast<TqlxMasterData *>(report.FindObject("MasterData1"));
    ASSERT_NE(band, nullptr);

    // The text object, drawn into the band.
    qlx::designer_ui::TPaletteToolBar *palette = window->Palette();
    QTest::mouseClick(palette->ButtonOf(RegistryIndexOf(TqlxMemoView::StaticClassInfo())), Qt::LeftButton);
    qlx::designer_ui::TSheetWidget *sheet = window->Sheet();
    const QPoint from = sheet->WorkspaceOrigin() + QPoint(40, int(band->AbsTop()) + 2);
    const QPoint to = from + QPoint(160, 16);
    QTest::mouseMove(sheet, from);
    QTest::mousePress(sheet, Qt::LeftButton, {}, from);
    QTest::mouseMove(sheet, to);
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, to);
    ASSERT_EQ(form.SelectedObjects().size(), 1u);
    auto *memo = dynamic_cast<TqlxMemoView *>(form.SelectedObjects().front());
    ASSERT_NE(memo, nullptr);
    memoName = memo->Name();

    // Its font size, in the inspector: the Font row opened by its box, then Size typed.
    TqlxObjectInspector *inspector = window->Inspector();
    const int font = RowOf(inspector, "Font");
    ASSERT_GE(font, 0);
    const TRect box = inspector->Model().Geometry.ExpandBox(font, 0);
    QTest::mouseClick(inspector->Grid(), Qt::LeftButton, {}, QPoint(box.Left + 4, box.Top + 4));
    const int size = RowOf(inspector, "Size");
    ASSERT_GT(size, font);
    inspector->SetItemIndex(size);
    inspector->Edit()->selectAll();
    QTest::keyClicks(inspector->Edit(), "16");
    QTest::keyClick(inspector->Edit(), Qt::Key_Return);
    EXPECT_EQ(memo->Font()->Size(), 16);

    // A page header from the band menu.
    QToolButton *bandButton = nullptr;
    for (QAction *action : palette->actions())
      if (action->text() == "Insert Band")
        bandButton = static_cast<QToolButton *>(palette->widgetForAction(action));
    ASSERT_NE(bandButton, nullptr);
    QTest::mouseClick(bandButton, Qt::LeftButton);
    ClickMenuItem(palette->BandMenu(), "Page Header");
    ASSERT_NE(report.FindObject("PageHeader1"), nullptr);

    // Its text, typed in place after an Alt+click and kept by a click beside it
    // (the new header moved the band down).
    const QPoint inside = sheet->WorkspaceOrigin() + QPoint(int(memo->AbsLeft()) + 20, int(memo->AbsTop()) + 8);
    QTest::mouseMove(sheet, inside);
    QMouseEvent hover(QEvent::MouseMove, inside, sheet->mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                      Qt::AltModifier);
    QCoreApplication::sendEvent(sheet, &hover);
    QTest::mouseClick(sheet, Qt::LeftButton, Qt::AltModifier, inside);
    auto *editor = window->findChild<QPlainTextEdit *>("InplaceEditor");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, "Customer");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, "[Name]");
    QTest::mouseClick(sheet, Qt::LeftButton, {}, inside + QPoint(300, 0));
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(memo->Text(), "Customer\r\n[Name]\r\n");
    EXPECT_TRUE(form.Modified());

    ui->fileAnswers = {file};
    window->Action(dcSave)->trigger();
    EXPECT_FALSE(form.Modified());
    EXPECT_EQ(window->windowTitle(), "Quillax - list.qx3");
    window->close();
    // Nothing was left to ask about.
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_FALSE(window->isVisible());
  }

  TqlxReport report;
  report.SetIniFile(dir.File("designer.ini"));
  TqlxDesignerForm form(nullptr);
  form.Setup(&report, false);
  auto *window = static_cast<TDesignerWindow *>(form.Window());
  QAction *recent = nullptr;
  for (QAction *action : window->FileMenu()->actions())
    if (action->text() == file)
      recent = action;
  ASSERT_NE(recent, nullptr);
  recent->trigger();
  EXPECT_EQ(report.FileName(), file);
  EXPECT_EQ(form.TabTexts(), (QStringList{"Code", "Data", "Page1"}));
  auto *memo = dynamic_cast<TqlxMemoView *>(report.FindObject(memoName));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->Parent(), report.FindObject("MasterData1"));
  EXPECT_EQ(memo->Font()->Size(), 16);
  EXPECT_EQ(memo->Text(), "Customer\r\n[Name]\r\n");
  EXPECT_NEAR(memo->Width(), 160, 8);
  EXPECT_NE(dynamic_cast<TqlxPageHeader *>(report.FindObject("PageHeader1")), nullptr);
  EXPECT_NE(report.FindObject("PageFooter1"), nullptr);
  window->close();
}

} // namespace
