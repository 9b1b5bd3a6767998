// The drop-down pickers of the formatting toolbar and the editor dialogs: a
// selector shows in its own popup window under the button that opened it,
// tracks the mouse and, after a choice, hides the popup and reports the value.
#pragma once

#include <QWidget>

class TqlxPopupForm;

class TqlxCustomSelector : public QWidget {
public:
  TqlxPopupForm *PopupForm() const { return popup_; }

protected:
  // The selector opens under anchor (nullptr: stays unshown until placed).
  TqlxCustomSelector(QWidget *anchor, QSize size);
  // Repaints with the hot frame at (x, y).
  virtual void HotTrack(int x, int y, bool pressed);
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void HidePopup();
  QPoint hot_{-1, -1};
  bool pressed_ = false;

private:
  TqlxPopupForm *popup_;
};
