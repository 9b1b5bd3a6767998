// The Extra Tools toolbar: one button per toolbar wizard of the wizard registry.
#pragma once

class QMainWindow;
class QToolBar;
class TqlxDesignerController;

namespace qlx::designer_ui {

// Adds the toolbar to the window; it stays hidden when no wizard wants a button.
QToolBar *AddExtraToolsBar(TqlxDesignerController &designer, QMainWindow &window);

} // namespace qlx::designer_ui
