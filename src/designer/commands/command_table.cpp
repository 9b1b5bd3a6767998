/*
 * Holds the designer's commands as one table, the menus as lists of command ids, and the decision
 * whether a command is enabled now. The ids link them: a menu entry finds its row through
 * DesignerCommand, and from there its caption and restriction. CommandEnabled starts from the same
 * row, then asks the designer, the caller's find state or the dialog commands. The tables are
 * built on first use and returned by reference, so callers share one copy.
 */
#include "designer/commands/command_table.h"

#include "designer/commands/dialog_commands.h"
#include "designer/commands/report_commands.h"
#include "designer/designer_controller.h"
#include "report/resources/resources.h"

#include <algorithm>

const std::vector<TqlxDesignerCommand> &DesignerCommands() {
  // A row with std::nullopt as its restriction skips the restriction test in CommandEnabled. Rows
  // may share a restriction: drDontCreatePage governs both dcNewPage and dcNewDialog, so
  // disallowing it disables the two together.
  static const std::vector<TqlxDesignerCommand> commands = {
      {dcNewReport, "NewReportCmd", "2419", "", drDontCreateReport, 0},
      {dcNewPage, "NewPageCmd", "2420", "", drDontCreatePage, 4},
      {dcNewDialog, "NewDialogCmd", "2421", "", drDontCreatePage, 5},
      {dcOpen, "OpenCmd", "2423", "Ctrl+O", drDontLoadReport, 1},
      {dcSave, "SaveCmd", "2424", "Ctrl+S", drDontSaveReport, 2},
      {dcSaveAs, "SaveAsCmd", "2425", "", drDontSaveReport, 96},
      {dcPreview, "PreviewCmd", "2426", "Ctrl+P", drDontPreviewReport, 3},
      {dcPageSettings, "PageSettingsCmd", "2427", "", drDontChangePageOptions, 7},
      {dcExit, "ExitCmd", "2428", "Alt+X", std::nullopt, 92},
      {dcUndo, "UndoCmd", "2406", "Ctrl+Z", std::nullopt, 12},
      {dcRedo, "RedoCmd", "2407", "", std::nullopt, 13},
      {dcCut, "CutCmd", "2408", "Ctrl+X", std::nullopt, 9},
      {dcCopy, "CopyCmd", "2409", "Ctrl+C", std::nullopt, 10},
      {dcPaste, "PasteCmd", "2410", "Ctrl+V", std::nullopt, 11},
      {dcDelete, "DeleteCmd", "2413", "", std::nullopt, 60},
      {dcDeletePage, "DeletePageCmd", "2422", "", drDontDeletePage, 6},
      {dcSelectAll, "SelectAllCmd", "2414", "Ctrl+A", std::nullopt, 61},
      {dcGroup, "GroupCmd", "2411", "", std::nullopt, 14},
      {dcUngroup, "UngroupCmd", "2412", "", std::nullopt, 15},
      {dcEdit, "EditCmd", "2415", "", std::nullopt, 93},
      {dcFind, "FindCmd", "2380", "Ctrl+F", std::nullopt, 68},
      {dcReplace, "ReplaceCmd", "2382", "Ctrl+R", std::nullopt, 69},
      {dcFindNext, "FindNextCmd", "2381", "F3", std::nullopt},
      {dcBringToFront, "BringToFrontCmd", "2416", "", std::nullopt, 64},
      {dcSendToBack, "SendToBackCmd", "2417", "", std::nullopt, 65},
      {dcNewItem, "NewItemCmd", "2418", "", drDontCreateReport},
      {dcReportData, "ReportDataCmd", "2384", "", drDontEditReportData, 53},
      {dcVariables, "VariablesCmd", "2385", "", drDontEditVariables, 8},
      {dcReportStyles, "ReportStylesCmd", "2386", "", drDontChangeReportOptions, 84},
      {dcReportOptions, "ReportOptionsCmd", "2387", "", drDontChangeReportOptions, 94},
      {dcShowRulers, "ShowRulersCmd", "2398", "", std::nullopt},
      {dcShowGuides, "ShowGuidesCmd", "2399", "", std::nullopt},
      {dcDeleteGuides, "DeleteGuidesCmd", "2400", "", std::nullopt},
      {dcOptions, "OptionsCmd", "2401", "", std::nullopt, 90},
      {dcConnections, "ConnectionsCmd", "2474", "", std::nullopt},
      {dcHelpContents, "HelpContentsCmd", "2403", "F1", std::nullopt, 91},
      {dcAbout, "AboutCmd", "2404", "", std::nullopt},
  };
  return commands;
}

