// What the workspace model needs of the window around it: the context menus,
// the in-place editor and the size of the visible part of the sheet.
#pragma once

class TqlxDesignerForm;

namespace qlx::designer_ui {

class TDesignerWindow;

// Connects the workspace's events to the window's widgets, and disconnects
// them when the window goes.
void ConnectWorkspaceViews(TqlxDesignerForm &form, TDesignerWindow &window);

} // namespace qlx::designer_ui
