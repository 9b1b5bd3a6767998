// Drawing, scrolling, mouse and search of the preview's workspaces.
#include "engine_ui/preview/preview_workspace.h"

#include "engine_ui/preview/preview.h"
#include "platform/forms/screen_cursors.h"
#include "platform/forms/widget_events.h"
#include "platform/forms_ui/qt_cursors.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_surface.h"
#include "platform/rtl/conversions.h"
#include "report/document/custom_preview_pages.h"
#include "report/objects/report_page.h"
#include "report/resources/message_boxes.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <cmath>

namespace {

// The platform's pointing hand, which the hit test asks for over links and groups.
constexpr int crHandPoint = -21;

// The cursor a hit test asked for.
QCursor CursorOf(int id) {
  if (id == crHandPoint)
    return QCursor(Qt::PointingHandCursor);
  if (id >= crHand)
    return ScreenQCursor(id);
  return QCursor(Qt::ArrowCursor);
}

// Takes layout coordinates to viewport ones by subtracting the scroll offset: a page at Top 500
// with the view scrolled to 480 is drawn at y 20.
TRect Moved(TRect rect, QPoint by) { return Rect(rect.Left - by.x(), rect.Top - by.y(), rect.Right - by.x(), rect.Bottom - by.y()); }

} // namespace

// A strip of thumbnails starts at a tenth of full size, the main view at 1.0. The mode is fixed
// here for good and decides later whether scrolling changes the current page and whether clicks
// reach the report's objects.
TqlxPreviewWorkspace::TqlxPreviewWorkspace(TqlxPreview *owner, bool thumbnailMode, QWidget *parent)
    : TqlxScrollWin(parent), owner_(owner), thumbnailMode_(thumbnailMode), zoom_(thumbnailMode ? 0.1 : 1.0) {
  SetScrollSteps(8, 300);
  // Without tracking, Qt sends moves only while a button is down, and the hover cursor and hints
  // in mouseMoveEvent would not work.
  viewport()->setMouseTracking(true);
  // Qt no longer clears the background, so paintEvent has to fill the whole viewport itself before
  // it may return early.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);
}

// Asked of the owner at each use and null when it has no pages. DrawPage and HitTest use the
// result unchecked, so their callers must test it first.
TqlxCustomPreviewPages *TqlxPreviewWorkspace::Pages() const { return owner_->PreviewPages(); }

// The bar's width is taken off whether or not a bar shows, so the page rows do not shift when one
// appears or goes.
int TqlxPreviewWorkspace::LayoutWidth() const {
  return width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - PreviewFitMargin;
}

void TqlxPreviewWorkspace::UpdateScrollBars() {
  const TSize extent = layout_.LayoutExtent();
  // A range shorter than the position pulls it back; that is no page the user
  // scrolled to, so the current page stays and the caller places the view.
  const QScopedValueRollback<bool> keepPage(suppressScroll_, true);
  SetHScrollPage(viewport()->width());
  SetVScrollPage(viewport()->height());
  SetHScrollRange(extent.cx + 10);
  SetVScrollRange(extent.cy + 10);
}

void TqlxPreviewWorkspace::ScrollToPage(int page) {
  if (suppressScroll_ || page < 1)
    return;
  // A page not laid out yet, or beyond the range so far, is gone to once the
  // layout reaches it.
  pendingPage_ = page;
  if (page > layout_.Count())
    return;
  // The page gone to stays current: its row may hold later pages, which the
  // position alone would pick.
  const QScopedValueRollback<bool> keepPage(suppressScroll_, true);
  // Leaves 10 pixels of background above the page: a page at Top 1000 is scrolled to 990, the
  // first page to 0.
  const int top = std::max(0, layout_.Items(page - 1).Top - 10);
  SetVScrollPos(top);
  // The position is read back because a range that is still too short may hold it below top. The
  // page then stays pending, and the layout can try again once more pages are in.
  if (VScrollPos() == top)
    pendingPage_ = 0;
}

