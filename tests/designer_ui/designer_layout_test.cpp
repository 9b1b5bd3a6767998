// The designer window's place in the settings store: a window that was never
// placed is left for the window system to place, and a stored place is kept.
#include "designer_ui/designer_layout.h"

#include "engine/layout_state.h"
#include "platform/rtl/ini_files.h"

#include <QMainWindow>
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
}

} // namespace
