// TqlxComboBox: the flat, editable combo box of the preview and designer
// toolbars. Its edit part may refuse typing (ReadOnly) and its list may be
// wider than the box (ListWidth, 0: the box's width).
#pragma once

#include "platform/graphics/colors.h"

#include <QComboBox>

// Mixes two colours: Amount below 100 is a percentage of c1, from 100 on a
// per-mille. System colours are resolved first.
TColor BlendColors(TColor c1, TColor c2, int amount);

class TqlxComboBox : public QComboBox {
public:
  explicit TqlxComboBox(QWidget *parent = nullptr);

  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  int ListWidth() const { return listWidth_; }
  void SetListWidth(int value) { listWidth_ = value; }
  int DropDownCount() const { return maxVisibleItems(); }
  void SetDropDownCount(int value) { setMaxVisibleItems(value); }
  // The list's height for the item height and the item count: the visible
  // items (DropDownCount at most) plus 2, or one item plus 2 when there are none.
  int DropDownHeight(int itemHeight) const;
  // The last list opened upward, the screen's bottom being too near.
  bool ListAbove() const { return listAbove_; }

protected:
  void showPopup() override;

private:
  bool readOnly_ = false;
  int listWidth_ = 0;
  bool listAbove_ = false;
};
