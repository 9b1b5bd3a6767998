// TQXSkinnedWindow: a window without border or caption bar whose outline and
// background are a skin picture, centred on the screen, that the user drags
// by the picture (a press on a control is the control's own). A drag starts
// once the mouse has moved 5 pixels from the press.
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

class TQXSkinnedWindow : public QWidget {
public:
  TQXSkinnedWindow(const QImage &skin, QWidget *parent = nullptr);

  // Places the window in the middle of the screen it is on.
  void CentreOnScreen();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  QImage skin_;
  // Where the left button went down (global), and the window's position then.
  QPoint pressAt_, windowAt_;
  bool pressed_ = false, dragging_ = false;
};