void TqlxPreviewWorkspace::SetPosition(int page, int top) {
  TqlxCustomPreviewPages *pages = Pages();
  if (!pages || page < 1 || page > pages->PageCount() || page > layout_.Count())
    return;
  const int pageTop = layout_.Items(page - 1).Top;
  int position = pageTop - 10;
  if (top != 0) {
    // The margin is scaled to page pixels before top is added, and only the sum is zoomed. With a
    // margin of 10, top 100 and zoom 0.5, (37.8 + 100) * 0.5 rounds to 69, so the view goes to
    // pageTop + 59.
    const TqlxReportPage *reportPage = pages->PageAt(page - 1);
    const double margin = reportPage ? reportPage->TopMargin() * 3.77953 : 0;
    position = pageTop + int(Round((margin + top) * zoom_)) - 10;
  }
  // The page scrolled to becomes current, even where its row holds later
  // pages or the view was already there.
  const QScopedValueRollback<bool> keepPage(suppressScroll_, true);
  SetVScrollPos(position);
  owner_->GoToPage(page);
}

// The hooks still run and update offset_ and the picture; the flag only keeps VScrollChanged from
// choosing a new current page and from dropping the pending one.
void TqlxPreviewWorkspace::SetScrollOffset(QPoint offset) {
  suppressScroll_ = true;
  SetHScrollPos(offset.x());
  SetVScrollPos(offset.y());
  suppressScroll_ = false;
}

void TqlxPreviewWorkspace::HScrollChanged() {
  offset_.setX(HScrollPos());
  viewport()->update();
}

void TqlxPreviewWorkspace::VScrollChanged() {
  offset_.setY(VScrollPos());
  viewport()->update();
  // The user moved the view: it is where they want it, not at a page still to come.
  if (!suppressScroll_)
    pendingPage_ = 0;
  if (thumbnailMode_ || suppressScroll_)
    return;
  // The page under the view's top edge becomes current. The layout counts from 0 and the owner
  // from 1, hence the + 1 below.
  const int page = layout_.PageAtPoint(offset_.y(), 0);
  // GoToPage can lead back to ScrollToPage, which would snap the view to the page's top in the
  // middle of the user's scrolling; the flag makes it return at once.
  suppressScroll_ = true;
  owner_->GoToPage(page + 1);
  suppressScroll_ = false;
}

// Painting and hit testing both take the page's place from here, so a click lands on what was
// drawn. The layout gets the viewport's width and the reading direction, and the scroll offset is
// taken off last.
TRect TqlxPreviewWorkspace::ScreenRect(int index) const {
  return Moved(layout_.PageRect(index, viewport()->width(), rightToLeft_, zoom_), offset_);
}

void TqlxPreviewWorkspace::paintEvent(QPaintEvent *) {
  QPainter painter(viewport());
  // Comes before the test for frozen or missing pages, so that the viewport shows plain background
  // then and not stale pixels.
  painter.fillRect(viewport()->rect(), ColorToQColor(BackColor));
  TqlxCustomPreviewPages *pages = Pages();
  if (frozen_ || layout_.Count() == 0 || !pages)
    return;
  const TqlxPageRange visible = layout_.VisibleRange(offset_.y(), viewport()->height());
  // The current page's frame is drawn before the pages, just outside the page rectangle: a page
  // 100 wide at x 50 gets a frame from 49 with width 102.
  if (currentPage_ >= 1 && currentPage_ <= layout_.Count()) {
    const TRect r = ScreenRect(currentPage_ - 1);
    QPen pen(ColorToQColor(ActiveFrameColor), 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(r.Left - 1, r.Top - 1, r.Width() + 2, r.Height() + 2));
  }
  for (int i = visible.First; i <= visible.Last; ++i)
    DrawPage(painter, i, ScreenRect(i));
}

