// The designer's find and replace dialog.
#include "designer_ui/controls/search_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Builds the dialog without showing it and checks its modality, captions and hidden replace part;
// isHidden tells the panel's own state even then.
TEST(SearchDialog, ReplacePartHiddenUntilAskedFor) {
  TqlxSearchDialog dialog;
  EXPECT_TRUE(dialog.isModal());
  EXPECT_TRUE(dialog.ReplacePanel()->isHidden());
  EXPECT_EQ(dialog.CaseSensitive()->text(), "Case sensitive");
  EXPECT_EQ(dialog.SearchFromTop()->text(), "Search from beginning");
  EXPECT_EQ(dialog.windowTitle(), "Find Text");
}

} // namespace
