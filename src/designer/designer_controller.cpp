// The designer window's decisions: pages and tabs, one snapshot per change,
// undo and redo, clipboard commands, zoom, units and the close question.
#include "designer/designer_controller.h"

#include "designer/settings/designer_component.h"
#include "designer/workspace/workspace_painter.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/format.h"
#include "report/data/data_set.h"
#include "report/dialogs/dialog_page.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/view.h"
#include "report/document/report.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/report_page.h"
#include "report/objects/subreport.h"
#include "report/resources/resources.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <utility>

const TClassInfo &TqlxDesignerController::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TqlxDesignerController, TqlxCustomDesigner>("TqlxDesignerController").Abstract();
  return info;
}

TqlxDesignerController::TqlxDesignerController(TComponent *owner) : TqlxCustomDesigner(owner) {
  undo_.SetPictureCache(&pictureCache_);
  // The workspace gets pointers to the controller's own lists, so clearing or filling them here
  // takes effect there at once.
  workspace_.SetLists(&Objects(), &SelectedObjects());
  workspace_.SetShowBandCaptions(true);
  ConnectWorkspace();
}

TqlxDesignerController::~TqlxDesignerController() {
  workspace_.SetLists(nullptr, nullptr);
  if (preparedPageComponent_) {
    preparedPageComponent_.reset();
    SetCurrentDesigner(hostComponent_);
  }
}

// Gives the editing of a prepared page its own designer component, with the host's restrictions
// plus those listed here. The host is remembered before the new component is made, and the
// destructor makes it the current one again. A second call does nothing.
void TqlxDesignerController::RestrictToPreparedPage() {
  if (preparedPageComponent_)
    return;
  hostComponent_ = CurrentDesigner();
  const TqlxDesignerRestrictions hostRestrictions = hostComponent_ ? hostComponent_->Restrictions()
                                                                   : TqlxDesignerRestrictions{};
  preparedPageComponent_ = std::make_unique<TqlxDesigner>(nullptr);
  preparedPageComponent_->SetRestrictions(hostRestrictions + TqlxDesignerRestrictions{
                                                                 drDontDeletePage, drDontCreatePage, drDontCreateReport,
                                                                 drDontLoadReport, drDontPreviewReport,
                                                                 drDontEditVariables, drDontChangeReportOptions});
}

// Everything the workspace reports comes in through these callbacks. Changes carry lmWorkspace, by
// which SetModified knows not to refresh the workspace again and when a carried paste is finished.
void TqlxDesignerController::ConnectWorkspace() {
  workspace_.OnModify = [this] { ObjectModified(lmWorkspace); };
  workspace_.OnSelectionChanged = [this] { SelectionChanged(lmWorkspace); };
  workspace_.OnRepaint = [this] { RepaintWorkspace(); };
  workspace_.OnNotifyPosition = [this](const TqlxFloatBounds &bounds) {
    statusTexts_ = StatusTexts(bounds);
    notifiedBounds_ = bounds;
    StatusChanged();
  };
  workspace_.OnScaleRequest = [this](double value) { SetScale(value); };
  workspace_.ScrollPosition = [this] { return ScrollPosition(); };
  workspace_.SetScrollPosition = [this](QPoint position) { SetScrollPosition(position); };
}

// --- The designer interface --------------------------------------------------------------------------------

void TqlxDesignerController::GetScriptLines(TStrings &lines) { lines.SetText(scriptLines_.join("\r\n")); }

// The history stores the whole report, or only the page while a prepared page is edited. Recording
// and restoring both ask here, so that a snapshot goes back into the same kind of object it was
// taken from.
void TqlxDesignerController::SnapshotFor(TqlxComponent *&target) {
  target = Report();
  if (EditingPreparedPage() && Page())
    target = Page();
}

void TqlxDesignerController::TakeScriptFromReport() {
  scriptLines_ = Report()->ScriptText()->Text().split("\r\n");
  // A text that ends in a line break splits into one empty piece too many: "a\r\nb\r\n" gives a, b
  // and an empty line. Only that one is removed, so blank lines before it survive.
  if (!scriptLines_.isEmpty() && scriptLines_.back().isEmpty())
    scriptLines_.removeLast();
  scriptModified_ = false;
}

