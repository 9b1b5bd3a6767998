// Owner-drawn property values: the colour swatch lands where the editor says,
// in the value's colour, and the text starts after it.
#include "designer_ui/inspector/property_painting.h"

#include "designer/inspector/editor_dialogs.h"
#include "designer/inspector/property_list.h"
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

TEST(PropertyPainting, ColourSwatchesBesideValueAndListEntries) {
  TqlxMemoView memo(nullptr);
  memo.SetColor(clRed);
  TqlxPropertyList list(nullptr);
  list.SetComponent(&memo);
  TqlxPropertyEditor &editor = *list.FindItem("Color")->Editor;
  editor.ItemHeight = 18;
  editor.FillValueList();

  QImage image(200, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    PaintPropertyValue(painter, editor, QRect(0, 0, 200, 18));
    PaintPropertyListItem(painter, editor, 4, QRect(0, 20, 200, 18), Qt::white); // clNavy
  }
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

TEST(PropertyPainting, TheWindowLibraryInstallsTheEditorDialogs) { EXPECT_NE(EditorDialogs(), nullptr); }

} // namespace
