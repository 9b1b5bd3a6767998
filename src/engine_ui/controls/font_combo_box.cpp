// The font list with its recently used block.
#include "engine_ui/controls/font_combo_box.h"

#include "engine_ui/controls/font_pictures.h"
#include "platform/rtl/settings_store.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Builds a font list with a recent block on top, draws its entries and shows a sample window while
// the list is open. PopulateList fills the sorted families, then puts the stored recent fonts
// above them; ChooseFont changes that block and StoreRecentFonts writes it back to the same
// registry values. They share lastRecentIndex_, which the delegate also reads to place the
// separator. Opening the list runs the base showPopup first, because the sample's place depends on
// the side on which the list opened.
constexpr int TrueTypeFont = 4;
constexpr int RasterFont = 1;

// The registry key as the parent key and the subkey that holds the values.
std::pair<QString, QString> SplitKey(const QString &key) {
  // Splits at the last backslash: the default key gives "MRUFont" as the section, and what stands
  // before it as the path on which the registry object is opened.
  const qsizetype slash = key.lastIndexOf('\\');
  return {key.left(slash), key.mid(slash + 1)};
}

// An entry of the list: its type mark, its name, and a line under the
// recently used block.
class TFontItemDelegate : public QStyledItemDelegate {
public:
  explicit TFontItemDelegate(TqlxFontComboBox *box) : QStyledItemDelegate(box), box_(box) {}

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QWidget *widget = item.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // With text and icon emptied, the style draws just the background and the selection; the type
    // mark and the name are then painted over it at fixed offsets.
    item.text.clear();
    item.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    const QRect rect = option.rect;
    const QPixmap picture = FontTypePicture(index.data(Qt::UserRole).toInt());
    if (!picture.isNull())
      painter->drawPixmap(rect.left() + 1, rect.top() + (rect.height() - picture.height()) / 2, picture);
    const int textLeft = rect.left() + (picture.isNull() ? 15 : picture.width() + 2);
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(QRect(textLeft, rect.top(), rect.right() - textLeft, rect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
    const int last = box_->LastRecentIndex();
    // The separator is a double line shared by two rows. With rows 13 pixels high from y 0, the
    // last recent row draws at 11 and the row after it at 13, leaving one pixel between them.
    if (last >= 0 && (index.row() == last || index.row() == last + 1)) {
      painter->setPen(option.palette.color(QPalette::Dark));
      const int y = index.row() == last ? rect.bottom() - 1 : rect.top();
      painter->drawLine(rect.left(), y, rect.right(), y);
    }
  }

  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(option.fontMetrics.height(), TrueTypeFontPicture().height() + 1));
    return size;
  }

private:
  TqlxFontComboBox *box_;
};

} // namespace

TqlxFontPreview::TqlxFontPreview(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  // The sample must not take activation or focus, as the open list beside it needs both to go on
  // working.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  setFixedSize(200, 50);
  panel_ = new QLabel(this);
  // A long name is cut off: the window keeps its size.
  panel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  panel_->setAlignment(Qt::AlignCenter);
  panel_->setAutoFillBackground(true);
  panel_->setBackgroundRole(QPalette::Base);
  panel_->setForegroundRole(QPalette::Text);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(panel_);
  hide();
}

void TqlxFontPreview::ShowFont(const QString &family) {
  QFont font(family);
  font.setPointSize(18);
  panel_->setFont(font);
  panel_->setText(family);
}

QPoint FontSamplePosition(const QRect &combo, const QSize &sample, const QRect &screen, bool listAbove) {
  QPoint at(combo.left() + combo.width() + 1, combo.top() + combo.height());
  // Left plus width is used since QRect::right() is one pixel less. For a combo at 1800, 100 wide,
  // a 200 wide sample would span 1901 to 2101; on a screen ending at 1920 it moves to 1599.
  if (at.x() + sample.width() > screen.left() + screen.width())
    at.setX(combo.left() - sample.width() - 1);
  if (listAbove)
    at.setY(combo.top() - sample.height());
  return at;
}

