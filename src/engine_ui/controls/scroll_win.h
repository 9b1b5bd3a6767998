// TqlxScrollWin: the scrolling control the code editor stands on. Each bar has
// a range and a page; its position stays within 0 .. range - page, and a
// changed position (set in code or by the user) moves the bar and calls the
// matching hook.
#pragma once

#include <QAbstractScrollArea>

class TqlxScrollWin : public QAbstractScrollArea {
public:
  explicit TqlxScrollWin(QWidget *parent = nullptr);

  void SetHScrollPage(int value);
  void SetHScrollRange(int value);
  void SetHScrollPos(int value);
  void SetVScrollPage(int value);
  void SetVScrollRange(int value);
  void SetVScrollPos(int value);

  int HScrollPos() const { return h_.pos; }
  int VScrollPos() const { return v_.pos; }
  int LineStep() const { return lineStep_; }
  int PageStep() const { return pageStep_; }

protected:
  // The steps of the arrow buttons and of the page keys of the bars.
  void SetScrollSteps(int lineStep, int pageStep);
  // Called after a position changed; nothing in the base.
  virtual void HScrollChanged() {}
  virtual void VScrollChanged() {}
  // Fills the client area with the control's colour.
  void paintEvent(QPaintEvent *event) override;

private:
  struct TBar {
    int range = 0, page = 0, pos = 0;
  };
  // Clamps the position, updates the bar and calls the hook when it changed.
  void Update(TBar &bar, QScrollBar *scrollBar, bool horizontal, int wantedPos);

  TBar h_, v_;
  int lineStep_ = 1;
  int pageStep_ = 10;
  bool updating_ = false;
};
