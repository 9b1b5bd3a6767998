// The designer's file, page, selection and preview commands.
#include "designer/commands/report_commands.h"

#include "designer/commands/new_report_start.h"
#include "designer/designer_controller.h"
#include "designer/settings/designer_component.h"
#include "designer/settings/designer_units.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/streams.h"
#include "report/data/report_options.h"
#include "report/dialogs/dialog_page.h"
#include "report/document/compressor.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/subreport.h"
#include "report/resources/resources.h"
#include "script/script.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString BoxCaption = QStringLiteral("Designer");

void ShowError(const QString &text) { UIServices().MessageBox(text, BoxCaption, MB_OK | MB_ICONERROR); }

} // namespace

int TqlxReportCommands::AskSave() {
  return UIServices().MessageBox(designer_.SaveQuestion(), BoxCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
}

// An unmodified report passes without a question. Cancel, like any answer other than Yes or No,
// stops the command that asked.
bool TqlxReportCommands::SaveQuestionAllows(bool viaCommand) {
  if (!designer_.Modified())
    return true;
  switch (AskSave()) {
  case IDYES:
    // Edits are never thrown away: a save that did not happen stops the command.
    return SaveReport(false, viaCommand);
  case IDNO:
    return true;
  default:
    return false;
  }
}

// A load counts only when LoadFromFile returns true and LoadFailed is not set; an exception is
// treated as the same failure. The recent list takes the name the report holds after loading, not
// the argument.
void TqlxReportCommands::LoadFile(const QString &fileName) {
  TqlxReport *report = designer_.Report();
  bool loaded = false;
  try {
    loaded = report->LoadFromFile(fileName) && !report->LoadFailed();
  } catch (const std::exception &) {
    loaded = false;
  }
  if (loaded) {
    recentFiles_.Add(report->FileName());
    return;
  }
  ShowError(UIText("dsCantLoad"));
  report->Clear();
  report->SetFileName({});
}

bool TqlxReportCommands::OpenReport(const QString &fileName, bool viaCommand) {
  if (designer_.DebuggerActive())
    return false;
  TqlxReport *report = designer_.Report();
  TqlxDesigner *component = CurrentDesigner();
  TqlxEngineOptions *options = &report->EngineOptions();
  // The silent mode is changed for the length of this call only. Restore puts the earlier one back
  // on each return path and also when an exception leaves the function.
  const TqlxSilentMode silentMode = options->NewSilentMode();
  options->SetNewSilentMode(simMessageBoxes);
  struct Restore {
    TqlxEngineOptions *options;
    TqlxSilentMode mode;
    ~Restore() { options->SetNewSilentMode(mode); }
  } restore{options, silentMode};

  QString file = fileName;
  if (file.isEmpty()) {
    // The hook replaces both the file dialog and LoadFile. When it returns false the tabs are
    // still rebuilt, because SuspendEditing has emptied the object lists and the page has to be
    // shown again.
    if (viaCommand && component && component->OnLoadReport) {
      designer_.SuspendEditing();
      if (component->OnLoadReport(report))
        designer_.LoadReportIntoDesigner();
      else
        designer_.RebuildPageTabs(-2);
      return true;
    }
    TFileDialogRequest request;
    request.filter = UIText("2471");
    request.initialDir = component ? component->OpenDir() : QString();
    file = UIServices().FileDialog(request);
    // The file is chosen before the save question, so cancelling the dialog asks nothing. Both
    // refusals return before SuspendEditing, while the page on screen still has its objects.
    if (file.isEmpty() || !SaveQuestionAllows(viaCommand))
      return false;
    designer_.SuspendEditing();
  } else {
    if (!SaveQuestionAllows(viaCommand))
      return false;
    designer_.SuspendEditing();
    if (viaCommand && component && component->OnLoadRecentReport) {
      if (component->OnLoadRecentReport(report, file))
        designer_.LoadReportIntoDesigner();
      else
        designer_.RebuildPageTabs(-2);
      return true;
    }
  }
  LoadFile(file);
  // If the report has no objects after a failed load, this gives it a data page and a Page1, so
  // that there is something to edit.
  designer_.LoadReportIntoDesigner();
  return true;
}

void TqlxReportCommands::Saved() {
  recentFiles_.Add(designer_.Report()->FileName());
  // A script edit saved from the code page is recorded now, so that leaving
  // the page does not mark the saved report modified again.
  designer_.CommitScript();
  // CommitScript may mark the report modified, so the flag is cleared after it. The base class
  // setter is named explicitly because the controller's own would record another undo step.
  designer_.TqlxCustomDesigner::SetModified(false);
}

bool TqlxReportCommands::SaveReport(bool saveAs, bool viaCommand) {
  TqlxReport *report = designer_.Report();
  TqlxDesigner *component = CurrentDesigner();
  // The script goes from the editor into the report before either way of saving, so that the hook
  // and SaveToFile both see the current text.
  report->ScriptText()->SetText(designer_.ScriptLines().join("\r\n"));
  if (viaCommand && component && component->OnSaveReport) {
    report->ReportOptions()->SetLastChange(Now());
    const bool saved = component->OnSaveReport(report, saveAs);
    if (saved)
      Saved();
    return saved;
  }
  QString file = report->FileName();
  if (saveAs || file.isEmpty()) {
    const bool compressor = CompressorClass() != nullptr;
    TFileDialogRequest request;
    request.save = true;
    request.defaultSuffix = DesignerTemplateExtension();
    request.filter = UIText("dsRepFilter");
    if (compressor)
      request.filter += "|" + UIText("dsComprRepFilter");
    // Filter entries count from 1, and 2 stands for the compressed one, which is appended only
    // when there is a compressor class. The test after the dialog uses the same number to set the
    // report's Compressed option.
    request.filterIndex = compressor && report->ReportOptions()->Compressed() ? 2 : 1;
    request.initialDir = component ? component->SaveDir() : QString();
    request.fileName = file;
    const TFileDialogChoice choice = UIServices().FileDialogWithFilter(request);
    file = choice.fileName;
    if (file.isEmpty())
      return false;
    // A typed name "sales" gets a dot and the template extension; a name that already has a suffix
    // stays as typed.
    if (QFileInfo(file).suffix().isEmpty())
      file += "." + DesignerTemplateExtension();
    report->ReportOptions()->SetCompressed(compressor && choice.filterIndex == 2);
  }
  report->ReportOptions()->SetLastChange(Now());
  // The report takes the new file name only after the file was written. A failed save therefore
  // keeps the old name and does not touch the modified flag.
  try {
    report->SaveToFile(file);
  } catch (const std::exception &error) {
    ShowError(QString::fromUtf8(error.what()));
    return false;
  }
  report->SetFileName(file);
  Saved();
  return true;
}

QString TqlxReportCommands::Caption() const {
  const QString file = designer_.Report()->FileName();
  return "Quillax - " + (file.isEmpty() ? "Untitled." + DesignerTemplateExtension() : QFileInfo(file).fileName());
}

// Gives pixels: 6 mm for centimetres, 28.8 / 96 = 0.3 inch for inches, 20 for pixels, and for
// characters 17, one row of the character grid.
double TqlxReportCommands::NewBandHeight(int units) {
  switch (units) {
  case 0: return 6 * qx01cm;
  case 1: return 28.8;
  case 2: return 20;
  default: return 17;
  }
}

bool TqlxReportCommands::NewReport() {
  // The save question comes last, so a command that is refused anyway does not ask it.
  if (designer_.DebuggerActive() || !IsRestrictionAllowed(drDontCreateReport) || !SaveQuestionAllows(true))
    return false;
  TqlxReport *report = designer_.Report();
  const double captionHeight = designer_.Workspace().BandCaptionHeight();
  const double bandHeight = NewBandHeight(designer_.Units());
  designer_.SuspendEditing();
  TqlxReportPage *page = &StartEmptyReport(*report, false);
  auto *title = new TqlxReportTitle(page);
  title->SetName("ReportTitle1");
  // The tops leave room for a caption above each band and one free band height between them. With
  // captions and bands both 20 high, the title lies at 20 to 40, the master data at 80 to 100 and
  // the footer at 140.
  title->SetTop(captionHeight);
  title->SetHeight(bandHeight);
  auto *master = new TqlxMasterData(page);
  master->SetName("MasterData1");
  master->SetHeight(bandHeight);
  master->SetTop(2 * captionHeight + 2 * bandHeight);
  auto *footer = new TqlxPageFooter(page);
  footer->SetName("PageFooter1");
  footer->SetHeight(bandHeight);
  footer->SetTop(3 * captionHeight + 4 * bandHeight);
  auto *memo = new TqlxMemoView(footer);
  memo->SetName("Memo1");
  // The memo is 20 mm wide and ends at the right margin. On 210 mm paper with margins of 10 mm it
  // starts at 210 - 10 - 10 - 20 = 170 mm and ends at 190 mm, the printable width.
  memo->SetBounds((page->PaperWidth() - page->LeftMargin() - page->RightMargin() - 20) * qx01cm, 0, 20 * qx01cm,
                  5 * qx01cm);
  memo->SetHAlign(haRight);
  memo->SetText("[Page#]");
  // One snapshot, no history of the report that was there before.
  designer_.LoadReportIntoDesigner();
  return true;
}

void TqlxReportCommands::NewPage() {
  if (!IsRestrictionAllowed(drDontCreatePage))
    return;
  TqlxReport *report = designer_.Report();
  designer_.SuspendEditing();
  AddReportPage(*report);
  // The new page is the last of the report's objects. It is opened first, which also refills the
  // lists SuspendEditing emptied; SetModified then records the result as one undo step.
  designer_.RebuildPageTabs(int(report->Objects().size()) - 1);
  designer_.SetModified(true);
}

void TqlxReportCommands::NewDialog() {
  if (!IsRestrictionAllowed(drDontCreatePage))
    return;
  TqlxReport *report = designer_.Report();
  designer_.SuspendEditing();
  auto *page = new TqlxDialogPage(report);
  page->MakeUniqueName();
  page->SetBounds(265, 150, 300, 200);
  if (TqlxDesigner *component = CurrentDesigner(); component && component->DefaultFont())
    page->Font()->Assign(component->DefaultFont());
  designer_.RebuildPageTabs(int(report->Objects().size()) - 1);
  designer_.SetModified(true);
}

// At least three objects are needed: of a data page and two report pages one may go, of a data
// page and one report page none. On the code page there is no current page, and the answer is
// false.
bool TqlxReportCommands::CanDeletePage() {
  TqlxComponent *page = designer_.Page();
  return IsRestrictionAllowed(drDontDeletePage) && designer_.Report()->Objects().size() >= 3 && page &&
         !dynamic_cast<TqlxDataPage *>(page) && !page->IsAncestor();
}

void TqlxReportCommands::DeletePage() {
  if (designer_.DebuggerActive() || !CanDeletePage())
    return;
  TqlxComponent *page = designer_.Page();
  // The object lists must be empty before the page is deleted, or they would keep pointers to its
  // objects.
  designer_.SuspendEditing();
  // A sub-report object that this page belongs to goes with it. For an ordinary page SubReport is
  // null and the delete does nothing.
  if (auto *reportPage = dynamic_cast<TqlxReportPage *>(page))
    delete reportPage->SubReport();
  delete page;
  designer_.RebuildPageTabs(-2);
  designer_.SetModified(true);
}

void TqlxReportCommands::SelectAll() {
  TqlxComponent *container = designer_.Page();
  if (!container)
    return;
  std::vector<TqlxComponent *> &selection = designer_.SelectedObjects();
  // Exactly one selected object narrows the choice: a band stands for itself, an object lying in a
  // band for that band. Otherwise the whole page is taken, and an empty container leaves the
  // selection alone.
  if (selection.size() == 1) {
    if (dynamic_cast<TqlxBand *>(selection.front()))
      container = selection.front();
    else if (dynamic_cast<TqlxBand *>(selection.front()->Parent()))
      container = selection.front()->Parent();
  }
  if (container->Objects().empty())
    return;
  selection = container->Objects();
  designer_.SelectionChanged(TqlxDesignerController::lmWindow);
}

void TqlxReportCommands::ChangeZOrder(bool front) {
  // A copy: the selection is rebuilt below. Taken in stacking order, the
  // lowest first to the front and the highest first to the back, so that the
  // moved objects keep their order among themselves.
  std::vector<TqlxComponent *> selection = designer_.SelectedObjects();
  // The position among the parent's children, where a later child lies further in front.
  auto depth = [](TqlxComponent *object) {
    TqlxComponent *parent = object->Parent();
    if (!parent)
      return std::ptrdiff_t(-1);
    const auto &children = parent->Objects();
    return std::find(children.begin(), children.end(), object) - children.begin();
  };
  // With children A B C D and A and C selected, bringing to front moves A, then C, giving B D A C.
  // Sending to back moves C, then A, giving A C B D.
  std::stable_sort(selection.begin(), selection.end(),
                   [&](TqlxComponent *a, TqlxComponent *b) { return front ? depth(a) < depth(b) : depth(a) > depth(b); });
  // The orders before, so that objects already in front (or at the back)
  // make no change.
  std::vector<std::pair<TqlxComponent *, std::vector<TqlxComponent *>>> before;
  for (TqlxComponent *object : selection) {
    TqlxComponent *parent = object->Parent();
    if (!parent || !dynamic_cast<TqlxReportComponent *>(object) || object->Restrictions().Contains(rfDontMove))
      continue;
    // The parent's order is saved once, before its first child moves; saving it again later would
    // compare against a half-changed order.
    if (std::none_of(before.begin(), before.end(), [&](const auto &entry) { return entry.first == parent; }))
      before.emplace_back(parent, parent->Objects());
    parent->MoveChild(object, front ? int(parent->Objects().size()) - 1 : 0);
  }
  if (std::all_of(before.begin(), before.end(), [](const auto &entry) { return entry.first->Objects() == entry.second; }))
    return;
  designer_.ReloadPageObjects();
  designer_.SetModified(true);
}

bool TqlxReportCommands::PreviewReport() {
  if (!IsRestrictionAllowed(drDontPreviewReport))
    return false;
  TqlxReport *report = designer_.Report();
  // RebuildPageTabs at the end scrolls back to the position kept here.
  designer_.RememberScrollPosition();
  report->ScriptText()->SetText(designer_.ScriptLines().join("\r\n"));
  scriptError_.clear();
  scriptErrorPos_.clear();
  // A script error returns before the snapshot and before any option is changed, so nothing has to
  // be restored.
  if (!report->CompileScript()) {
    scriptError_ = report->Script().ErrorText();
    scriptErrorPos_ = QString::fromLatin1(report->Script().ErrorPlace());
    designer_.ShowScriptError(scriptErrorPos_, scriptError_);
    return false;
  }
  // Tab 0 is the code page and the report's first object has tab 1, so -1 means that the code page
  // was showing.
  const int pageIndex = designer_.TabIndex() - 1;
  TqlxPreviewOptions *previewOptions = report->PreviewOptions();
  const bool modal = previewOptions->Modal(), mdiChild = previewOptions->MDIChild();
  const bool destroyForms = report->EngineOptions().DestroyForms();
  TqlxCustomPreview *preview = report->Preview();
  // The run may change anything in the report; the template as it was comes back from here.
  TMemoryStream snapshot;
  report->SaveTemplateXML(snapshot);

  // The run is made modal so that ShowReport returns only when the preview is finished; the
  // template is reloaded straight after it.
  report->SetPreview(nullptr);
  previewOptions->SetModal(true);
  previewOptions->SetMDIChild(false);
  report->EngineOptions().SetDestroyForms(false);
  try {
    report->ShowReport(true);
  } catch (...) {
    // What the run raised was shown by the preview; the template is restored below.
  }
  // ReloadTemplate replaces the objects, so the lists pointing to them are emptied first.
  designer_.SuspendEditing();
  snapshot.SetPosition(0);
  report->ReloadTemplate(snapshot);
  // What the run registered in the script (its objects, variables and
  // procedures) would otherwise outlive the objects it refers to.
  report->Script().ClearItems(report);
  // Set after the reload, so that the values read at the start have the last word.
  report->SetPreview(preview);
  previewOptions->SetModal(modal);
  previewOptions->SetMDIChild(mdiChild);
  report->EngineOptions().SetDestroyForms(destroyForms);
  if (pageIndex < 0) {
    // Shown directly: a debugger run, still under way here, refuses tab changes.
    designer_.RebuildPageTabs(-2);
    designer_.SetPage(nullptr);
  } else {
    designer_.RebuildPageTabs(pageIndex);
  }
  return true;
}
