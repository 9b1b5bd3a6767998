/*
 * Lists, checks and assigns script handler names for event properties, and opens a handler in the
 * script. The list and Edit both need a TqlxDesignerController that has a report; without one the
 * list holds only what the base class adds, and Edit returns false. Typed text goes through the
 * base class once checked, whereas Edit hands OpenEventHandler a callback that writes the name
 * straight to the edited objects.
 */
#include "designer/inspector/event_editor.h"

#include "designer/code/code_templates.h"
#include "designer/code/event_handler_jump.h"
#include "designer/designer_controller.h"
#include "designer/inspector/dialog_editors.h"
#include "designer/settings/designer_component.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_utils.h"
#include "report/document/report.h"

void TqlxEventProperty::FillValueList() {
  TqlxStringProperty::FillValueList();
  auto *designer = dynamic_cast<TqlxDesignerController *>(Designer());
  if (!designer || !designer->Report())
    return;
  const QStringList handlers = qlx::designer::ListEventHandlers(
      designer->ScriptLines(), designer->Report()->ScriptLanguage(), GetPropZozo()->TypeName());
  for (const QString &name : handlers)
    AddValue(name);
}

void TqlxEventProperty::SetValueText(const QString &text) {
  const QString name = text.trimmed();
  if (!name.isEmpty() && !IsValidIdent(name)) {
    // The script's own handlers stay choosable whatever their dialect allows in a name.
    FillValueList();
    // This match is case-sensitive, so a name that is not a valid identifier must be typed exactly
    // as the script spells it.
    if (!Values.contains(name))
      ThrowInvalidValue();
  }
  TqlxStringProperty::SetValueText(name);
}

bool TqlxEventProperty::Edit() {
  auto *designer = dynamic_cast<TqlxDesignerController *>(Designer());
  auto *component = GetComponent();
  if (!designer || !designer->Report() || !component || !IsRestrictionAllowed(drDontEditReportScript))
    return false;
  return OpenEventHandler(*designer, {GetPropZozo()->TypeName(), GetStrValue(), component->Name() + GetPropName(),
                                      [this](const QString &name) {
                                        bool named = false;
                                        // Index i pairs an object with its own property info, so
                                        // both lists must stay in step. named remains false when
                                        // no object could take the name.
                                        for (size_t i = 0; i < EditedObjects().size(); ++i)
                                          if (MayModify(EditedObjects()[i]) && !PropInfos()[i]->IsReadOnly()) {
                                            PropInfos()[i]->SetStringValue(EditedObjects()[i], name);
                                            named = true;
                                          }
                                        return named;
                                      }});
}
