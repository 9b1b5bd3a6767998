// Layout records in the settings store: the keys and sections written, and the
// defaults a missing or partial record reads with.
#include "engine/layout_state.h"

#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_lists.h"

#include <gtest/gtest.h>

namespace {

// Writes form, toolbar and dock records into an in-memory ini store, compares the complete text of
// the store, and reads the records back. Each kind of record has its own section prefix, so
// records of different kinds and names share one store. Restoring takes the current state as an
// argument, and the second test shows which values fall back to it and which to a fixed default.
QString Lines(TMemIniFile &store) {
  TStringList lines;
  store.GetStrings(lines);
  return lines.Text();
}

TEST(LayoutState, RecordsRoundTripUnderTheirSections) {
  TMemIniFile store{QString()};
  qlxSaveFormState(store, "TqlxDataTreeForm", {10, 20, 300, 400, false, false, "RightDockSite"});
  qlxSaveToolbarState(store, "TextTB", {false, true, 0, 27, 651, 27, "DockTop"});
  qlxSaveToolbarState(store, "AlignTB", {true, true, 5, 6, 7, 8, "DockTop"});
  qlxSaveDockState(store, "LeftDockSite2", {"0A0B", 160, 500, 120});
  // Comparing the whole text also fixes the order of sections and keys, and the way booleans are
  // written, as 0 and 1.
  EXPECT_EQ(Lines(store), "[Form4.TqlxDataTreeForm]\r\nLeft=10\r\nTop=20\r\nWidth=300\r\nHeight=400\r\n"
                          "Maximized=0\r\nVisible=0\r\nDock4=RightDockSite\r\n"
                          "[ToolBar4.TextTB]\r\nFloat=0\r\nVisible=1\r\nLeft=0\r\nTop=27\r\nWidth=651\r\nHeight=27\r\n"
                          "Dock4=DockTop\r\n"
                          "[ToolBar4.AlignTB]\r\nFloat=1\r\nVisible=1\r\nLeft=5\r\nTop=6\r\nWidth=7\r\nHeight=8\r\n"
                          "[Dock4.LeftDockSite2]\r\nData2005=0A0B\r\nWidth=160\r\nHeight=500\r\nSize=120\r\n");

  const TqlxFormState form = qlxRestoreFormState(store, "TqlxDataTreeForm", {});
  EXPECT_EQ(form.Left, 10);
  EXPECT_EQ(form.Height, 400);
  EXPECT_FALSE(form.Visible);
  EXPECT_EQ(form.Dock4, "RightDockSite");
  // The state passed in has Float false and Width 0, so true and 7 can only have come from the
  // store.
  const TqlxToolbarState floating = qlxRestoreToolbarState(store, "AlignTB", {false, true, 0, 0, 0, 0, "DockTop"});
  EXPECT_TRUE(floating.Float);
  EXPECT_EQ(floating.Width, 7);
  const TqlxDockState dock = qlxRestoreDockState(store, "LeftDockSite2", {});
  EXPECT_EQ(dock.Data2005, "0A0B");
  EXPECT_EQ(dock.Size, 120);
}

TEST(LayoutState, MissingValuesKeepTheCurrentState) {
  TMemIniFile store{QString()};
  store.WriteString("Form4.TqlxDesignerForm", "Maximized", "1");
  store.WriteString("Form4.TqlxDesignerForm", "Visible", "0");
  store.WriteString("Form4.TqlxDesignerForm", "Width", "5");
  const TqlxFormState current{1, 2, 640, 480, false, true, ""};
  // Maximized: the bounds stay; the designer window's visibility is its own.
  const TqlxFormState designer = qlxRestoreFormState(store, "TqlxDesignerForm", current, true);
  EXPECT_TRUE(designer.Maximized);
  EXPECT_EQ(designer.Width, 640);
  EXPECT_TRUE(designer.Visible);
  // Without the last argument the stored Visible=0 wins over the current true.
  EXPECT_FALSE(qlxRestoreFormState(store, "TqlxDesignerForm", current).Visible);

  const TqlxFormState missing = qlxRestoreFormState(store, "TqlxWatchForm", current);
  EXPECT_EQ(missing.Width, 640);
  EXPECT_TRUE(missing.Visible);
  const TqlxToolbarState toolbar = qlxRestoreToolbarState(store, "StandardTB", {false, false, 3, 4, 50, 27, "DockTop"});
  EXPECT_EQ(toolbar.Left, 3);
  EXPECT_EQ(toolbar.Dock4, "DockTop");
  // Visible does not fall back to the current state: false was passed in, yet a toolbar without a
  // record comes back visible.
  EXPECT_TRUE(toolbar.Visible);
  // Size does not fall back either: 9 was passed in and 100 is read.
  EXPECT_EQ(qlxRestoreDockState(store, "CodeDockSite", {"", 9, 9, 9}).Size, 100);
}

} // namespace
