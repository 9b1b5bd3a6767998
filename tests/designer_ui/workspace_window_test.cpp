// The designer window's context menus, tools, in-place editor and status
// pictures under the offscreen platform, on a template with bands and texts.
#include "designer/inspector/editor_rows.h"
#include "designer_ui/designer_form.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/inspector/object_inspector.h"
#include "designer_ui/designer_ui_steps.h"
#include "designer_ui/palette/palette_toolbar.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/graphics/image_list.h"
#include "report/resources/resources.h"

#include "platform/forms/ui_services.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "support/test_support.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qlx::designer_ui::TDesignerWindow;

// Runs the designer window on a scratch copy of a template and drives it with synthetic mouse and
// key events. SetUp loads the report, sets the form up on it and keeps the window and its sheet;
// the tests send input to the sheet and then read the result from the form's selection and undo
// buffer, from the report's objects or from widgets found by name. Members are destroyed in
// reverse order, so the form goes before the report it works on, and the scratch directory goes
// after both.
struct WorkspaceWindow : testing::Test {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  TqlxReport report;
  TqlxDesignerForm form{nullptr};
  TDesignerWindow *window = nullptr;
  QWidget *sheet = nullptr;

  void SetUp() override {
    // The workspace on its own: no component editor answers for the objects,
    // so text objects are edited in place.
    FreeEditorRegistries();
    RegisterStandardPropertyEditors();
    RegisterDesignerPropertyEditors();
    const QString file = dir.File("orders.qx3");
    // The report gets a copy as its file, so a save during a test would land in the scratch
    // directory and not in the shared fixture. The ini file is kept there too, and is named before
    // the form is set up.
    qlx::test::WriteFile(file, qlx::test::ReadFile(qlx::test::FixturePath("export/orders_list.qx3")));
    ASSERT_TRUE(report.LoadFromFile(file));
    report.SetIniFile(dir.File("designer.ini"));
    form.Setup(&report, false);
    window = static_cast<TDesignerWindow *>(form.Window());
    // Wide enough for the page between the tool windows' docks.
    window->setWindowState(Qt::WindowNoState);
    window->resize(1200, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    sheet = window->Sheet();
  }
  void TearDown() override {
    // Most tests leave the report changed, so the answer has to be queued before close() in case
    // the window asks about it. Afterwards the start-up editors are registered again, because
    // SetUp emptied registries that outlive this fixture.
    ui->messageAnswers = {IDNO};
    window->close();
    qlx::test::RegisterStartUpEditors();
  }
  // A point inside the object, in sheet coordinates.
  QPoint Inside(const QString &name, int dx = 20, int dy = 8) {
    // The offsets are in the object's units and are scaled with its position; the sheet's origin
    // is added afterwards in pixels. At scale 2 the default (20, 8) lands 40 pixels right of and
    // 16 below the object's corner. The name must exist, since the result is used unchecked.
    TqlxComponent *object = report.FindObject(name);
    const double s = form.Scale();
    return window->Sheet()->WorkspaceOrigin() +
           QPoint(int((object->AbsLeft() + dx) * s), int((object->AbsTop() + dy) * s));
  }
  QMenu *Menu(const char *name) { return window->findChild<QMenu *>(name); }
  QAction *Item(QMenu *menu, const QString &text) {
    // The text must match exactly, including dots; callers use the result directly, so a renamed
    // menu item has to be renamed in the tests too.
    for (QAction *action : menu->actions())
      if (action->text() == text)
        return action;
    return nullptr;
  }
  QString VisibleTexts(QMenu *menu) {
    QStringList texts;
    // Hidden actions are left out, so the joined string also proves that a command is not offered.
    // A separator becomes "-" and a disabled action gets " (off)", as in "Edit... (off) | - |
    // Cut".
    for (QAction *action : menu->actions())
      if (action->isVisible())
        texts << (action->isSeparator() ? "-" : action->text() + (action->isEnabled() ? "" : " (off)"));
    return texts.join(" | ");
  }
};

TEST_F(WorkspaceWindow, RightClicksOpenThePageAndTabMenus) {
  QTest::mouseClick(sheet, Qt::RightButton, {}, Inside("Cust"));
  QMenu *page = Menu("PagePopup");
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->isVisible());
  EXPECT_EQ(form.SelectedObjects().front(), report.FindObject("Cust"));
  // A text object has no editor dialog registered here and no child band.
  EXPECT_EQ(VisibleTexts(page).toStdString(),
            "Edit... (off) | - | Cut | Copy | Paste (off) | Delete | Select All | - | Bring to Front | Send to Back");
  // Cut from the menu: the object goes, and the inspector lets go of it.
  Item(page, "Cut")->trigger();
  // Triggering an action from code does not close a popup. Without this close, the next
  // isVisible() check would pass even if the second right click opened nothing.
  page->close();
  EXPECT_EQ(report.FindObject("Cust"), nullptr);
  ASSERT_TRUE(form.Clipboard().PasteAvailable());
  // With the only selected object cut, the selection falls back to the page, and the inspector
  // must follow instead of holding the removed object.
  EXPECT_EQ(window->Inspector()->Model().SelectedObjects(), (std::vector<TObject *>{form.Page()}));
  QTest::mouseClick(sheet, Qt::RightButton, {}, QPoint(700, 700));
  ASSERT_TRUE(page->isVisible());
  ASSERT_TRUE(Item(page, "Paste")->isEnabled());
  Item(page, "Paste")->trigger();
  page->close();
  ASSERT_NE(report.FindObject("Cust"), nullptr);

