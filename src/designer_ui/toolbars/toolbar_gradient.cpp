/*
 * Gives the toolbars of a window a gradient background when the current designer component asks
 * for it. PaintToolbarGradients puts one event filter on each toolbar, and the filter then takes
 * over that toolbar's own paint events.
 */
#include "designer_ui/toolbars/toolbar_gradient.h"

#include "designer/settings/designer_component.h"
#include "platform/graphics/colors.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolBar>

namespace qlx::designer_ui {

namespace {

// Paints its toolbar's background as a gradient across the toolbar's thickness,
// with the handle over it; the style's own panel (one flat colour) is left out.
class TGradientPainter : public QObject {
public:
  // The bar is the parent and deletes the painter with itself, so the reference stays valid.
  TGradientPainter(QToolBar &bar, QColor end) : QObject(&bar), bar_(bar), end_(end) { bar.installEventFilter(this); }

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() != QEvent::Paint)
      return false;
    const bool vertical = bar_.orientation() == Qt::Vertical;
    // Runs across the thickness: a horizontal bar 30 high goes from (0,0) to (0,30), a vertical
    // one 28 wide to (28,0).
    QLinearGradient gradient(0, 0, vertical ? bar_.width() : 0, vertical ? 0 : bar_.height());
    gradient.setColorAt(0, ColorToQColor(clBtnFace));
    gradient.setColorAt(1, end_);
    QPainter painter(&bar_);
    painter.fillRect(bar_.rect(), gradient);
    if (bar_.isMovable()) {
      QStyleOptionToolBar option;
      option.initFrom(&bar_);
      option.features = QStyleOptionToolBar::Movable;
      if (!vertical)
        option.state |= QStyle::State_Horizontal;
      option.rect = bar_.style()->subElementRect(QStyle::SE_ToolBarHandle, &option, &bar_);
      if (option.rect.isValid())
        bar_.style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, &bar_);
    }
    // Stops the toolbar's own painting, which would cover the gradient.
    return true;
  }

private:
  QToolBar &bar_;
  QColor end_;
};

} // namespace

void PaintToolbarGradients(QMainWindow &window) {
  TqlxDesigner *component = CurrentDesigner();
  if (!component || !component->Gradient())
    return;
  // Finds the toolbars that exist at the call, so the window must have built them before.
  for (QToolBar *bar : window.findChildren<QToolBar *>())
    new TGradientPainter(*bar, ColorToQColor(component->GradientEnd()));
}

} // namespace qlx::designer_ui
