// Makes the sheet accept items dragged from the data tree: a drop becomes
// text objects on the page (the decision is the model's, DropFieldOnPage).
#pragma once

class TqlxDesignerForm;

namespace qlx::designer_ui {

class TSheetWidget;

void AcceptFieldDrops(TqlxDesignerForm &form, TSheetWidget &sheet);

} // namespace qlx::designer_ui
