// TqlxWatchForm: the window "qlxWatchForm" under the code editor listing the debugger's
// watches with a check box each (enabled), and Add, Delete and Edit. It
// cannot be closed.
#pragma once

#include "designer/code/watch_list.h"

#include <QDockWidget>
#include <functional>

class QListWidget;

class TqlxWatchForm : public QDockWidget {
public:
  TqlxWatchForm(qlx::designer::TqlxWatchList &watches, QWidget *parent);

  QListWidget *List() const { return list_; }
  // The rows the debugger produced (expression: value), shown as they are.
  void ShowRows(const QStringList &rows);
  // Rebuilds the rows from the list (without values when none are given).
  std::function<QStringList()> Rows;
  void Refresh();
  void AddWatch();
  void EditWatch();
  void DeleteWatch();
  // A watch-mode evaluate dialog: the edited expression, or empty on Cancel.
  std::function<QString(const QString &expression)> AskExpression;

private:
  qlx::designer::TqlxWatchList &watches_;
  QListWidget *list_;
  bool filling_ = false;
};
