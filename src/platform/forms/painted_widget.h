// A widget whose painting is its control's Paint(QPainter &): for the
// controls the program draws itself (paint box, bevel, image).
#pragma once

#include <QPainter>
#include <QWidget>

template <class C> class TPaintedWidget : public QWidget {
public:
  // Set by the control once it exists, cleared when it goes.
  C *control = nullptr;

protected:
  void paintEvent(QPaintEvent *) override {
    if (!control)
      return;
    QPainter painter(this);
    control->Paint(painter);
  }
};

template <class C> TPaintedWidget<C> &PaintedOf(const C &control) {
  return static_cast<TPaintedWidget<C> &>(control.Widget());
}