  // On a band, the band's child can be added from the menu.
  TqlxComponent *band = report.FindObject("MasterData1");
  // Far to the right and just under the band's top edge, to hit the band itself and not a text on
  // it; the selection check below confirms it.
  QTest::mouseClick(sheet, Qt::RightButton, {}, Inside(band->Name(), 600, 2));
  ASSERT_TRUE(page->isVisible());
  EXPECT_EQ(form.SelectedObjects().front(), band);
  QAction *addChild = window->findChild<QAction *>("AddChildMI");
  ASSERT_TRUE(addChild->isVisible());
  const int before = form.UndoBuffer().UndoCount();
  addChild->trigger();
  page->close();
  // The new child band is found through the selection, which moves to it when it is added.
  auto *child = dynamic_cast<TqlxComponent *>(form.SelectedObjects().front());
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->ClassInfo()->ClassName(), "TqlxChild");
  EXPECT_EQ(form.UndoBuffer().UndoCount(), before + 1);

  QTabBar *tabs = window->Tabs();
  // The tab bar's menu is asked for through the context-menu event.
  const QPoint onTab = tabs->tabRect(2).center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, onTab, tabs->mapToGlobal(onTab));
  QCoreApplication::sendEvent(tabs, &event);
  QMenu *tabMenu = Menu("TabPopup");
  ASSERT_NE(tabMenu, nullptr);
  ASSERT_TRUE(tabMenu->isVisible());
  EXPECT_EQ(VisibleTexts(tabMenu).toStdString(), "New Page | New Dialog | Delete Page (off) | Page Settings...");
  tabMenu->close();
}

TEST_F(WorkspaceWindow, AnAltClickEditsATextInPlace) {
  auto *cust = static_cast<TqlxCustomMemoView *>(report.FindObject("Cust"));
  const QString old = cust->Text();
  const int before = form.UndoBuffer().UndoCount();
  QTest::mouseMove(sheet, Inside("Cust"));
  // QTest::mouseMove cannot carry keyboard modifiers, so the move with Alt held is built by hand
  // and sent before each Alt click.
  QMouseEvent hover(QEvent::MouseMove, Inside("Cust"), sheet->mapToGlobal(Inside("Cust")), Qt::NoButton,
                    Qt::NoButton, Qt::AltModifier);
  QCoreApplication::sendEvent(sheet, &hover);
  QTest::mouseClick(sheet, Qt::LeftButton, Qt::AltModifier, Inside("Cust"));
  auto *editor = window->findChild<QPlainTextEdit *>("InplaceEditor");
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->isVisible());
  // The object's text ends in a line break of two characters, "\r\n", which the editor does not
  // show. Leaving the editor adds it again and turns inner "\n" into "\r\n", as the "Customer"
  // check below expects.
  EXPECT_EQ(editor->toPlainText(), old.chopped(2));
  // Esc gives the text back untouched.
  QTest::keyClicks(editor, "zzz");
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(cust->Text(), old);
  EXPECT_EQ(form.UndoBuffer().UndoCount(), before);

  // Typed text goes in when the editor is left; one change.
  QCoreApplication::sendEvent(sheet, &hover);
  QTest::mouseClick(sheet, Qt::LeftButton, Qt::AltModifier, Inside("Cust"));
  ASSERT_TRUE(editor->isVisible());
  // The text expected below holds nothing of the old one, so typing into a freshly opened editor
  // has to replace its content.
  QTest::keyClicks(editor, "Customer");
  QTest::keyClick(editor, Qt::Key_Return);
  QTest::keyClicks(editor, "name");
  sheet->setFocus();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(cust->Text(), "Customer\r\nname\r\n");
  EXPECT_EQ(form.UndoBuffer().UndoCount(), before + 1);

  // A double click edits the text in place too, as long as no dialog edits texts.
  QTest::mouseDClick(sheet, Qt::LeftButton, {}, Inside("Cust"));
  ASSERT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->toPlainText(), "Customer\nname");
  // Undo reloads the page under the editor: it closes and writes nothing.
  QTest::keyClicks(editor, "lost");
  form.Undo();
  EXPECT_FALSE(editor->isVisible());
  // The object is looked up again because the undo reloaded the page, so the pointer in cust may
  // no longer be valid. The step undone is the "Customer" change; "lost" never became one.
  EXPECT_EQ(static_cast<TqlxCustomMemoView *>(report.FindObject("Cust"))->Text(), old);
  EXPECT_EQ(form.UndoBuffer().UndoCount(), before);
}