void TqlxPreviewWorkspace::DrawPage(QPainter &painter, int index, const TRect &r) {
  painter.save();
  painter.setPen(ColorToQColor(FrameColor));
  painter.setBrush(Qt::white);
  // A one-pixel outline covers one pixel more than the size given, so a page of width 100 is drawn
  // with 99 to stay inside its rectangle.
  painter.drawRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
  // Objects that reach over the page's edge must not paint onto the neighbouring pages or the
  // background.
  painter.setClipRect(r.Left, r.Top, r.Width(), r.Height());
  {
    // The canvas paints through the same painter. It is flushed and goes out of scope before
    // restore() takes back the clip, pen and brush.
    TCanvas canvas(std::make_unique<TQtSurface>(&painter, TQtSurface::CapsOf(*painter.device(), false)));
    Pages()->PaintPage(index, &canvas, zoom_, zoom_, r.Left, r.Top);
    canvas.Surface()->Flush();
  }
  painter.restore();
  if (thumbnailMode_) {
    QFont font("Arial");
    font.setPointSize(8);
    painter.setFont(font);
    const QString number = ' ' + QString::number(index + 1) + ' ';
    const QRect box = QFontMetrics(font).boundingRect(number);
    const QRect at(r.Left + 1, r.Top + 1, box.width() + 2, box.height());
    painter.fillRect(at, ColorToQColor(BackColor));
    painter.setPen(Qt::white);
    painter.drawText(at, Qt::AlignLeft | Qt::AlignVCenter, number);
  }
  // The search state is shared between previews, so the owner is compared too; otherwise a match
  // found in one preview would also be marked in another.
  const TqlxSearchState &search = SharedSearchState();
  if (search.found && search.matchOwner == owner_ && index == search.matchPage) {
    const TRect m = search.matchRect;
    // The match is kept in page pixels at scale 1 and zoomed here: Left 100 at zoom 1.5 gives 149
    // pixels from the page's edge, as the mark is widened by one pixel on each side.
    const int left = r.Left + int(Round(m.Left * zoom_)) - 1;
    const int top = r.Top + int(Round(m.Top * zoom_));
    const int right = r.Left + int(Round(m.Right * zoom_)) + 1;
    const int bottom = r.Top + int(Round(m.Bottom * zoom_));
    painter.save();
    // XOR with white inverts what is already drawn, so black text on white shows as white on black
    // and stays readable. It has to come after the page's own painting.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(left, top, right - left + 1, bottom - top + 1), Qt::white);
    painter.restore();
  }
}

void TqlxPreviewWorkspace::resizeEvent(QResizeEvent *event) {
  // A taller window may pull the position back at the end; the page stays, as above.
  const QScopedValueRollback<bool> keepPage(suppressScroll_, true);
  TqlxScrollWin::resizeEvent(event);
  SetHScrollPage(viewport()->width());
  SetVScrollPage(viewport()->height());
  // The control's own resize can come before the pane gives this workspace its
  // size (so it is when a window with prepared pages first shows): the rows and
  // a fitted zoom follow the size the pages are shown in.
  if (!thumbnailMode_ && event->size() != event->oldSize())
    owner_->UpdatePages();
}

// In a right-to-left layout x counts from the right edge: with a viewport 800 wide and no offset,
// a point at x 100 gives 700. The y coordinate is the same in both directions.
QPoint TqlxPreviewWorkspace::LayoutPoint(QPoint point) const {
  const int x = rightToLeft_ ? viewport()->width() - offset_.x() - point.x() : point.x() + offset_.x();
  return QPoint(x, point.y() + offset_.y());
}

void TqlxPreviewWorkspace::mousePressEvent(QMouseEvent *event) {
  // Only the left button starts a drag, and only with pages laid out and not frozen.
  if (layout_.Count() > 0 && !frozen_ && event->button() == Qt::LeftButton) {
    dragging_ = true;
    dragPoint_ = event->position().toPoint();
  }
}

void TqlxPreviewWorkspace::mouseMoveEvent(QMouseEvent *event) {
  TqlxCustomPreviewPages *pages = Pages();
  if (layout_.Count() == 0 || frozen_ || thumbnailMode_ || !pages)
    return;
  const QPoint point = event->position().toPoint();
  if (dragging_) {
    // The view moves against the mouse, as if the paper were pulled: from y 200 up to 190 the
    // position grows by 10. Each step counts from the last point, which is why dragPoint_ is
    // renewed below.
    SetHScrollPos(HScrollPos() - (point.x() - dragPoint_.x()));
    SetVScrollPos(VScrollPos() - (point.y() - dragPoint_.y()));
    dragPoint_ = point;
    return;
  }
  const int page = layout_.PageAtPoint(point.y() + offset_.y(), point.x() + offset_.x());
  if (page < 0)
    return;
  viewport()->setCursor(CursorOf(HitTest(page, point, *event, false, false)));
  if (owner_->UseReportHints)
    viewport()->setToolTip(owner_->ShowHint() ? owner_->Hint() : QString());
}