void TqlxDesignerController::ScriptEdited(const QStringList &lines) {
  // Lines equal to the known script are no edit, for example those TakeScriptFromReport has just
  // read.
  if (lines == scriptLines_)
    return;
  scriptLines_ = lines;
  scriptModified_ = true;
  // Recorded as one undo step when the code page is left; until then the
  // edit already counts as a change, so that Save takes it.
  if (!Modified()) {
    // The base class setter only raises the flag; the controller's own would record a snapshot for
    // each edit.
    TqlxCustomDesigner::SetModified(true);
    UpdateControls();
  }
}

// Uses SetPage rather than SelectTab, which refuses to change tabs while the debugger is active.
// The caret is placed last, when the new text and the code page are there.
void TqlxDesignerController::ShowScriptAt(const QStringList &lines, int line, int column) {
  EditShownScript(lines);
  ScriptEdited(lines);
  SetPage(nullptr);
  PlaceScriptCaret(line, column);
}

void TqlxDesignerController::ShowScriptError(const QString &place, const QString &message) {
  SelectTab(0);
  const QStringList parts = place.split(':');
  if (parts.size() == 2)
    PlaceScriptCaret(parts[0].toInt(), parts[1].toInt());
  ShowScriptMessage(message);
}

void TqlxDesignerController::CommitScript() {
  if (!scriptModified_)
    return;
  scriptModified_ = false;
  // With lmWindow the script is compared with the newest snapshot, so an edit that was typed and
  // taken back adds no undo step.
  lastModifier_ = lmWindow;
  SetModified(true);
}

// Each recorded change passes through here, in a fixed order: script and object sizes are brought
// up to date, then the snapshot is taken, then controls, tabs and workspace are refreshed. The
// caller sets lastModifier_ beforehand to tell where the change came from; it is back at lmNone at
// the end. A call with false takes a snapshot as well, which LoadReportIntoDesigner uses for the
// first one.
void TqlxDesignerController::SetModified(bool value) {
  TqlxCustomDesigner::SetModified(value);
  TqlxReport *report = Report();
  if (!report)
    return;
  report->ScriptText()->SetText(scriptLines_.join("\r\n"));
  // The snapshot holds the script as it is now: leaving the code page must
  // not record the same edit a second time.
  scriptModified_ = false;
  // A band whose height was typed keeps its objects.
  if (value && lastModifier_ == lmInspector)
    for (TqlxComponent *object : SelectedObjects())
      if (auto *band = dynamic_cast<TqlxBand *>(object))
        workspace_.KeepChildrenInBand(band);
  // The changed objects take the size they will be drawn at before it is
  // recorded and shown.
  if (value)
    TakeDrawnSizes(SelectedObjects());
  TqlxComponent *target;
  SnapshotFor(target);
  // Putting pasted objects down (or taking them away with Esc) finishes the
  // paste: one step, which one Undo takes back.
  const bool finishesPaste = pasteCarried_ && lastModifier_ == lmWorkspace;
  // If the objects are still carried after this change, the next change from the workspace
  // replaces the same undo step again.
  pasteCarried_ = finishesPaste && workspace_.Carrying();
  // An edit of the objects that left the report as it was (a value typed
  // again, an alignment with nothing to move, a locked object nudged) is no
  // step: Undo would seem to do nothing, and what Redo would bring back still
  // follows. A dialog's OK stays a step of its own.
  bool changed = true;
  // Read and cleared at once, so that a confirmed dialog counts for this change only.
  const bool dialogStep = std::exchange(dialogConfirmed_, false);
  const bool alwaysStep = lastModifier_ == lmNone || dialogStep;
  if (finishesPaste)
    undo_.ReplaceNewestUndo(target);
  else if (!alwaysStep)
    changed = undo_.AddChangedUndo(target);
  else
    undo_.AddUndo(target);
  if (changed)
    undo_.ClearRedo();
  if (lastModifier_ != lmWindow)
    UpdateControls();
  // The page's name may have changed in the inspector: its tab follows.
  if (lastModifier_ == lmInspector && Page() && !SelectedObjects().empty() && SelectedObjects().front() == Page()) {
    // Rebuilding selects the page again and would report that as a new selection; the lock
    // silences it. The tab index counts the code page and RebuildPageTabs does not, hence the 1
    // taken off.
    selectionLock_ = true;
    RebuildPageTabs(tabIndex_ - 1);
    selectionLock_ = false;
  }
  // A sub-report names its page's tab: renamed or deleted, the tab follows.
  if (QStringList texts = PageTabTexts(); !tabs_.isEmpty() && texts != tabs_) {
    tabs_ = std::move(texts);
    TabsChanged();
  }
  if (lastModifier_ != lmWorkspace) {
    workspace_.UpdateView();
    workspace_.AdjustBands(true);
  }
  lastModifier_ = lmNone;
}

