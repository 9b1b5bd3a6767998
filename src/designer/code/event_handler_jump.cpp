/*
 * Works on a copy of the script's lines, in which a missing handler is written; the designer
 * receives them only through ShowScriptAt, so an early return or exception leaves the script
 * unchanged.
 */
#include "designer/code/event_handler_jump.h"

#include "designer/code/code_templates.h"
#include "designer/designer_controller.h"
#include "platform/rtl/exceptions.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

bool OpenEventHandler(TqlxDesignerController &designer, const TqlxEventHandlerTarget &target) {
  const QString dialect = designer.Report() ? designer.Report()->ScriptLanguage() : QString();
  QStringList lines = designer.ScriptLines();
  // A declaration's body is two lines below it; lines count from 1 here.
  constexpr int kDeclarationToBody = 3;
  if (!target.Named.isEmpty()) {
    const int declaration = qlx::designer::FindProcedureLine(lines, dialect, target.Named);
    if (declaration >= 0) {
      designer.ShowScriptAt(lines, declaration + kDeclarationToBody, 1);
      return false;
    }
  }
  const QString name = target.Named.isEmpty() ? target.NewName : target.Named;
  if (!target.SetName(name))
    return false;
  // NewName may already be declared in the script; that procedure is then used instead of a second
  // one being inserted.
  const int declaration = qlx::designer::FindProcedureLine(lines, dialect, name);
  const int body = declaration >= 0
                       ? declaration + kDeclarationToBody
                       : qlx::designer::InsertEventHandler(lines, dialect, target.EventType, name);
  if (body < 0) {
    target.SetName(QString());
    throw Exception(qlxResources().Get("dsCantFindProc"));
  }
  designer.ShowScriptAt(lines, body, 3);
  return true;
}
