// The scrolling control base.
#include "engine_ui/controls/scroll_win.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

// Keeps a range, page and position for each direction and brings the scroll bars in line with
// them. Setters and the user's bar movements all go through Update, which limits the position,
// sets the bar and calls the hook of that direction if the position changed.
TqlxScrollWin::TqlxScrollWin(QWidget *parent) : QAbstractScrollArea(parent) {
  for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
    bar->setSingleStep(lineStep_);
    bar->setPageStep(pageStep_);
    bar->setRange(0, 0);
  }
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!updating_)
      Update(h_, horizontalScrollBar(), true, value);
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!updating_)
      Update(v_, verticalScrollBar(), false, value);
  });
}

void TqlxScrollWin::Update(TBar &bar, QScrollBar *scrollBar, bool horizontal, int wantedPos) {
  // A range of 100 with a page of 30 ends at 70, so a wanted 90 becomes 70; a page larger than the
  // range leaves only 0.
  const int highest = std::max(0, bar.range - bar.page);
  const int pos = std::clamp(wantedPos, 0, highest);
  // Setting the bar's range or value can emit valueChanged; the flag keeps those signals from
  // entering Update again.
  updating_ = true;
  scrollBar->setRange(0, highest);
  scrollBar->setPageStep(std::max(1, bar.page));
  scrollBar->setValue(pos);
  updating_ = false;
  if (pos == bar.pos)
    return;
  // Stored before the hook runs, so that HScrollPos or VScrollPos already gives it the new
  // position.
  bar.pos = pos;
  if (horizontal)
    HScrollChanged();
  else
    VScrollChanged();
}

void TqlxScrollWin::SetHScrollPage(int value) {
  // A larger page lowers the highest position, so the old position is passed through Update again
  // and may move.
  h_.page = value;
  Update(h_, horizontalScrollBar(), true, h_.pos);
}

void TqlxScrollWin::SetHScrollRange(int value) {
  h_.range = value;
  Update(h_, horizontalScrollBar(), true, h_.pos);
}

void TqlxScrollWin::SetHScrollPos(int value) { Update(h_, horizontalScrollBar(), true, value); }

void TqlxScrollWin::SetVScrollPage(int value) {
  v_.page = value;
  Update(v_, verticalScrollBar(), false, v_.pos);
}

void TqlxScrollWin::SetVScrollRange(int value) {
  v_.range = value;
  Update(v_, verticalScrollBar(), false, v_.pos);
}

void TqlxScrollWin::SetVScrollPos(int value) { Update(v_, verticalScrollBar(), false, value); }

void TqlxScrollWin::SetScrollSteps(int lineStep, int pageStep) {
  lineStep_ = lineStep;
  pageStep_ = pageStep;
  horizontalScrollBar()->setSingleStep(lineStep);
  verticalScrollBar()->setSingleStep(lineStep);
}

void TqlxScrollWin::paintEvent(QPaintEvent *event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), palette().color(viewport()->backgroundRole()));
}
