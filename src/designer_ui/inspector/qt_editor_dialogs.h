// The colour and font dialogs of the property editors, through the UI services.
#pragma once

#include "designer/inspector/editor_dialogs.h"

class TQtEditorDialogs : public IqlxEditorDialogs {
public:
  bool PickColor(TColor &color) override;
  bool PickFont(TFont &font) override;
};
