// The preview control: paging, zoom, the side pane, the commands and the
// progress of a build.
#include "engine_ui/preview/preview.h"

#include "engine/preview/page_editing.h"
#include "engine/preview/preview_dialogs.h"
#include "engine_ui/preview/preview_images.h"
#include "engine_ui/preview/preview_workspace.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "report/data/report_options.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/report_page.h"
#include "report/resources/message_boxes.h"
#include "report/resources/resources.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <cmath>
#include <vector>

namespace {

// Page number of an outline entry, counted from 1 as ScrollToPage expects it.
constexpr int PageRole = Qt::UserRole;
// Offset of the entry within its page, handed to ScrollToPage as top.
constexpr int TopRole = Qt::UserRole + 1;

QString PreparedFileFilter() { return UIText("clQP3files") + " (*.qp3)|*.qp3"; }

// The paper and margins the page settings dialog edits, from one page to another.
void CopyPaperAndMargins(const TqlxReportPage &from, TqlxReportPage &to) {
  to.SetOrientation(from.Orientation());
  to.SetPaperWidth(from.PaperWidth());
  to.SetPaperHeight(from.PaperHeight());
  to.SetPaperSize(from.PaperSize());
  to.SetLeftMargin(from.LeftMargin());
  to.SetRightMargin(from.RightMargin());
  to.SetTopMargin(from.TopMargin());
  to.SetBottomMargin(from.BottomMargin());
}

// A report may hold pages of other kinds; they do not count, so a report with nothing but those
// answers false.
bool HasTemplatePage(const TqlxReport &report) {
  for (int i = 0; i < report.PagesCount(); ++i)
    if (dynamic_cast<TqlxReportPage *>(report.Pages(i)))
      return true;
  return false;
}

} // namespace

TqlxPreview::TqlxPreview(QWidget *parent) : QWidget(parent), TqlxCustomPreview(nullptr) {
  resize(100, 100);
  setFocusPolicy(Qt::StrongFocus);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setHandleWidth(4);
  splitter_->setChildrenCollapsible(false);

  outline_ = new QTreeWidget(splitter_);
  outline_->setHeaderHidden(true);
  outline_->setFrameShape(QFrame::NoFrame);
  outline_->setContextMenuPolicy(Qt::CustomContextMenu);
  outline_->setFocusPolicy(Qt::NoFocus);
  QObject::connect(outline_, &QTreeWidget::itemClicked, outline_, [this](QTreeWidgetItem *item) { OutlineClick(item); });

  outlineMenu_ = new QMenu(this);
  outlineMenu_->addAction(PreviewButtonIcon(13), UIText("601"), outline_, [this] { outline_->collapseAll(); });
  outlineMenu_->addAction(PreviewButtonIcon(14), UIText("600"), outline_, [this] {
    outline_->expandAll();
    if (outline_->topLevelItemCount() > 0)
      outline_->scrollToItem(outline_->topLevelItem(0), QAbstractItemView::PositionAtTop);
  });
  QObject::connect(outline_, &QWidget::customContextMenuRequested, outline_,
                   [this](const QPoint &at) { outlineMenu_->popup(outline_->viewport()->mapToGlobal(at)); });

  thumbnails_ = new TqlxPreviewWorkspace(this, true, splitter_);
  thumbnails_->hide();
  workspace_ = new TqlxPreviewWorkspace(this, false, splitter_);
  // Index 2 is the workspace, from the order in which the panes were created: outline, thumbnails,
  // workspace. Extra width goes to it. OutlineWidth and SetOutlineWidth rely on the same order.
  splitter_->setStretchFactor(2, 1);
  splitter_->setSizes({120, 120, 400});
  // Dragging the handle changes the workspace's width, so a fitted zoom has to be worked out
  // again.
  QObject::connect(splitter_, &QSplitter::splitterMoved, splitter_, [this] { UpdatePages(); });

  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(splitter_);

  // The panel stays out of the layout and floats over the panes; ShowMessage places it anew each
  // time it is shown.
  messagePanel_ = new QFrame(this);
  static_cast<QFrame *>(messagePanel_)->setFrameShape(QFrame::StyledPanel);
  messagePanel_->setAutoFillBackground(true);
  messagePanel_->hide();
  messageLabel_ = new QLabel(messagePanel_);
  messageLabel_->setGeometry(4, 20, 252, 20);
  messageLabel_->setAlignment(Qt::AlignCenter);
  messageCancel_ = new QPushButton(UIText("clCancel"), messagePanel_);
  // Centred in the 260 pixels that ShowMessage gives the panel: (260 - 75) / 2 = 92.
  messageCancel_->setGeometry(92, 44, 75, 25);
  messageCancel_->hide();
  QObject::connect(messageCancel_, &QPushButton::clicked, messageCancel_, [this] { Cancel(); });
}

