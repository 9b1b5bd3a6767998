// The dock site, its splitter and the docking of tool windows.
#include "engine_ui/docking/dock_site.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>

namespace {

// Lets tool windows dock into a panel at a window's edge and float out again, and sizes that panel
// by what it holds. Docking, undocking and resizing end in UpdateVisibility, which derives what is
// visible and the site's fixed size from the number of docked windows and the stored site size.
// The splitter keeps no size of its own: its drags and grip presses call back into the site. Which
// window belongs to which site is settled by object names, ignoring case, and a missing name
// counts as a match.
bool SameNameOrMissing(const QWidget *a, const QWidget *b) {
  if (!a || !b || a->objectName().isEmpty() || b->objectName().isEmpty())
    return true;
  return a->objectName().compare(b->objectName(), Qt::CaseInsensitive) == 0;
}

// With duplicate names the first in the list wins, so the order of the list matters.
QWidget *FindByName(const QList<QWidget *> &widgets, const QString &name) {
  for (QWidget *widget : widgets)
    if (widget->objectName().compare(name, Qt::CaseInsensitive) == 0)
      return widget;
  return nullptr;
}

} // namespace

QWidget *OwnerWindow(const QWidget *control) {
  if (!control)
    return nullptr;
  // A floating control is a window itself, so window() would return the control; its owner has to
  // be found through its parent.
  if (!control->isWindow())
    return control->window();
  return control->parentWidget() ? control->parentWidget()->window() : nullptr;
}

// ---------------------------------------------------------------------------
// TDockSplitter

TDockSplitter::TDockSplitter(TqlxDockSite *site) : QWidget(site), site_(site) {
  setObjectName(QStringLiteral("SiteSplitter"));
  if (SizedByHeight(site->Side()))
    setFixedHeight(SplitterThickness);
  else
    setFixedWidth(SplitterThickness);
  // Without tracking, Qt sends moves only while a button is held, and the cursor could not change
  // over the grip.
  setMouseTracking(true);
}

void TDockSplitter::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const TqlxDockSide side = site_->Side();
  painter.fillRect(DockGripRect(side, width(), height()), QColor(0xD0, 0xD0, 0xC0));
  for (const QPoint &dot : DockGripDots(side, width(), height())) {
    painter.fillRect(QRect(dot, QSize(2, 2)), QColor(0x80, 0x80, 0x80));
    // The white pixel covers one corner of the 2 by 2 grey square, leaving three grey pixels as a
    // shadow.
    painter.fillRect(QRect(dot, QSize(1, 1)), Qt::white);
  }
}

void TDockSplitter::UpdateCursor(QPoint point) {
  if (OnDockGrip(site_->Side(), width(), height(), point))
    setCursor(Qt::PointingHandCursor);
  else
    setCursor(SizedByHeight(site_->Side()) ? Qt::SplitVCursor : Qt::SplitHCursor);
}

void TDockSplitter::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton)
    return;
  const QPoint point = event->position().toPoint();
  // A press on the grip returns before dragging_ is set, so moving the mouse afterwards does not
  // resize the site.
  if (OnDockGrip(site_->Side(), width(), height(), point)) {
    site_->ToggleCollapsed();
    return;
  }
  dragging_ = true;
  pressPoint_ = point;
}

void TDockSplitter::mouseMoveEvent(QMouseEvent *event) {
  const QPoint point = event->position().toPoint();
  if (!dragging_) {
    UpdateCursor(point);
    return;
  }
  // Points are relative to the splitter, which moves along with the site, so the offset is what is
  // still to be covered and the press point stays as it was. When a left site pressed at x 3 and
  // moved to x 13 grows by those 10, the pointer is at x 3 of the splitter again.
  site_->SetSiteSize(DraggedSiteSize(site_->Side(), site_->SiteSize(), point - pressPoint_));
}

void TDockSplitter::mouseReleaseEvent(QMouseEvent *) { dragging_ = false; }

// ---------------------------------------------------------------------------
// TqlxDockSite

TqlxDockSite::TqlxDockSite(TqlxDockSide side, QWidget *parent) : QFrame(parent), side_(side) {
  setFrameShape(QFrame::NoFrame);
  const bool horizontal = !SizedByHeight(side);
  // The splitter goes on the side facing the rest of the window: before the docked area at the
  // bottom and right, after it at the top and left.
  const bool splitterFirst = side == TqlxDockSide::Bottom || side == TqlxDockSide::Right;
  auto *layout = new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  docked_ = new QSplitter(horizontal ? Qt::Vertical : Qt::Horizontal, this);
  docked_->setChildrenCollapsible(false);
  splitter_ = new TDockSplitter(this);
  if (splitterFirst)
    layout->addWidget(splitter_);
  layout->addWidget(docked_, 1);
  if (!splitterFirst)
    layout->addWidget(splitter_);
  UpdateVisibility();
}

