// Keeps the rulers in step with the workspace: zoom, units, where the
// printable area lies in the scroll box, the scroll position and the marked
// position of the selection.
#pragma once

class TqlxDesignerForm;
class TqlxScrollBoxPanel;

namespace qlx::designer_ui {

class TSheetWidget;

void FeedRulers(TqlxDesignerForm &form, TqlxScrollBoxPanel &panel, const TSheetWidget &sheet);
// Feeds them again whenever the view scrolls.
void ConnectRulers(TqlxDesignerForm &form, TqlxScrollBoxPanel &panel, const TSheetWidget &sheet);

} // namespace qlx::designer_ui