TqlxReportPage *AddReportPage(TqlxReport &report) {
  TqlxReportPage *page = report.DotMatrixReport() ? new TqlxDMPPage(&report) : new TqlxReportPage(&report);
  page->MakeUniqueName();
  page->SetDefaults();
  return page;
}

// Shows a page of the report, or the code page for null. The kind of page decides units, grid and
// scale; only then are the objects loaded, so that they are arranged on the right grid. The kept
// scroll position is restored after PageShown.
void TqlxDesignerController::SetPage(TqlxComponent *page) {
  // The workspace arranges its object list while it takes the new page's
  // grid and size: the old page's objects must not be placed on the new page.
  Objects().clear();
  SelectedObjects().clear();
  TqlxCustomDesigner::SetPage(page);
  TqlxReport *report = Report();
  tabIndex_ = 0;
  if (page && report) {
    const auto &pages = report->Objects();
    // Tab 0 is the code page, so the report's first object has tab 1.
    tabIndex_ = int(std::find(pages.begin(), pages.end(), page) - pages.begin()) + 1;
  }
  workspace_.SetPage(page);
  workspace_.SetPageColor(ColorToRGB(workspaceColor_));
  if (dynamic_cast<TqlxReportPage *>(page)) {
    // A dot-matrix page has units 3 whatever the user chose. The base class setter leaves
    // userUnits_ alone, so the next ordinary page gets the user's units back.
    TqlxCustomDesigner::SetUnits(dynamic_cast<TqlxDMPPage *>(page) ? 3 : userUnits_);
    ApplyUnitsToGrid();
    workspace_.SetScale(zoom_);
    UpdatePageDimensions();
  } else if (dynamic_cast<TqlxDialogPage *>(page)) {
    TqlxCustomDesigner::SetUnits(2);
    workspace_.SetGridKind(gkDialog);
    workspace_.SetPageColor(ColorToRGB(static_cast<TqlxDialogPage *>(page)->Color()));
    // Dialog and data pages share the fourth grid step and are shown at scale 1; zoom_ keeps its
    // value for the next report page.
    workspace_.SetGrid(grid_[3], grid_[3]);
    workspace_.SetScale(1);
    // The sheet stands in for the dialog window: the page's own size, no margins.
    UpdatePageDimensions();
  } else if (dynamic_cast<TqlxDataPage *>(page)) {
    TqlxCustomDesigner::SetUnits(2);
    workspace_.SetGridKind(gkDataPage);
    workspace_.SetGrid(grid_[3], grid_[3]);
    workspace_.SetScale(1);
    UpdatePageDimensions();
  } else if (page && report) {
    report->Errors().Add("Page object is not page");
  }
  ReloadPageObjects();
  PageShown();
  // Only tabs 1 to 254 keep a position, stored as "x:y". A tab without one is not scrolled.
  if (tabIndex_ >= 1 && tabIndex_ <= 254 && !pagePositions_[tabIndex_].isEmpty()) {
    const QStringList parts = pagePositions_[tabIndex_].split(':');
    SetScrollPosition({parts.value(0).toInt(), parts.value(1).toInt()});
  }
  UpdateControls();
}

// Must run before objects are deleted or replaced: it empties both lists, which would otherwise
// hold dead pointers, and stops the workspace. Updates start again in ReloadPageObjects, which
// callers that go on editing reach through RebuildPageTabs or LoadReportIntoDesigner.
void TqlxDesignerController::SuspendEditing() {
  // The workspace drops carried objects where they are.
  pasteCarried_ = false;
  Objects().clear();
  SelectedObjects().clear();
  workspace_.DisableUpdates();
}

// The texts follow the tabs: the code page first, then the report's objects in order. An unnamed
// page gets its tab number, so the object at index 1 is called the dsPage text and 2.
QStringList TqlxDesignerController::PageTabTexts() const {
  QStringList texts{qlxResources().Get("dsCode")};
  const auto &pages = Report()->Objects();
  for (size_t i = 0; i < pages.size(); ++i) {
    TqlxComponent *page = pages[i];
    auto *reportPage = dynamic_cast<TqlxReportPage *>(page);
    if (reportPage && reportPage->SubReport())
      texts << reportPage->SubReport()->Name();
    else if (dynamic_cast<TqlxDataPage *>(page))
      texts << qlxResources().Get("dsData");
    else if (!page->Name().isEmpty())
      texts << page->Name();
    else
      texts << qlxResources().Get("dsPage") + QString::number(i + 1);
  }
  return texts;
}

