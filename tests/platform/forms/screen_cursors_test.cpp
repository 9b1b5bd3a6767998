// The screen's cursor table and its Qt cursors.
#include "platform/forms/screen_cursors.h"
#include "platform/forms_ui/qt_cursors.h"

#include <QPixmap>
#include <gtest/gtest.h>

namespace {

// An XPM picture 3 wide and 4 high with 2 colours and 1 character per pixel. The unequal sides
// would reveal swapped dimensions.
const char *const kCross[] = {"3 4 2 1", ". c None", "# c #000000", ".#.", "###", ".#.", ".#."};

TEST(ScreenCursors, TableAndQtCursor) {
  constexpr int kId = 9001;
  // An unknown number gives null from the table but a usable arrow from Qt's side.
  EXPECT_EQ(ScreenCursor(kId), nullptr);
  EXPECT_EQ(ScreenQCursor(kId).shape(), Qt::ArrowCursor);

  SetScreenCursor(kId, {kCross, 0, 3});
  SetScreenCursor(kId, {kCross, 1, 2}); // replaces
  ASSERT_NE(ScreenCursor(kId), nullptr);
  EXPECT_EQ(ScreenCursor(kId)->hotX, 1);

  QCursor cursor = ScreenQCursor(kId);
  EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
  EXPECT_EQ(cursor.pixmap().size(), QSize(3, 4));
  EXPECT_EQ(cursor.hotSpot(), QPoint(1, 2));
}

TEST(ScreenCursors, UnreadablePictureGivesTheArrow) {
  const char *const broken[] = {"not an xpm"};
  // The number is registered this time, but its picture cannot be decoded.
  SetScreenCursor(9002, {broken, 0, 0});
  EXPECT_EQ(ScreenQCursor(9002).shape(), Qt::ArrowCursor);
}

} // namespace
