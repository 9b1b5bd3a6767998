// TqlxFontComboBox: a read-only combo box of the installed font families. The
// five fonts chosen last stay at the top of the list, newest first, and are
// kept in the per-user registry (values "Font0".."Font4" and "FontType0".."FontType4"
// of MRURegKey). Each entry carries its font's type bits (4 TrueType, 2
// device, 1 raster) as its item data.
#pragma once

#include "engine_ui/controls/combo_box.h"

#include <QStringList>
#include <utility>
#include <vector>

class TqlxFontComboBox : public TqlxComboBox {
public:
  explicit TqlxFontComboBox(QWidget *parent = nullptr);

  static constexpr int MaxRecentFonts = 5;
  static QString DefaultMRURegKey() { return QStringLiteral("\\Software\\Brennick\\MRUFont"); }

  bool ShowMRU() const { return showMRU_; }
  void SetShowMRU(bool value) { showMRU_ = value; }
  const QString &MRURegKey() const { return mruRegKey_; }
  // An empty key restores the default.
  void SetMRURegKey(const QString &value) { mruRegKey_ = value.isEmpty() ? DefaultMRURegKey() : value; }
  // Index of the last recently used entry at the top; -1 when there is none.
  int LastRecentIndex() const { return lastRecentIndex_; }
  // Fills the list with the families, sorted, the recently used ones on top;
  // a recent font no longer installed is dropped and its values cleared.
  virtual void PopulateList();
  // The user chose entry index: it moves (or is copied) to the top of the
  // recently used block, and the block is stored.
  void ChooseFont(int index);

protected:
  // The families and their type bits (the installed fonts; tests give others).
  virtual std::vector<std::pair<QString, int>> FontFamilies() const;

private:
  void StoreRecentFonts();

  bool showMRU_ = true;
  QString mruRegKey_ = DefaultMRURegKey();
  int lastRecentIndex_ = -1;
  bool refilling_ = false;
};