void TqlxPreviewWorkspace::mouseReleaseEvent(QMouseEvent *event) {
  // Runs ahead of the page tests, so the handler is called for any button and also when no page
  // shows.
  if (!thumbnailMode_ && owner_->OnClick)
    owner_->OnClick();
  TqlxCustomPreviewPages *pages = Pages();
  if (layout_.Count() == 0 || frozen_ || !pages)
    return;
  dragging_ = false;
  const QPoint point = event->position().toPoint();
  const QPoint at = LayoutPoint(point);
  const int page = layout_.PageAtPoint(at.y(), at.x());
  // Clicking a page makes it current without scrolling it to the top, which would move it away
  // under the mouse.
  suppressScroll_ = true;
  owner_->GoToPage(page + 1);
  suppressScroll_ = false;
  // A thumbnail click and a right click end here: they choose the page but are not passed to the
  // report's objects.
  if (thumbnailMode_ || event->button() == Qt::RightButton || page < 0)
    return;
  // Double clicks are told by the time between two releases. The second one within the interval
  // counts as double and invalidates the timer, so a third quick click starts a new count and is
  // single again.
  const bool isDouble = lastClick_.isValid() && lastClick_.elapsed() <= QApplication::doubleClickInterval();
  if (isDouble)
    lastClick_.invalidate();
  else
    lastClick_.start();
  HitTest(page, point, *event, true, isDouble);
}

int TqlxPreviewWorkspace::HitTest(int page, QPoint point, QMouseEvent &event, bool isClick, bool isDouble) {
  const TRect r = ScreenRect(page);
  int cursor = crHand;
  // A middle click is passed on as such; everything else, hovering included, goes as left. Right
  // clicks do not get this far.
  const TMouseButton button = isClick && event.button() == Qt::MiddleButton ? mbMiddle : mbLeft;
  try {
    Pages()->HitTestPage(page, point.x(), point.y(), button, ShiftStateOf(event.modifiers(), event.buttons()), zoom_,
                         r.Left, r.Top, isClick, cursor, isDouble);
  } catch (const std::exception &e) {
    ShowErrorBox(e);
  }
  return cursor;
}

void TqlxPreviewWorkspace::mouseDoubleClickEvent(QMouseEvent *event) {
  if (!thumbnailMode_ && owner_->OnDblClick)
    owner_->OnDblClick();
  // The second press still counts as a press for the drag and the click.
  mousePressEvent(event);
}

void TqlxPreviewWorkspace::wheelEvent(QWheelEvent *event) {
  if (thumbnailMode_) {
    TqlxScrollWin::wheelEvent(event);
    return;
  }
  // The owner decides what the wheel does, with Ctrl passed as a flag. Accepting the event keeps
  // Qt from offering it to the parent widgets as well.
  owner_->MouseWheelScroll(event->angleDelta().y(), false, event->modifiers() & Qt::ControlModifier);
  event->accept();
}

bool TqlxPreviewWorkspace::FindNext() {
  TqlxCustomPreviewPages *pages = Pages();
  if (!pages)
    return false;
  // The search gets its texts by having pages painted at scale 1 from the origin, so match
  // rectangles do not depend on the zoom and have to be scaled wherever they are used.
  const bool found = search_.FindNext(pages->PageCount(), [pages](int index, TCanvas &canvas) {
    pages->PaintPage(index, &canvas, 1, 1, 0, 0);
  });
  if (found)
    SharedSearchState().matchOwner = owner_;
  // A match on a page not laid out yet still counts as found; there is just no place to scroll to.
  if (!found || search_.SearchPage() >= layout_.Count()) {
    viewport()->update();
    return found;
  }
  const TqlxPageItem &page = layout_.Items(search_.SearchPage());
  const TRect m = SharedSearchState().matchRect;
  const int top = page.Top + int(Round(m.Top * zoom_));
  const int bottom = page.Top + int(Round(m.Bottom * zoom_));
  const int left = page.Left + int(Round(m.Left * zoom_));
  const int right = page.Left + int(Round(m.Right * zoom_));
  const int clientHeight = viewport()->height();
  const int clientWidth = viewport()->width();
  // Scrolls only if part of the match is out of view, and then leaves 20 pixels below it: with a
  // client height of 600 and a match ending at 1500 the view goes to 920 and shows up to 1520.
  if (top < offset_.y() || clientHeight + offset_.y() < bottom)
    SetVScrollPos(bottom - clientHeight + 20);
  if (left < offset_.x() || clientWidth + offset_.x() < right)
    SetHScrollPos(right - clientWidth + 20);
  viewport()->update();
  return true;
}
