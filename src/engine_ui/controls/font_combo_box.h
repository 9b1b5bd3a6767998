// TqlxFontComboBox: a read-only combo box of the installed font families. The
// five fonts chosen last stay at the top of the list, newest first, and are
// kept in the per-user registry (values "Font0".."Font4" and "FontType0".."FontType4"
// of MRURegKey). Each entry carries its font's type bits (4 TrueType, 2
// device, 1 raster) as its item data and shows the mark of its type; while the
// list is open, a sample window (TqlxFontPreview) beside it shows the
// highlighted font.
#pragma once

#include "engine_ui/controls/combo_box.h"

#include <QFrame>
#include <QStringList>
#include <utility>
#include <vector>

class QAction;
class QLabel;

// A small borderless window that shows a font's name in that font, 18 point.
class TqlxFontPreview : public QFrame {
public:
  explicit TqlxFontPreview(QWidget *parent);
  void ShowFont(const QString &family);
  QLabel *Panel() const { return panel_; }

private:
  QLabel *panel_;
};

// Where the sample window goes beside a combo box (screen coordinates): at the
// combo's bottom-right corner, one pixel to the right; left of the combo (one
// pixel apart) when it would cross the screen's right edge; above the combo
// when the list opened upward.
QPoint FontSamplePosition(const QRect &combo, const QSize &sample, const QRect &screen, bool listAbove);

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
  TqlxFontPreview *Sample() const { return sample_; }
  // Opening the list shows the sample window beside it; closing hides it.
  void showPopup() override;
  void hidePopup() override;

protected:
  // The families and their type bits (the installed fonts; tests give others).
  virtual std::vector<std::pair<QString, int>> FontFamilies() const;

private:
  void StoreRecentFonts();
  // The edit part shows the mark of the current font's type.
  void ShowCurrentPicture();

  bool showMRU_ = true;
  QString mruRegKey_ = DefaultMRURegKey();
  int lastRecentIndex_ = -1;
  bool refilling_ = false;
  TqlxFontPreview *sample_;
  QAction *picture_;
};
