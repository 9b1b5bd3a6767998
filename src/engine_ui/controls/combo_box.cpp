// The flat combo box and colour mixing for its hot state.
#include "engine_ui/controls/combo_box.h"

#include <QAbstractItemView>
#include <QLineEdit>

// Mixes two colours channel by channel and gives the combo box its refusal of typing, its list
// height and its list width. Channels 200 and 100 mix to 150 at amount 50 but to 110 at amount
// 100, which already counts per mille.
TColor BlendColors(TColor c1, TColor c2, int amount) {
  const TColor a = ColorToRGB(c1);
  const TColor b = ColorToRGB(c2);
  const int divisor = amount >= 100 ? 1000 : 100;
  TColor result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int x = int((a >> shift) & 0xFF);
    const int y = int((b >> shift) & 0xFF);
    result |= TColor((x * amount + y * (divisor - amount) + divisor / 2) / divisor) << shift;
  }
  return result;
}

TqlxComboBox::TqlxComboBox(QWidget *parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(8);
  resize(100, sizeHint().height());
}

void TqlxComboBox::SetReadOnly(bool value) {
  readOnly_ = value;
  if (lineEdit())
    lineEdit()->setReadOnly(value);
}

int TqlxComboBox::DropDownHeight(int itemHeight) const {
  if (DropDownCount() > 0 && count() > 0)
    return itemHeight * std::min(DropDownCount(), count()) + 2;
  return itemHeight + 2;
}

void TqlxComboBox::showPopup() {
  QComboBox::showPopup();
  QWidget *popup = view()->window();
  if (popup && listWidth_ > 0)
    popup->resize(listWidth_, popup->height());
  // This needs the base call above, which places the list; a list whose top lies above the box's
  // top counts as opened upward.
  listAbove_ = popup && popup->geometry().top() < mapToGlobal(QPoint(0, 0)).y();
}
