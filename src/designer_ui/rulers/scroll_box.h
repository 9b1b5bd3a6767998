// TqlxScrollBox: the scroll area that holds the sheet. Keys it receives go on
// to the widget it holds, so the workspace gets them while the scroll box has
// the focus; Tab and the arrows stay with it rather than moving the focus.
// Ctrl and the wheel anywhere over it, on the page or beside it, zoom.
#pragma once

#include <QScrollArea>

#include <functional>

class TqlxScrollBox : public QScrollArea {
public:
  explicit TqlxScrollBox(QWidget *parent);
  // Called with +1 or -1 for each notch of the wheel turned with Ctrl held.
  std::function<void(int)> OnCtrlWheel;

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  bool focusNextPrevChild(bool) override { return false; }

private:
  void Forward(QKeyEvent *event);
};

class TqlxRuler;

// The page's area of the window: the scroll box with the top and left rulers.
class TqlxScrollBoxPanel : public QWidget {
public:
  explicit TqlxScrollBoxPanel(QWidget *parent);
  TqlxScrollBox *ScrollBox() const { return scrollBox_; }
  TqlxRuler *TopRuler() const { return topRuler_; }
  TqlxRuler *LeftRuler() const { return leftRuler_; }
  void SetRulersVisible(bool visible);

private:
  TqlxScrollBox *scrollBox_;
  TqlxRuler *topRuler_, *leftRuler_;
  QWidget *corner_;
};
