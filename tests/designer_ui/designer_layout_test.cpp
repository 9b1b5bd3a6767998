// The designer window's place in the settings store: a window that was never
// placed is left for the window system to place, and a stored place is kept.
#include "designer_ui/designer_layout.h"

#include "engine/layout_state.h"
#include "platform/rtl/ini_files.h"

#include <QMainWindow>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(DesignerLayout, AWindowWithoutAPlaceOfItsOwnIsNotPinnedToTheCorner) {
  TMemIniFile store{QString()};
  QMainWindow fresh;
  qlx::designer_ui::RestoreWindowLayout(fresh, store, true);
  EXPECT_FALSE(fresh.testAttribute(Qt::WA_Moved)) << "moved to " << fresh.x() << "," << fresh.y();

  // Shown maximized from the start, its normal bounds were never placed.
  QMainWindow maximized;
  maximized.resize(500, 400);
  maximized.setWindowState(Qt::WindowMaximized);
  maximized.show();
  qlx::designer_ui::SaveWindowLayout(maximized, store);
  EXPECT_TRUE(store.ReadBool("Form4.TqlxDesignerForm", "Maximized", false));
  EXPECT_FALSE(store.ValueExists("Form4.TqlxDesignerForm", "Left"));
  EXPECT_FALSE(store.ValueExists("Form4.TqlxDesignerForm", "Top"));

  qlxSaveFormState(store, "TqlxDesignerForm", {40, 50, 600, 400, false, true, ""});
  QMainWindow placed;
  qlx::designer_ui::RestoreWindowLayout(placed, store, true);
  EXPECT_EQ(placed.geometry(), QRect(40, 50, 600, 400));

  // Older builds stored the corner for a window they never placed.
  qlxSaveFormState(store, "TqlxDesignerForm", {0, 0, 600, 400, false, true, ""});
  QMainWindow corner;
  qlx::designer_ui::RestoreWindowLayout(corner, store, true);
  EXPECT_FALSE(corner.testAttribute(Qt::WA_Moved)) << "pinned to the corner";
  EXPECT_EQ(corner.size(), QSize(600, 400));
}

TEST(DesignerLayout, AWindowStoredMaximizedIsRestoredByTheUserToItsStoredBounds) {
  TMemIniFile store{QString()};
  qlxSaveFormState(store, "TqlxDesignerForm", {140, 97, 600, 400, true, true, ""});
  QMainWindow window;
  qlx::designer_ui::RestoreWindowLayout(window, store, true);
  EXPECT_TRUE(window.isMaximized());
  EXPECT_EQ(window.normalGeometry(), QRect(140, 97, 600, 400));
}

TEST(DesignerLayout, OnlyTheWindowsOwnToolbarsKeepTheirVisibility) {
  // The code page's toolbar and the watch list's unnamed one sit on a page
  // that is hidden while the report page shows; nothing in the window can
  // show them again once stored hidden.
  QMainWindow window;
  auto *text = window.addToolBar("Text");
  text->setObjectName("TextTB");
  auto *align = window.addToolBar("Align");
  align->setObjectName("AlignTB");
  auto *codePage = new QWidget;
  auto *code = new QToolBar(codePage);
  code->setObjectName("CodeTB");
  auto *watches = new QToolBar(codePage);
  auto *pageLayout = new QVBoxLayout(codePage);
  pageLayout->addWidget(code);
  pageLayout->addWidget(watches);
  window.setCentralWidget(codePage);
  window.show();
  align->hide();
  codePage->hide();

  TMemIniFile store{QString()};
  qlx::designer_ui::SaveWindowLayout(window, store);
  EXPECT_TRUE(store.ReadBool("ToolBar4.TextTB", "Visible", false));
  EXPECT_FALSE(store.ReadBool("ToolBar4.AlignTB", "Visible", true));
  EXPECT_FALSE(store.SectionExists("ToolBar4.CodeTB"));
  EXPECT_FALSE(store.SectionExists("ToolBar4."));

  // Stored hidden by older builds, they still show with their page.
  store.WriteBool("ToolBar4.CodeTB", "Visible", false);
  store.WriteBool("ToolBar4.", "Visible", false);
  store.WriteBool("ToolBar4.AlignTB", "Visible", true);
  qlx::designer_ui::RestoreWindowLayout(window, store, false);
  EXPECT_FALSE(code->isHidden());
  EXPECT_FALSE(watches->isHidden());
  EXPECT_FALSE(align->isHidden());
}

} // namespace