// The index counts the report's objects, without the code tab: -1 is the code page and -2 the
// first page that is no data page. Any other index outside the list opens the first object, and a
// report without objects shows the code page. TabsChanged comes last, when the texts and the
// current tab fit together.
void TqlxDesignerController::RebuildPageTabs(int index) {
  TqlxReport *report = Report();
  const auto &pages = report->Objects();
  for (TqlxComponent *page : pages)
    page->SetIsDesigning(true);
  tabs_ = PageTabTexts();
  TqlxComponent *chosen = nullptr;
  if (index == -2) {
    // A report of only a data page opens on it.
    auto it = std::find_if(pages.begin(), pages.end(),
                           [](TqlxComponent *page) { return !dynamic_cast<TqlxDataPage *>(page); });
    chosen = it != pages.end() ? *it : (pages.empty() ? nullptr : pages.front());
  } else if (index >= 0 && index < int(pages.size())) {
    chosen = pages[size_t(index)];
  } else if (index != -1 && !pages.empty()) {
    chosen = pages.front();
  }
  SetPage(chosen);
  TabsChanged();
}

// Takes over a report that was just loaded or created and starts a new history for it. An empty
// report first gets a data page and one report page.
void TqlxDesignerController::LoadReportIntoDesigner() {
  TqlxReport *report = Report();
  if (report->Objects().empty()) {
    auto *data = new TqlxDataPage(report);
    data->SetName("Data");
    TqlxReportPage *page = report->DotMatrixReport() ? new TqlxDMPPage(report) : new TqlxReportPage(report);
    page->SetName("Page1");
    page->SetDefaults();
  }
  if (EditingPreparedPage())
    RestrictToPreparedPage();
  else
    report->EnsureDataPage();
  TakeScriptFromReport();
  RebuildPageTabs(-2);
  // The first snapshot stores every picture in the emptied cache.
  pictureCache_.Clear();
  undo_.ClearUndo();
  undo_.ForgetPictures();
  // Records the first snapshot, the state that Undo can go back to. It comes after the history is
  // emptied and a page is shown, because a prepared page's snapshot is taken from the current
  // page.
  SetModified(false);
}

// Shows the report again as after a load, but leaves the undo history and the modified flag alone.
void TqlxDesignerController::ShowRebuiltReport() {
  Report()->EnsureDataPage();
  TakeScriptFromReport();
  RebuildPageTabs(-2);
}

void TqlxDesignerController::ReloadPageObjects() {
  std::vector<TqlxComponent *> &objects = Objects();
  objects.clear();
  SelectedObjects().clear();
  if (TqlxComponent *page = Page()) {
    objects = page->AllObjects();
    for (TqlxComponent *object : objects)
      object->SetIsDesigning(true);
    // The report and the page follow the page's own objects in the list; the page alone is
    // selected. For the code page both lists stay empty.
    objects.push_back(Report());
    objects.push_back(page);
    SelectedObjects().push_back(page);
  }
  workspace_.SetPage(Page());
  workspace_.EnableUpdates();
  workspace_.AdjustBands(true);
  SelectionChanged(lmWindow);
}

void TqlxDesignerController::UpdatePageDimensions() {
  auto px = [](double mm) { return int(std::nearbyint(mm * 96 / 25.4)); };
  if (auto *page = dynamic_cast<TqlxReportPage *>(Page())) {
    // Millimetres become pixels at 96 per inch: 297 mm is 1122.5 and rounds to 1123. With
    // LargeDesignHeight the rounded value is multiplied, giving 5615.
    const int height = px(page->PaperHeight()) * (page->LargeDesignHeight() ? 5 : 1);
    workspace_.SetPageDimensions(px(page->PaperWidth()), height, px(page->LeftMargin()), px(page->TopMargin()),
                                 px(page->RightMargin()), px(page->BottomMargin()));
  } else if (dynamic_cast<TqlxDataPage *>(Page()) || dynamic_cast<TqlxDialogPage *>(Page())) {
    workspace_.SetPageDimensions(int(std::nearbyint(Page()->Width())), int(std::nearbyint(Page()->Height())), 0, 0,
                                 0, 0);
  }
}

