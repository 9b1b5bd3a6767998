// The toolbar panel and the direction it takes from its toolbar.
#include "engine_ui/docking/tb_panel.h"

#include <QBoxLayout>
#include <QEvent>
#include <QToolBar>

TqlxTBPanel::TqlxTBPanel(QWidget *parent) : QWidget(parent) {
  setMinimumSize(8, 8);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(true);
  layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
  layout_->setContentsMargins(0, 0, 0, 0);
  // The base constructor sets the parent before event() of this class can be reached, so the first
  // parent is followed here by hand, once layout_ exists.
  FollowParent();
}

void TqlxTBPanel::AddControl(QWidget *control) { layout_->addWidget(control); }

bool TqlxTBPanel::event(QEvent *event) {
  if (event->type() == QEvent::ParentChange)
    FollowParent();
  return QWidget::event(event);
}

void TqlxTBPanel::FollowParent() {
  // The link to the former toolbar goes first, or its turns would still change this panel. Outside
  // a toolbar the last direction stays.
  disconnect(orientationLink_);
  auto *toolbar = qobject_cast<QToolBar *>(parentWidget());
  if (!toolbar)
    return;
  auto apply = [this](Qt::Orientation orientation) {
    layout_->setDirection(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  };
  apply(toolbar->orientation());
  // The signal tells only of later changes, hence the direct call above.
  orientationLink_ = connect(toolbar, &QToolBar::orientationChanged, this, apply);
}
