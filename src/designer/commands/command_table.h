// The designer window's file and edit commands: name, caption, shortcut, the
// restriction that refuses each and its picture. The window makes one action
// per entry and asks CommandEnabled for its state.
#pragma once

#include "designer/commands/designer_dialogs.h"
#include "designer/settings/designer_component.h"

#include <QString>
#include <optional>
#include <vector>

class TqlxDesignerController;

enum TqlxDesignerCommandId {
  dcNewReport, dcNewPage, dcNewDialog, dcOpen, dcSave, dcSaveAs, dcPreview, dcPageSettings, dcExit,
  dcUndo, dcRedo, dcCut, dcCopy, dcPaste, dcDelete, dcDeletePage, dcSelectAll, dcGroup, dcUngroup, dcEdit,
  dcFind, dcReplace, dcFindNext, dcBringToFront, dcSendToBack,
  dcNewItem, dcReportData, dcVariables, dcReportStyles, dcReportOptions,
  dcShowRulers, dcShowGuides, dcDeleteGuides, dcOptions, dcConnections, dcHelpContents, dcAbout
};

struct TqlxDesignerCommand {
  TqlxDesignerCommandId Id;
  const char *Name;
  // A key of the designer's resource texts.
  const char *CaptionKey;
  // In QKeySequence's portable text form; empty for none.
  const char *Shortcut;
  std::optional<TqlxDesignerRestriction> Restriction;
  // The command's picture in the designer's button images; -1 for none.
  int Image = -1;
};

const std::vector<TqlxDesignerCommand> &DesignerCommands();
// Keys that run a command besides its own shortcut: Shift+Insert pastes,
// Ctrl+Insert copies, Shift+Delete cuts.
struct TqlxExtraCommandKey {
  TqlxDesignerCommandId Id;
  const char *Shortcut;
};
const std::vector<TqlxExtraCommandKey> &ExtraCommandKeys();
// The key that shows the code page.
inline constexpr char ShowCodePageKey[] = "Ctrl+E";
const TqlxDesignerCommand &DesignerCommand(TqlxDesignerCommandId id);
QString CommandCaption(TqlxDesignerCommandId id);
// The menus in order; a nullopt entry is a separator. The View menu's
// Toolbars submenu comes before its first entry.
const std::vector<std::optional<TqlxDesignerCommandId>> &FileMenuCommands();
const std::vector<std::optional<TqlxDesignerCommandId>> &EditMenuCommands();
const std::vector<std::optional<TqlxDesignerCommandId>> &ReportMenuCommands();
const std::vector<std::optional<TqlxDesignerCommandId>> &ViewMenuCommands();
const std::vector<std::optional<TqlxDesignerCommandId>> &HelpMenuCommands();

// Whether the command can run now: its restriction and its own rule (Undo
// needs a snapshot to go back to, Delete Page a page it may delete, ...).
// findNextArmed: a search was started. A command whose dialog is missing from
// dialogs is disabled.
// Commands that reload or free report objects or replace the script, which a
// debugger run (its script held in a pause) must not meet.
bool RefusedWhileDebugging(TqlxDesignerCommandId id);
bool CommandEnabled(TqlxDesignerController &designer, TqlxDesignerCommandId id, bool findNextArmed,
                    const TqlxDesignerDialogs &dialogs = {});
