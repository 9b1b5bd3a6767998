// TqlxLineSelector: the six frame line styles, one row each.
#pragma once

#include "designer_ui/selectors/custom_selector.h"

#include <functional>

class TqlxLineSelector : public TqlxCustomSelector {
public:
  explicit TqlxLineSelector(QWidget *anchor);
  // The report model's frame style, 0 (solid) to 5 (double).
  int Style() const { return style_; }
  void SetStyle(int value) { style_ = value; }
  std::function<void(int)> OnStyleChanged;

protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  int style_ = 0;
};
