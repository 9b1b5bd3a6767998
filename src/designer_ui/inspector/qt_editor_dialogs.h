// The colour and font dialogs of the property editors, over Qt's dialogs.
#pragma once

#include "designer/inspector/editor_dialogs.h"

class TQtEditorDialogs : public IqlxEditorDialogs {
public:
  bool PickColor(TColor &color) override;
  bool PickFont(TFont &font) override;
};
