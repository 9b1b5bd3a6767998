// The designer's dialogs keep their position in the report's settings store,
// under "Form4." and the dialog's object name (its class name).
#pragma once

class QDialog;
class TqlxReport;

namespace qlx::designer_ui {

// Puts the dialog where it was last closed, runs it modally and keeps its
// place again; without a report (or a store) it simply runs.
int ExecKeepingPlace(QDialog &dialog, const TqlxReport *report);

} // namespace qlx::designer_ui
