// The preview window's wheel handling anywhere in the window, and its layout
// kept in the settings store.
#include "engine_ui/preview/preview.h"
#include "engine_ui/preview/preview_form.h"
#include "engine_ui/preview/preview_workspace.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/settings_store.h"
#include "preview_fixture.h"
#include "report/data/report_options.h"

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using qlx::test::TPreviewFixture;

// Sends wheel events to widgets all over the preview window, and closes and reopens the window to
// check the place it stores and returns to. Wheel delivers one notch straight to a widget, and the
// window has to act on it whichever widget that is. Store opens the same settings the window uses,
// so a test can read what closing wrote or plant values for the next opening.
class PreviewWindowLayout : public ::testing::Test, public TPreviewFixture {
protected:
  // One notch of the wheel towards the user over target's middle.
  static void Wheel(QWidget *target, Qt::KeyboardModifiers modifiers) {
    const QPointF at = QPointF(target->rect().center());
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  }
  std::unique_ptr<TCustomIniFile> Store() const { return OpenSettings(report.IniFile()); }
};

TEST_F(PreviewWindowLayout, CtrlWheelZoomsOutAnywhereInTheWindow) {
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  TqlxPreview *preview = form->PreviewControl();
  preview->SetOutlineVisible(true);
  // Five places take 0.1 each, from 1.9 down to 1.5, well above the smallest zoom, so a notch that
  // is missed or counted twice shows up.
  preview->SetZoom(2);
  double zoom = 2;
  QWidget *places[] = {form->findChild<QToolBar *>("ToolBar"), form->statusBar(),
                       preview->Workspace()->verticalScrollBar(), preview->Workspace()->viewport(),
                       preview->OutlineTree()->viewport()};
  for (QWidget *place : places) {
    Wheel(place, Qt::ControlModifier);
    zoom -= 0.1;
    EXPECT_NEAR(preview->Zoom(), zoom, 1e-9) << place->metaObject()->className();
  }

  // Without Ctrl the pages scroll by 20 pixels, except over the side pane, which scrolls itself.
  const int top = preview->Workspace()->VScrollPos();
  Wheel(form->statusBar(), Qt::NoModifier);
  EXPECT_EQ(preview->Workspace()->VScrollPos(), top + 20);
  // Still top + 20: this notch adds nothing to the pages' position.
  Wheel(preview->OutlineTree()->viewport(), Qt::NoModifier);
  EXPECT_EQ(preview->Workspace()->VScrollPos(), top + 20);
  EXPECT_NEAR(preview->Zoom(), zoom, 1e-9);
}

TEST_F(PreviewWindowLayout, TheWindowComesBackWhereItWasAndOnAScreen) {
  // The window has to open with normal bounds, so that the geometry set below is its own place.
  report.PreviewOptions()->SetMaximized(false);
  TqlxPreviewForm *form = ShowReport();
  ASSERT_NE(form, nullptr);
  form->setGeometry(40, 30, 600, 450);
  // Closed while in full screen, so the store has to receive the normal bounds and the toolbar's
  // usual state, not those of the moment.
  form->ToggleFullScreen();
  form->close();
  // Lets the closed window be deleted before the store is read and a new window is opened.
  Pump();
  {
    std::unique_ptr<TCustomIniFile> store = Store();
    EXPECT_EQ(store->ReadInteger("Form4.TqlxPreviewForm", "Width", 0), 600);
    EXPECT_EQ(store->ReadInteger("Form4.TqlxPreviewForm", "Left", 0), 40);
    EXPECT_TRUE(store->ReadBool("ToolBar4.ToolBar", "Visible", false)) << "full screen hid it for a moment only";
    EXPECT_EQ(store->ReadString("ToolBar4.ToolBar", "Dock4", ""), "DockTop");
  }

  form = ShowReport();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->geometry(), QRect(40, 30, 600, 450));
  EXPECT_TRUE(form->findChild<QToolBar *>("ToolBar")->isVisible());
  form->close();
  Pump();

  // Each temporary store is destroyed at the end of its statement, so both changes are finished
  // before the window reads the settings again.
  Store()->WriteInteger("Form4.TqlxPreviewForm", "Left", 50000);
  Store()->WriteInteger("Form4.TqlxPreviewForm", "Top", -9000);
  form = ShowReport();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(form->geometry()))
      << "off every screen";
  // Bringing the window back from 50000, -9000 changes its position but not its size.
  EXPECT_EQ(form->size(), QSize(600, 450));
}

} // namespace
