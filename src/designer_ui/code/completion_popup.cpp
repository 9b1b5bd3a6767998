/*
 * Shows completion entries in a frameless popup list and hands the picked entry's text back
 * through OnChoose. The constructor stores each entry's kind beside its text in the list row, and
 * the delegate rebuilds the item from the two when it paints. Enter and Escape are caught by an
 * event filter on the list, because the list and not the popup has the keyboard focus. Enter and a
 * double click both end in Choose.
 */
#include "designer_ui/code/completion_popup.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

using namespace qlx::designer;

namespace {

constexpr int kKindRole = Qt::UserRole + 1;

// Kind word, bold name, then the rest of the entry without ": Constructor".
class TCompletionDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    const TqlxCompletionItem item{index.data(Qt::DisplayRole).toString(),
                                  TqlxCompletionKind(index.data(kKindRole).toInt())};
    QString rest = item.text;
    // The 13 characters cut here are the length of ": Constructor", colon and space included.
    if (rest.endsWith(": Constructor"))
      rest.chop(13);
    // The next line cuts the name's length off the front of the entry, so this relies on the entry
    // beginning with its insert text less the brackets.
    const QString name = CompletionInsertOf(rest).text.remove("()");
    rest = rest.mid(name.size());
    const QString kind = CompletionKindWord(item);
    QColor kindColour = item.kind == ckProcedure || item.kind == ckFunction ? QColor(Qt::magenta) : QColor(Qt::blue);
    if (selected)
      kindColour = Qt::white;
    QRect r = option.rect.adjusted(2, 0, 0, 0);
    painter->setFont(option.font);
    painter->setPen(kindColour);
    painter->drawText(r, Qt::AlignVCenter, kind);
    QFont bold = option.font;
    bold.setBold(true);
    // Names start at one common x, the plain width of "constructor" plus 6 pixels, so they line up
    // whatever the kind word is.
    const int nameX = QFontMetrics(option.font).horizontalAdvance("constructor") + 6;
    r.setLeft(option.rect.left() + nameX);
    painter->setPen(selected ? Qt::white : option.palette.color(QPalette::Text));
    painter->setFont(bold);
    painter->drawText(r, Qt::AlignVCenter, name);
    // Measured in bold because the name was drawn in bold; the plain width could let the rest run
    // into it.
    r.setLeft(r.left() + QFontMetrics(bold).horizontalAdvance(name));
    painter->setFont(option.font);
    painter->drawText(r, Qt::AlignVCenter, rest);
  }

  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(size.height() + 2);
    return size;
  }
};

} // namespace

TqlxCompletionPopup::TqlxCompletionPopup(const std::vector<TqlxCompletionItem> &items, QWidget *parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName("CompletionPopup");
  setAttribute(Qt::WA_DeleteOnClose);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  list_ = new QListWidget(this);
  list_->setItemDelegate(new TCompletionDelegate(list_));
  for (const TqlxCompletionItem &item : items) {
    auto *row = new QListWidgetItem(item.text, list_);
    row->setData(kKindRole, int(item.kind));
  }
  // Preselects the first entry, so Enter works without an arrow key first.
  list_->setCurrentRow(0);
  list_->installEventFilter(this);
  layout->addWidget(list_);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
  resize(300, 100);
}

bool TqlxCompletionPopup::eventFilter(QObject *watched, QEvent *event) {
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Choose();
      return true;
    }
    if (key == Qt::Key_Escape) {
      close();
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

void TqlxCompletionPopup::Choose() {
  // The text is copied before close(). WA_DeleteOnClose defers the deletion to the event loop, so
  // OnChoose can still be called afterwards, with the popup already hidden. An empty list has no
  // current item and just closes.
  const QListWidgetItem *item = list_->currentItem();
  const QString entry = item ? item->text() : QString();
  close();
  if (item && OnChoose)
    OnChoose(entry);
}
