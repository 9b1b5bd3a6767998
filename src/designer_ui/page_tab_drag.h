// A page tab dragged along the designer's tab bar. The bar moves the tabs
// itself while it carries one, and must keep them until the button is
// released: rebuilding them under a running drag pulls the carried tab away
// from it. So the drag is handed on once it is over, as the one move of a tab
// that turns the order at the press into the order at the release.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class QTabBar;

namespace qlx::designer_ui {

// The move of one entry that turns before into after (from and to are places
// in before and after); none when the lists are equal or differ otherwise.
// Two neighbours that changed places are read as the carried one moving.
std::optional<std::pair<int, int>> SingleMove(const QStringList &before, const QStringList &after,
                                              const QString &carried);

class TPageTabDrag : public QObject {
public:
  // onDropped gets, once per drag that moved tabs, the tab it took and the
  // place it ended at; none when the tabs ended in an order no single move
  // makes (the bar's tabs are then to be rebuilt).
  using TDropped = std::function<void(std::optional<std::pair<int, int>> move)>;
  TPageTabDrag(QTabBar *tabs, TDropped onDropped);
  // The bar moved a tab itself (its tabMoved signal).
  void Moved() { moved_ = true; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QTabBar *tabs_;
  TDropped onDropped_;
  QStringList pressed_;
  QString carried_;
  bool moved_ = false;
};

} // namespace qlx::designer_ui
