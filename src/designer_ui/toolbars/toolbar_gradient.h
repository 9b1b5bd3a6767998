// With the designer component's Gradient set, the designer window's toolbars
// are painted as gradients from the button face to GradientEnd, along their
// thickness.
#pragma once

class QMainWindow;

namespace qlx::designer_ui {

void PaintToolbarGradients(QMainWindow &window);

} // namespace qlx::designer_ui
