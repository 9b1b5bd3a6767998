// The preview window: toolbar, export and right-click menus, status bar and
// full-screen mode around one preview control.
#include "engine_ui/preview/preview_form.h"

#include "engine/preview/preview_dialogs.h"
#include "engine_ui/controls/combo_box.h"
#include "engine_ui/controls/silent_teardown.h"
#include "engine_ui/docking/layout_persistence.h"
#include "engine_ui/preview/preview.h"
#include "engine_ui/preview/preview_images.h"
#include "engine_ui/preview/preview_workspace.h"
#include "platform/rtl/format.h"
#include "platform/rtl/ini_files.h"
#include "report/components/design_registries.h"
#include "report/data/model_globals.h"
#include "report/data/report_options.h"
#include "report/document/custom_engine.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/export_filter.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/resources/message_boxes.h"
#include "report/resources/resources.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QRegularExpressionValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

namespace {

// Wraps one preview control in a main window and turns clicks, keys and wheel turns into calls on
// it. The constructor builds the actions, stores them by name in actions_ and connects them;
// ApplyOptions must follow once a report is set, as it decides which buttons show and fills the
// export and right-click menus. News comes back through the preview's callbacks, which refresh the
// enabled states, the page box and the zoom box. ShowModal waits in a local event loop that
// closeEvent ends, while Show hands the window over to Qt. The layout is restored in ApplyOptions
// and saved on closing.
QString Res(const QString &key) { return qlxResources().Get(key); }

// A fixed-size holder for a control in the toolbar.
QWidget *Panel(QWidget *child, int width, int height, QPoint at) {
  // The child keeps its own size and sits at an offset in the holder: the 56 by 21 zoom box at (2,
  // 1) in a 60 by 23 panel leaves a narrow margin around it.
  auto *panel = new QWidget;
  panel->setFixedSize(width, height);
  child->setParent(panel);
  child->move(at);
  return panel;
}

// Stops at the first group header with drill-down set; no report counts as having none.
bool HasDrillDownGroups(TqlxReport *report) {
  if (!report)
    return false;
  for (TqlxComponent *object : report->AllObjects())
    if (auto *group = dynamic_cast<TqlxGroupHeader *>(object); group && group->DrillDown())
      return true;
  return false;
}

} // namespace

