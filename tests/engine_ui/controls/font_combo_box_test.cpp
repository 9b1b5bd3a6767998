// The font combo box's recently used block and where it is kept.
#include "engine_ui/controls/font_combo_box.h"

#include "platform/rtl/settings_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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

class FontComboBox : public ::testing::Test {
protected:
  FontComboBox() { SetSettingsFolder(dir.path()); }
  ~FontComboBox() override { SetSettingsFolder(QString()); }
  QStringList Items(const TqlxFontComboBox &box, int count) {
    QStringList items;
    for (int i = 0; i < count; ++i)
      items << box.itemText(i);
    return items;
  }
  QString Stored(const QString &value) {
    return TRegistryIniFile("\\Software\\Brennick").ReadString("MRUFont", value, "?");
  }
  QTemporaryDir dir;
};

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
  EXPECT_EQ(TRegistryIniFile("\\Software\\Brennick").ReadInteger("MRUFont", "FontType0", 0), 2);

  // A font already in the block moves to its top.
  box.ChooseFont(3);
  EXPECT_EQ(Items(box, 5), (QStringList{"Delta", "Golf", "Foxtrot", "Echo", "Charlie"}));
  EXPECT_EQ(box.count(), 12);
}

TEST_F(FontComboBox, ARecentFontNoLongerInstalledIsDroppedAtTheNextFill) {
  {
    TFixedFontComboBox box;
    box.PopulateList();
    box.ChooseFont(box.findText("Echo"));
    box.ChooseFont(box.findText("Bravo"));
  }
  TFixedFontComboBox box;
  box.installed.removeAll("Echo");
  box.PopulateList();
  EXPECT_EQ(box.LastRecentIndex(), 0);
  EXPECT_EQ(box.itemText(0), "Bravo");
  EXPECT_EQ(box.itemText(1), "alpha");
  EXPECT_EQ(Stored("Font0"), "Bravo");
  EXPECT_EQ(Stored("Font1"), "");
}

} // namespace