TEST_F(WorkspaceWindow, OnlyTheDoubleClicksOwnPressIsSwallowed) {
  auto *editor = window->findChild<QPlainTextEdit *>("InplaceEditor");
  // A double click as the window gets it: a click, then the double click in
  // place of the second press, then its release.
  QTest::mouseClick(sheet, Qt::LeftButton, {}, Inside("Cust"));
  QTest::mouseDClick(sheet, Qt::LeftButton, {}, Inside("Cust"));
  QTest::mouseRelease(sheet, Qt::LeftButton, {}, Inside("Cust"));
  ASSERT_TRUE(editor && editor->isVisible());
  QTest::keyClick(editor, Qt::Key_Escape);
  ASSERT_EQ(form.SelectedObjects(), std::vector<TqlxComponent *>{report.FindObject("Cust")});
  // The next click is a click of its own.
  QTest::mouseClick(sheet, Qt::LeftButton, {}, Inside("No", 5));
  // If a press were still being swallowed after the double click, "Cust" would stay selected here.
  EXPECT_EQ(form.SelectedObjects(), std::vector<TqlxComponent *>{report.FindObject("No")});
}

TEST_F(WorkspaceWindow, AHeldArrowKeyIsOneUndoStep) {
  QTest::mouseClick(sheet, Qt::LeftButton, {}, Inside("Cust"));
  const int before = form.UndoBuffer().UndoCount();
  const double left = report.FindObject("Cust")->Left();
  // A held key: presses and releases that repeat, then the one real release.
  auto send = [&](QEvent::Type type, bool repeated) {
    // The last argument is Qt's auto-repeat flag, the only thing that tells a repeated release
    // from the real one.
    QKeyEvent event(type, Qt::Key_Right, Qt::ControlModifier, QString(), repeated);
    QCoreApplication::sendEvent(sheet, &event);
  };
  send(QEvent::KeyPress, false);
  for (int i = 0; i < 4; ++i) {
    send(QEvent::KeyRelease, true);
    send(QEvent::KeyPress, true);
  }
  send(QEvent::KeyRelease, false);
  // One first press and four repeated ones move the object by 1 each, 5 in all. The repeated
  // releases in between must not end the undo step.
  EXPECT_NEAR(report.FindObject("Cust")->Left(), left + 5, 1e-6);
  EXPECT_EQ(form.UndoBuffer().UndoCount(), before + 1);
  form.Undo();
  EXPECT_NEAR(report.FindObject("Cust")->Left(), left, 1e-6);
}