// --- Tabs ------------------------------------------------------------------------------------------------

void TqlxDesignerController::RememberScrollPosition() {
  // Has to be called while tabIndex_ still names the tab being left.
  if (tabIndex_ >= 1 && tabIndex_ <= 254) {
    const QPoint position = ScrollPosition();
    pagePositions_[tabIndex_] = QString("%1:%2").arg(position.x()).arg(position.y());
  }
}

bool TqlxDesignerController::SelectTab(int index) {
  if (debuggerActive_ || EditingPreparedPage() || index < 0 || index >= tabs_.size())
    return false;
  // The script is recorded while the code tab is still current, before the other page is shown.
  if (tabIndex_ == 0 && index != 0)
    CommitScript();
  RememberScrollPosition();
  // A tab that may not be edited passes the choice on to its right: 0 becomes 1, and 1 becomes 2
  // if that is refused too.
  if (index == 0 && !IsRestrictionAllowed(drDontEditReportScript))
    index = 1;
  if (index == 1 && !IsRestrictionAllowed(drDontEditInternalDatasets))
    index = 2;
  // Checked again, because the steps above may lead past the last tab or to the one already shown.
  if (index >= tabs_.size() || index == tabIndex_)
    return false;
  SetPage(index == 0 ? nullptr : Report()->Objects()[size_t(index - 1)]);
  TabsChanged();
  return true;
}

bool TqlxDesignerController::MoveTab(int from, int to) {
  // Tabs 0 and 1, the code and the first object, keep their places, and nothing moves while one of
  // them is showing.
  if (from < 2 || to < 2 || from >= tabs_.size() || to >= tabs_.size() || from == to || tabIndex_ < 2)
    return false;
  TqlxComponent *page = Report()->Objects()[size_t(from - 1)];
  // A page that joins its parent again goes last: re-adding every page in
  // the new order gives that order.
  std::vector<TqlxComponent *> order = Report()->Objects();
  // With objects D, P1, P2, P3, moving tab 2 to tab 4 takes out P1 at index 1 and puts it in at
  // index 3, giving D, P2, P3, P1. The work is done on a copy, since SetParent changes the
  // report's own list.
  order.erase(order.begin() + (from - 1));
  order.insert(order.begin() + (to - 1), page);
  for (TqlxComponent *each : order) {
    each->SetParent(nullptr);
    each->SetParent(Report());
  }
  RebuildPageTabs(to - 1);
  lastModifier_ = lmWindow;
  SetModified(true);
  return true;
}

// --- Changes ---------------------------------------------------------------------------------------------

void TqlxDesignerController::ObjectModified(TModifier sender) {
  lastModifier_ = sender;
  SetModified(true);
}

void TqlxDesignerController::DialogConfirmed(TModifier sender) {
  // Set before ObjectModified, whose SetModified reads it and records a step even if nothing
  // differs.
  dialogConfirmed_ = true;
  ObjectModified(sender);
}

void TqlxDesignerController::SelectionChanged(TModifier sender) {
  if (selectionLock_)
    return;
  // The workspace repaints and tells the status bar where the new selection is.
  if (sender != lmWorkspace)
    workspace_.UpdateView();
  UpdateControls();
}

// Shared frame of Undo and Redo. The target and the tab are taken first, because SuspendEditing
// and the load disturb what they are read from; afterwards script, page and controls are shown
// anew. After a failed load the page is shown again too, and the exception goes on to the caller.
void TqlxDesignerController::ReloadFromHistory(const std::function<void(TqlxComponent *)> &load) {
  TqlxComponent *target;
  SnapshotFor(target);
  const int tab = tabIndex_;
  SuspendEditing();
  try {
    load(target);
  } catch (...) {
    // Whatever the failed load left is shown and editable again.
    RebuildPageTabs(tab - 1);
    UpdateControls();
    throw;
  }
  TakeScriptFromReport();
  // The base class setter again: a restored state must not become a new undo step.
  TqlxCustomDesigner::SetModified(true);
  // A page the restored state lacks (a new page taken back) gives way to the last page left.
  RebuildPageTabs(std::min(tab - 1, int(Report()->Objects().size()) - 1));
  UpdateControls();
}

void TqlxDesignerController::Undo() {
  if (debuggerActive_ || !CanUndo())
    return;
  ReloadFromHistory([this](TqlxComponent *target) {
    // The present state goes to the redo list before the restore overwrites it.
    undo_.AddRedo(target);
    undo_.RestoreUndo(target);
  });
}