TqlxFontComboBox::TqlxFontComboBox(QWidget *parent) : TqlxComboBox(parent) {
  SetDropDownCount(12);
  resize(150, height());
  SetReadOnly(true);
  setItemDelegate(new TFontItemDelegate(this));
  sample_ = new TqlxFontPreview(this);
  // The action must exist before currentIndexChanged is connected below, because
  // ShowCurrentPicture uses it on each change of the index.
  picture_ = lineEdit()->addAction(QIcon(), QLineEdit::LeadingPosition);
  QObject::connect(this, &QComboBox::activated, this, [this](int index) { ChooseFont(index); });
  QObject::connect(this, &QComboBox::highlighted, this, [this](int index) { sample_->ShowFont(itemText(index)); });
  QObject::connect(this, &QComboBox::currentIndexChanged, this, [this] { ShowCurrentPicture(); });
}

void TqlxFontComboBox::ShowCurrentPicture() {
  // Without a current entry the data converts to 0, which has no mark, so the action is hidden and
  // takes no room in the edit part.
  const QPixmap picture = FontTypePicture(currentData().toInt());
  picture_->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
  picture_->setVisible(!picture.isNull());
}

void TqlxFontComboBox::showPopup() {
  TqlxComboBox::showPopup();
  // Within the recently used block the list opens at its top.
  if (currentIndex() >= 0 && currentIndex() < MaxRecentFonts)
    view()->setCurrentIndex(model()->index(0, modelColumn()));
  // Sets the sample for the entry at which the list opens; later moves through the list reach it
  // by the highlighted signal.
  sample_->ShowFont(view()->currentIndex().data().toString());
  const QRect combo(mapToGlobal(QPoint(0, 0)), size());
  const QScreen *screen = QGuiApplication::screenAt(combo.center());
  // If no screen holds the combo's centre, the combo's own rectangle stands in for the area, and
  // the sample then goes to its left.
  const QRect area = screen ? screen->geometry() : combo;
  sample_->move(FontSamplePosition(combo, sample_->size(), area, ListAbove()));
  sample_->show();
}

void TqlxFontComboBox::hidePopup() {
  sample_->hide();
  TqlxComboBox::hidePopup();
}

std::vector<std::pair<QString, int>> TqlxFontComboBox::FontFamilies() const {
  std::vector<std::pair<QString, int>> families;
  // Families that do not scale smoothly get the raster type, for which FontTypePicture returns a
  // null picture, so they are listed without a mark.
  for (const QString &family : QFontDatabase::families())
    families.emplace_back(family, QFontDatabase::isSmoothlyScalable(family) ? TrueTypeFont : RasterFont);
  return families;
}

void TqlxFontComboBox::PopulateList() {
  // While this is set, ChooseFont returns at once, so a refill cannot reorder or store the recent
  // block.
  refilling_ = true;
  const QString current = currentText();
  std::vector<std::pair<QString, int>> families = FontFamilies();
  std::sort(families.begin(), families.end(),
            [](const auto &a, const auto &b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
  // std::unique removes neighbours only, so it relies on the sort above using the same
  // case-insensitive comparison.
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
    // Runs from the oldest slot to the newest, since each insertion at 0 pushes the earlier ones
    // down and Font0 must end on top. Three usable slots leave lastRecentIndex_ at 2, even with an
    // empty slot between them. The font keeps its place in the sorted part as well.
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
  // The font shown before the refill is selected again if it is still listed; otherwise the first
  // entry is, or none (-1) in an empty list.
  setCurrentIndex(index >= 0 ? index : (count() > 0 ? 0 : -1));
  refilling_ = false;
}

void TqlxFontComboBox::ChooseFont(int index) {
  if (refilling_ || index <= 0 || index >= count() || !showMRU_)
    return;
  // Name and type are read before the list changes, because the insertions and removals below
  // shift the indexes.
  const QString name = itemText(index);
  const QVariant type = itemData(index);
  // An entry from below the block is copied, so the sorted part stays complete; one inside the
  // block is moved, so the block keeps its length.
  if (index > lastRecentIndex_) {
    insertItem(0, name, type);
    // With a full block lastRecentIndex_ is 4; the insertion has pushed the oldest recent font to
    // index 5, which is removed, and the index stays 4.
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
  // All five slots are written, so slots past the block are emptied and no older font comes back
  // at the next PopulateList. The item order is the stored order, hence the call comes after the
  // list was rearranged.
  for (int n = 0; n < MaxRecentFonts; ++n) {
    const bool used = n <= lastRecentIndex_;
    registry.WriteString(section, "Font" + QString::number(n), used ? itemText(n) : QString());
    registry.WriteInteger(section, "FontType" + QString::number(n), used ? itemData(n).toInt() : 0);
  }
}
