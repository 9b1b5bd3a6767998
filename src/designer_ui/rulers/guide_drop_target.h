// Makes the sheet take guides dragged out of the rulers: while one is over
// the page the workspace shows where it would go; a drop adds it to the page.
#pragma once

class TqlxDesignerWorkspace;

namespace qlx::designer_ui {

class TSheetWidget;

void AcceptGuideDrops(TqlxDesignerWorkspace &workspace, TSheetWidget &sheet);

} // namespace qlx::designer_ui
