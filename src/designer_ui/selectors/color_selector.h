// TqlxColorSelector: the shared colour palette with an "Other..." button that
// opens the colour dialog; a colour chosen there joins the palette.
#pragma once

#include "designer_ui/selectors/custom_selector.h"
#include "platform/graphics/colors.h"

#include <functional>

class TqlxColorSelector : public TqlxCustomSelector {
public:
  explicit TqlxColorSelector(QWidget *anchor);
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  std::function<void(TColor)> OnColorChanged;

protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  TColor color_ = clNone;
};
