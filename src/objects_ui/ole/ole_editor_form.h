// The OLE object's dialog ("OLE object"): the object's picture in its
// container, "Insert..." and "Edit..." (disabled: OLE objects cannot be
// inserted or edited on this platform) and "Close", which keeps the
// dialog's object.
#pragma once

#include "objects/ole/ole_container.h"

#include <QDialog>

class QLabel;
class TqlxOLEView;

namespace qlx::objects_ui {

class TqlxOleEditorForm : public QDialog {
public:
  TqlxOleEditorForm(const TOleContainer &object, QWidget *parent);
  TOleContainer &Container() { return container_; }

private:
  TOleContainer container_;
};

// Shows the dialog on a copy of the view's object; on Close the view takes
// the dialog's object back and the result is true.
bool ShowOleEditor(TqlxOLEView &view, QWidget *parent);

} // namespace qlx::objects_ui
