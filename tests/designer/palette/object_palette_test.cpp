// The object palette: buttons from the registry, visibility per page kind and
// default sizes.
#include "designer/palette/object_palette.h"

#include "designer/settings/designer_units.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"
#include "platform/graphics/bitmap.h"
#include "platform/rtl/classes.h"

#include <gtest/gtest.h>

namespace {

// Flattens the palette into one comma-separated string, so a single comparison checks order, kind
// and number of buttons. Categories appear in square brackets, and objects by class name, both
// looked up in the registry through the button's Tag. With visibleOnly set, hidden buttons are
// left out.
QString Describe(const TqlxObjectPalette &palette, bool visibleOnly) {
  QStringList names;
  for (const TqlxPaletteButton &button : palette.Buttons()) {
    if (visibleOnly && !button.Visible)
      continue;
    // These buttons must be caught before the branches that call GetItem, because their tags are
    // no registry indices: the first test finds -1 on the Select Tool and 1000 on Insert Band.
    if (button.Kind == pbTool || button.Kind == pbInsertBand)
      names << button.Hint;
    else if (button.Kind == pbCategory)
      names << "[" + palette.Registry().GetItem(button.Tag).Category + "]";
    else
      names << palette.Registry().GetItem(button.Tag).ObjectClass->ClassName();
  }
  return names.join(", ");
}

TEST(ObjectPalette, ToolsComeFirstThenObjectsThenCategoriesInRegistryOrder) {
  TqlxObjectCollection registry;
  TBitmap bitmap;
  registry.RegisterObjectCategory("Draw", nullptr, {}, 6);
  registry.RegisterObject(&TqlxLineView::StaticClassInfo(), nullptr, {}, "Draw", 0, 5);
  // The one item with a bitmap and an icon index of -1, so Build has to ask the callback for an
  // image for this item alone.
  registry.RegisterObject(&TqlxMemoView::StaticClassInfo(), &bitmap, {}, {}, 0, -1);
  // A category nothing belongs to gets no button.
  registry.RegisterObjectCategory("Empty", nullptr, {}, 7);
  registry.RegisterObject(&TqlxPictureView::StaticClassInfo(), nullptr, {}, {}, 0, 3);
  TqlxObjectPalette palette(registry);
  int added = 0;
  palette.Build([&](TBitmap *b) {
    EXPECT_EQ(b, &bitmap);
    return 70 + added++;
  });
  // The line has no button of its own because it belongs to "Draw". The picture was registered
  // after that category and still comes before it.
  EXPECT_EQ(Describe(palette, false), "Select Tool, Hand Tool, Zoom Tool, Edit Text Tool, Copy Format Tool, Insert Band, "
                                      "TqlxMemoView, TqlxPictureView, [Draw]");
  const auto &buttons = palette.Buttons();
  EXPECT_EQ(added, 1);
  // The index is written back to the registry item as well as to the button, which is what lets
  // the second build below ignore the callback's 99.
  EXPECT_EQ(registry.GetItem(2).IconIndex, 70);
  EXPECT_EQ(buttons[6].ImageIndex, 70);
  EXPECT_EQ(buttons[6].Tag, 2);
  EXPECT_EQ(buttons[8].Tag, 0);
  EXPECT_EQ(buttons[0].Tag, -1);
  EXPECT_EQ(buttons[5].Tag, 1000);
  EXPECT_EQ(buttons[4].ImageIndex, 30);
  // A second build takes the image already added.
  palette.Build([&](TBitmap *) { return 99; });
  EXPECT_EQ(palette.Buttons()[6].ImageIndex, 70);
}

TEST(ObjectPalette, ButtonsShowByTheKindOfTheCurrentPage) {
  TqlxObjectCollection registry;
  registry.RegisterObject(&TqlxMemoView::StaticClassInfo(), nullptr, {}, {}, 0, 2, {pkData, pkReport});
  registry.RegisterObject(&TqlxDMPMemoView::StaticClassInfo(), nullptr, {}, {}, 0, 2, {pkDotMatrix});
  registry.RegisterObjectCategory("Draw", nullptr, "obCatDraw", 6);
  // The category shows by its first object, whatever its later ones say.
  registry.RegisterObject(&TqlxLineView::StaticClassInfo(), nullptr, {}, "Draw", 0, 5, {pkReport});
  // This object allows dialog pages, yet the dialog page below is expected to show no "[Draw]".
  registry.RegisterObject(&TqlxShapeView::StaticClassInfo(), nullptr, {}, "Draw", 0, 8, {pkDialog});
  TqlxObjectPalette palette(registry);
  palette.Build({});
  TqlxReport report;
  TqlxComponent *pages[] = {new TqlxReportPage(&report), new TqlxDialogPage(&report), new TqlxDataPage(&report),
                            new TqlxDMPPage(&report), nullptr};
  const char *expected[] = {
      "Select Tool, Hand Tool, Zoom Tool, Edit Text Tool, Copy Format Tool, Insert Band, TqlxMemoView, [Draw]",
      "Select Tool", "Select Tool, TqlxMemoView",
      "Select Tool, Hand Tool, Zoom Tool, Edit Text Tool, Copy Format Tool, Insert Band, TqlxDMPMemoView",
      "Select Tool"};
  // One palette serves all five pages in turn, so Update must also bring buttons back: the memo
  // hidden for the dialog page reappears for the data page. The null page at index 4 leaves only
  // the Select Tool.
  for (int i = 0; i < 5; ++i) {
    palette.Update(pages[i]);
    EXPECT_EQ(Describe(palette, true), expected[i]) << i;
  }
  // The hint is the text found for the resource name "obCatDraw", not the name itself.
  EXPECT_EQ(palette.Buttons().back().Hint, "Draw");
}

TEST(ObjectPalette, CategoryPopupListsItsObjectsAndOnDotMatrixPagesOnlyCrossViews) {
  TqlxObjectCollection registry;
  registry.RegisterObjectCategory("Draw", nullptr, {}, 6);
  registry.RegisterObject(&TqlxMemoView::StaticClassInfo(), nullptr, {}, {}, 0, 2);
  registry.RegisterObject(&TqlxLineView::StaticClassInfo(), nullptr, "obDiagLine", "Draw", 2, 63);
  registry.RegisterObject(&TqlxShapeView::StaticClassInfo(), nullptr, "obEllipse", "Draw", 2, 10);
  TqlxObjectPalette palette(registry);
  // The list comes straight from the registry, without a Build first. The 0 is the category's
  // registry index, and the flag says whether the page is a dot-matrix one.
  const auto items = palette.CategoryItems(0, false);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Tag, 2);
  EXPECT_EQ(items[0].Caption, "Diagonal line");
  EXPECT_EQ(items[1].ImageIndex, 10);
  EXPECT_EQ(items[1].Caption, "Ellipse");
  EXPECT_TRUE(palette.CategoryItems(0, true).empty());
}

TEST(ObjectPalette, DefaultInsertSizeFollowsTheUnits) {
  const struct {
    int units;
    // Centimetres give 25 by 5 mm at 3.77953 pixels per millimetre, and inches give 1 by 0.2 inch
    // at 96 pixels. Characters give ten columns of 9.6 pixels and one row of 17.
    double width, height;
  } cases[] = {{duCM, 94.48825, 18.897650000000002}, {duInches, 96, 19.2}, {duPixels, 80, 16}, {duChars, 96, 17}};
  for (const auto &c : cases) {
    const auto [width, height] = DefaultInsertSize(c.units);
    EXPECT_DOUBLE_EQ(width, c.width) << c.units;
    EXPECT_DOUBLE_EQ(height, c.height) << c.units;
  }
}

} // namespace
