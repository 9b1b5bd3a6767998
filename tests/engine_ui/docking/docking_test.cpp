// Dock sites on real widgets: docking only windows of the site's own window,
// the splitter's grip and drag, and the layout of sites, toolbars and windows
// saved to and restored from the settings store.
#include "engine/layout_state.h"
#include "engine_ui/docking/dock_site.h"
#include "engine_ui/docking/layout_persistence.h"
#include "engine_ui/docking/tb_panel.h"
#include "platform/rtl/ini_files.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// A main window with a dock site on its left and two tool windows, the
// first named so that its name contains the second's.
struct TWindowFixture {
  // The window with the longer name is created first, so a lookup that goes through the children
  // in order and accepts a partial match would pick the wrong one. The widths 170 and 150 also
  // tell the two apart.
  TWindowFixture() {
    main.setObjectName("TqlxPreviewForm");
    main.setCentralWidget(new QWidget);
    site = new TqlxDockSite(TqlxDockSide::Left, main.centralWidget());
    site->setObjectName("LeftDockSite");
    outlineCopy = ToolWindow("TqlxOutlineForm2", 170);
    outline = ToolWindow("TqlxOutlineForm", 150);
  }
  // Qt::Tool makes the widget a window of its own although main is its parent. That parent is what
  // ties it to the site's window, and it also owns the widget, so no test deletes it.
  QWidget *ToolWindow(const char *name, int width) {
    auto *window = new QWidget(&main, Qt::Tool);
    window->setObjectName(name);
    window->resize(width, 300);
    return window;
  }

  QMainWindow main;
  TqlxDockSite *site;
  QWidget *outline;
  QWidget *outlineCopy;
};

