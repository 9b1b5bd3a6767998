// The dock sites' decisions: the stored docking tree and its strict reading,
// grip, collapse and drag of the splitter, and restored bounds on the screens.
#include "engine/docking/dock_geometry.h"
#include "engine/docking/dock_tree.h"

#include <gtest/gtest.h>

namespace {

TEST(DockTree, RoundTripsAndRefusesWhatItDidNotWrite) {
  const TqlxDockTree tree{{"TqlxObjectInspector", 240}, {"TqlxDataTreeForm", 0}};
  const QString hex = DockTreeToHex(tree);
  EXPECT_EQ(hex, hex.toUpper());
  const std::optional<TqlxDockTree> read = DockTreeFromHex(hex);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[0].Name, "TqlxObjectInspector");
  EXPECT_EQ((*read)[0].Size, 240);
  EXPECT_EQ((*read)[1].Size, 0);
  EXPECT_TRUE(DockTreeFromHex(DockTreeToHex({}))->empty());

  const QString malformed[] = {
      "",                                                          // nothing stored
      "0A0B",                                                      // not our tree
      "4G",                                                        // not hexadecimal
      hex.left(hex.size() - 1),                                    // odd length
      hex.left(hex.size() - 2),                                    // cut short
      DockTreeToHex({{"Bad name", 10}}),                           // not a component name
      DockTreeToHex({{"Inspector", -5}}),                          // negative size
      QString::fromLatin1("51584E4F434B310A"),                     // another signature
  };
  for (const QString &text : malformed)
    EXPECT_FALSE(DockTreeFromHex(text).has_value()) << text.toStdString();
}

TEST(DockGeometry, GripCollapseAndDrag) {
  EXPECT_EQ(DockGripRect(TqlxDockSide::Top, 200, 6), QRect(86, 0, 29, 6));
  EXPECT_EQ(DockGripRect(TqlxDockSide::Left, 6, 301), QRect(0, 136, 6, 29));
  const std::vector<QPoint> dots = DockGripDots(TqlxDockSide::Left, 6, 300);
  ASSERT_EQ(dots.size(), 7u);
  EXPECT_EQ(dots.front(), QPoint(2, 141));
  EXPECT_EQ(dots.back(), QPoint(2, 159));
  EXPECT_TRUE(OnDockGrip(TqlxDockSide::Bottom, 200, 6, {120, 3}));
  EXPECT_FALSE(OnDockGrip(TqlxDockSide::Bottom, 200, 6, {121, 3}));
  EXPECT_TRUE(OnDockGrip(TqlxDockSide::Right, 6, 300, {3, 130}));

  // Collapsed, then back to the remembered size; never saved: 100.
  const TqlxSiteSize collapsed = ToggleCollapsed({180, 100});
  EXPECT_EQ(collapsed.size, 0);
  EXPECT_EQ(collapsed.restoreSize, 180);
  EXPECT_EQ(ToggleCollapsed(collapsed).size, 180);
  EXPECT_EQ(ToggleCollapsed({0, 100}).size, 100);

  const struct {
    TqlxDockSide side;
    int size;
  } drags[] = {{TqlxDockSide::Top, 115}, {TqlxDockSide::Bottom, 85}, {TqlxDockSide::Left, 110}, {TqlxDockSide::Right, 90}};
  for (const auto &drag : drags)
    EXPECT_EQ(DraggedSiteSize(drag.side, 100, {10, 15}), drag.size) << int(drag.side);
  EXPECT_EQ(DraggedSiteSize(TqlxDockSide::Left, 100, {-300, 0}), 0);
}

TEST(DockGeometry, RestoredBoundsLieOnAScreen) {
  const std::vector<QRect> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  const struct {
    QRect bounds, fitted;
  } cases[] = {
      {{100, 100, 800, 600}, {100, 100, 800, 600}},    // on the first screen
      {{2000, 50, 800, 600}, {2000, 50, 800, 600}},    // on the second
      {{5000, 3000, 800, 600}, {1120, 480, 800, 600}}, // on none: the first screen
      {{1500, 900, 800, 600}, {1120, 480, 800, 600}},  // centre on the first, partly off
      {{-50, -20, 4000, 3000}, {0, 0, 1920, 1080}},    // larger than any screen
  };
  for (const auto &c : cases)
    EXPECT_EQ(FitOnScreens(c.bounds, screens), c.fitted) << c.bounds.x() << "," << c.bounds.y();
  EXPECT_EQ(FitOnScreens({5, 5, 10, 10}, {}), QRect(5, 5, 10, 10));
}

} // namespace
