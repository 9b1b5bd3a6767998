// TqlxPreviewWorkspace: the scrolling surface that shows prepared pages, as
// the preview's main view or as its thumbnail strip. It keeps the page layout,
// draws the pages that show, makes the page at the top current as the user
// scrolls, drags the view, answers the mouse through the store's hit test and
// searches the pages' texts.
#pragma once

#include "engine/preview/page_list.h"
#include "engine/preview/page_search.h"
#include "engine_ui/controls/scroll_win.h"
#include "platform/graphics/colors.h"

#include <QElapsedTimer>
#include <QPoint>
#include <QSizeF>

class TqlxPreview;
class TqlxCustomPreviewPages;

class TqlxPreviewWorkspace : public TqlxScrollWin {
public:
  TqlxPreviewWorkspace(TqlxPreview *owner, bool thumbnailMode, QWidget *parent);

  bool ThumbnailMode() const { return thumbnailMode_; }
  TqlxPageList &Layout() { return layout_; }
  double ZoomFactor() const { return zoom_; }
  void SetZoomFactor(double value) { zoom_ = value; }
  int CurrentPage() const { return currentPage_; }
  void SetCurrentPage(int value) { currentPage_ = value; }
  bool Frozen() const { return frozen_; }
  void SetFrozen(bool value) { frozen_ = value; }
  bool RightToLeft() const { return rightToLeft_; }
  void SetRightToLeft(bool value) { rightToLeft_ = value; }
  // Set while this workspace itself changes the current page, so that it does
  // not jump to the page's top.
  bool SuppressScroll() const { return suppressScroll_; }

  TColor BackColor = TColor(0x808080);
  TColor FrameColor = clBlack;
  TColor ActiveFrameColor = TColor(0x804020);

  void AddPageRect(QSizeF size) { layout_.AddPageRect(size.width(), size.height(), zoom_); }
  void LayoutPages(int clientWidth) { layout_.LayoutPages(clientWidth); }
  void ClearPages() { layout_.Clear(); }
  // Ranges from the layout: its width and height plus 10 pixels.
  void UpdateScrollBars();
  // The view's top at page (from 1), unless this workspace caused the change.
  void ScrollToPage(int page);
  // The page ScrollToPage could not reach yet (beyond the pages laid out or
  // the scroll range during a build); 0 when none or once the view moved.
  int PendingPage() const { return pendingPage_; }
  // Scrolls to top (page pixels below the top margin) of page (from 1); top 0: the page's top.
  void SetPosition(int page, int top);
  // Puts back a scroll offset without running the scroll hooks' page change.
  void SetScrollOffset(QPoint offset);
  QPoint ScrollOffset() const { return offset_; }
  // The width the layout gets: the client width less a bar and the margins.
  int LayoutWidth() const;
  // Searches on from where the last search stopped; true on a match, which is
  // scrolled into view and highlighted.
  bool FindNext();
  TqlxPageSearch &Search() { return search_; }

protected:
  void HScrollChanged() override;
  void VScrollChanged() override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;

private:
  TqlxCustomPreviewPages *Pages() const;
  void DrawPage(class QPainter &painter, int index, const TRect &rect);
  TRect ScreenRect(int index) const;
  // The layout point under a viewport point.
  QPoint LayoutPoint(QPoint point) const;
  // Lets the pages answer the mouse at point over page (hover or click); the
  // cursor they ask for. A failing click handler of the report is reported
  // here: nothing may leave an event handler.
  int HitTest(int page, QPoint point, QMouseEvent &event, bool isClick, bool isDouble);

  TqlxPreview *owner_;
  bool thumbnailMode_;
  TqlxPageList layout_;
  double zoom_;
  int currentPage_ = 1;
  QPoint offset_;
  bool frozen_ = false;
  bool dragging_ = false;
  QPoint dragPoint_;
  QElapsedTimer lastClick_;
  bool suppressScroll_ = false;
  int pendingPage_ = 0;
  bool rightToLeft_ = false;
  TqlxPageSearch search_;
};