void TqlxDockSite::SetSiteSize(int size) {
  // A drag beyond the edge can ask for less than nothing; it is held at 0, which is the collapsed
  // state.
  siteSize_ = std::max(0, size);
  if (SizedByHeight(side_))
    docked_->setFixedHeight(siteSize_);
  else
    docked_->setFixedWidth(siteSize_);
  UpdateVisibility();
}

// A size of 200 takes 206 with the splitter; a collapsed site still takes 6, so its grip stays
// within reach.
int TqlxDockSite::Extent() const { return docked_->count() > 0 ? siteSize_ + SplitterThickness : 0; }

void TqlxDockSite::ToggleCollapsed() {
  // The leading :: is needed, as the member of the same name hides the free function that computes
  // the sizes.
  const TqlxSiteSize toggled = ::ToggleCollapsed({siteSize_, restoreSize_});
  restoreSize_ = toggled.restoreSize;
  SetSiteSize(toggled.size);
}

bool TqlxDockSite::AcceptsControl(const QWidget *control) const {
  // Besides a null control, the site itself and its ancestors are refused, since docking one would
  // make a widget its own descendant.
  return control && control != this && !control->isAncestorOf(this) && SameNameOrMissing(OwnerWindow(control), window());
}

bool TqlxDockSite::Dock(QWidget *control) {
  if (!AcceptsControl(control))
    return false;
  // Measured before the splitter takes the control over and lays it out anew.
  dragExtent_ = SizedByHeight(side_) ? control->height() : control->width();
  const QSize size = control->size();
  docked_->addWidget(control);
  control->resize(size);
  control->show();
  // Docking widens a site but does not narrow it: a window of 200 brings a site of 150 to 200, one
  // of 120 leaves it at 150. A collapsed site opens this way.
  if (siteSize_ < dragExtent_)
    SetSiteSize(dragExtent_);
  // Still needed when the size was already enough, as the first window must make an empty site
  // appear.
  UpdateVisibility();
  return true;
}

bool TqlxDockSite::Undock(QWidget *control, const QWidget *target) {
  if (!control || control->parentWidget() != docked_)
    return false;
  if (target && !SameNameOrMissing(target->window(), window()))
    return false;
  // The screen position is taken while the control is still docked, because the new parent and the
  // Tool flag change what its coordinates mean. Changing the parent also hides a widget, hence the
  // show below.
  const QPoint at = control->mapToGlobal(QPoint(0, 0));
  control->setParent(window(), Qt::Tool);
  control->move(at);
  control->show();
  UpdateVisibility();
  return true;
}

QList<QWidget *> TqlxDockSite::DockedControls() const {
  QList<QWidget *> controls;
  for (int i = 0; i < docked_->count(); ++i)
    controls.append(docked_->widget(i));
  return controls;
}

TqlxDockTree TqlxDockSite::Tree() const {
  TqlxDockTree tree;
  const QList<int> sizes = docked_->sizes();
  for (int i = 0; i < docked_->count(); ++i)
    tree.push_back({docked_->widget(i)->objectName(), sizes.value(i)});
  return tree;
}

void TqlxDockSite::LoadTree(const TqlxDockTree &tree) {
  QList<int> sizes;
  for (const TqlxDockedWindow &entry : tree) {
    QWidget *control = FindControl(entry.Name);
    // A window already in this site keeps its place and still contributes its size; one that is
    // refused contributes none.
    if (control && (control->parentWidget() == docked_ || Dock(control)))
      sizes.append(entry.Size);
  }
  // Sizes are applied by position, so there must be one for each docked window. With two named and
  // a third already docked, the splitter keeps its own division.
  if (sizes.size() == docked_->count())
    docked_->setSizes(sizes);
}

QWidget *TqlxDockSite::FindControl(const QString &name) const {
  if (QWidget *own = FindByName(window()->findChildren<QWidget *>(), name))
    return own;
  return FindByName(QApplication::topLevelWidgets(), name);
}

void TqlxDockSite::UpdateVisibility() {
  // Three states follow: nothing docked hides both parts, a size of 0 leaves the splitter alone,
  // and otherwise both show.
  const bool any = docked_->count() > 0;
  splitter_->setVisible(any);
  docked_->setVisible(any && siteSize_ > 0);
  // The site takes exactly the room of what it shows.
  if (SizedByHeight(side_))
    setFixedHeight(Extent());
  else
    setFixedWidth(Extent());
}
