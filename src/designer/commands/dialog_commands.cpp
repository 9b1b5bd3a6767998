// The designer's dialog, help, guide and grouping commands.
#include "designer/commands/dialog_commands.h"

#include "designer/designer_controller.h"
#include "designer/inspector/component_editor.h"
#include "designer/inspector/editor_registries.h"
#include "designer/settings/designer_component.h"
#include "designer/workspace/page_popup.h"
#include "report/components/class_kinds.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/report.h"
#include "report/objects/report_page.h"
#include "report/objects/styles.h"
#include "report/resources/resources.h"

namespace {

// The selection's first entry, or null when nothing is selected.
TqlxComponent *FirstSelected(TqlxDesignerController &designer) {
  const auto &selection = designer.SelectedObjects();
  return selection.empty() ? nullptr : selection.front();
}

// One grouped object is enough: with group indexes 0, 0 and 3 selected, Ungroup is offered. An
// index of 0 means the object is in no group.
bool AnyGrouped(TqlxDesignerController &designer) {
  for (TqlxComponent *object : designer.SelectedObjects())
    if (object->GroupIndex() != 0)
      return true;
  return false;
}

} // namespace

// The tests run from the widest case to the narrowest. No page means the code page is showing. A
// dialog page answers for whatever is selected on it, so the selection counts only on pages of
// other classes.
QString HelpTopicClass(TqlxDesignerController &designer) {
  TqlxComponent *page = designer.Page();
  if (!page)
    return QStringLiteral("TqlxSyntaxMemo");
  if (dynamic_cast<TqlxDialogPage *>(page))
    return QStringLiteral("TqlxDialogPage");
  if (qlx::IsKindOf(FirstSelected(designer), qlx::DialogComponentKind))
    return QStringLiteral("TqlxDialogComponent");
  return QStringLiteral("TqlxDesignerForm");
}

// Null on the code page, on a page of another class and on a sub-report's page. Available tests
// this before Run dereferences it.
TqlxReportPage *TqlxDialogCommands::SettingsPage() {
  auto *page = dynamic_cast<TqlxReportPage *>(designer_.Page());
  return page && !page->SubReport() ? page : nullptr;
}

// The default branch answers true so that commands run elsewhere are not refused here. Run refuses
// those itself in its own default branch, so a new command needs a case there as well.
bool TqlxDialogCommands::Available(TqlxDesignerCommandId id) {
  switch (id) {
  case dcNewItem: return bool(dialogs_.NewItem);
  case dcPageSettings: return dialogs_.PageSettings && SettingsPage();
  case dcReportData: return bool(dialogs_.ReportData);
  case dcVariables: return bool(dialogs_.Variables);
  case dcReportStyles: return bool(dialogs_.Styles);
  case dcReportOptions: return bool(dialogs_.ReportOptions);
  case dcOptions: return bool(dialogs_.DesignerOptions);
  // There may be no designer component at all, so it is tested before it is asked whether it
  // stands alone.
  case dcConnections: return dialogs_.Connections && CurrentDesigner() && CurrentDesigner()->Standalone();
  case dcAbout: return bool(dialogs_.About);
  case dcShowRulers: return true;
  case dcShowGuides: return true;
  case dcDeleteGuides: return dynamic_cast<TqlxReportPage *>(designer_.Page()) != nullptr;
  // The dialog edits one object; with several selected it is not offered.
  case dcEdit: return designer_.Page() && designer_.SelectedObjects().size() == 1 && CanEditSelectedObject(designer_);
  // Grouping needs at least two objects; a single selected one gives 1 >= 2 and is refused.
  case dcGroup: return designer_.Workspace().SelectedCount() >= 2;
  // The page alone is nothing to cut, delete or reorder; the code page's
  // editor cuts and copies its own text.
  case dcCut:
  case dcCopy: return !designer_.Page() || designer_.Workspace().SelectedCount() > 0;
  // Unlike Cut and Copy, these are refused on the code page, which has no objects to act on.
  case dcDelete:
  case dcBringToFront:
  case dcSendToBack: return designer_.Page() && designer_.Workspace().SelectedCount() > 0;
  // Select All is open on the code page whatever the script holds, but refused on a page without
  // objects.
  case dcSelectAll: return !designer_.Page() || !designer_.Page()->AllObjects().empty();
  case dcUngroup: return AnyGrouped(designer_);
  default: return true;
  }
}