void TqlxDesignerController::Redo() {
  if (debuggerActive_ || !CanRedo())
    return;
  ReloadFromHistory([this](TqlxComponent *target) {
    // The other way round than in Undo: undo snapshots are taken after a change, so the state just
    // restored is the one to add.
    undo_.RestoreRedo(target);
    undo_.AddUndo(target);
  });
}

void TqlxDesignerController::Cut() {
  // Copied first, while the selected objects still exist.
  clipboard_.CopySelection();
  workspace_.DeleteObjects();
}

void TqlxDesignerController::Paste() {
  clipboard_.PasteObjects();
  workspace_.AdjustBands(true);
  workspace_.SelectionChanged();
  // An empty selection means that nothing was pasted, and no step is recorded. Otherwise the step
  // is recorded before the carry starts; putting the objects down then replaces it.
  if (workspace_.SelectedCount() > 0) {
    lastModifier_ = lmWindow;
    SetModified(true);
    // The pasted objects follow the mouse until they are put down.
    workspace_.StartCarry();
    pasteCarried_ = workspace_.Carrying();
  }
}

void TqlxDesignerController::DeleteSelection() { workspace_.DeleteObjects(); }

void TqlxDesignerController::ShowStartupScreen() {
  TqlxDesigner *component = CurrentDesigner();
  if (kept_.ShowStartup && component && component->OnShowStartupScreen)
    component->OnShowStartupScreen(this);
}

// --- Zoom and units ----------------------------------------------------------------------------------------

void TqlxDesignerController::SetScale(double value) {
  // No zoom (or a negative one typed in) shows the page at its size.
  if (value <= 0)
    value = 1;
  // The largest zoom is 2000 %.
  value = std::min(value, 20.0);
  zoom_ = value;
  workspace_.SetScale(value);
  UpdatePageDimensions();
  RepaintWorkspace();
  UpdateControls();
}

QString TqlxDesignerController::ZoomText() const {
  return QString::number(std::llround(zoom_ * 100)) + "%";
}

void TqlxDesignerController::ApplyZoomText(const QString &text) {
  QString digits = text;
  digits.remove('%').remove(' ');
  bool ok = false;
  const double percent = digits.toDouble(&ok);
  if (digits.isEmpty() || !ok)
    return;
  SetScale(percent / 100);
}

// One notch is five percentage points: three notches down from 100 % give 85 %. The wheel stops at
// 30 %, while a typed zoom may be smaller.
void TqlxDesignerController::WheelZoom(int notches) {
  const double value = zoom_ + 0.05 * notches;
  SetScale(std::max(value, 0.3));
}

bool TqlxDesignerController::ZoomToPageWidth(int boxWidth) {
  auto *page = dynamic_cast<TqlxReportPage *>(Page());
  if (!page || page->PaperWidth() <= 0)
    return false;
  // Leaves 40 pixels of the box free. Paper of 210 mm is 793.7 pixels wide, so a box of 834 gives
  // about 100 %. A box of 40 pixels or less also ends at 100 %, by SetScale's rule for zero and
  // below.
  SetScale((boxWidth - 40) / (page->PaperWidth() * 96 / 25.4));
  return true;
}

bool TqlxDesignerController::ZoomToWholePage(int boxWidth, int boxHeight) {
  auto *page = dynamic_cast<TqlxReportPage *>(Page());
  if (!page || page->PaperWidth() <= 0 || page->PaperHeight() <= 0)
    return false;
  const double width = std::nearbyint(page->PaperWidth() * 96 / 25.4);
  const double height = std::nearbyint(page->PaperHeight() * 96 / 25.4);
  // The smaller ratio wins, so that both directions fit with 20 pixels to spare.
  SetScale(std::min((boxHeight - 20) / height, (boxWidth - 20) / width));
  return true;
}

void TqlxDesignerController::ApplyUnitsToGrid() {
  switch (Units()) {
  case 0:
    workspace_.SetGridKind(gkCentimetres);
    workspace_.SetGrid(grid_[0] * 37.7953, grid_[0] * 37.7953);
    break;
  case 1:
    workspace_.SetGridKind(gkInches);
    workspace_.SetGrid(grid_[1] * 96, grid_[1] * 96);
    break;
  case 2:
    workspace_.SetGridKind(gkPixels);
    workspace_.SetGrid(grid_[2], grid_[2]);
    break;
  default:
    workspace_.SetGridKind(gkCharacters);
    workspace_.SetGrid(9.6, 17);
    break;
  }
  workspace_.AdjustBands(true);
}