const std::vector<TqlxExtraCommandKey> &ExtraCommandKeys() {
  // These are further keys for commands that already have one in the main table; dcPaste, for
  // example, has Ctrl+V there and Shift+Ins here.
  static const std::vector<TqlxExtraCommandKey> keys = {
      {dcPaste, "Shift+Ins"}, {dcCopy, "Ctrl+Ins"}, {dcCut, "Shift+Del"}};
  return keys;
}

// Requires that id has a row in DesignerCommands, so a new id needs its row before anything looks
// it up here or asks for its caption or enabled state.
const TqlxDesignerCommand &DesignerCommand(TqlxDesignerCommandId id) {
  const auto &commands = DesignerCommands();
  return *std::find_if(commands.begin(), commands.end(), [id](const TqlxDesignerCommand &c) { return c.Id == id; });
}

// The table keeps only the resource key; the text is fetched from the resources on each call.
QString CommandCaption(TqlxDesignerCommandId id) { return qlxResources().Get(DesignerCommand(id).CaptionKey); }

// A std::nullopt entry holds no command and divides the list into groups, so code that walks a
// menu must test an entry before using it as an id.
const std::vector<std::optional<TqlxDesignerCommandId>> &FileMenuCommands() {
  static const std::vector<std::optional<TqlxDesignerCommandId>> menu = {
      dcNewItem, dcNewReport, dcNewPage, dcNewDialog, std::nullopt, dcOpen,  dcSave,
      dcSaveAs,    std::nullopt, dcPreview, dcPageSettings, std::nullopt, dcExit};
  return menu;
}

const std::vector<std::optional<TqlxDesignerCommandId>> &EditMenuCommands() {
  static const std::vector<std::optional<TqlxDesignerCommandId>> menu = {
      dcUndo,     dcRedo,      std::nullopt, dcCut,    dcCopy,       dcPaste,      dcDelete,       dcDeletePage,
      dcSelectAll, dcGroup,    dcUngroup,    dcEdit,   std::nullopt, dcFind,       dcReplace,      dcFindNext,
      std::nullopt, dcBringToFront, dcSendToBack};
  return menu;
}

const std::vector<std::optional<TqlxDesignerCommandId>> &ReportMenuCommands() {
  static const std::vector<std::optional<TqlxDesignerCommandId>> menu = {dcReportData, dcVariables, dcReportStyles,
                                                                          dcReportOptions};
  return menu;
}

// This list begins with std::nullopt, so its first entry is not a command.
const std::vector<std::optional<TqlxDesignerCommandId>> &ViewMenuCommands() {
  static const std::vector<std::optional<TqlxDesignerCommandId>> menu = {
      std::nullopt, dcShowRulers, dcShowGuides, dcDeleteGuides, std::nullopt, dcOptions, dcConnections};
  return menu;
}

const std::vector<std::optional<TqlxDesignerCommandId>> &HelpMenuCommands() {
  static const std::vector<std::optional<TqlxDesignerCommandId>> menu = {dcHelpContents, std::nullopt, dcAbout};
  return menu;
}

// Ids not listed here are not thereby enabled: they only pass this test and still face their own
// check in CommandEnabled.
bool RefusedWhileDebugging(TqlxDesignerCommandId id) {
  switch (id) {
  case dcNewReport:
  case dcOpen:
  case dcNewItem:
  case dcUndo:
  case dcRedo:
  case dcDeletePage: return true;
  default: return false;
  }
}

// The tests run from general to specific, and the first refusal decides. With the debugger active
// dcUndo is disabled even when CanUndo would return true, and a disallowed restriction disables
// dcSave even for a modified report.
bool CommandEnabled(TqlxDesignerController &designer, TqlxDesignerCommandId id, bool findNextArmed,
                    const TqlxDesignerDialogs &dialogs) {
  const TqlxDesignerCommand &command = DesignerCommand(id);
  if (command.Restriction && !IsRestrictionAllowed(*command.Restriction))
    return false;
  if (designer.DebuggerActive() && RefusedWhileDebugging(id))
    return false;
  switch (id) {
  case dcSave: return designer.Modified();
  case dcUndo: return designer.CanUndo();
  case dcRedo: return designer.CanRedo();
  // Without a current page, paste is enabled whatever the designer's clipboard holds;
  // PasteAvailable counts only when there is a page.
  case dcPaste: return !designer.Page() || designer.Clipboard().PasteAvailable();
  case dcDeletePage: return TqlxReportCommands(designer).CanDeletePage();
  // The find state belongs to the caller, which passes it in; nothing in the designer is asked.
  case dcFindNext: return findNextArmed;
  // Commands without a case of their own, such as dcOpen or dcCut, are decided by the dialog
  // commands, so a new command ends up here unless it gets a case above.
  default: return TqlxDialogCommands(designer, dialogs).Available(id);
  }
}
