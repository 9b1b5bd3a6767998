// The shared controls of the preview and designer windows: scroll positions
// kept within their range and the popup's close moment.
#include "engine_ui/controls/popup_form.h"
#include "engine_ui/controls/scroll_win.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

class TCountingScrollWin : public TqlxScrollWin {
public:
  int hChanges = 0, vChanges = 0;

protected:
  void HScrollChanged() override { ++hChanges; }
  void VScrollChanged() override { ++vChanges; }
};

TEST(ScrollWin, PositionsStayWithinRangeMinusPage) {
  TCountingScrollWin win;
  EXPECT_EQ(win.LineStep(), 1);
  EXPECT_EQ(win.PageStep(), 10);
  win.SetVScrollRange(100);
  win.SetVScrollPage(30);
  const struct {
    int wanted, pos, changes;
  } steps[] = {{90, 70, 1}, {70, 70, 1}, {-5, 0, 2}, {25, 25, 3}};
  for (const auto &step : steps) {
    win.SetVScrollPos(step.wanted);
    EXPECT_EQ(win.VScrollPos(), step.pos) << step.wanted;
    EXPECT_EQ(win.vChanges, step.changes) << step.wanted;
  }
  EXPECT_EQ(win.verticalScrollBar()->value(), 25);
  EXPECT_EQ(win.verticalScrollBar()->maximum(), 70);

  // A shorter range pulls the position back; the user's bar moves call the hook too.
  win.SetVScrollRange(40);
  EXPECT_EQ(win.VScrollPos(), 10);
  win.verticalScrollBar()->setValue(3);
  EXPECT_EQ(win.VScrollPos(), 3);
  EXPECT_EQ(win.vChanges, 5);
  EXPECT_EQ(win.hChanges, 0);
  win.SetHScrollRange(10);
  win.SetHScrollPos(50); // page 0: up to the range
  EXPECT_EQ(win.HScrollPos(), 10);
  EXPECT_EQ(win.hChanges, 1);
}

TEST(PopupForm, ClosingNotesTheMomentForTheDropDownButton) {
  QPointer<TqlxPopupForm> popup = new TqlxPopupForm;
  popup->show();
  const qint64 before = TqlxPopupForm::Now();
  popup->hide();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(popup.isNull()); // it freed itself
  const qint64 closed = TqlxPopupForm::LastCloseTick();
  EXPECT_GE(closed, before);
  EXPECT_TRUE(TqlxPopupForm::IsCloseClick(closed + 99));
  EXPECT_FALSE(TqlxPopupForm::IsCloseClick(closed + 100));
}

} // namespace