// sendEvent delivers the event at once and straight to the widget, so this also works on windows
// that are not shown.
void Press(QWidget *widget, QPoint at) {
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

// The button arguments follow Qt's rules: a move has no button that caused it but the left one is
// still held, while a release is caused by the left button, which is then no longer held. The
// global position is worked out anew for each event, as the widget may have moved in between.
void Drag(QWidget *widget, QPoint from, QPoint to) {
  Press(widget, from);
  QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, to, widget->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

TEST(DockSite, DocksOnlyWindowsOfItsOwnWindow) {
  TWindowFixture f;
  // A site with nothing docked takes no room at all, not even for its splitter.
  EXPECT_EQ(f.site->Extent(), 0);
  EXPECT_TRUE(f.site->SiteSplitter()->isHidden());
  ASSERT_TRUE(f.site->Dock(f.outline));
  EXPECT_EQ(f.site->DragExtent(), 150);
  EXPECT_EQ(f.site->SiteSize(), 150) << "a thin site takes the docked window's width";
  EXPECT_FALSE(f.site->SiteSplitter()->isHidden());

  // The tool window of another main window is refused by the site, and a docked window cannot be
  // released into that other window either. The refused Undock leaves the window docked, which the
  // successful one below relies on.
  QMainWindow other;
  other.setObjectName("TqlxDesignerForm");
  auto *stranger = new QWidget(&other, Qt::Tool);
  EXPECT_FALSE(f.site->Dock(stranger));
  EXPECT_FALSE(f.site->Undock(f.outline, &other)) << "not into another window";

  EXPECT_TRUE(f.site->Undock(f.outline));
  EXPECT_TRUE(f.outline->isWindow());
  // Undocking turns the widget back into a window of its own but keeps main as its owner, which is
  // what lets it be docked again.
  EXPECT_EQ(OwnerWindow(f.outline), &f.main);
  EXPECT_TRUE(f.site->SiteSplitter()->isHidden());
  EXPECT_EQ(f.site->Extent(), 0);
}

TEST(DockSite, TheGripCollapsesAndRestoresAndADragResizes) {
  TWindowFixture f;
  f.site->Dock(f.outline);
  // The main window is not shown, so no layout gives these widgets their sizes; they are set by
  // hand because the grip is looked for by position.
  f.site->resize(f.site->Extent(), 300);
  TDockSplitter *splitter = f.site->SiteSplitter();
  splitter->resize(SplitterThickness, 300);
  // On a splitter 300 high, y = 150 is its middle and hits the grip, while y = 20 lies outside it
  // and starts a drag.
  const QPoint grip(3, 150), edge(3, 20);

  // The press alone collapses the site, without starting a drag. The 150 moves to RestoreSize, and
  // the next press brings it back.
  Press(splitter, grip);
  EXPECT_EQ(f.site->SiteSize(), 0);
  EXPECT_EQ(f.site->RestoreSize(), 150);
  EXPECT_FALSE(splitter->Dragging());
  Press(splitter, grip);
  EXPECT_EQ(f.site->SiteSize(), 150);

  // The site is on the left, so dragging its splitter 40 to the right widens it: 150 + 40 = 190.
  Drag(splitter, edge, edge + QPoint(40, 0));
  EXPECT_EQ(f.site->SiteSize(), 190);
  EXPECT_FALSE(splitter->Dragging());
}

TEST(LayoutPersistence, ADockSiteComesBackWithItsWindowsAndSize) {
  TMemIniFile store{QString()};
  {
    // This fixture is gone before the next one is made, so the store is all that carries the
    // layout over.
    TWindowFixture f;
    f.site->Dock(f.outline);
    f.site->SetSiteSize(200);
    // Saved while collapsed, so the stored Size has to be the 200 to return to and not the current
    // 0. Width holds what the collapsed site still takes up, which is its splitter.
    f.site->ToggleCollapsed();
    SaveDockSiteLayout(store, *f.site);
  }
  EXPECT_EQ(store.ReadInteger("Dock4.LeftDockSite", "Size", 0), 200);
  EXPECT_EQ(store.ReadInteger("Dock4.LeftDockSite", "Width", 0), SplitterThickness);

  TWindowFixture f;
  RestoreDockSiteLayout(store, *f.site);
  ASSERT_EQ(f.site->DockedControls().size(), 1);
  EXPECT_EQ(f.site->DockedControls()[0], f.outline) << "the stored name, not one containing it";
  // The site comes back collapsed, as it was saved, and opens to the stored 200.
  EXPECT_EQ(f.site->SiteSize(), 0);
  f.site->ToggleCollapsed();
  EXPECT_EQ(f.site->SiteSize(), 200);

  // Data that is not a docking tree docks nothing; the sizes still apply.
  TWindowFixture fresh;
  store.WriteString("Dock4.LeftDockSite", "Data2005", "ZZ");
  RestoreDockSiteLayout(store, *fresh.site);
  EXPECT_TRUE(fresh.site->DockedControls().isEmpty());
  EXPECT_EQ(fresh.site->RestoreSize(), 200);
  // Without a section the site falls back to the default of 100 and does not keep the 200 from the
  // restore before.
  store.EraseSection("Dock4.LeftDockSite");
  RestoreDockSiteLayout(store, *fresh.site);
  EXPECT_EQ(fresh.site->RestoreSize(), 100) << "never saved";
}

TEST(LayoutPersistence, AToolbarComesBackFloatingOrInItsArea) {
  TMemIniFile store{QString()};
  TWindowFixture f;
  auto *toolbar = new QToolBar;
  toolbar->setObjectName("PreviewTB");
  // The toolbar starts at the top, so finding it on the left afterwards proves that the restore
  // moved it.
  f.main.addToolBar(Qt::TopToolBarArea, toolbar);

  // The first flag says whether the toolbar floats and the second whether it is visible; the left
  // and top of a floating one follow, and the bar's name comes last.
  qlxSaveToolbarState(store, "PreviewTB", {false, true, 0, 0, 200, 27, "DockLeft"});
  RestoreToolbarLayout(store, *toolbar);
  EXPECT_EQ(f.main.toolBarArea(toolbar), Qt::LeftToolBarArea);
  SaveToolbarLayout(store, *toolbar);
  EXPECT_EQ(store.ReadString("ToolBar4.PreviewTB", "Dock4", ""), "DockLeft");

  // Only the place is left alone when the bar is unknown; the stored visible flag still applies,
  // so the toolbar is hidden.
  qlxSaveToolbarState(store, "PreviewTB", {false, false, 0, 0, 200, 27, "DockNowhere"});
  RestoreToolbarLayout(store, *toolbar);
  EXPECT_EQ(f.main.toolBarArea(toolbar), Qt::LeftToolBarArea) << "an unknown bar leaves it";
  EXPECT_TRUE(toolbar->isHidden());

  qlxSaveToolbarState(store, "PreviewTB", {true, true, 300, 200, 120, 27, ""});
  RestoreToolbarLayout(store, *toolbar);
  EXPECT_TRUE(toolbar->isFloating());
  EXPECT_EQ(toolbar->geometry().topLeft(), QPoint(300, 200));
  // Restoring a docked state has to end the floating one as well as choose the area.
  qlxSaveToolbarState(store, "PreviewTB", {false, true, 0, 0, 200, 27, "DockBottom"});
  RestoreToolbarLayout(store, *toolbar);
  EXPECT_FALSE(toolbar->isFloating());
  EXPECT_EQ(f.main.toolBarArea(toolbar), Qt::BottomToolBarArea);
}

TEST(LayoutPersistence, AWindowComesBackWhereItWasAndWhereItWasDocked) {
  TMemIniFile store{QString()};
  TWindowFixture f;
  // The values are left, top, width, height, maximized, visible and the dock site. The site is
  // found although its name is stored in lower case, and saving writes the site's own spelling.
  qlxSaveFormState(store, "TqlxOutlineForm", {20, 30, 160, 250, false, true, "leftdocksite"});
  RestoreFormLayout(store, *f.outline);
  ASSERT_EQ(f.site->DockedControls().size(), 1);
  EXPECT_EQ(f.site->DockedControls()[0], f.outline);
  SaveFormLayout(store, *f.outline);
  EXPECT_EQ(store.ReadString("Form4.TqlxOutlineForm", "Dock4", ""), "LeftDockSite");

  // A maximized window keeps its bounds; the others are fitted onto a screen.
  auto *form = f.ToolWindow("TqlxWatchForm", 100);
  form->setGeometry(10, 10, 100, 100);
  qlxSaveFormState(store, "TqlxWatchForm", {50000, 40, 300, 200, true, false, ""});
  RestoreFormLayout(store, *form);
  EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(form->isHidden());
  auto *placed = f.ToolWindow("TqlxBreakPointsForm", 100);
  // An unknown site leaves the window undocked, so its bounds apply: left 50000 is moved back onto
  // the screen while the size of 300 x 200 is kept.
  qlxSaveFormState(store, "TqlxBreakPointsForm", {50000, 40, 300, 200, false, true, "NoSuchSite"});
  RestoreFormLayout(store, *placed);
  EXPECT_TRUE(placed->isWindow()) << "a site of that name does not exist";
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(placed->geometry())) << "off every screen";
  EXPECT_EQ(placed->size(), QSize(300, 200));
}

TEST(LayoutPersistence, ADialogWithoutAStoredPlaceOpensOverItsOwnerNotInTheCorner) {
  TMemIniFile store{QString()};
  QMainWindow owner;
  owner.setGeometry(300, 200, 600, 400);
  owner.show();
  // Just a size is stored at first. The restore must apply it without moving the dialog, because
  // Qt centres a dialog over its parent when it is first shown only if it was not given a
  // position.
  store.WriteInteger("Form4.TqlxReportDataForm", "Width", 260);
  store.WriteInteger("Form4.TqlxReportDataForm", "Height", 280);
  // No place stored, or the corner that older builds stored for a window
  // they never placed.
  for (const bool cornerStored : {false, true}) {
    if (cornerStored) {
      store.WriteInteger("Form4.TqlxReportDataForm", "Left", 0);
      store.WriteInteger("Form4.TqlxReportDataForm", "Top", 0);
    }
    QDialog dialog(&owner);
    dialog.setObjectName("TqlxReportDataForm");
    RestoreFormLayout(store, dialog, true);
    dialog.show();
    EXPECT_EQ(dialog.size(), QSize(260, 280));
    // The owner's centre is near (600, 400). A dialog of 260 x 280 left in the corner would have
    // its centre near (130, 140), about 730 away, so the limit of 40 tells the cases apart and
    // leaves room for window frames.
    EXPECT_LT((dialog.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 40)
        << "at " << dialog.x() << "," << dialog.y() << (cornerStored ? " with 0,0 stored" : "");
  }
  // Once it has a place of its own it opens there.
  qlxSaveFormState(store, "TqlxReportDataForm", {40, 50, 260, 280, false, true, ""});
  QDialog again(&owner);
  again.setObjectName("TqlxReportDataForm");
  RestoreFormLayout(store, again, true);
  again.show();
  EXPECT_EQ(again.geometry().topLeft(), QPoint(40, 50));
}

TEST(LayoutPersistence, AWindowShownMaximizedStoresNoPlaceItNeverHad) {
  TMemIniFile store{QString()};
  const QString section = "Form4.TqlxPreviewForm";
  // The zeros are stored beforehand so that saving has to remove the keys; just not writing them
  // would leave the old corner in place.
  store.WriteInteger(section, "Left", 0);
  store.WriteInteger(section, "Top", 0);
  QMainWindow window;
  window.setObjectName("TqlxPreviewForm");
  window.resize(500, 400);
  // Maximized before it is first shown, so the window has a normal size of 500 x 400 but was given
  // no normal position.
  window.setWindowState(Qt::WindowMaximized);
  window.show();
  SaveFormLayout(store, window);
  EXPECT_TRUE(store.ReadBool(section, "Maximized", false));
  EXPECT_EQ(store.ReadInteger(section, "Width", 0), 500);
  EXPECT_FALSE(store.ValueExists(section, "Left")) << "its normal bounds were never placed";
  EXPECT_FALSE(store.ValueExists(section, "Top"));
  // Once it has a place of its own, that place is kept.
  window.showNormal();
  window.setGeometry(120, 90, 500, 400);
  SaveFormLayout(store, window);
  EXPECT_EQ(store.ReadInteger(section, "Left", -1), 120);
  EXPECT_EQ(store.ReadInteger(section, "Top", -1), 90);
}

TEST(LayoutPersistence, AWindowStoredMaximizedIsRestoredByTheUserToItsStoredBounds) {
  TMemIniFile store{QString()};
  qlxSaveFormState(store, "TqlxPreviewForm", {140, 97, 600, 400, true, true, ""});
  QMainWindow placed;
  placed.setObjectName("TqlxPreviewForm");
  RestoreFormLayout(store, placed, true);
  EXPECT_TRUE(placed.isMaximized());
  // The stored bounds must survive as the normal geometry, which is where the window goes when the
  // user ends the maximized state.
  EXPECT_EQ(placed.normalGeometry(), QRect(140, 97, 600, 400));

  // Stored without a place of its own: the size only, the window system places it.
  qlxSaveFormState(store, "TqlxPreviewForm", {0, 0, 600, 400, true, true, "", false});
  QMainWindow unplaced;
  unplaced.setObjectName("TqlxPreviewForm");
  RestoreFormLayout(store, unplaced, true);
  EXPECT_TRUE(unplaced.isMaximized());
  EXPECT_EQ(unplaced.normalGeometry().size(), QSize(600, 400));
  // Qt sets WA_Moved when a window is given a position. Unset, it shows that the stored 0, 0 was
  // not applied as a place.
  EXPECT_FALSE(unplaced.testAttribute(Qt::WA_Moved));
}

TEST(TBPanel, StacksFromTheTopInAVerticalToolbar) {
  QToolBar toolbar;
  // Turned before the panel is added, so the panel has to pick up the direction on being added;
  // the later change back checks that it also follows the toolbar.
  toolbar.setOrientation(Qt::Vertical);
  auto *panel = new TqlxTBPanel;
  panel->AddControl(new QWidget);
  toolbar.addWidget(panel);
  EXPECT_EQ(static_cast<QBoxLayout *>(panel->layout())->direction(), QBoxLayout::TopToBottom);
  toolbar.setOrientation(Qt::Horizontal);
  EXPECT_EQ(static_cast<QBoxLayout *>(panel->layout())->direction(), QBoxLayout::LeftToRight);
}

} // namespace