// The comparison with this leaves a report alone that has meanwhile been given another preview.
TqlxPreview::~TqlxPreview() {
  // The report must not reach a control that is going.
  if (Report() && Report()->Preview() == this)
    Report()->SetPreview(nullptr);
}

// Without a page store the count is 0, which callers treat like an empty document.
int TqlxPreview::PageCount() const {
  TqlxCustomPreviewPages *pages = PreviewPages();
  return pages ? pages->PageCount() : 0;
}

QWidget *TqlxPreview::MessagePanel() const { return messagePanel_; }

void TqlxPreview::PageChanged() {
  if (OnPageChanged)
    OnPageChanged(currentPage_);
}

// Without a report no button is allowed, so the shortcuts for finding, printing, saving and
// loading do nothing then.
bool TqlxPreview::AllowedButton(int button) const {
  return Report() && Report()->PreviewOptions()->Buttons().Contains(TqlxPreviewButton(button));
}

// Runs step between Lock and Unlock. On an exception the view is unlocked first and the error
// shown after, so the message panel is gone and the pages are laid out again before the box opens.
template <typename F> void TqlxPreview::Locked(F step) {
  Lock();
  try {
    step();
  } catch (const std::exception &e) {
    Unlock();
    ShowErrorBox(QString::fromUtf8(e.what()));
    return;
  }
  Unlock();
}

// --- The report's side ---------------------------------------------------------------------------

void TqlxPreview::AttachReport() {
  TqlxReport *report = Report();
  if (!report)
    return;
  ForgetMatch();
  const TqlxPreviewOptions &options = *report->PreviewOptions();
  SetOutlineWidth(options.OutlineWidth());
  SetOutlineVisible(options.OutlineVisible());
  // Showing one side pane hides the other, so with both options on the thumbnails win because they
  // are set last.
  SetThumbnailVisible(options.ThumbnailVisible());
  // Mode and zoom are set directly: SetZoom would put the mode back to zmDefault, and each setter
  // would lay out the pages once more. The single UpdatePages below covers both.
  zoomMode_ = options.ZoomMode();
  // A template may hold any number here; a zoom of 0 or less would lay out nothing.
  zoom_ = options.Zoom() > 0 ? options.Zoom() : 1.0;
  UpdatePages();
  BuildOutline();
  First();
}

void TqlxPreview::ForgetMatch() {
  // The search is wound back to the first page with the shared text, and Find Next stays off until
  // Find or FindText turns it on again.
  const TqlxSearchState &search = SharedSearchState();
  workspace_->Search().Start(search.text, search.caseSensitive, 0);
  allowFindNext_ = false;
}

void TqlxPreview::SetFrozen(bool value) {
  // A plain flag, not a counter: after two Locks the first Unlock already thaws the view. While it
  // is set, UpdatePages returns without doing anything.
  frozen_ = value;
  workspace_->SetFrozen(value);
  thumbnails_->SetFrozen(value);
}

void TqlxPreview::Lock() { SetFrozen(true); }

void TqlxPreview::Unlock() {
  HideMessage();
  // Must come before UpdatePages, which would return at once while frozen. This call also catches
  // up on layouts skipped during the lock, such as one asked for by a resize.
  SetFrozen(false);
  UpdatePages();
  Repaint();
}

void TqlxPreview::Repaint() {
  workspace_->viewport()->update();
  thumbnails_->viewport()->update();
}