void TqlxDesignerController::SetUnits(int value) {
  // Only a choice of 0 to 2 made away from a dot-matrix page is remembered as the user's; 3 is
  // applied but not kept.
  if (!dynamic_cast<TqlxDMPPage *>(Page()))
    userUnits_ = value == 3 ? userUnits_ : value;
  TqlxCustomDesigner::SetUnits(value);
  ApplyUnitsToGrid();
  if (workspace_.SelectedCount() > 0)
    SelectionChanged(lmWindow);
}

// --- Status bar ----------------------------------------------------------------------------------------------

TqlxStatusTexts TqlxDesignerController::StatusTexts(const TqlxFloatBounds &r) {
  const TqlxWorkspaceAction action = workspace_.EditAction();
  // While the selection is scaled, width and height are factors instead of lengths. They skip the
  // conversion and are shown as percent, 1.5 as 150.
  const bool scaling = action == waScale && workspace_.IsMouseDown();
  auto convert = [this](double value, bool isX) {
    // The first factor is 2.54 / 96, centimetres per pixel. Characters are cut to whole cells: 25
    // pixels across are 2.6 cells and count as 2.
    switch (Units()) {
    case 0:
      return value * 0.026458333;
    case 1:
      return value / 96;
    case 2:
      return value;
    default:
      return std::trunc(value / (isX ? 9.6 : 17));
    }
  };
  auto pair = [](double a, double b) { return Format("%f; %f", {a, b}); };
  TqlxStatusTexts texts;
  const double left = convert(r.Left, true), top = convert(r.Top, false);
  const double width = scaling ? r.Width : convert(r.Width, true), height = scaling ? r.Height : convert(r.Height, false);
  texts.Position = pair(left, top);
  if (workspace_.IsMouseDown() || action == waInsertObject) {
    if (scaling)
      texts.Scale = Format("%s%f; %s%f", {QString("%"), width * 100, QString("%"), height * 100});
    else if ((action >= waMove && action <= waResizeBand) || action == waInsertObject || action == waInsertLine)
      texts.Size = pair(width, height);
    return texts;
  }
  const auto &selection = SelectedObjects();
  // When the page alone is selected, no size is shown.
  if (!(selection.size() == 1 && selection.front() == Page()))
    texts.Size = pair(width, height);
  return texts;
}

QString TqlxDesignerController::SelectionInfo() {
  if (workspace_.SelectedCount() != 1)
    return {};
  TqlxComponent *object = SelectedObjects().front();
  const QString name = object->Name();
  // Tested before the memo case, so that a memo bound to a field shows the field and not its text.
  if (auto *view = dynamic_cast<TqlxView *>(object); view && view->HasDataField())
    return name + ": " + view->DataSet()->UserName() + ".\"" + view->DataField() + "\"";
  if (auto *memo = dynamic_cast<TqlxCustomMemoView *>(object))
    return name + ": " + memo->Text().left(128);
  if (auto *band = dynamic_cast<TqlxDataBand *>(object); band && band->DataSet())
    return name + ": " + band->DataSet()->UserName();
  if (auto *group = dynamic_cast<TqlxGroupHeader *>(object))
    return name + ": " + group->Condition();
  return name;
}

bool TqlxDesignerController::CycleUnits() {
  const TqlxGridKind kind = workspace_.GridKind();
  // Dialog, data and dot-matrix pages have fixed units. Elsewhere the units go 0, 1, 2 and back to
  // 0.
  if (kind == gkDialog || kind == gkCharacters || kind == gkDataPage)
    return false;
  SetUnits((Units() + 1) % 3);
  return true;
}

// --- Settings ----------------------------------------------------------------------------------------------

