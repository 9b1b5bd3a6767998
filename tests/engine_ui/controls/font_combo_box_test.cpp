// The font combo box's recently used block and where it is kept.
#include "engine_ui/controls/font_combo_box.h"

#include "engine_ui/controls/font_pictures.h"
#include "platform/rtl/settings_store.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Replaces the system's fonts with seven fixed names, so the expected lists hold on every machine.
// The names are unsorted and mixed in case, which lets the tests see that the box sorts them
// without regard to case.
class TFixedFontComboBox : public TqlxFontComboBox {
public:
  QStringList installed = {"Delta", "alpha", "Echo", "Bravo", "Golf", "Charlie", "Foxtrot"};

protected:
  std::vector<std::pair<QString, int>> FontFamilies() const override {
    std::vector<std::pair<QString, int>> families;
    for (const QString &name : installed)
      families.emplace_back(name, name == "Golf" ? 2 : 4);
    return families;
  }
};

// Gives each test its own settings folder. Boxes made one after another in a test share the stored
// fonts, while nothing passes on to the next test.
class FontComboBox : public ::testing::Test {
protected:
  // The temporary folder is a member and so exists before this body runs. The destructor's body
  // resets the setting before the folder is removed.
  FontComboBox() { SetSettingsFolder(dir.path()); }
  ~FontComboBox() override { SetSettingsFolder(QString()); }
  QStringList Items(const TqlxFontComboBox &box, int count) {
    QStringList items;
    for (int i = 0; i < count; ++i)
      items << box.itemText(i);
    return items;
  }
  QString Stored(const QString &value) {
    // The default "?" tells a value that was never stored from one stored as empty.
    return TRegistryIniFile("\\Software\\Brennick").ReadString("MRUFont", value, "?");
  }
  QTemporaryDir dir;
};

// Choosing six fonts pushes the oldest, Bravo, out of the block of five. LastRecentIndex is the
// index of the block's last entry, so it is -1 without a block and 4 with a full one.
TEST_F(FontComboBox, SixChoicesKeepTheLastFiveNewestFirst) {
  TFixedFontComboBox box;
  box.PopulateList();
  EXPECT_EQ(Items(box, 7), (QStringList{"alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf"}));
  EXPECT_EQ(box.LastRecentIndex(), -1);
  // Each is chosen once, so its first entry is the one in the sorted part.
  for (const char *font : {"Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf"})
    box.ChooseFont(box.findText(font));
  EXPECT_EQ(box.LastRecentIndex(), 4);
  EXPECT_EQ(Items(box, 5), (QStringList{"Golf", "Foxtrot", "Echo", "Delta", "Charlie"}));
  EXPECT_EQ(Stored("Font0"), "Golf");
  EXPECT_EQ(Stored("Font4"), "Charlie");
  // The type is stored beside the name under the same number: Golf is first and has type 2.
  EXPECT_EQ(TRegistryIniFile("\\Software\\Brennick").ReadInteger("MRUFont", "FontType0", 0), 2);

  // A font already in the block moves to its top.
  box.ChooseFont(3);
  // Index 3 was Delta in the list above. The fonts that stood before it move down by one, and
  // Charlie after it keeps its place.
  EXPECT_EQ(Items(box, 5), (QStringList{"Delta", "Golf", "Foxtrot", "Echo", "Charlie"}));
  // 5 recent entries and the 7 sorted ones: a recent font stays in the sorted part as well.
  EXPECT_EQ(box.count(), 12);
}

// The first box leaves Bravo and Echo in the settings and is gone before the second one reads
// them.
TEST_F(FontComboBox, ARecentFontNoLongerInstalledIsDroppedAtTheNextFill) {
  {
    TFixedFontComboBox box;
    box.PopulateList();
    box.ChooseFont(box.findText("Echo"));
    box.ChooseFont(box.findText("Bravo"));
  }
  TFixedFontComboBox box;
  // Must come before the fill, where the stored fonts are compared with the installed ones.
  box.installed.removeAll("Echo");
  box.PopulateList();
  // Only Bravo is left in the block, so the sorted part starts at index 1 with alpha.
  EXPECT_EQ(box.LastRecentIndex(), 0);
  EXPECT_EQ(box.itemText(0), "Bravo");
  EXPECT_EQ(box.itemText(1), "alpha");
  EXPECT_EQ(Stored("Font0"), "Bravo");
  // The settings are cleaned too: the freed place is empty and not the "?" of a missing value.
  EXPECT_EQ(Stored("Font1"), "");
}

