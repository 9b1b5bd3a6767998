// The in-place text editor: a borderless edit laid over a text object on the
// sheet, in the object's font and colour at the current zoom. It grows with
// the text; leaving it hands text and size to the workspace, Esc discards.
#pragma once

#include "designer_ui/controls/unicode_memo.h"

class TqlxDesignerWorkspace;

namespace qlx::designer_ui {

class TSheetWidget;

class TInplaceEditor : public TUnicodeMemo {
public:
  TInplaceEditor(TqlxDesignerWorkspace &workspace, TSheetWidget &sheet);
  // Opens on the workspace's InplaceObject.
  void Open();
  // Hands a modified text to the workspace and hides.
  void Finish(bool keep);
  // Hides without a word to the workspace.
  void Cancel();

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

private:
  void Grow();
  TqlxDesignerWorkspace &workspace_;
  TSheetWidget &sheet_;
  bool finishing_ = false;
};

} // namespace qlx::designer_ui