TqlxPreviewForm::TqlxPreviewForm(TqlxReport *report) : QMainWindow(nullptr), TqlxCustomPreviewForm(report) {
  // The names of the layout's sections in the settings store.
  setObjectName("TqlxPreviewForm");
  setWindowTitle(Res("100"));
  QFont font("Tahoma");
  font.setPointSize(8);
  setFont(font);

  toolBar_ = addToolBar(QString());
  toolBar_->setObjectName("ToolBar");
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->setIconSize(QSize(16, 16));
  toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Keeps a right click on the bar from being passed up to the window, where contextMenuEvent
  // would open the right-click menu.
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);

  preview_ = new TqlxPreview(this);
  setCentralWidget(preview_);

  AddButton("PrintB", 2, "101", "102");
  AddButton("OpenB", 0, "103", "104");
  AddButton("SaveB", 1, "105", "106");
  // Stays empty until ApplyOptions lists the registered filters. With instant popup a click on the
  // button opens this menu, so the action itself has no handler.
  exportMenu_ = new QMenu(this);
  QAction *exportAction = AddButton("ExportB", 3, "107", "108");
  exportAction->setMenu(exportMenu_);
  exportButton_ = qobject_cast<QToolButton *>(toolBar_->widgetForAction(exportAction));
  if (exportButton_)
    exportButton_->setPopupMode(QToolButton::InstantPopup);
  AddButton("PdfB", 24, QString(), "151")->setVisible(false);
  AddButton("EmailB", 23, QString(), "152")->setVisible(false);
  AddButton("FindB", 4, "109", "110");
  // Separators and embedded controls are stored by name too, so that ApplyOptions can hide them
  // with their buttons. A control in a toolbar has to be hidden through its action, not through
  // the widget.
  actions_["Sep1"] = toolBar_->addSeparator();
  AddButton("ZoomPlusB", 15, "124", "125");
  zoomBox_ = new TqlxComboBox;
  zoomBox_->setFixedSize(56, 21);
  zoomBox_->SetListWidth(100);
  zoomBox_->setToolTip(Res("119"));
  // The order matters: ApplyZoomText knows the last two entries by their indexes, 6 and 7. An
  // entry added before them shifts both.
  zoomBox_->addItems({"25%", "50%", "75%", "100%", "150%", "200%", Res("zmPageWidth"), Res("zmWholePage")});
  zoomBox_->setEditText("100%");
  actions_["Sep3"] = toolBar_->addWidget(Panel(zoomBox_, 60, 23, QPoint(2, 1)));
  AddButton("ZoomMinusB", 16, "126", "127");
  AddButton("FullScreenBtn", 22, QString(), "150");
  actions_["Sep2"] = toolBar_->addSeparator();
  AddButton("OutlineB", 12, "128", "129")->setCheckable(true);
  AddButton("ThumbB", 5, "130", "131")->setCheckable(true);
  AddButton("PageSettingsB", 7, "120", "121");
  AddButton("DesignerB", 21, "132", "133");
  actions_["Sep5"] = toolBar_->addSeparator();
  AddButton("FirstB", 8, "134", "135");
  AddButton("PriorB", 9, "136", "137");
  pageEdit_ = new QLineEdit("1");
  pageEdit_->setFixedSize(39, 19);
  // Digits only; an empty box is still confirmed with Enter, so that it gets
  // the conversion error an integer box gives (an integer validator would
  // swallow that Enter without a word).
  pageEdit_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), pageEdit_));
  pageEdit_->setAlignment(Qt::AlignCenter);
  pageEdit_->setToolTip(Res("142"));
  actions_["Sep4"] = toolBar_->addWidget(Panel(pageEdit_, 47, 23, QPoint(4, 2)));
  AddButton("NextB", 10, "138", "139");
  AddButton("LastB", 11, "140", "141");
  auto *spacer = new QWidget;
  spacer->setFixedSize(35, 23);
  toolBar_->addWidget(spacer);
  cancelButton_ = new QToolButton;
  cancelButton_->setText(Res("clClose"));
  cancelButton_->setMinimumWidth(68);
  cancelButton_->setAutoRaise(true);
  actions_["CancelB"] = toolBar_->addWidget(cancelButton_);

  // Looks the action up with at(), which throws for an unknown name, so a button must be added
  // before it is connected here.
  const auto on = [this](const char *name, auto handler) {
    QObject::connect(actions_.at(name), &QAction::triggered, this, handler);
  };
  on("PrintB", [this] { preview_->Print(); });
  on("OpenB", [this] {
    preview_->Load();
    // The title is read after Load returns, because loading may change the report's name. An empty
    // name brings the default title back.
    TqlxReport *report = Report();
    const QString name = report ? report->ReportOptions()->Name() : QString();
    setWindowTitle(name.isEmpty() ? Res("100") : name);
  });
  on("SaveB", [this] { preview_->Save(); });
  // The filter is read at the click, not when connecting: it is still unset here, and ApplyOptions
  // shows the button only after finding it.
  on("PdfB", [this] { preview_->RunExport(pdfFilter_); });
  on("FindB", [this] { preview_->Find(); });
  on("ZoomPlusB", [this] { preview_->SetZoom(preview_->Zoom() + 0.25); });
  on("ZoomMinusB", [this] { preview_->SetZoom(preview_->Zoom() - 0.25); });
  on("FullScreenBtn", [this] { ToggleFullScreen(); });
  on("OutlineB", [this](bool checked) { preview_->SetOutlineVisible(checked); });
  on("ThumbB", [this](bool checked) { preview_->SetThumbnailVisible(checked); });
  on("PageSettingsB", [this] { preview_->ShowPageSettings(); });
  on("DesignerB", [this] { preview_->EditCurrentPage(); });
  on("FirstB", [this] { preview_->First(); });
  on("PriorB", [this] { preview_->Prior(); });
  on("NextB", [this] { preview_->Next(); });
  on("LastB", [this] { preview_->Last(); });
  QObject::connect(cancelButton_, &QToolButton::clicked, this, [this] { CancelOrClose(); });
  QObject::connect(zoomBox_, &QComboBox::activated, this, [this](int index) { ApplyZoomText(zoomBox_->itemText(index), index); });
  // The index -1 marks typed text, so it is parsed as a number and never taken for one of the two
  // mode entries.
  QObject::connect(zoomBox_->lineEdit(), &QLineEdit::returnPressed, this,
                   [this] { ApplyZoomText(zoomBox_->currentText(), -1); });
  QObject::connect(pageEdit_, &QLineEdit::returnPressed, this, [this] { ApplyPageText(pageEdit_->text()); });

  // Status bar: the page text, status messages, hints.
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel;
    panels_[i]->setFrameShape(QFrame::StyledPanel);
    panels_[i]->setFrameShadow(QFrame::Sunken);
    statusBar()->addWidget(panels_[i]);
  }
  panels_[0]->setFixedWidth(200);
  statusBar()->setSizeGripEnabled(true);

  rightMenu_ = new QMenu(this);
  collapseItem_ = rightMenu_->addAction(PreviewButtonIcon(13), Res("601"), this, [this] { CollapseOrExpand(false); });
  expandItem_ = rightMenu_->addAction(PreviewButtonIcon(14), Res("600"), this, [this] { CollapseOrExpand(true); });
  rightSeparator_ = rightMenu_->addSeparator();

  hiddenMenu_ = new QMenu(this);
  hiddenMenu_->addAction("Show template", this, [this] { preview_->DesignSourcePages(); })->setObjectName("Showtemplate1");
  // The tool button is needed, not its action, because the filter watches mouse releases on the
  // widget: a right click there opens hiddenMenu_.
  designerButton_ = toolBar_->widgetForAction(actions_.at("DesignerB"));
  if (designerButton_)
    designerButton_->installEventFilter(this);
  // Wheel events are taken wherever they land in the window, before its controls see them.
  qApp->installEventFilter(this);

  preview_->OnPageChanged = [this](int page) { PageChanged(page); };
  preview_->OnDblClick = [this] {
    if (fullScreen_)
      ToggleFullScreen();
  };
  preview_->OnBuildStateChanged = [this] {
    // The one button serves both cases, so its caption must follow the build state that
    // CancelOrClose tests. The status message is cleared at the end of a build, since it would
    // otherwise stay in the panel.
    const bool building = preview_->Building();
    cancelButton_->setText(Res(building ? "clCancel" : "clClose"));
    if (!building)
      panels_[1]->clear();
    UpdateControls();
  };
  preview_->OnPagesReplaced = [this] { UpdateControls(); };
  preview_->OnZoomChanged = [this] { UpdateZoomText(); };
  preview_->OnSidePaneChanged = [this] {
    // setChecked does not emit triggered, so bringing the buttons in line here does not call back
    // into the preview.
    actions_.at("OutlineB")->setChecked(preview_->OutlineVisible());
    actions_.at("ThumbB")->setChecked(preview_->ThumbnailVisible());
  };
  preview_->setFocus();

  // The toolbar and status bar are added to the height, so the pages get about 584 pixels whatever
  // the bars need. The size must be set before the move below, which centres the window by its own
  // rectangle.
  resize(803, 584 + toolBar_->sizeHint().height() + statusBar()->sizeHint().height());
  if (const QScreen *screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TqlxPreviewForm::~TqlxPreviewForm() {
  // The application outlives this window. Both filters come off first, so that no event runs
  // through eventFilter while the children are being torn down.
  qApp->removeEventFilter(this);
  if (designerButton_)
    designerButton_->removeEventFilter(this);
  SilenceChildren(*this);
}

// Adds the action but connects no click. The name goes into both the object name and actions_, and
// BuildRightMenu relies on the two agreeing. An empty caption key gives a button without text,
// whose hint then has to explain it.
QAction *TqlxPreviewForm::AddButton(const QString &name, int image, const QString &captionKey, const QString &hintKey) {
  QAction *action = toolBar_->addAction(PreviewButtonIcon(image), captionKey.isEmpty() ? QString() : Res(captionKey));
  const QString hint = Res(hintKey);
  action->setToolTip(hint);
  // Hints go to the third status panel, not over the whole status bar.
  QObject::connect(action, &QAction::hovered, this, [this, hint] { panels_[2]->setText(hint); });
  action->setObjectName(name);
  actions_[name] = action;
  return action;
}

// Gives null for an unknown name, where actions_.at() would throw.
QAction *TqlxPreviewForm::Action(const QString &name) const {
  const auto found = actions_.find(name);
  return found == actions_.end() ? nullptr : found->second;
}

TqlxCustomPreview *TqlxPreviewForm::Preview() { return preview_; }

// Returns only when closeEvent quits the loop; a refused close leaves it running. The modality is
// set before show() because it has no effect on a visible window. modalLoop_ points at a local
// object, so it is valid only during exec() and is cleared afterwards.
void TqlxPreviewForm::ShowModal() {
  setWindowModality(blocksOtherWindows_ ? Qt::ApplicationModal : Qt::NonModal);
  show();
  QEventLoop loop;
  modalLoop_ = &loop;
  loop.exec();
  modalLoop_ = nullptr;
}

void TqlxPreviewForm::Show(std::unique_ptr<TqlxCustomPreviewForm> self, bool) {
  // From here on the window owns itself: Qt frees it when it closes.
  static_cast<void>(self.release());
  // A close that closeEvent ignores does not free the window; only an accepted one does.
  setAttribute(Qt::WA_DeleteOnClose);
  show();
}

void TqlxPreviewForm::ShowStatusText(const QString &text, bool isHint) {
  if (isHint) {
    // An empty hint over an already empty panel is skipped, as it would change nothing.
    if (!text.isEmpty() || !panels_[2]->text().isEmpty())
      panels_[2]->setText(text);
  } else {
    panels_[1]->setText(text);
  }
  // Lets the text appear during long work that does not return to the event loop. User input is
  // handled here as well, so a caller can find the window's state changed afterwards.
  QCoreApplication::processEvents();
}

// Can run again for changed options. The saved layout comes first, so that the report's options
// are applied over it, and the right-click menu comes after the button visibility and the export
// menu, because it copies both.
void TqlxPreviewForm::ApplyOptions() {
  preview_->AttachReport();
  TqlxReport *report = Report();
  if (!report)
    return;
  RestoreLayout();
  const TqlxPreviewOptions &options = *report->PreviewOptions();
  // Only adds the maximized flag: with the option off, a window restored as maximized stays so.
  if (options.Maximized())
    setWindowState(windowState() | Qt::WindowMaximized);
  // SetZoom returns to the fixed zoom mode, so the mode must be set after it. The other way round,
  // a page-width option would be lost.
  preview_->SetZoom(options.Zoom());
  preview_->SetZoomMode(options.ZoomMode());
  preview_->Workspace()->SetRightToLeft(options.RTLPreview());
  const TqlxPreviewButtons buttons = options.Buttons();
  const auto show = [this](const char *name, bool visible) { actions_.at(name)->setVisible(visible); };
  show("PrintB", buttons.Contains(pbPrint));
  show("OpenB", buttons.Contains(pbLoad));
  show("SaveB", buttons.Contains(pbSave));
  show("FindB", buttons.Contains(pbFind));
  for (const char *name : {"ZoomPlusB", "ZoomMinusB", "Sep3", "Sep1"})
    show(name, buttons.Contains(pbZoom));
  show("FullScreenBtn", buttons.Contains(pbZoom) && !buttons.Contains(pbNoFullScreen));
  show("OutlineB", buttons.Contains(pbOutline));
  show("ThumbB", buttons.Contains(pbOutline));
  show("PageSettingsB", buttons.Contains(pbPageSetup));
  show("DesignerB", buttons.Contains(pbEdit));
  // The separator stands as long as a button of either kind is shown beside it.
  show("Sep2", buttons.Contains(pbPageSetup) || buttons.Contains(pbEdit));
  for (const char *name : {"FirstB", "PriorB", "NextB", "LastB", "Sep4", "Sep5"})
    show(name, buttons.Contains(pbNavigator));
  show("CancelB", !buttons.Contains(pbNoClose));
  show("PdfB", false);
  show("EmailB", false);
  toolBar_->setToolButtonStyle(options.ShowCaptions() ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);

  // Emptied first, or a second call would list the filters twice and could keep a quick PDF filter
  // that is no longer registered.
  exportMenu_->clear();
  pdfFilter_ = nullptr;
  TqlxExportFilterCollection &registry = ExportFilterRegistry();
  for (int i = 0; i < registry.Count(); ++i) {
    TqlxCustomExportFilter *filter = registry.GetItem(i).Filter;
    if (!filter || filter == DotMatrixExport())
      continue;
    // The entry keeps the registry index, not its place in the menu, because skipped filters make
    // the two differ: with the dot-matrix export at index 0, the first entry runs index 1.
    exportMenu_->addAction(filter->FilterDescription() + "...", this, [this, i] { ExportClick(i); });
    if (filter->ClassName() == "TqlxPDFExport") {
      pdfFilter_ = filter;
      show("PdfB", buttons.Contains(pbExportQuick));
    }
  }
  // Only the dot-matrix export registered (or none): nothing to offer.
  show("ExportB", buttons.Contains(pbExport) && !exportMenu_->isEmpty());

  if (!report->ReportOptions()->Name().isEmpty())
    setWindowTitle(report->ReportOptions()->Name());
  BuildRightMenu();
  UpdateControls();
}

// Keeps the three drill-down items and rebuilds the rest from the toolbar. The copies reflect the
// toolbar's visibility and the export menu at this moment, so it has to run again when either
// changes.
void TqlxPreviewForm::BuildRightMenu() {
  const QList<QAction *> fixed = {collapseItem_, expandItem_, rightSeparator_};
  for (QAction *action : rightMenu_->actions())
    if (!fixed.contains(action)) {
      rightMenu_->removeAction(action);
      // Freed only when control is back in the event loop, so an entry still sending its signal is
      // not destroyed under it.
      action->deleteLater();
    }
  // Copying ends at the second separator, Sep2, so the menu holds the file, export, search and
  // zoom commands but no side pane, page setup or navigation. Separators count even when hidden,
  // which keeps that end fixed.
  int separators = 0;
  for (QAction *action : toolBar_->actions()) {
    if (action->isSeparator()) {
      if (++separators == 2)
        break;
      rightMenu_->addSeparator();
      continue;
    }
    // Embedded controls drop out here: the zoom box's action was given no object name, so the
    // lookup in actions_ fails.
    if (action->isCheckable() || !action->isVisible() || action->toolTip().isEmpty() || actions_.count(action->objectName()) == 0)
      continue;
    QAction *entry = rightMenu_->addAction(action->icon(), action->toolTip());
    // The entry triggers the toolbar action instead of repeating its handler. Its enabled state is
    // set once by hand below, because the signal reports only later changes.
    QObject::connect(entry, &QAction::triggered, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, entry, &QAction::setEnabled);
    entry->setEnabled(action->isEnabled());
    if (QMenu *menu = action->menu()) {
      QMenu *copy = new QMenu(rightMenu_);
      for (QAction *item : menu->actions()) {
        QAction *copied = copy->addAction(item->text());
        QObject::connect(copied, &QAction::triggered, item, &QAction::trigger);
      }
      entry->setMenu(copy);
    }
  }
}

void TqlxPreviewForm::UpdateControls() {
  TqlxReport *report = Report();
  const bool idle = !preview_->Building();
  const bool ready = idle && preview_->PageCount() > 0;
  // FindB gets the general state here and a stricter one below, so the order of these steps
  // matters.
  for (const char *name : {"PrintB", "OpenB", "SaveB", "ExportB", "PdfB", "EmailB", "FindB"})
    actions_.at(name)->setEnabled(ready);
  // The dialogs come from the program; without one the command cannot run.
  actions_.at("FindB")->setEnabled(ready && bool(PreviewDialogs().Search));
  actions_.at("PageSettingsB")->setEnabled(ready && bool(PreviewDialogs().PageSettings));
  // Without a designer class the program has no designer to edit in.
  actions_.at("DesignerB")->setEnabled(idle && report && report->PreviewOptions()->AllowEdit() && DesignerFormClass());
  // The report's objects are searched only when no build runs. Without drill-down groups the items
  // are hidden rather than greyed out.
  const bool drillDown = idle && HasDrillDownGroups(report);
  for (QAction *item : {collapseItem_, expandItem_, rightSeparator_})
    item->setVisible(drillDown);
}

void TqlxPreviewForm::PageChanged(int page) {
  TqlxCustomPreviewPages *pages = preview_->PreviewPages();
  const int count = preview_->PageCount();
  // Before the final pass the total is not settled, so the panel shows the number of pages made so
  // far instead of "page of total".
  if (pages && pages->Engine() && !pages->Engine()->FinalPass() && preview_->Building())
    panels_[0]->setText(Res("clFirstPass") + ' ' + QString::number(count));
  else
    panels_[0]->setText(qlxResources().FormatText("clPageOf", {TVarRec(page), TVarRec(count)}));
  // A build reports the same page again and again: a number being typed, or
  // selected to be typed over, stays until the page shown changes.
  const QString number = QString::number(page);
  // With page 3 shown and "1" typed on the way to "12", another report of page 3 leaves the box
  // alone, while a report of page 4 overwrites it. Equal text is not set again, which would drop a
  // selection.
  if (pageEdit_->text() != number && (!pageEdit_->isModified() || page != shownPage_))
    pageEdit_->setText(number);
  shownPage_ = page;
}

void TqlxPreviewForm::UpdateZoomText() {
  // A build lays the pages out again and again at the same zoom: a zoom being
  // typed, or selected to be typed over, stays until the zoom changes.
  // (The box's completion of a typed zoom clears the edit's modified flag, so
  // typing shows as a text other than the one the box was given.)
  const QString text = ZoomText(preview_->Zoom());
  // With "100%" given to the box and "15" typed, another call at 100% counts as typing and changes
  // nothing. Once the zoom is 125%, the new text differs from shownZoom_ and replaces what was
  // typed.
  const bool typing = text == shownZoom_ && zoomBox_->lineEdit()->text() != shownZoom_;
  shownZoom_ = text;
  if (typing || (zoomBox_->lineEdit()->text() == text && zoomBox_->lineEdit()->hasSelectedText()))
    return;
  if (zoomBox_->lineEdit()->text() != text)
    zoomBox_->setEditText(text);
  // A zoom too long for the narrow box shows its leading digits rather than
  // its last ones, which would read as a different zoom ("000%").
  zoomBox_->lineEdit()->setCursorPosition(0);
}

// Takes a chosen entry with its index or typed text with -1. Clearing shownZoom_ makes the delayed
// UpdateZoomText see no typing in progress, so it can replace the confirmed text.
void TqlxPreviewForm::ApplyZoomText(const QString &text, int index) {
  // Confirmed: the box shows the zoom in effect again.
  shownZoom_.clear();
  preview_->setFocus();
  if (index == 6) {
    preview_->SetZoomMode(zmPageWidth);
  } else if (index == 7) {
    preview_->SetZoomMode(zmWholePage);
  } else if (const std::optional<double> zoom = ParseZoomText(text)) {
    preview_->SetZoom(*zoom);
  } else if (!QString(text).remove('%').trimmed().isEmpty()) {
    // Reached only if something is left besides percent signs and blanks: "abc%" gives the error,
    // while "%" or an empty box quietly gets the current zoom back.
    ShowErrorBox(QStringLiteral("'%1' is not a valid floating point value").arg(text));
  }
  // The box shows the zoom in effect once the choice has been handled.
  QTimer::singleShot(0, this, [this] { UpdateZoomText(); });
}

void TqlxPreviewForm::ApplyPageText(const QString &text) {
  // Confirmed: the box shows the page gone to again.
  pageEdit_->setModified(false);
  bool ok = false;
  // The validator allows at most nine digits, and 999999999 fits an int, so among typed texts only
  // an empty box fails. The focus then stays in the box for another try.
  const int page = text.trimmed().toInt(&ok);
  if (!ok) {
    ShowErrorBox(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return;
  }
  preview_->GoToPage(page);
  preview_->setFocus();
}

// Shared by the toolbar button and Escape. Closing can still be refused by closeEvent, for
// instance during an export.
void TqlxPreviewForm::CancelOrClose() {
  if (preview_->Building())
    preview_->CancelBuild();
  else
    close();
}

void TqlxPreviewForm::ToggleFullScreen() {
  fullScreen_ = !fullScreen_;
  if (fullScreen_) {
    // Taken before showFullScreen changes it, so a maximized window comes back maximized.
    savedState_ = windowState();
    toolBar_->hide();
    statusBar()->hide();
    showFullScreen();
  } else {
    setWindowState(savedState_);
    toolBar_->show();
    statusBar()->show();
  }
}

void TqlxPreviewForm::ExportClick(int index) {
  TqlxExportFilterCollection &registry = ExportFilterRegistry();
  // The registry can have shrunk since the menu was filled, so an index past its end does nothing.
  if (index < registry.Count())
    preview_->RunExport(registry.GetItem(index).Filter);
}

// Sets the state on the groups and rebuilds, since the pages already prepared do not change by
// themselves. Refused during a build, which is still using those groups.
void TqlxPreviewForm::CollapseOrExpand(bool expand) {
  TqlxReport *report = Report();
  if (!report || preview_->Building())
    return;
  preview_->Lock();
  for (TqlxComponent *object : report->AllObjects())
    if (auto *group = dynamic_cast<TqlxGroupHeader *>(object); group && group->DrillDown())
      group->SetExpandDrillDown(expand);
  // Emptied before the rebuild, so that no entry from before the change has a part in it.
  report->DrillState().clear();
  preview_->Rebuild();
  if (!expand)
    preview_->ScrollToPage(1, 0);
}

// A report without a settings store is a normal case: the window then keeps the size and position
// the constructor gave it.
void TqlxPreviewForm::RestoreLayout() {
  TqlxReport *report = Report();
  std::unique_ptr<TCustomIniFile> store = report ? report->OpenSettingsStore() : nullptr;
  if (!store)
    return;
  // The window shows itself when the report asks for it.
  RestoreFormLayout(*store, *this, true);
  RestoreToolbarLayout(*store, *toolBar_);
}

void TqlxPreviewForm::SaveLayout() {
  TqlxReport *report = Report();
  std::unique_ptr<TCustomIniFile> store = report ? report->OpenSettingsStore() : nullptr;
  if (!store)
    return;
  // Full screen hides the bars for the moment only.
  if (fullScreen_) {
    // The bars must be visible before their state is stored, or the next window would open without
    // them. They are not hidden again, as this runs while closing.
    toolBar_->show();
    statusBar()->show();
  }
  SaveFormLayout(*store, *this);
  SaveToolbarLayout(*store, *toolBar_);
  store->UpdateFile();
}

void TqlxPreviewForm::closeEvent(QCloseEvent *event) {
  // A build, a print, an export or the designer still uses the window's pages.
  if (preview_->Building() || preview_->Busy()) {
    event->ignore();
    return;
  }
  event->accept();
  // A layout that cannot be saved is reported but does not keep the window open, and the exception
  // must not leave a Qt event handler.
  try {
    SaveLayout();
  } catch (const std::exception &e) {
    ShowErrorBox(QString::fromUtf8(e.what()));
  }
  // Comes after saving, because ShowModal returns to its caller soon after, and that caller may
  // free the window.
  if (modalLoop_)
    modalLoop_->quit();
}

bool TqlxPreviewForm::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::Wheel) {
    auto *target = qobject_cast<QWidget *>(watched);
    // The filter sees the whole application's events. Wheel turns over other windows, or sent to
    // objects that are not widgets, give false here and go on as usual.
    return target && target->window() == this && WheelEvent(target, static_cast<QWheelEvent *>(event));
  }
  if (event->type() == QEvent::MouseButtonRelease && watched == designerButton_ &&
      static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
    hiddenMenu_->popup(designerButton_->mapToGlobal(QPoint(0, 0)));
    // Swallows the release, so the button does not handle it too.
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// True means the event is used up. A purely horizontal turn has a vertical delta of 0 and goes on
// to the control under the pointer.
bool TqlxPreviewForm::WheelEvent(QWidget *target, QWheelEvent *event) {
  const int delta = event->angleDelta().y();
  if (delta == 0)
    return false;
  const bool zoomKey = event->modifiers() & Qt::ControlModifier;
  // The side pane scrolls itself; only zooming reaches the pages from there.
  const QWidget *panes[] = {preview_->OutlineTree(), preview_->Thumbnails()};
  // The test covers the pane and the widgets inside it, since the event usually arrives at an
  // inner one. With Ctrl held the loop lets it through and the pages zoom.
  for (const QWidget *pane : panes)
    if (!zoomKey && (target == pane || pane->isAncestorOf(target)))
      return false;
  preview_->MouseWheelScroll(delta, false, zoomKey);
  event->accept();
  return true;
}

// Sees only keys that the focused control did not use. Escape acts the same in full screen: it
// cancels or closes and does not return to the normal window.
void TqlxPreviewForm::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
  case Qt::Key_Escape:
    CancelOrClose();
    return;
  case Qt::Key_F11:
    ToggleFullScreen();
    return;
  case Qt::Key_F1:
    qlxResources().Help(QStringLiteral("TqlxPreviewForm"));
    return;
  default:
    QMainWindow::keyPressEvent(event);
  }
}

void TqlxPreviewForm::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  // The 200 is the fixed width of the first panel; the other two share the rest. A status bar 800
  // wide leaves 300 each, giving 296 and 276, and the space kept back serves the gaps and the size
  // grip. Below 200 the result turns negative, so it is held at 0.
  const int rest = (statusBar()->width() - 200) / 2;
  panels_[1]->setFixedWidth(std::max(0, rest - 4));
  panels_[2]->setFixedWidth(std::max(0, rest - 24));
}

void TqlxPreviewForm::contextMenuEvent(QContextMenuEvent *event) {
  rightMenu_->popup(event->globalPos());
}