TqlxDesignerSettingsValues TqlxDesignerController::SettingsValues() const {
  // Starts from the kept values, so that settings with no live counterpart here, such as
  // ShowStartup, are passed on unchanged.
  TqlxDesignerSettingsValues values = kept_;
  values.Scale = zoom_;
  values.ShowGrid = workspace_.ShowGrid();
  values.GridAlign = workspace_.GridAlign();
  values.GridLCD = workspace_.GridLCD();
  values.FreeBands = workspace_.FreeBands();
  values.BandsGap = workspace_.BandsGap();
  values.ShowBandCaptions = workspace_.ShowBandCaptions();
  values.ShowGuides = workspace_.ShowGuides();
  values.DropFields = workspace_.DropFields();
  values.Grid1 = grid_[0], values.Grid2 = grid_[1], values.Grid3 = grid_[2], values.Grid4 = grid_[3];
  // The user's units, not Units(), which a dialog or dot-matrix page may have replaced.
  values.Units = userUnits_;
  values.WorkspaceColor = workspaceColor_;
  values.MemoFontName = MemoFontName();
  values.MemoFontSize = MemoFontSize();
  values.UseObjectFont = UseObjectFont();
  return values;
}

void TqlxDesignerController::ApplySettingsValues(const TqlxDesignerSettingsValues &values) {
  kept_ = values;
  workspace_.SetShowGrid(values.ShowGrid);
  workspace_.SetGridAlign(values.GridAlign);
  workspace_.SetGridLCD(values.GridLCD);
  workspace_.SetFreeBands(values.FreeBands);
  workspace_.SetBandsGap(values.BandsGap);
  grid_[0] = values.Grid1, grid_[1] = values.Grid2, grid_[2] = values.Grid3, grid_[3] = values.Grid4;
  // Stored units of 3 or more become 2, since 3 is left to dot-matrix pages.
  userUnits_ = std::clamp(values.Units, 0, 2);
  workspaceColor_ = values.WorkspaceColor;
  if (!dynamic_cast<TqlxDialogPage *>(Page()))
    workspace_.SetPageColor(ColorToRGB(workspaceColor_));
  SetMemoFontName(values.MemoFontName);
  SetMemoFontSize(values.MemoFontSize);
  SetUseObjectFont(values.UseObjectFont);
  workspace_.SetShowBandCaptions(values.ShowBandCaptions);
  workspace_.SetShowGuides(values.ShowGuides);
  workspace_.SetDropFields(values.DropFields);
  // Comes after the grid steps are set, because SetUnits reads them. Other kinds of page keep the
  // units SetPage gave them.
  if (Page() && !dynamic_cast<TqlxDMPPage *>(Page()) && dynamic_cast<TqlxReportPage *>(Page()))
    SetUnits(userUnits_);
  SetScale(values.Scale);
}

// --- Closing ---------------------------------------------------------------------------------------------

QString TqlxDesignerController::SaveQuestion() const {
  if (EditingPreparedPage())
    return qlxResources().Get("dsSavePreviewChanges");
  const QString file = Report()->FileName();
  const QString name = file.isEmpty() ? "Untitled." + DesignerTemplateExtension() : QFileInfo(file).fileName();
  return qlxResources().Get("dsSaveChangesTo") + " " + name + "?";
}

bool TqlxDesignerController::CloseQuery() {
  if (debuggerActive_) {
    // While the debugger is active a close request only asks for its end; the window stays open.
    if (OnTerminateDebugger)
      OnTerminateDebugger();
    return false;
  }
  TqlxReport *report = Report();
  // Script edits not yet recorded still count: the question must not skip them.
  CommitScript();
  report->ScriptText()->SetText(scriptLines_.join("\r\n"));
  TqlxDesigner *component = CurrentDesigner();
  // Closes without a question when the component's own CloseQuery returns false, when nothing is
  // modified or when saving is not allowed.
  if ((component && !component->CloseQuery()) || !Modified() || !IsRestrictionAllowed(drDontSaveReport))
    return true;
  const int answer = AskSave();
  if (answer == IDCANCEL) {
    TqlxCustomDesigner::SetModified(true);
    return false;
  }
  if (EditingPreparedPage()) {
    // The preview takes the edited page back itself; no file is written.
    TqlxCustomDesigner::SetModified(answer == IDYES);
    return true;
  }
  // A save that failed or was cancelled keeps the designer open.
  if (answer == IDYES && !SaveReport())
    return false;
  // Yes leaves the flag set even though the report was just saved. Close hands it to the report,
  // which so learns whether the edits were kept.
  TqlxCustomDesigner::SetModified(answer == IDYES);
  return true;
}

// The flag is handed over first; then the lists are emptied and the workspace stays stopped, so
// that nothing here points to the report's objects any more.
void TqlxDesignerController::Close() {
  if (TqlxReport *report = Report())
    report->SetModified(Modified());
  SuspendEditing();
}