TEST_F(WorkspaceWindow, AJustInsertedTextIsTypedInPlaceAfterADoubleClickOrEnter) {
  auto *editor = window->findChild<QPlainTextEdit *>("InplaceEditor");
  ASSERT_NE(editor, nullptr);
  TqlxComponent *band = report.FindObject("MasterData1");
  for (bool byEnter : {false, true}) {
    QTest::mouseClick(window->Palette()->ButtonOf(qlx::test::RegistryIndexOf(TqlxMemoView::StaticClassInfo())),
                      Qt::LeftButton);
    // The first pass draws from x 450 to 550 and the second starts at 580, so the second text does
    // not cover the first. The band's top is not multiplied by the scale, so the point fits only
    // at a scale of 1.
    const QPoint from = window->Sheet()->WorkspaceOrigin() + QPoint(byEnter ? 580 : 450, int(band->AbsTop()) + 2);
    QTest::mouseMove(sheet, from);
    QTest::mousePress(sheet, Qt::LeftButton, {}, from);
    QTest::mouseMove(sheet, from + QPoint(100, 14));
    QTest::mouseRelease(sheet, Qt::LeftButton, {}, from + QPoint(100, 14));
    ASSERT_EQ(form.SelectedObjects().size(), 1u) << byEnter;
    auto *memo = dynamic_cast<TqlxMemoView *>(form.SelectedObjects().front());
    ASSERT_NE(memo, nullptr) << byEnter << form.SelectedObjects().front()->Name().toStdString();
    // The name is kept so that the text can be looked up afresh once the edit is written.
    const QString name = memo->Name();
    if (byEnter)
      QTest::keyClick(sheet, Qt::Key_Return);
    else
      QTest::mouseDClick(sheet, Qt::LeftButton, {}, from + QPoint(20, 6));
    ASSERT_TRUE(editor->isVisible()) << byEnter;
    QTest::keyClicks(editor, "typed");
    sheet->setFocus();
    EXPECT_FALSE(editor->isVisible()) << byEnter;
    EXPECT_EQ(static_cast<TqlxMemoView *>(report.FindObject(name))->Text(), "typed\r\n") << byEnter;
  }
}

TEST_F(WorkspaceWindow, TheHandScrollsAndTheZoomToolZooms) {
  // Set before any point is computed, since Inside uses the current scale. The enlarged page also
  // gives the scroll bars room to reach 200; setValue would clamp it otherwise.
  form.SetScale(2);
  auto *scroll = window->findChild<QScrollArea *>("ScrollBox");
  scroll->horizontalScrollBar()->setValue(200);
  scroll->verticalScrollBar()->setValue(200);
  TqlxPaletteInsertion &tools = window->Palette()->Insertion();
  tools.SelectTool(ptHand);
  const QPoint start = Inside("Cust");
  QTest::mousePress(sheet, Qt::LeftButton, {}, start);
  // Built by hand so that the event reports the left button as held, which makes it a drag.
  QMouseEvent move(QEvent::MouseMove, start + QPoint(30, 40), sheet->mapToGlobal(start + QPoint(30, 40)),
                   Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(sheet, &move);
  // The page follows the hand, so the bars move against the drag: 200 - 30 = 170 across and 200 -
  // 40 = 160 down.
  EXPECT_EQ(scroll->horizontalScrollBar()->value(), 170);
  EXPECT_EQ(scroll->verticalScrollBar()->value(), 160);
  QTest::mouseRelease(sheet, Qt::LeftButton, {}, start + QPoint(30, 40));
  EXPECT_EQ(sheet->cursor().shape(), Qt::OpenHandCursor);

  tools.SelectTool(ptZoom);
  QTest::mouseClick(sheet, Qt::LeftButton, {}, Inside("Cust"));
  EXPECT_EQ(form.ZoomText(), "300%");
  QTest::mouseClick(sheet, Qt::RightButton, {}, Inside("Cust"));
  EXPECT_EQ(form.ZoomText(), "200%");
  // The right click belongs to the zoom tool here, so the page menu may not exist yet or must be
  // hidden.
  EXPECT_TRUE(!Menu("PagePopup") || !Menu("PagePopup")->isVisible());
}

TEST_F(WorkspaceWindow, TheStatusBarShowsThePositionAndSizePictures) {
  QTest::mouseClick(sheet, Qt::LeftButton, {}, Inside("Cust"));
  auto *panel = window->findChild<QWidget *>("CoordinatesPanel");
  ASSERT_NE(panel, nullptr);
  const QImage shown = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The pictures are 16 pixels high and centred in the panel: a height of 22 would put them at 3.
  // Each pair below is a picture's index in the image list and its left edge in the panel.
  const int top = (panel->height() - 16) / 2;
  for (auto [index, left] : {std::pair{62, 2}, {63, 110}}) {
    const QImage picture = ImageListIcon(qlxResources().DesgnButtonsList(), index).pixmap(16, 16).toImage();
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        if (qAlpha(picture.pixel(x, y)) == 255) {
          // Only fully opaque pixels are compared, as others would be blended with the panel's
          // background; the mask drops the alpha byte.
          ++opaque;
          EXPECT_EQ(shown.pixel(left + x, top + y) & 0xFFFFFF, picture.pixel(x, y) & 0xFFFFFF) << index;
        }
    // Guards against an empty picture, which would pass the loop without a single comparison.
    EXPECT_GT(opaque, 20) << index;
  }
}

} // namespace
