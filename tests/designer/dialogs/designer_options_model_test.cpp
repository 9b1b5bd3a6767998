// The designer options dialog's decisions: grid steps read either way, the
// unit controls ignored on a dialog page, every number checked before
// anything is written, and the defaults.
#include "designer/dialogs/designer_options_model.h"

#include <gtest/gtest.h>

namespace {

// Checks the designer options model, which takes a set of values, offers the numbers as text, and
// hands back a changed set through Result. Current supplies the starting values, valid in every
// field, so each test sees the effect of its own edit. InputError is asked first and is empty when
// the typed numbers will do; Result then reads them. The model's first flag tells a report page
// from a dialog page, and the second one controls StartupVisible.
TqlxDesignerSettingsValues Current() {
  TqlxDesignerSettingsValues values;
  values.Units = 1;
  values.Grid1 = 0.5;
  values.Grid4 = 8;
  values.RecentFiles = {"a.qx3"};
  values.WorkspaceColor = clAqua;
  return values;
}

TEST(DesignerOptionsModel, GridStepsAreReadWithEitherSeparator) {
  // Comma and point both mark decimals, whatever the system's locale, and spaces around the number
  // are ignored.
  for (const char *typed : {"0,25", "0.25", " 0.25 "}) {
    TqlxDesignerOptionsModel model(Current(), true, false);
    model.Grid1 = typed;
    ASSERT_EQ(model.InputError(), "") << typed;
    EXPECT_DOUBLE_EQ(model.Result().Grid1, 0.25) << typed;
  }
}

TEST(DesignerOptionsModel, OnADialogPageOnlyTheDialogGridIsTaken) {
  // With the first flag false, Units and Grid1 to Grid3 count as disabled. The edits below are
  // ignored and Result returns the 1 and 0.5 from Current, while Grid4 goes from 8 to 6.
  TqlxDesignerOptionsModel model(Current(), false, false);
  model.Units = 2;
  model.Grid1 = "3";
  model.Grid4 = "6";
  const TqlxDesignerSettingsValues result = model.Result();
  EXPECT_EQ(result.Units, 1);
  EXPECT_DOUBLE_EQ(result.Grid1, 0.5);
  EXPECT_DOUBLE_EQ(result.Grid4, 6);
  // A bad step behind the disabled controls does not stop OK either.
  model.Grid2 = "x";
  EXPECT_EQ(model.InputError(), "");
}

TEST(DesignerOptionsModel, EveryNumberIsCheckedBeforeAnythingIsWritten) {
  const struct {
    // A pointer to a member lets one table name the field each bad text goes into.
    QString TqlxDesignerOptionsModel::*field;
    const char *text;
  } cases[] = {
      {&TqlxDesignerOptionsModel::Grid1, "0"},         {&TqlxDesignerOptionsModel::Grid2, "-1"},
      {&TqlxDesignerOptionsModel::Grid3, "abc"},       {&TqlxDesignerOptionsModel::Grid4, ""},
      {&TqlxDesignerOptionsModel::BandsGap, "2.5"},    {&TqlxDesignerOptionsModel::ScriptFontSize, "big"},
      {&TqlxDesignerOptionsModel::MemoFontSize, "1e"},
      // Bands drawn over each other, fonts of no size.
      {&TqlxDesignerOptionsModel::BandsGap, "-4"},     {&TqlxDesignerOptionsModel::ScriptFontSize, "0"},
      {&TqlxDesignerOptionsModel::MemoFontSize, "-2"},
  };
  for (const auto &c : cases) {
    TqlxDesignerOptionsModel model(Current(), true, false);
    // The other fields keep their valid starting values, so an error can come only from the field
    // under test.
    model.*c.field = c.text;
    EXPECT_NE(model.InputError(), "") << c.text;
  }
}

TEST(DesignerOptionsModel, ColoursAndDefaults) {
  TqlxDesignerOptionsModel model(Current(), true, true);
  EXPECT_TRUE(model.StartupVisible());
  EXPECT_EQ(model.WorkspaceColor, clAqua);
  model.ToolsColor = clYellow;
  EXPECT_EQ(model.Result().ToolsColor, clYellow);
  // Defaults returns the values of a freshly built settings object, except for the recent files,
  // which are carried over from the current ones.
  const TqlxDesignerSettingsValues defaults = model.Defaults();
  EXPECT_EQ(defaults.Units, TqlxDesignerSettingsValues{}.Units);
  EXPECT_DOUBLE_EQ(defaults.Grid1, TqlxDesignerSettingsValues{}.Grid1);
  EXPECT_EQ(defaults.WorkspaceColor, TqlxDesignerSettingsValues{}.WorkspaceColor);
  EXPECT_EQ(defaults.RecentFiles, QStringList({"a.qx3"})) << "the recent files are no option";
}

} // namespace
