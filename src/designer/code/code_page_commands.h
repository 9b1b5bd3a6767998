// The code page's commands that change the report: the script language
// switch with its empty script, script files, and what the open and save
// dialogs offer for a dialect.
#pragma once

#include <QString>

class TqlxDesignerController;

namespace qlx::designer {

// Asks "dsClearScript"; on Yes the report takes the dialect and its empty
// script, and the change is recorded. False when refused (No, or a debugger
// run is under way).
bool SwitchScriptLanguage(TqlxDesignerController &designer, const QString &language);

// Replaces the script by a file's lines (refused during a debugger run) and
// records the change; false with nothing changed when the file cannot be read.
bool LoadScriptFile(TqlxDesignerController &designer, const QString &fileName);
// Writes the script's lines; false when the file cannot be written.
bool SaveScriptFile(TqlxDesignerController &designer, const QString &fileName);

// The open and save dialogs' filter index (1..5) and default extension.
struct TqlxScriptFileKind {
  int filterIndex;
  QString defaultExtension;
};
TqlxScriptFileKind ScriptFileKind(const QString &language);

} // namespace qlx::designer
