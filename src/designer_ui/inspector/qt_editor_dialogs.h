// The editors' dialogs: colour and font through the UI services, and the
// designer's object dialogs that exist so far (group and data band).
#pragma once

#include "designer/inspector/editor_dialogs.h"

class TQtEditorDialogs : public IqlxEditorDialogs {
public:
  bool PickColor(TColor &color) override;
  bool PickFont(TFont &font) override;
  bool HasObjectDialog(TqlxObjectDialog dialog) const override;
  bool EditGroup(TqlxGroupHeader &band) override;
  bool EditDataBand(TqlxDataBand &band) override;
  bool EditMemoText(TqlxCustomMemoView &memo, QString &text) override;
  bool EditSystemText(TqlxCustomMemoView &memo, QString &text) override;
  bool EditPicture(TPicture &picture) override;
  bool EditDisplayFormat(TqlxFormat &format) override;
  bool EditMemo(TqlxCustomDesigner *designer, TqlxCustomMemoView &memo) override;
  bool EditFrame(TqlxCustomDesigner *designer, TqlxFrame &frame) override;
  bool EditLines(TqlxCustomDesigner *designer, QStringList &lines) override;
};
