// The font list with its recently used block.
#include "engine_ui/controls/font_combo_box.h"

#include "platform/rtl/settings_store.h"

#include <QFontDatabase>
#include <algorithm>

namespace {

constexpr int TrueTypeFont = 4;
constexpr int RasterFont = 1;

// The registry key as the parent key and the subkey that holds the values.
std::pair<QString, QString> SplitKey(const QString &key) {
  const qsizetype slash = key.lastIndexOf('\\');
  return {key.left(slash), key.mid(slash + 1)};
}

} // namespace

TqlxFontComboBox::TqlxFontComboBox(QWidget *parent) : TqlxComboBox(parent) {
  SetDropDownCount(12);
  resize(150, height());
  SetReadOnly(true);
  QObject::connect(this, &QComboBox::activated, this, [this](int index) { ChooseFont(index); });
}

std::vector<std::pair<QString, int>> TqlxFontComboBox::FontFamilies() const {
  std::vector<std::pair<QString, int>> families;
  for (const QString &family : QFontDatabase::families())
    families.emplace_back(family, QFontDatabase::isSmoothlyScalable(family) ? TrueTypeFont : RasterFont);
  return families;
}

void TqlxFontComboBox::PopulateList() {
  refilling_ = true;
  const QString current = currentText();
  std::vector<std::pair<QString, int>> families = FontFamilies();
  std::sort(families.begin(), families.end(),
            [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
  families.erase(std::unique(families.begin(), families.end(),
                             [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) == 0; }),
                 families.end());
  clear();
  for (const auto &[name, type] : families)
    addItem(name, type);
  if (showMRU_) {
    lastRecentIndex_ = -1;
    const auto [keyPath, section] = SplitKey(mruRegKey_);
    TRegistryIniFile registry(keyPath);
    for (int n = MaxRecentFonts - 1; n >= 0; --n) {
      const QString name = registry.ReadString(section, "Font" + QString::number(n), QString());
      if (!name.isEmpty() && findText(name, Qt::MatchFixedString) >= 0) {
        insertItem(0, name, registry.ReadInteger(section, "FontType" + QString::number(n), 0));
        ++lastRecentIndex_;
      } else {
        registry.WriteString(section, "Font" + QString::number(n), QString());
        registry.WriteInteger(section, "FontType" + QString::number(n), 0);
      }
    }
  }
  const int index = findText(current, Qt::MatchFixedString);
  setCurrentIndex(index >= 0 ? index : (count() > 0 ? 0 : -1));
  refilling_ = false;
}

void TqlxFontComboBox::ChooseFont(int index) {
  if (refilling_ || index <= 0 || index >= count() || !showMRU_)
    return;
  const QString name = itemText(index);
  const QVariant type = itemData(index);
  if (index > lastRecentIndex_) {
    insertItem(0, name, type);
    if (lastRecentIndex_ == MaxRecentFonts - 1)
      removeItem(MaxRecentFonts);
    else
      ++lastRecentIndex_;
  } else {
    removeItem(index);
    insertItem(0, name, type);
  }
  setCurrentIndex(0);
  StoreRecentFonts();
}

void TqlxFontComboBox::StoreRecentFonts() {
  const auto [keyPath, section] = SplitKey(mruRegKey_);
  TRegistryIniFile registry(keyPath);
  for (int n = 0; n < MaxRecentFonts; ++n) {
    const bool used = n <= lastRecentIndex_;
    registry.WriteString(section, "Font" + QString::number(n), used ? itemText(n) : QString());
    registry.WriteInteger(section, "FontType" + QString::number(n), used ? itemData(n).toInt() : 0);
  }
}
