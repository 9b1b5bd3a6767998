#include "designer/code/code_page_commands.h"

#include "designer/code/code_templates.h"
#include "designer/designer_controller.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

namespace qlx::designer {

bool SwitchScriptLanguage(TqlxDesignerController &designer, const QString &language) {
  if (designer.DebuggerActive())
    return false;
  if (UIServices().MessageBox(qlxResources().Get("dsClearScript"), "Designer", MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  designer.Report()->SetScriptLanguage(language);
  QStringList lines;
  MakeEmptyScript(lines, language);
  designer.ScriptEdited(lines);
  designer.SetModified(true);
  return true;
}

bool LoadScriptFile(TqlxDesignerController &designer, const QString &fileName) {
  if (designer.DebuggerActive())
    return false;
  TStringList lines;
  try {
    lines.LoadFromFile(fileName);
  } catch (const Exception &error) {
    UIServices().MessageBox(error.Message(), "Designer", MB_OK | MB_ICONERROR);
    return false;
  }
  QStringList script;
  for (int i = 0; i < lines.Count(); ++i)
    script << lines.Strings(i);
  designer.ScriptEdited(script);
  designer.SetModified(true);
  return true;
}

bool SaveScriptFile(TqlxDesignerController &designer, const QString &fileName) {
  TStringList lines;
  lines.SetText(designer.ScriptLines().join("\r\n"));
  try {
    lines.SaveToFile(fileName);
  } catch (const Exception &error) {
    UIServices().MessageBox(error.Message(), "Designer", MB_OK | MB_ICONERROR);
    return false;
  }
  return true;
}

TqlxScriptFileKind ScriptFileKind(const QString &language) {
  static const std::pair<const char *, const char *> kKinds[] = {
      {"PascalScript", "pas"}, {"C++Script", "cpp"}, {"JScript", "js"}, {"BasicScript", "vb"}};
  for (int i = 0; i < 4; ++i)
    if (language.compare(kKinds[i].first, Qt::CaseInsensitive) == 0)
      return {i + 1, kKinds[i].second};
  return {5, {}};
}

} // namespace qlx::designer
