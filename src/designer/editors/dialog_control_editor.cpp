#include "designer/editors/dialog_control_editor.h"

#include "designer/code/code_templates.h"
#include "designer/designer_controller.h"
#include "platform/rtl/exceptions.h"
#include "report/dialogs/dialog_control.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

bool TqlxDialogControlEditor::Edit() {
  auto *control = static_cast<TqlxDialogControl *>(Component());
  auto *designer = dynamic_cast<TqlxDesignerController *>(Designer());
  if (!designer || !designer->Report())
    return false;
  const QString dialect = designer->Report()->ScriptLanguage();
  QStringList lines = designer->ScriptLines();
  const bool named = !control->OnClick().isEmpty();
  const QString name = named ? control->OnClick() : control->Name() + "OnClick";
  const int declaration = qlx::designer::FindProcedureLine(lines, dialect, name);
  // An existing handler: the caret goes to the start of its body line.
  if (named && declaration >= 0) {
    designer->ShowScriptAt(lines, declaration + 3, 1);
    return false;
  }
  if (control->Restrictions().Contains(rfDontModify))
    return false;
  int body = declaration + 3;
  if (declaration < 0) {
    body = qlx::designer::InsertEventHandler(lines, dialect, "TqlxNotifyEvent", name);
    if (body < 0) {
      control->SetOnClick(QString());
      throw Exception(qlxResources().Get("dsCantFindProc"));
    }
  }
  control->SetOnClick(name);
  designer->ShowScriptAt(lines, body, 3);
  return true;
}
