#include "designer_ui/dialogs/data_tree_drops.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>

namespace qlx::designer_ui {

namespace {

class TDataTreeDrops : public QObject {
public:
  TDataTreeDrops(QPlainTextEdit &edit, QWidget &dataTree, std::function<void(const QString &)> insert)
      : QObject(&edit), edit_(edit), viewport_(edit.viewport()), dataTree_(dataTree), insert_(std::move(insert)) {
    edit.setAcceptDrops(true);
    viewport_->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    // The viewport kept from the start: while the edit is destroyed its
    // viewport still has events, and the edit is no scroll area any more.
    if (watched != viewport_)
      return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto *drag = static_cast<QDragMoveEvent *>(event);
      if (Accepts(*drag)) {
        drag->acceptProposedAction();
        // The caret follows the drag, where the item will land.
        edit_.setTextCursor(edit_.cursorForPosition(drag->position().toPoint()));
      } else {
        drag->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto *drop = static_cast<QDropEvent *>(event);
      if (Accepts(*drop)) {
        drop->acceptProposedAction();
        insert_(drop->mimeData()->text());
      } else {
        drop->ignore();
      }
      return true;
    }
    default: return false;
    }
  }

private:
  bool Accepts(const QDropEvent &event) const {
    auto *source = qobject_cast<QWidget *>(event.source());
    return source && dataTree_.isAncestorOf(source) && event.mimeData()->hasText() &&
           !event.mimeData()->text().isEmpty();
  }

  QPlainTextEdit &edit_;
  QWidget *viewport_;
  QWidget &dataTree_;
  std::function<void(const QString &)> insert_;
};

} // namespace

void AcceptDataTreeDrops(QPlainTextEdit &edit, QWidget &dataTree, std::function<void(const QString &)> insert) {
  new TDataTreeDrops(edit, dataTree, std::move(insert));
}

} // namespace qlx::designer_ui
