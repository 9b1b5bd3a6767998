/*
 * Keeps a dockable check list in step with a watch list that it refers to but does not own, so the
 * watch list must outlive it. Adding, editing, deleting and ticking change the watch list first
 * and then call Refresh, which rebuilds the rows. Row i stands for watch i, so both must keep the
 * same order.
 */
#include "designer_ui/code/watch_form.h"

#include "report/resources/resources.h"

#include <QListWidget>
#include <QToolBar>
#include <QVBoxLayout>

TqlxWatchForm::TqlxWatchForm(qlx::designer::TqlxWatchList &watches, QWidget *parent)
    : QDockWidget(parent), watches_(watches) {
  setObjectName("qlxWatchForm");
  setWindowTitle(qlxResources().ResourceText(5900));
  // DockWidgetClosable is left out, which removes the close button.
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  auto *body = new QWidget(this);
  auto *layout = new QVBoxLayout(body);
  layout->setContentsMargins(0, 0, 0, 0);
  auto *bar = new QToolBar(body);
  bar->addAction(qlxResources().ResourceText(5901), this, [this] { AddWatch(); })->setObjectName("AddWatch");
  bar->addAction(qlxResources().ResourceText(5902), this, [this] { DeleteWatch(); })->setObjectName("DeleteWatch");
  bar->addAction(qlxResources().ResourceText(5903), this, [this] { EditWatch(); })->setObjectName("EditWatch");
  layout->addWidget(bar);
  list_ = new QListWidget(body);
  list_->setObjectName("WatchLB");
  layout->addWidget(list_, 1);
  setWidget(body);
  connect(list_, &QListWidget::itemDoubleClicked, this, [this] { EditWatch(); });
  connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
    // itemChanged also fires while ShowRows sets the check marks; without this test filling the
    // list would write back to the watches and start another refresh.
    if (filling_)
      return;
    watches_.SetEnabled(list_->row(item), item->checkState() == Qt::Checked);
    Refresh();
  });
}

void TqlxWatchForm::ShowRows(const QStringList &rows) {
  filling_ = true;
  // Remembered because clear() loses it. Deleting the last of three rows leaves current at 2 and
  // count at 2, so min(2, 1) selects the new last row; an empty list gives -1, no selection.
  const int current = list_->currentRow();
  list_->clear();
  for (int i = 0; i < rows.size() && i < int(watches_.Watches().size()); ++i) {
    auto *item = new QListWidgetItem(rows[i], list_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(watches_.Watches()[std::size_t(i)].enabled ? Qt::Checked : Qt::Unchecked);
  }
  list_->setCurrentRow(std::min(current, list_->count() - 1));
  filling_ = false;
}

void TqlxWatchForm::Refresh() { ShowRows(Rows ? Rows() : watches_.Rows()); }

void TqlxWatchForm::AddWatch() {
  // A missing callback counts as Cancel. Blank text is refused too, but accepted text is stored
  // untrimmed.
  const QString expression = AskExpression ? AskExpression({}) : QString();
  if (expression.trimmed().isEmpty())
    return;
  watches_.Add(expression);
  Refresh();
}

void TqlxWatchForm::EditWatch() {
  const int row = list_->currentRow();
  // The row is -1 when nothing is selected.
  if (row < 0 || row >= int(watches_.Watches().size()))
    return;
  const QString expression = AskExpression ? AskExpression(watches_.Watches()[std::size_t(row)].expression) : QString();
  if (expression.trimmed().isEmpty())
    return;
  watches_.Replace(row, expression);
  Refresh();
}

void TqlxWatchForm::DeleteWatch() {
  watches_.Delete(list_->currentRow());
  Refresh();
}
