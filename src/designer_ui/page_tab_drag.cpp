/*
 * Watches a tab bar's mouse events and reports a finished drag as one move. The press stores the
 * tab texts and the text of the tab under the cursor, Moved() notes that the order changed, and a
 * call queued at the release compares the two orders through SingleMove and passes the result to
 * the callback.
 */
#include "designer_ui/page_tab_drag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTimer>

namespace qlx::designer_ui {

std::optional<std::pair<int, int>> SingleMove(const QStringList &before, const QStringList &after,
                                              const QString &carried) {
  if (before.size() != after.size())
    return std::nullopt;
  // Equal ends are trimmed first: A B C D to B C A D leaves places 0 to 2, and A found at the far
  // end gives {0, 2}.
  int first = 0, last = int(before.size()) - 1;
  while (first <= last && before[first] == after[first])
    ++first;
  while (last >= first && before[last] == after[last])
    --last;
  if (first >= last)
    return std::nullopt;
  // Moved towards the end: the rest of the stretch slid one place back.
  const bool towardsEnd =
      after[last] == before[first] && after.mid(first, last - first) == before.mid(first + 1, last - first);
  const bool towardsStart =
      after[first] == before[last] && after.mid(first + 1, last - first) == before.mid(first, last - first);
  // Swapped neighbours fit both readings: for A B to B A, a carried A gives {0, 1} and a carried B
  // gives {1, 0}.
  if (towardsEnd && (!towardsStart || before[first] == carried))
    return std::pair{first, last};
  if (towardsStart)
    return std::pair{last, first};
  return std::nullopt;
}

namespace {

QStringList TabTexts(const QTabBar *tabs) {
  QStringList texts;
  for (int i = 0; i < tabs->count(); ++i)
    texts << tabs->tabText(i);
  return texts;
}

} // namespace

TPageTabDrag::TPageTabDrag(QTabBar *tabs, TDropped onDropped)
    : QObject(tabs), tabs_(tabs), onDropped_(std::move(onDropped)) {
  tabs->installEventFilter(this);
}

bool TPageTabDrag::eventFilter(QObject *, QEvent *event) {
  if (event->type() == QEvent::MouseButtonPress) {
    pressed_ = TabTexts(tabs_);
    carried_ = tabs_->tabText(tabs_->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
    moved_ = false;
  } else if (event->type() == QEvent::MouseButtonRelease) {
    // The bar drops the tab in its own release handling, after this filter.
    QTimer::singleShot(0, this, [this] {
      if (!moved_)
        return;
      moved_ = false;
      onDropped_(SingleMove(pressed_, TabTexts(tabs_), carried_));
    });
  }
  // The filter only observes; returning true would keep the event from the bar and stop its own
  // dragging.
  return false;
}

} // namespace qlx::designer_ui
