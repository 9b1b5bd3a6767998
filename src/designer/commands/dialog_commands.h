// The designer's commands that open a dialog (report data, variables, styles,
// report and designer options, page settings, new item, about), the help
// command, and the page and selection commands without one (Rulers, Delete Guides,
// Edit..., Group, Ungroup). Restrictions are the command table's; this adds
// whether the dialog exists and the command's own rule, and what follows an OK.
#pragma once

#include "designer/commands/command_table.h"
#include "designer/commands/designer_dialogs.h"

class TqlxDesignerController;
class TqlxReportPage;

class TqlxDialogCommands {
public:
  // settings: the window's whole settings (code font, recent files) for the
  // designer options; without it the designer's own values are edited.
  TqlxDialogCommands(TqlxDesignerController &designer, const TqlxDesignerDialogs &dialogs,
                     IqlxDesignerSettingsHost *settings = nullptr)
      : designer_(designer), dialogs_(dialogs), settings_(settings) {}

  // False when the command's dialog is missing or it cannot act now; true for
  // every command this class does not run.
  bool Available(TqlxDesignerCommandId id);
  // Runs one of the commands above; false when refused, unavailable or cancelled.
  bool Run(TqlxDesignerCommandId id);

private:
  // The report page Page Settings may edit: not a sub-report's.
  TqlxReportPage *SettingsPage();
  bool DeleteGuides();
  void ShowHelp();
  bool RunDesignerOptions();

  TqlxDesignerController &designer_;
  const TqlxDesignerDialogs &dialogs_;
  IqlxDesignerSettingsHost *settings_;
};

// The class whose help topic F1 opens: the code editor's on the code page, a
// dialog page's on one, a selected non-visual dialog component's, else the
// designer window's.
QString HelpTopicClass(TqlxDesignerController &designer);