void TqlxPreview::Rebuild() {
  TqlxReport *report = Report();
  if (!report)
    return;
  // Both are noted before Prepare, since the old layout they describe is replaced below.
  const QPoint offset = workspace_->ScrollOffset();
  const int page = currentPage_;
  // The rebuilt pages hold other text where the last match was.
  ForgetMatch();
  Lock();
  // Makes ProgressStart and ProgressStop return at once and ProgressStep report only the page, so
  // the build does not clear the view the user is looking at.
  rebuilding_ = true;
  try {
    report->Prepare(true);
  } catch (const std::exception &e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  // Unlock is not used here: UpdatePages needs frozen_ to be off, but the workspace itself stays
  // frozen until its scroll offset is back, so the jump in between is not shown.
  frozen_ = false;
  thumbnails_->SetFrozen(false);
  // From page 7 of 10, a rebuild to 8 pages stays on 7, while one to 5 pages goes to 1.
  currentPage_ = PageCount() >= page ? page : 1;
  workspace_->SetCurrentPage(currentPage_);
  thumbnails_->SetCurrentPage(currentPage_);
  UpdatePages();
  BuildOutline();
  // Cleared only after UpdatePages, which leaves out its own repaint while the flag is set; the
  // one below follows once the offset is restored.
  rebuilding_ = false;
  workspace_->SetScrollOffset(offset);
  workspace_->SetFrozen(false);
  Repaint();
  // The restored offset belonged to a page that no longer exists, so the view is scrolled to the
  // first one.
  if (PageCount() < page)
    GoToPage(1);
}

void TqlxPreview::ProgressStart(TqlxReport *report, int, int) {
  if (rebuilding_)
    return;
  // Has to run before building_ is set, because Clear does nothing during a build.
  Clear();
  if (report)
    report->DrillState().clear();
  building_ = true;
  if (OnBuildStateChanged)
    OnBuildStateChanged();
}

void TqlxPreview::ProgressStep(TqlxReport *, int, int index) {
  if (rebuilding_) {
    PageChanged();
    return;
  }
  TqlxCustomPreviewPages *pages = PreviewPages();
  if (!pages)
    return;
  // Only the final pass feeds the layout; pages without an engine are taken as final.
  const bool finalPass = !pages->Engine() || pages->Engine()->FinalPass();
  // The first 50 pages join the layout one by one, as soon as they exist. The comparison with the
  // count avoids adding a page twice: with 3 pages laid out, index 3 is appended and index 2 is
  // not.
  if (finalPass && index < 50 && index >= workspace_->Layout().Count()) {
    workspace_->AddPageRect(pages->PageSizeAt(index));
    workspace_->LayoutPages(workspace_->LayoutWidth());
  }
  if (index == 0) {
    GoToPage(1);
    if (finalPass)
      UpdatePages();
    // Measures the time from the first page to the second, from which the refresh step is chosen
    // below.
    buildClock_.start();
  } else if (index == 1) {
    // A clock that was never started counts as 0 milliseconds.
    refreshStep_ = RefreshStepFor(unsigned(buildClock_.isValid() ? buildClock_.elapsed() : 0));
    GoToPage(1);
    if (finalPass)
      UpdatePages();
  } else if (refreshStep_ > 0 && index % refreshStep_ == 0) {
    // With a step of 20 this runs at index 20, 40, 60 and so on. A step of 0 means no refresh, and
    // the test for it also keeps the modulo from dividing by zero.
    PageChanged();
    if (finalPass) {
      // The pages past the first 50 join the layout at each refresh.
      UpdatePages();
    }
  }
}

void TqlxPreview::ProgressStop(TqlxReport *, int, int) {
  if (rebuilding_)
    return;
  // Must be off before UpdatePages, which leaves the thumbnails empty during a build and fills
  // them only now.
  building_ = false;
  // A build that failed in its first pass leaves fewer pages than it showed.
  if (currentPage_ > PageCount())
    GoToPage(PageCount());
  else
    PageChanged();
  UpdatePages();
  workspace_->UpdateScrollBars();
  thumbnails_->UpdateScrollBars();
  BuildOutline();
  if (OnBuildStateChanged)
    OnBuildStateChanged();
}

// --- Pages and zoom ---------------------------------------------------------------------------------

void TqlxPreview::GoToPage(int page) {
  // The order of the two limits matters: with 3 pages, -2 becomes 1 and 5 becomes 3, but with no
  // pages the second limit wins and the current page is 0.
  if (page < 1)
    page = 1;
  if (page > PageCount())
    page = PageCount();
  const bool changed = page != currentPage_;
  currentPage_ = page;
  workspace_->SetCurrentPage(page);
  thumbnails_->SetCurrentPage(page);
  if (changed)
    Repaint();
  workspace_->ScrollToPage(page);
  thumbnails_->ScrollToPage(page);
  // Reported even when the number is the same, since the page count may have changed.
  PageChanged();
}

void TqlxPreview::ScrollToPage(int page, int top) {
  // Limited the other way round from GoToPage: an empty document gives 1 here, not 0. Page 9 of 4
  // gives 4. This method does not set currentPage_ itself.
  page = std::max(1, std::min(page, PageCount()));
  workspace_->SetPosition(page, top);
}

void TqlxPreview::SetZoom(double value) {
  zoom_ = ClampZoom(value);
  // A zoom given as a number ends the fitting mode, or UpdatePages would hand the old mode to
  // ZoomForMode together with it.
  zoomMode_ = zmDefault;
  UpdatePages();
}

void TqlxPreview::SetZoomMode(TqlxZoomMode mode) {
  zoomMode_ = mode;
  UpdatePages();
}

void TqlxPreview::MouseWheelScroll(int delta, bool horizontal, bool zoomKey) {
  if (delta == 0)
    return;
  if (zoomKey) {
    SetZoom(WheelZoom(zoom_, delta));
    return;
  }
  // Only the sign of delta counts when scrolling: 120 and 15 both move 20 pixels up or left. Its
  // size matters only to the zoom above.
  const int step = delta > 0 ? -20 : 20;
  if (horizontal)
    workspace_->SetHScrollPos(workspace_->HScrollPos() + step);
  else
    workspace_->SetVScrollPos(workspace_->VScrollPos() + step);
}

void TqlxPreview::UpdatePages() {
  TqlxCustomPreviewPages *pages = PreviewPages();
  // An empty document keeps the old layout here, which is why Clear and LoadFromFile empty the two
  // workspaces themselves.
  if (frozen_ || !pages || pages->PageCount() == 0)
    return;
  // Every new layout, even one after a resize, switches Find Next off until the next Find or
  // FindText.
  allowFindNext_ = false;
  workspace_->Search().ForgetRecording();
  // A fitting mode fits the current page, even when the others differ in size.
  const QSizeF size = pages->PageSizeAt(currentPage_ - 1);
  if (size.height() <= 0)
    return;
  // The view keeps its place: the current page, as far down and across it as before.
  const int anchor = currentPage_ - 1;
  // The place can be kept only if the old layout holds the current page; the zoom must be above 0
  // because it is divided by below.
  const bool keepPlace = anchor >= 0 && anchor < workspace_->Layout().Count() && workspace_->ZoomFactor() > 0;
  const bool keepAcross = keepPlace && !workspace_->RightToLeft();
  const double oldZoom = workspace_->ZoomFactor();
  // Distance from the page's top to the view's top, in pixels of the old zoom; negative when the
  // view starts in the gap above the page. It must be read before the layout is cleared.
  const int depth = keepPlace ? workspace_->VScrollPos() - workspace_->Layout().Items(anchor).Top : 0;
  const int across = keepAcross ? workspace_->HScrollPos() - workspace_->Layout().Items(anchor).Left : 0;
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  zoom_ = ZoomForMode(zoomMode_, zoom_, size, workspace_->width(), workspace_->height(), scrollBar);
  const int count = pages->PageCount();
  std::vector<QSizeF> sizes;
  sizes.reserve(std::size_t(count));
  double totalHeight = 0;
  double widestPage = 0;
  for (int i = 0; i < count; ++i) {
    sizes.push_back(pages->PageSizeAt(i));
    // Two pages 700 wide and 1000 high give a total height of 2020 and a widest page of 720, the
    // figures the zoom ceiling is worked out from.
    totalHeight += sizes.back().height() + 10;
    widestPage = std::max(widestPage, sizes.back().width() + 20);
  }
  // A zoom typed or wheeled beyond what the layout's pixels can count would
  // wrap them round and show no page at all.
  zoom_ = std::min(zoom_, LayoutZoomCeiling(totalHeight, widestPage));
  workspace_->SetZoomFactor(zoom_);
  // The thumbnails keep this fixed scale whatever the zoom of the pages.
  thumbnails_->SetZoomFactor(0.1);
  workspace_->ClearPages();
  thumbnails_->ClearPages();
  for (const QSizeF &pageSize : sizes) {
    workspace_->AddPageRect(pageSize);
    // Thumbnails are left out during a build; ProgressStop calls this method again to add them.
    if (!building_)
      thumbnails_->AddPageRect(pageSize);
  }
  workspace_->LayoutPages(workspace_->LayoutWidth());
  if (!building_)
    thumbnails_->LayoutPages(thumbnails_->LayoutWidth());
  workspace_->UpdateScrollBars();
  thumbnails_->UpdateScrollBars();
  workspace_->SetHScrollPos(workspace_->HScrollPos());
  if (keepPlace && anchor < workspace_->Layout().Count()) {
    // The gap above a page keeps its size; the depth into the page scales,
    // and so does the distance from its left edge.
    const TqlxPageItem &page = workspace_->Layout().Items(anchor);
    // A depth of 300 going from zoom 1.0 to 1.5 becomes 450; a depth of -10 stays -10.
    const int scaled = depth > 0 ? int(std::lround(depth * zoom_ / oldZoom)) : depth;
    // At or left of the page's edge, and in a right-to-left layout, the horizontal position is
    // taken as it stands.
    const int x = across > 0 ? page.Left + int(std::lround(across * zoom_ / oldZoom)) : workspace_->HScrollPos();
    workspace_->SetScrollOffset(QPoint(x, page.Top + scaled));
  } else {
    workspace_->SetVScrollPos(workspace_->VScrollPos());
  }
  // A page shown whole starts at its top, so the depth kept above is given up in this mode.
  if (zoomMode_ == zmWholePage)
    ScrollToPage(currentPage_, 0);
  // A page gone to before the layout held it (during a build) is shown now.
  for (TqlxPreviewWorkspace *workspace : {workspace_, thumbnails_})
    if (workspace->PendingPage() == currentPage_)
      workspace->ScrollToPage(currentPage_);
  // During Rebuild the workspace is still frozen, and Rebuild repaints at its end.
  if (!rebuilding_)
    Repaint();
  if (OnZoomChanged)
    OnZoomChanged();
}

// --- Commands ------------------------------------------------------------------------------------------

void TqlxPreview::Print() {
  TqlxCustomPreviewPages *pages = PreviewPages();
  // Without pages there is nothing to print, as the window's disabled button says;
  // its key must not get round that.
  if (building_ || busy_ || !pages || pages->PageCount() == 0)
    return;
  // The page store is told the current page before printing starts, counted from 1.
  pages->ShownPage = currentPage_;
  // While this is set, Print, RunExport, EditCurrentPage and DesignSourcePages return at once, so
  // none of them can start inside another.
  busy_ = true;
  try {
    pages->PrintToPrinter();
  } catch (const std::exception &e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  busy_ = false;
  // No Lock came before; Unlock is called for its other effects: the message is hidden and the
  // pages are laid out and repainted.
  Unlock();
}

void TqlxPreview::RunExport(TqlxCustomExportFilter *filter) {
  TqlxCustomPreviewPages *pages = PreviewPages();
  // The same conditions as in Print, and a missing filter is turned away as well.
  if (building_ || busy_ || !pages || !filter || pages->PageCount() == 0)
    return;
  pages->ShownPage = currentPage_;
  busy_ = true;
  try {
    pages->ExportTo(filter);
  } catch (const std::exception &e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  busy_ = false;
  Unlock();
}

void TqlxPreview::Save() {
  // An empty document saved could only replace a file that holds pages.
  if (building_ || PageCount() == 0)
    return;
  TFileDialogRequest request;
  request.filter = PreparedFileFilter();
  request.save = true;
  request.defaultSuffix = "qp3";
  QString name = UIServices().FileDialog(request);
  if (name.isEmpty())
    return;
  Repaint();
  const QFileInfo info(name);
  // Whatever follows the last dot is replaced: "totals.txt" becomes "totals.qp3" and
  // "totals.2.txt" becomes "totals.2.qp3".
  name = info.path() + '/' + info.completeBaseName() + ".qp3";
  SaveToFile(name);
}

void TqlxPreview::SaveToFile(const QString &fileName) {
  TqlxCustomPreviewPages *pages = PreviewPages();
  if (building_ || !pages)
    return;
  // The message is shown inside the lock, and Unlock hides it whether saving succeeds or throws.
  Locked([&] {
    ShowMessage(UIText("clSaving"));
    pages->SaveToFile(fileName);
  });
}

void TqlxPreview::Load() {
  // Unlike Save, this needs no pages: a file may be loaded into an empty preview.
  if (building_ || !PreviewPages())
    return;
  TFileDialogRequest request;
  request.filter = PreparedFileFilter();
  const QString name = UIServices().FileDialog(request);
  if (name.isEmpty())
    return;
  Repaint();
  LoadFromFile(name);
}

void TqlxPreview::LoadFromFile(const QString &fileName) {
  TqlxCustomPreviewPages *pages = PreviewPages();
  if (building_ || !pages)
    return;
  Lock();
  ShowMessage(UIText("clLoading"));
  // The error is held back until the view is unlocked and the listeners have been told, and only
  // then shown.
  QString error;
  try {
    pages->LoadFromFile(fileName, true);
  } catch (const std::exception &e) {
    // The store kept the pages it had: they stay shown where they were.
    error = QString::fromUtf8(e.what());
  }
  if (error.isEmpty()) {
    // The last match lay on pages that are gone: nothing of the file is marked.
    ForgetMatch();
    // Still frozen here, so the new pages have no layout yet; Unlock below makes it from the page
    // chosen now.
    GoToPage(1);
    BuildOutline();
  }
  Unlock();
  // For a document without pages UpdatePages returned early, so the old page frames have to be
  // removed here.
  if (pages->PageCount() == 0) {
    workspace_->ClearPages();
    thumbnails_->ClearPages();
    workspace_->UpdateScrollBars();
    thumbnails_->UpdateScrollBars();
  }
  // Called after a failed load too.
  if (OnPagesReplaced)
    OnPagesReplaced();
  if (!error.isEmpty())
    ShowErrorBox(error);
}

void TqlxPreview::Find() {
  const TqlxPreviewDialogs &dialogs = PreviewDialogs();
  if (!dialogs.Search || !PreviewPages())
    return;
  TqlxSearchChoice choice;
  choice.text = SharedSearchState().text;
  choice.caseSensitive = SharedSearchState().caseSensitive;
  if (dialogs.Search(choice))
    FindText(choice.text, choice.caseSensitive, choice.fromBeginning);
  // Set after a cancelled dialog as well, so Find Next can go on with the search already held.
  allowFindNext_ = true;
}

bool TqlxPreview::FindText(const QString &text, bool caseSensitive, bool fromBeginning) {
  // The search counts pages from 0: on page 4 it starts at index 3.
  workspace_->Search().Start(text, caseSensitive, fromBeginning ? 0 : currentPage_ - 1);
  allowFindNext_ = true;
  return workspace_->FindNext();
}

bool TqlxPreview::FindNext() { return allowFindNext_ && workspace_->FindNext(); }

void TqlxPreview::ShowPageSettings() {
  TqlxCustomPreviewPages *pages = PreviewPages();
  TqlxReport *report = Report();
  const TqlxPreviewDialogs &dialogs = PreviewDialogs();
  if (building_ || !pages || !report || !dialogs.PageSettings)
    return;
  TqlxReportPage *page = pages->PageAt(currentPage_ - 1);
  // Nothing to edit when the store gives no page for this index, as in an empty document.
  if (!page)
    return;
  const TqlxPageSettingsScope scope = dialogs.PageSettings(page, report);
  if (scope == psAllPages && !HasTemplatePage(*report)) {
    // Pages loaded from a file without their template: preparing again would
    // leave no page at all, so each prepared page takes the settings itself.
    TqlxReportPage settings(nullptr);
    // The values are copied out first, because page comes from the store's cache, which the first
    // ReplacePage empties.
    CopyPaperAndMargins(*page, settings);
    Locked([&] {
      for (int i = 0; i < pages->PageCount(); ++i) {
        // A replaced page empties the store's cache: each page is fetched anew.
        TqlxReportPage *target = pages->PageAt(i);
        CopyPaperAndMargins(settings, *target);
        pages->ReplacePage(i, target);
      }
    });
  } else if (scope == psAllPages) {
    for (int i = 0; i < report->PagesCount(); ++i)
      if (auto *target = dynamic_cast<TqlxReportPage *>(report->Pages(i)))
        CopyPaperAndMargins(*page, *target);
    // Called without rebuilding_ set, so the progress methods take their full path: the view is
    // cleared and filled again from page 1, and the drill state is dropped.
    report->Prepare(true);
  } else if (scope == psCurrentPage) {
    // Only the prepared page is replaced; the report's template keeps its settings.
    Locked([&] { pages->ReplacePage(currentPage_ - 1, page); });
  }
  // New margins move the text where the last match was marked.
  if (scope == psAllPages || scope == psCurrentPage)
    ForgetMatch();
}

void TqlxPreview::EditCurrentPage() {
  TqlxCustomPreviewPages *pages = PreviewPages();
  if (building_ || busy_ || !pages || PageCount() == 0)
    return;
  // Noted now, so that the edited page goes back to where it came from even if the current page
  // changes while the designer is open.
  const int index = currentPage_ - 1;
  std::unique_ptr<TqlxReportPage> edited;
  busy_ = true;
  try {
    edited = EditPageInDesigner(*pages, index);
  } catch (const std::exception &e) {
    // The user's edits are lost: say so rather than pretend nothing happened.
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  busy_ = false;
  // Empty when editing threw or gave no page back; the document then stays as it is.
  if (edited) {
    // edited keeps ownership during the replacement and frees its page when this method returns.
    Locked([&] { pages->ReplacePage(index, edited.get()); });
    // The edits may have moved or changed the text where the last match was marked.
    ForgetMatch();
  }
}

void TqlxPreview::DesignSourcePages() {
  TqlxCustomPreviewPages *pages = PreviewPages();
  if (building_ || busy_ || !pages)
    return;
  busy_ = true;
  // The leading :: reaches the free function; a bare name would find this method instead, which
  // takes no argument.
  try {
    ::DesignSourcePages(*pages);
  } catch (const std::exception &e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  busy_ = false;
}

void TqlxPreview::InsertPage() {
  TqlxCustomPreviewPages *pages = PreviewPages();
  if (building_ || !pages || PageCount() == 0)
    return;
  // On page 3 of 5 this is index 2: the blank page becomes page 3, the old one page 4.
  // currentPage_ stays 3, so the blank page is shown.
  pages->InsertBlankPage(currentPage_ - 1);
  // The pages from here on moved down: the last match is no longer where it was
  // marked, and the outline's entries lead to their new page numbers.
  ForgetMatch();
  BuildOutline();
  UpdatePages();
  GoToPage(currentPage_);
}

void TqlxPreview::DeletePage() {
  TqlxCustomPreviewPages *pages = PreviewPages();
  if (building_ || !pages || PageCount() == 0)
    return;
  // Deleting page 5 of 5 leads to page 4, while deleting page 2 of 5 stays on 2. Deleting the only
  // page makes the current page 0.
  pages->RemovePage(currentPage_ - 1);
  // The pages after it moved up: the last match is no longer where it was
  // marked, and the outline's entries lead to their new page numbers.
  ForgetMatch();
  BuildOutline();
  // Only a page past the end moves back: the page that took the deleted one's place shows.
  if (currentPage_ > PageCount())
    GoToPage(PageCount());
  // Comes after the page number is corrected, since the layout reads the size of the current page.
  UpdatePages();
  // The number may be the same, but the page and the count behind it are not.
  PageChanged();
}

void TqlxPreview::Clear() {
  TqlxCustomPreviewPages *pages = PreviewPages();
  if (building_ || !pages)
    return;
  Locked([&] { pages->Clear(); });
  ForgetMatch();
  // Unlock's UpdatePages skips an empty document, so the page frames and, below, the scroll ranges
  // are reset by hand.
  workspace_->ClearPages();
  thumbnails_->ClearPages();
  BuildOutline();
  // With no pages left, this sets the current page to 0 and reports it.
  GoToPage(1);
  workspace_->SetHScrollRange(0);
  workspace_->SetVScrollRange(0);
  if (thumbnails_->isVisible()) {
    thumbnails_->SetHScrollRange(0);
    thumbnails_->SetVScrollRange(0);
  }
  if (OnPagesReplaced)
    OnPagesReplaced();
}

void TqlxPreview::Cancel() {
  // Only marks the report as terminated; it neither waits for the build nor changes the view.
  if (Report())
    Report()->SetTerminated(true);
}

void TqlxPreview::CancelBuild() {
  // Outside a build the report is not marked, so callers need not check first.
  if (building_)
    Cancel();
}

void TqlxPreview::ShowMessage(const QString &text) {
  // Centred across, and a third of the free height down: in a 1000 by 675 preview the panel stands
  // at 370, 200.
  messagePanel_->setGeometry((width() - 260) / 2, (height() - 75) / 3, 260, 75);
  messageLabel_->setText(text);
  messagePanel_->show();
  messagePanel_->raise();
  // Paints at once instead of waiting for the event loop, which does not run while a save or load
  // holds the thread.
  messagePanel_->repaint();
}

void TqlxPreview::HideMessage() {
  messagePanel_->hide();
  messageCancel_->hide();
}

// --- The side pane ---------------------------------------------------------------------------------

bool TqlxPreview::OutlineVisible() const { return !outline_->isHidden(); }

void TqlxPreview::SetOutlineVisible(bool value) {
  // Read before the pane is switched, so that an unchanged setting costs no new layout.
  const bool changed = value != OutlineVisible();
  outline_->setVisible(value);
  if (value)
    thumbnails_->hide();
  // The workspace takes its new width now, so that a fitted zoom fits it.
  splitter_->refresh();
  if (OnSidePaneChanged)
    OnSidePaneChanged();
  if (changed)
    UpdatePages();
}

// isHidden tells the pane's own setting, so the answer is right even while the preview itself is
// not on screen yet.
bool TqlxPreview::ThumbnailVisible() const { return !thumbnails_->isHidden(); }

void TqlxPreview::SetThumbnailVisible(bool value) {
  const bool changed = value != ThumbnailVisible();
  thumbnails_->setVisible(value);
  if (value) {
    outline_->hide();
    thumbnails_->SetHScrollPos(thumbnails_->HScrollPos());
    thumbnails_->SetVScrollPos(thumbnails_->VScrollPos());
  }
  splitter_->refresh();
  if (OnSidePaneChanged)
    OnSidePaneChanged();
  if (changed)
    UpdatePages();
}

// Gives 0 while the outline is hidden, because QSplitter reports no size for a hidden pane.
int TqlxPreview::OutlineWidth() const { return splitter_->sizes().value(0); }

void TqlxPreview::SetOutlineWidth(int value) {
  QList<int> sizes = splitter_->sizes();
  // Sizes of 120, 0 and 400 with a value of 200 give a total of 520 and new sizes of 200, 200 and
  // 320. The lower bound leaves the workspace 100 even before the splitter has any size.
  const int total = std::max(sizes.value(0) + sizes.value(1) + sizes.value(2), value + 100);
  splitter_->setSizes({value, value, total - value});
}

void TqlxPreview::BuildOutline() {
  outline_->setUpdatesEnabled(false);
  outline_->clear();
  TqlxCustomPreviewPages *pages = PreviewPages();
  if (TqlxCustomOutline *outline = pages ? pages->Outline() : nullptr) {
    // FillOutline reads from the level the outline stands on, so it has to be taken back to the
    // root first.
    outline->LevelRoot();
    FillOutline(nullptr);
    if (Report() && Report()->PreviewOptions()->OutlineExpand())
      outline_->expandAll();
    if (outline_->topLevelItemCount() > 0)
      outline_->scrollToItem(outline_->topLevelItem(0), QAbstractItemView::PositionAtTop);
  }
  outline_->setUpdatesEnabled(true);
}

// Adds the entries of the outline's current level under parent, or as top-level items when parent
// is null, and calls itself for the level below each entry.
void TqlxPreview::FillOutline(QTreeWidgetItem *parent) {
  TqlxCustomOutline *outline = PreviewPages()->Outline();
  const int count = outline->ItemCount();
  for (int i = 0; i < count; ++i) {
    QString text;
    int page = 0, top = 0;
    outline->ReadItem(i, text, page, top);
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(outline_);
    item->setText(0, text);
    // The outline counts pages from 0, the preview from 1.
    item->setData(0, PageRole, page + 1);
    item->setData(0, TopRole, top);
    outline->EnterItem(i);
    FillOutline(item);
    // Undoes EnterItem, so that the next index is again read from this level.
    outline->LevelUp();
  }
}

void TqlxPreview::OutlineClick(QTreeWidgetItem *item) {
  if (!item)
    return;
  ScrollToPage(item->data(0, PageRole).toInt(), item->data(0, TopRole).toInt());
  // The outline takes no focus itself; with the focus here the arrow and page keys go on scrolling
  // the pages.
  setFocus();
}

// --- Keys and size ------------------------------------------------------------------------------------

void TqlxPreview::keyPressEvent(QKeyEvent *event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
  case Qt::Key_Up:
    workspace_->SetVScrollPos(workspace_->VScrollPos() - 8);
    break;
  case Qt::Key_Down:
    workspace_->SetVScrollPos(workspace_->VScrollPos() + 8);
    break;
  case Qt::Key_Left:
    workspace_->SetHScrollPos(workspace_->HScrollPos() - 8);
    break;
  case Qt::Key_Right:
    workspace_->SetHScrollPos(workspace_->HScrollPos() + 8);
    break;
  case Qt::Key_PageUp:
    // With Ctrl the key goes to another page; alone it scrolls a fixed 300 pixels, whatever the
    // height of the view.
    if (ctrl)
      Prior();
    else
      workspace_->SetVScrollPos(workspace_->VScrollPos() - 300);
    break;
  case Qt::Key_PageDown:
    if (ctrl)
      Next();
    else
      workspace_->SetVScrollPos(workspace_->VScrollPos() + 300);
    break;
  case Qt::Key_Home:
    First();
    break;
  case Qt::Key_End:
    Last();
    break;
  case Qt::Key_F3:
    if (AllowedButton(pbFind))
      FindNext();
    break;
  case Qt::Key_P:
    // A plain P, like a plain S, F or O, has no effect but still counts as handled and is not
    // passed on.
    if (ctrl && AllowedButton(pbPrint))
      Print();
    break;
  case Qt::Key_S:
    if (ctrl && AllowedButton(pbSave))
      Save();
    break;
  case Qt::Key_F:
    if (ctrl && AllowedButton(pbFind))
      Find();
    break;
  case Qt::Key_O:
    if (ctrl && AllowedButton(pbLoad))
      Load();
    break;
  default:
    QWidget::keyPressEvent(event);
  }
}

void TqlxPreview::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // A fitting mode depends on the workspace's size, so the zoom and the layout are worked out
  // again after each resize.
  UpdatePages();
}