TEST_F(FontComboBox, TheSampleWindowShowsTheHighlightedFontWhileTheListIsOpen) {
  TFixedFontComboBox box;
  box.PopulateList();
  box.show();
  box.showPopup();
  TqlxFontPreview *sample = box.Sample();
  ASSERT_TRUE(sample->isVisible());
  EXPECT_EQ(sample->size(), QSize(200, 50));
  EXPECT_EQ(sample->Panel()->text(), "alpha");
  // Sent to the list's view, the key moves the highlight without choosing a font, and the sample
  // must follow it.
  QTest::keyClick(box.view(), Qt::Key_Down);
  EXPECT_EQ(sample->Panel()->text(), "Bravo");
  // QFont::family returns the name asked for, so this holds even where no such font is installed.
  EXPECT_EQ(sample->Panel()->font().family(), "Bravo");
  EXPECT_EQ(sample->Panel()->font().pointSize(), 18);
  box.hidePopup();
  EXPECT_FALSE(sample->isVisible());
}

// The sample stands one pixel beside the combo: 100 + 150 + 1 = 251. In the second case 851 + 200
// passes the screen's 1000, so it goes to 700 - 1 - 200 = 499. With the list above, its top is 700
// - 50 = 650 instead of the combo's bottom at 121.
TEST(FontSample, SitsBesideTheComboUnlessTheScreenEndsThere) {
  const QRect screen(0, 0, 1000, 800);
  const QSize sample(200, 50);
  struct TCase {
    QRect combo;
    bool listAbove;
    QPoint expected;
  } cases[] = {
      {{100, 100, 150, 21}, false, {251, 121}}, // at the bottom-right corner
      {{700, 100, 150, 21}, false, {499, 121}}, // would cross the right edge: left of the combo
      {{100, 700, 150, 21}, true, {251, 650}},  // the list opened upward: above the combo
  };
  for (const TCase &c : cases)
    EXPECT_EQ(FontSamplePosition(c.combo, sample, screen, c.listAbove), c.expected) << c.combo.left();
}

TEST_F(FontComboBox, EntriesShowTheMarkOfTheirFontType) {
  TFixedFontComboBox box;
  box.PopulateList();
  EXPECT_FALSE(TrueTypeFontPicture().toImage() == DeviceFontPicture().toImage());
  EXPECT_TRUE(FontTypePicture(1).isNull()) << "a raster font has no mark";
  // An entry drawn into white: its mark (or none) at the left, its name after it.
  const auto drawn = [&box](const QString &font) {
    // The delegate paints straight into an image, so no window is needed and the pixels can be
    // compared.
    QImage image(150, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.palette = box.palette();
    option.font = box.font();
    option.fontMetrics = box.fontMetrics();
    box.itemDelegate()->paint(&painter, option, box.model()->index(box.findText(font), 0));
    return image;
  };
  // Counts the pixels that are not white in the 14 leftmost columns, where the mark is drawn. Each
  // comparison adds 0 or 1.
  const auto markPixels = [](const QImage &image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < 14; ++x)
        count += image.pixel(x, y) != qRgb(255, 255, 255);
    return count;
  };
  EXPECT_GT(markPixels(drawn("Bravo")), 10);
  EXPECT_GT(markPixels(drawn("Golf")), 10);
  EXPECT_NE(drawn("Bravo"), drawn("Golf"));
  // A row must be at least one pixel higher than the mark, so that the marks of neighbouring rows
  // do not touch.
  EXPECT_GE(box.itemDelegate()->sizeHint(QStyleOptionViewItem(), box.model()->index(0, 0)).height(),
            TrueTypeFontPicture().height() + 1);
}

} // namespace
