// Owner-drawn property values: the colour swatch lands where the editor says,
// in the value's colour, and the text starts after it; brush styles fill
// their square, frame styles draw their line (double: two with a gap) and
// Boolean values a box ticked only when true.
#include "designer/inspector/editor_rows.h"
#include "designer_ui/inspector/property_painting.h"

#include "designer/inspector/editor_dialogs.h"
#include "designer/inspector/editor_registries.h"
#include "designer/inspector/property_list.h"
#include "designer/inspector/type_editors.h"
#include "designer/inspector/unit_editors.h"
#include "report/objects/shape_view.h"
#include "report/objects/memo_view.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The columns of row y that hold dark (text) pixels.
int FirstDarkColumn(const QImage &image, int fromX, int y0, int y1) {
  for (int x = fromX; x < image.width(); ++x)
    for (int y = y0; y < y1; ++y)
      if (qGray(image.pixel(x, y)) < 100)
        return x;
  return -1;
}

// A white image with the value of the object's row painted into (0, 0, 200, 18)
// and its list entry index into (0, 20, 200, 18).
QImage Painted(TObject &object, const char *name, int index) {
  qlx::test::RegisterStartUpEditors();
  TqlxPropertyList list(nullptr);
  list.SetComponent(&object);
  TqlxPropertyEditor &editor = *list.FindItem(name)->Editor;
  editor.ItemHeight = 18;
  editor.FillValueList();
  QImage image(200, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintPropertyValue(painter, editor, QRect(0, 0, 200, 18));
    PaintPropertyListItem(painter, editor, index, QRect(0, 20, 200, 18), Qt::white);
  }
  return image;
}

TEST(PropertyPainting, ColourSwatchesBesideValueAndListEntries) {
  TqlxMemoView memo(nullptr);
  memo.SetColor(clRed);
  const QImage image = Painted(memo, "Color", 4); // clNavy
  // Value swatch from (0, 1) to (13, 14); list swatch from (2, 22) to (16, 36).
  EXPECT_EQ(QColor(image.pixel(6, 7)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(image.pixel(0, 1)), QColor(128, 128, 128));
  EXPECT_EQ(QColor(image.pixel(9, 29)), QColor(0, 0, 128));
  EXPECT_EQ(QColor(image.pixel(18, 29)), QColor(Qt::white));
  // Texts start at ItemHeight - 2 and ItemHeight + 4.
  EXPECT_GE(FirstDarkColumn(image, 14, 0, 18), 16);
  EXPECT_GE(FirstDarkColumn(image, 17, 20, 38), 22);
  EXPECT_NE(FirstDarkColumn(image, 17, 20, 38), -1);
}

bool Dark(const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 100; }

int DarkPixels(const QImage &image, const QRect &area) {
  int count = 0;
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      count += Dark(image, x, y);
  return count;
}

TEST(PropertyPainting, BrushFrameStyleAndCheckBoxSamples) {
  TqlxShapeView shape(nullptr);
  shape.SetBrushStyle(bsSolid);
  QImage image = Painted(shape, "BrushStyle", 1); // the list's bsClear
  EXPECT_TRUE(Dark(image, 6, 7)) << "a solid square beside the value";
  EXPECT_FALSE(Dark(image, 9, 29)) << "a clear one beside the entry";

  TqlxMemoView memo(nullptr);
  memo.Frame()->SetStyle(fsSolid);
  image = Painted(*memo.Frame(), "Style", 5); // the list's fsDouble
  // The value's line runs two rows thick across its box's middle (rows 6, 7).
  EXPECT_TRUE(Dark(image, 10, 6) && Dark(image, 10, 7));
  // The entry's double line: rows 28 and 30 with a white row between.
  EXPECT_TRUE(Dark(image, 10, 28) && Dark(image, 10, 30));
  EXPECT_FALSE(Dark(image, 10, 29));
  EXPECT_EQ(DarkPixels(image, QRect(37, 20, 3, 18)), 0) << "the entry's text starts at 40";
  EXPECT_GT(DarkPixels(image, QRect(40, 20, 60, 18)), 0);

  for (bool wrap : {false, true}) {
    memo.SetWordWrap(wrap);
    image = Painted(memo, "WordWrap", 1); // the list's "True"
    EXPECT_EQ(DarkPixels(image, QRect(1, 2, 11, 11)) > 0, wrap) << "the value's box is ticked when true";
    EXPECT_GT(DarkPixels(image, QRect(3, 23, 13, 13)), 0) << "the entry \"True\" is ticked";
  }
}

TEST(PropertyPainting, TheWindowLibraryInstallsTheEditorDialogs) { EXPECT_NE(EditorDialogs(), nullptr); }

} // namespace
