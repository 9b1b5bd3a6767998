// The store's image lists: the built-in strips cut into their lists on first
// use, designer images paired with their disabled twins, and replacing or
// appending pictures through the setters.
#include "platform/graphics/bitmap.h"
#include "report/resources/resources.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// QColor::rgb returns a colour with alpha 255. Pixels are therefore combined with 0xFF000000
// before they are compared with the mask, or a differing alpha byte would make equal colours look
// different.
QRgb MaskOf(const TImageList &list, int index) { return ColorToQColor(list.MaskColor(index)).rgb(); }

// The pixels of an image that are not its mask colour.
int PictureSize(const TImageList &list, int index) {
  const QImage &image = list.Image(index);
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      count += (image.pixel(x, y) | 0xFF000000u) != MaskOf(list, index);
  return count;
}

bool IsGrey(QRgb pixel) { return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel); }

// A strip of count tiles of size x size in one row; tile i is filled with
// the colour (i + 1, 0, 0), its bottom-left pixel and the strip's blue.
std::unique_ptr<TBitmap> Strip(int count, int size) {
  QImage image(count * size, size, QImage::Format_RGB32);
  for (int i = 0; i < count; ++i)
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        image.setPixel(i * size + x, y, qRgb(i + 1, 0, 0));
  // Only the strip's bottom-left pixel is blue, in tile 0. The setters take the mask colour from
  // there, so it must differ from all the tile colours.
  image.setPixel(0, size - 1, qRgb(0, 0, 255));
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetImage(image);
  return bitmap;
}

// Reads pixel (1, 0), which is never the blue one, and returns the number counted from 1: tile i
// holds red i + 1.
int TileNumber(const TImageList &list, int index) { return qRed(list.Image(index).pixel(1, 0)); }

TEST(ImageLists, BuiltInStripsFillTheListsOnFirstUse) {
  TqlxResources store;
  struct Case {
    const char *name;
    // Calling the getter for this reference is what loads the built-in strip, so the lists are
    // already filled when the loop starts.
    TImageList &list;
    int count, size;
  } cases[] = {{"designer", store.DesgnButtonsList(), 100, 16},
               {"disabled", store.DisabledButtonsList(), 100, 16},
               {"preview", store.PreviewButtonsList(), 25, 16},
               {"object", store.ObjectButtonsList(), 70, 16},
               {"wizard", store.WizardButtonsList(), 6, 32}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.list.Count(), c.count);
    EXPECT_EQ(c.list.Image(0).size(), QSize(c.size, c.size));
    EXPECT_EQ(c.list.MaskColor(0), clFuchsia) << "the strips lie on magenta";
  }
  // Images that the designer, the preview and the objects draw by number.
  struct Used {
    const char *name;
    TImageList &list;
    std::vector<int> indexes;
  } used[] = {{"designer", store.DesgnButtonsList(), {2, 25, 52, 53, 54, 62, 63, 66, 70, 72, 73, 74, 78, 79, 80, 85, 86, 99}},
              {"preview", store.PreviewButtonsList(), {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21, 22, 23, 24}},
              {"object", store.ObjectButtonsList(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 20, 21, 22, 25, 33, 34, 37, 40, 41, 42,
                                                     48, 49, 50, 51, 52, 53, 63, 64, 65, 66}},
              {"wizard", store.WizardButtonsList(), {0, 1, 2, 3, 4, 5}}};
  // Asking for more than 8 pixels beside the mask colour means that a few stray pixels do not pass
  // for a picture.
  for (const Used &u : used)
    for (int index : u.indexes)
      EXPECT_GT(PictureSize(u.list, index), 8) << u.name << " image " << index << " is blank";
  EXPECT_EQ(PictureSize(store.PreviewButtonsList(), 6), 0) << "a spare index stays blank";
}

TEST(ImageLists, DisabledTwinsAreGreyCopiesOfTheirImages) {
  TqlxResources store;
  TImageList &images = store.DesgnButtonsList();
  TImageList &disabled = store.DisabledButtonsList();
  for (int index : {0, 2, 19, 53, 99}) {
    SCOPED_TRACE(index);
    const QImage &image = images.Image(index);
    const QImage &twin = disabled.Image(index);
    bool colourful = false;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const bool masked = (image.pixel(x, y) | 0xFF000000u) == MaskOf(images, index);
        // Each image is compared with the mask of its own list, so the test holds even if the two
        // lists use different mask colours. The outlines have to match pixel for pixel.
        ASSERT_EQ(masked, (twin.pixel(x, y) | 0xFF000000u) == MaskOf(disabled, index)) << x << "," << y;
        if (!masked) {
          EXPECT_TRUE(IsGrey(twin.pixel(x, y))) << x << "," << y;
          colourful = colourful || !IsGrey(image.pixel(x, y));
        }
      }
    // At least one pixel has to be coloured. If the two halves of a pair were swapped, the enabled
    // list would hold the grey copy and fail here.
    EXPECT_TRUE(colourful) << "the enabled image is the first of its pair";
  }
}

TEST(ImageLists, SettersAppendOrReplaceAndTheGetterKeepsWhatWasSet) {
  TqlxResources store;
  // The temporary bitmap is destroyed at the end of this statement, so the store has to copy the
  // pixels and must not keep the pointer. With true as the second argument the strip replaces the
  // contents of the list.
  store.SetObjectButtons(Strip(3, 16).get(), true);
  ASSERT_EQ(store.ObjectButtonsList().Count(), 3) << "a filled list is not loaded again";
  EXPECT_EQ(store.ObjectButtonsList().MaskColor(0), clBlue) << "the bitmap's bottom-left colour";
  store.SetObjectButtons(Strip(2, 16).get(), false);
  ASSERT_EQ(store.ObjectButtonsList().Count(), 5);
  // Appended tiles follow the three existing ones, so index 4 is the second tile of the second
  // strip, which carries number 2.
  EXPECT_EQ(TileNumber(store.ObjectButtonsList(), 4), 2);

  // The getter runs first and loads the 25 built-in images, so the appended tile becomes number
  // 26.
  EXPECT_EQ(store.PreviewButtonsList().Count(), 25);
  store.SetPreviewButtons(Strip(1, 16).get(), false);
  EXPECT_EQ(store.PreviewButtonsList().Count(), 26) << "appended after the built-in images";

  // The wizard list is set before its getter was ever called; the getter must then return these 2
  // images and not load the 6 built-in ones.
  store.SetWizardButtons(Strip(2, 32).get(), true);
  EXPECT_EQ(store.WizardButtonsList().Count(), 2);

  // Designer tiles go in pairs: image, disabled twin.
  store.SetDesgnButtons(Strip(5, 16).get(), true);
  ASSERT_EQ(store.DesgnButtonsList().Count(), 3);
  ASSERT_EQ(store.DisabledButtonsList().Count(), 2);
  EXPECT_EQ(TileNumber(store.DesgnButtonsList(), 2), 5);
  EXPECT_EQ(TileNumber(store.DisabledButtonsList(), 1), 4);
}

} // namespace
