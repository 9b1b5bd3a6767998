// The colour and font dialogs of the property editors, through the UI services.
#pragma once

#include "designer/inspector/editor_dialogs.h"

class TQtEditorDialogs : public IqlxEditorDialogs {
public:
  bool PickColor(TColor &color) override;
  bool PickFont(TFont &font) override;
  bool EditMemo(TqlxCustomDesigner *designer, TqlxCustomMemoView &memo) override;
  bool EditFrame(TqlxCustomDesigner *designer, TqlxFrame &frame) override;
  bool EditPicture(TqlxCustomDesigner *designer, TPicture &picture) override;
  bool EditLines(TqlxCustomDesigner *designer, QStringList &lines) override;
  bool EditDisplayFormat(TqlxCustomDesigner *designer, TqlxFormat &format) override;
};
