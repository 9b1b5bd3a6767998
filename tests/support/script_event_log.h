// Report scripts for tests of script events: the procedures a test writes note
// their calls in the script's String variable Log, and the test reads them back
// with the report's Calc. Objects cross into scripts only as handles, so the
// script names them by comparing them with the report's objects.
#pragma once

#include "platform/rtl/classes.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/variant.h"
#include "report/document/report.h"

#include <QStringList>

namespace qlx::test {

// Gives the report a PascalScript of the procedures and compiles it. Besides
// Log the script has `procedure Note(Call: String)`, which adds Call to Log,
// and `function Who(O: Variant): String`, the name of the report object O is
// ('TqlxDialogForm' for pageForm when given). Returns whether it compiled.
inline bool CompileEventScript(TqlxReport &report, const QString &procedures, TObject *pageForm = nullptr) {
  QString who = "function Who(O: Variant): String;\nbegin\n  Result := '?';\n";
  if (pageForm)
    who += "  if O = PageForm then Result := 'TqlxDialogForm';\n";
  for (TqlxComponent *object : report.AllObjects())
    if (!object->Name().isEmpty())
      who += QString("  if O = %1 then Result := '%1';\n").arg(object->Name());
  who += "end;\n";
  report.ScriptText()->SetText("var Log: String;\nvar PageForm: Variant;\n"
                               "procedure Note(Call: String);\nbegin Log := Log + Call + '|' end;\n" +
                               who + procedures + "\nbegin end.");
  if (!report.CompileScript())
    return false;
  if (pageForm)
    report.SetScriptVariable("PageForm", Variant(pageForm));
  return true;
}

// The calls the script noted so far, oldest first.
inline QStringList NotedCalls(TqlxReport &report) {
  return VarToStr(report.Calc("Log")).split(u'|', Qt::SkipEmptyParts);
}

} // namespace qlx::test