// The restriction is tested first, then Available, so each case below may rely on its dialog being
// there. A cancelled dialog returns false before anything is marked modified or refreshed.
bool TqlxDialogCommands::Run(TqlxDesignerCommandId id) {
  const TqlxDesignerCommand &command = DesignerCommand(id);
  if ((command.Restriction && !IsRestrictionAllowed(*command.Restriction)) || !Available(id))
    return false;
  // Dereferenced for every command that gets past the tests, Help and About included, so the
  // designer must hold a report by then.
  TqlxReport &report = *designer_.Report();
  switch (id) {
  case dcNewItem:
    dialogs_.NewItem();
    return true;
  case dcPageSettings:
    if (!dialogs_.PageSettings(*SettingsPage()))
      return false;
    // The new size first, so that the change's snapshot holds it.
    designer_.UpdatePageDimensions();
    designer_.SetModified(true);
    return true;
  case dcReportData:
  case dcVariables:
    // Both dialogs share what follows an OK, so the id only picks which one is opened.
    if (!(id == dcReportData ? dialogs_.ReportData : dialogs_.Variables)(report))
      return false;
    designer_.SetModified(true);
    designer_.RefreshDataTree();
    return true;
  case dcReportStyles:
    if (!dialogs_.Styles(report))
      return false;
    // Applied before SetModified, so that the change recorded there includes the objects' new
    // look.
    report.Styles().Apply();
    designer_.SetModified(true);
    return true;
  case dcReportOptions:
    if (!dialogs_.ReportOptions(report))
      return false;
    designer_.SetModified(true);
    return true;
  // The dialog's answer is the result as it stands; an OK here does not mark the report modified.
  case dcConnections: return dialogs_.Connections(report);
  case dcOptions: return RunDesignerOptions();
  case dcAbout:
    dialogs_.About();
    return true;
  case dcDeleteGuides: return DeleteGuides();
  case dcShowRulers:
    designer_.SetShowRulers(!designer_.ShowRulers());
    return true;
  case dcShowGuides:
    designer_.Workspace().SetShowGuides(!designer_.Workspace().ShowGuides());
    return true;
  case dcEdit: return EditSelectedObject(designer_);
  case dcGroup:
  case dcUngroup:
    if (id == dcGroup)
      designer_.Workspace().GroupSelection();
    else
      designer_.Workspace().UngroupSelection();
    designer_.SetModified(true);
    designer_.RepaintPage();
    return true;
  case dcHelpContents:
    ShowHelp();
    return true;
  default: return false;
  }
}

// The dialog edits a copy of the values, so cancelling leaves the settings as they were. The copy
// goes back to wherever it came from: the settings host when there is one, else the designer. The
// report is not marked modified, since these are the designer's options.
bool TqlxDialogCommands::RunDesignerOptions() {
  TqlxDesignerSettingsValues values = settings_ ? settings_->SettingsToSave() : designer_.SettingsValues();
  if (!dialogs_.DesignerOptions(values))
    return false;
  // Units and grid steps through the designer, so that new units become the user's own.
  if (settings_)
    settings_->ApplySettings(values);
  else
    designer_.ApplySettingsValues(values);
  // A workspace now showing the dialog grid gets its step set here, the same Grid4 both across and
  // down. Other grid kinds are left alone.
  TqlxDesignerWorkspace &workspace = designer_.Workspace();
  if (workspace.GridKind() == gkDialog)
    workspace.SetGrid(values.Grid4, values.Grid4);
  designer_.RepaintPage();
  return true;
}

// The guides are cleared before SetModified, so the recorded change is the page without them.
// Returns false on anything but a report page.
bool TqlxDialogCommands::DeleteGuides() {
  auto *page = dynamic_cast<TqlxReportPage *>(designer_.Page());
  if (!page)
    return false;
  page->ClearGuides();
  designer_.RepaintPage();
  designer_.SetModified(true);
  return true;
}

// The topic is worked out at the moment of the call, so it follows the current page and selection.
void TqlxDialogCommands::ShowHelp() { qlxResources().Help(HelpTopicClass(designer_)); }
