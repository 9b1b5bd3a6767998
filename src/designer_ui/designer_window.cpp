// The designer's main window and its sheet widget.
#include "designer_ui/designer_window.h"
#include "designer_ui/page_tab_drag.h"

#include "designer/workspace/workspace_painter.h"
#include "designer/commands/dialog_commands.h"
#include "designer/workspace/workspace_objects.h"
#include "designer_ui/code/code_page.h"
#include "designer_ui/code/syntax_memo.h"
#include "designer_ui/code/watch_form.h"
#include "designer_ui/designer_form.h"
#include "designer_ui/dialogs/designer_options_dialog.h"
#include "designer_ui/dialogs/highlight_editor.h"
#include "designer_ui/dialogs/page_editor_dialog.h"
#include "designer_ui/dialogs/report_data_dialog.h"
#include "designer_ui/dialogs/report_settings_dialog.h"
#include "designer_ui/dialogs/style_editor_dialog.h"
#include "designer_ui/dialogs/variables_editor_dialog.h"
#include "designer_ui/wizards/new_item_form.h"
#include "designer_ui/palette/palette_toolbar.h"
#include "engine_ui/controls/silent_teardown.h"
#include "designer_ui/palette/wizard_toolbar.h"
#include "designer_ui/rulers/ruler_feed.h"
#include "designer_ui/rulers/scroll_box.h"
#include "designer_ui/toolbars/format_toolbars.h"
#include "designer_ui/toolbars/toolbar_gradient.h"
#include "designer_ui/trees/data_tree_form.h"
#include "designer_ui/trees/field_drop_target.h"
#include "designer_ui/trees/report_tree_form.h"
#include "designer_ui/workspace_views.h"
#include "designer_ui/inspector/object_inspector.h"
#include "designer/inspector/property_editor.h"
#include "designer_ui/language_menu.h"
#include "engine_ui/dialogs/search_dialog.h"
#include "export_ui/export_dialog_parts.h"
#include "platform/graphics/image_list.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/qt_surface.h"
#include "platform/rtl/exceptions.h"
#include "report/data/report_data_sets.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/resources/resources.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QScopeGuard>
#include <QTimer>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace qlx::designer_ui {

namespace {

// The sheet keeps this many pixels around the paper.
constexpr int SheetOrigin = 10;

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {}) {
  TShiftState shift;
  if (modifiers & Qt::ShiftModifier)
    shift.Include(ssShift);
  if (modifiers & Qt::ControlModifier)
    shift.Include(ssCtrl);
  if (modifiers & Qt::AltModifier)
    shift.Include(ssAlt);
  if (buttons & Qt::LeftButton)
    shift.Include(ssLeft);
  if (buttons & Qt::RightButton)
    shift.Include(ssRight);
  return shift;
}

// A status panel holds one line.
QString OneLine(QString text) {
  text.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
  return text.trimmed();
}

TMouseButton ButtonOf(Qt::MouseButton button) {
  return button == Qt::RightButton ? mbRight : button == Qt::MiddleButton ? mbMiddle : mbLeft;
}

// Model errors end here with a message instead of reaching the event loop.
template <typename F> void Guarded(QWidget *parent, F work) {
  try {
    work();
  } catch (const std::exception &error) {
    QMessageBox::warning(parent, "Designer", QString::fromUtf8(error.what()));
  }
}

} // namespace

// --- Status bar panels -------------------------------------------------------------------------------------

TUnitsLabel::TUnitsLabel(QWidget *parent, std::function<void()> onDoubleClick)
    : QLabel(parent), onDoubleClick_(std::move(onDoubleClick)) {}

void TUnitsLabel::mouseDoubleClickEvent(QMouseEvent *) {
  if (onDoubleClick_)
    onDoubleClick_();
}

TCoordinatesPanel::TCoordinatesPanel(QWidget *parent) : QWidget(parent) {
  setObjectName("CoordinatesPanel");
  setMinimumSize(230, 16);
}

void TCoordinatesPanel::SetTexts(const QString &position, const QString &size, const QString &scale) {
  if (position == position_ && size == size_ && scale == scale_)
    return;
  position_ = position;
  size_ = size;
  scale_ = scale;
  // The panel widens rather than cut off a long size.
  setMinimumWidth(std::max(230, SecondLeft() + 20 + fontMetrics().horizontalAdvance(scale_.isEmpty() ? size_ : scale_)));
  update();
}

int TCoordinatesPanel::SecondLeft() const {
  // 110 pixels in, or further right where the position's text needs the room.
  return std::max(110, 20 + fontMetrics().horizontalAdvance(position_) + 8);
}

void TCoordinatesPanel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  const int baseline = (height() + fontMetrics().ascent() - fontMetrics().descent()) / 2;
  const int imageTop = (height() - 16) / 2;
  const TImageList &images = qlxResources().DesgnButtonsList();
  if (!position_.isEmpty()) {
    painter.drawPixmap(2, imageTop, ImageListIcon(images, 62).pixmap(16, 16));
    painter.drawText(20, baseline, position_);
  }
  const int second = SecondLeft();
  if (!scale_.isEmpty()) {
    painter.drawText(second, baseline, scale_);
  } else if (!size_.isEmpty()) {
    painter.drawPixmap(second, imageTop, ImageListIcon(images, 63).pixmap(16, 16));
    painter.drawText(second + 20, baseline, size_);
  }
}

// --- Sheet -------------------------------------------------------------------------------------------------

TSheetWidget::TSheetWidget(TqlxDesignerForm &form, QWidget *parent) : QWidget(parent), form_(form) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QPoint TSheetWidget::WorkspaceOrigin() const {
  const TqlxDesignerWorkspace &ws = form_.Workspace();
  return {SheetOrigin + int(std::nearbyint(ws.Margins()[0] * ws.Scale())),
          SheetOrigin + int(std::nearbyint(ws.Margins()[1] * ws.Scale()))};
}

void TSheetWidget::UpdateSize() {
  const TqlxDesignerWorkspace &ws = form_.Workspace();
  resize(int(std::nearbyint(ws.PageWidth() * ws.Scale())) + 2 * SheetOrigin,
         int(std::nearbyint(ws.PageHeight() * ws.Scale())) + 2 * SheetOrigin);
  update();
}

void TSheetWidget::paintEvent(QPaintEvent *) {
  TqlxDesignerWorkspace &ws = form_.Workspace();
  QImage image(size(), QImage::Format_RGB32);
  image.fill(palette().color(QPalette::Dark));
  {
    TCanvas canvas(MakeImageSurface(&image));
    const int paperWidth = width() - 2 * SheetOrigin, paperHeight = height() - 2 * SheetOrigin;
    QImage paper(paperWidth, paperHeight, QImage::Format_RGB32);
    TCanvas paperCanvas(MakeImageSurface(&paper));
    PaintMargins(paperCanvas, ws, paperWidth, paperHeight);
    QImage area(std::max(1, ws.WorkspaceWidth()), std::max(1, ws.WorkspaceHeight()), QImage::Format_RGB32);
    TCanvas areaCanvas(MakeImageSurface(&area));
    try {
      PaintWorkspace(areaCanvas, ws);
    } catch (const std::exception &) {
      // A half-drawn object leaves the rest of the sheet drawn.
    }
    areaCanvas.ReleaseSurface();
    paperCanvas.ReleaseSurface();
    QPainter painter(&image);
    painter.drawImage(SheetOrigin, SheetOrigin, paper);
    painter.drawImage(WorkspaceOrigin(), area);
  }
  QPainter(this).drawImage(0, 0, image);
}

void TSheetWidget::FollowCursor() {
  switch (form_.Workspace().Cursor()) {
  case wcSizeNWSE:
    setCursor(Qt::SizeFDiagCursor);
    break;
  case wcSizeNESW:
    setCursor(Qt::SizeBDiagCursor);
    break;
  case wcSizeWE:
    setCursor(Qt::SizeHorCursor);
    break;
  case wcSizeNS:
    setCursor(Qt::SizeVerCursor);
    break;
  case wcCross:
    setCursor(Qt::CrossCursor);
    break;
  case wcSplitH:
    setCursor(Qt::SplitHCursor);
    break;
  case wcSplitV:
    setCursor(Qt::SplitVCursor);
    break;
  case wcText:
    setCursor(Qt::IBeamCursor);
    break;
  case wcHand:
    setCursor(form_.Workspace().IsMouseDown() ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    break;
  case wcZoom:
  case wcFormat:
    setCursor(Qt::PointingHandCursor);
    break;
  default:
    unsetCursor();
  }
}

void TSheetWidget::mousePressEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint() - WorkspaceOrigin();
  Guarded(this, [&] {
    form_.Workspace().MouseDown(ButtonOf(event->button()), ShiftOf(event->modifiers(), event->buttons()), p.x(),
                                p.y());
  });
  setFocus();
}

void TSheetWidget::mouseMoveEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint() - WorkspaceOrigin();
  Guarded(this, [&] { form_.Workspace().MouseMove(ShiftOf(event->modifiers(), event->buttons()), p.x(), p.y()); });
  FollowCursor();
}

void TSheetWidget::mouseReleaseEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint() - WorkspaceOrigin();
  Guarded(this, [&] {
    form_.Workspace().MouseUp(ButtonOf(event->button()), ShiftOf(event->modifiers()), p.x(), p.y());
  });
  FollowCursor();
}

void TSheetWidget::mouseDoubleClickEvent(QMouseEvent *event) {
  const QPoint p = event->position().toPoint() - WorkspaceOrigin();
  // The event stands for the double click's second press: the workspace
  // takes that press as the end of the double click, not a later one. The
  // focus stays where the double click's editing put it.
  Guarded(this, [&] {
    form_.Workspace().DblClick();
    form_.Workspace().MouseDown(ButtonOf(event->button()), ShiftOf(event->modifiers(), event->buttons()), p.x(),
                                p.y());
  });
}

void TSheetWidget::keyPressEvent(QKeyEvent *event) {
  Guarded(this, [&] { form_.Workspace().KeyDown(event->key(), ShiftOf(event->modifiers())); });
  FollowCursor();
}

void TSheetWidget::keyReleaseEvent(QKeyEvent *event) {
  // A held key is one change: only its last release ends it.
  if (event->isAutoRepeat())
    return;
  Guarded(this, [&] { form_.Workspace().KeyUp(event->key(), ShiftOf(event->modifiers())); });
}

void TSheetWidget::wheelEvent(QWheelEvent *event) {
  if (!(event->modifiers() & Qt::ControlModifier)) {
    event->ignore();
    return;
  }
  if (event->angleDelta().y() != 0)
    Guarded(this, [&] { form_.WheelZoom(event->angleDelta().y() > 0 ? 1 : -1); });
  event->accept();
}

void TSheetWidget::leaveEvent(QEvent *) {
  Guarded(this, [&] { form_.Workspace().MouseLeft(); });
}

// --- Window ------------------------------------------------------------------------------------------------

TDesignerWindow::~TDesignerWindow() {
  // The inspector's edit box commits its typing when it loses the focus, which
  // closing the window takes from it: no longer into this window.
  inspector_->OnModify = nullptr;
  inspector_->OnSelectionChanged = nullptr;
  form_.Workspace().OnEdit = nullptr;
  form_.Finder().OnScriptMatch = nullptr;
  form_.Finder().OnScriptReplace = nullptr;
  SilenceChildren(*this);
}

TDesignerWindow::TDesignerWindow(TqlxDesignerForm &form) : form_(form) {
  // Before any text is set: the window opens in the language chosen last
  // (a file that cannot be read says so and leaves the texts as they are).
  Guarded(this, [] { LoadRememberedLanguage(); });
  setObjectName("TqlxDesignerForm");
  setWindowTitle("Designer");
  setDockOptions(QMainWindow::AllowTabbedDocks | QMainWindow::AnimatedDocks);
  BuildToolbar();
  formatBars_ = new TFormatToolbars(form_, *this);
  formatBars_->OnChanged = [this] { RefreshControls(); };
  formatBars_->HighlightEditor = [this](TqlxMemoView &memo) { return EditHighlight(&form_, memo, this); };
  auto *standard = findChild<QToolBar *>("StandardTB");
  formatBars_->AddGridButtons(*standard, standard->actions().constLast());
  palette_ = new TPaletteToolBar(form_, this);
  addToolBar(Qt::LeftToolBarArea, palette_);
  AddExtraToolsBar(form_, *this);
  PaintToolbarGradients(*this);

  auto *central = new QWidget(this);
  auto *layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  tabs_ = new QTabBar(central);
  tabs_->setObjectName("PageTabs");
  tabs_->setDrawBase(true);
  tabs_->setExpanding(false);
  tabs_->setMovable(true);
  layout->addWidget(tabs_);
  auto *stack = new QStackedWidget(central);
  scrollPanel_ = new TqlxScrollBoxPanel(stack);
  // The page is drawn left to right in every language; its rulers and scroll
  // box must not be mirrored around it, or the rulers leave the page's edges.
  scrollPanel_->setLayoutDirection(Qt::LeftToRight);
  scroll_ = scrollPanel_->ScrollBox();
  scroll_->setBackgroundRole(QPalette::Dark);
  sheet_ = new TSheetWidget(form_, scroll_);
  scroll_->setWidget(sheet_);
  // Beside a page zoomed out, Ctrl and the wheel zoom as they do on it.
  scrollPanel_->ScrollBox()->OnCtrlWheel = [this](int notches) { Guarded(this, [&] { form_.WheelZoom(notches); }); };
  ConnectRulers(form_, *scrollPanel_, *sheet_);
  codeHost_ = new TqlxCodePage(form_, *this, stack);
  auto *code = codeHost_->Memo();
  codePage_ = code;
  stack->addWidget(scrollPanel_);
  stack->addWidget(codeHost_);
  layout->addWidget(stack, 1);
  setCentralWidget(central);

  // The tool windows dock here as later parts of the designer add them.
  auto *inspectorDock = new QDockWidget(this);
  inspectorDock->setObjectName("LeftDockSite1");
  inspectorDock->setWindowTitle("Object Inspector");
  inspectorDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  inspector_ = new TqlxObjectInspector(&form_, inspectorDock);
  inspector_->setObjectName("ObjectInspector");
  inspectorDock->setWidget(inspector_);
  inspectorDock->setMinimumWidth(180);
  addDockWidget(Qt::LeftDockWidgetArea, inspectorDock);
  reportTree_ = new TqlxReportTreeForm(form_, this);
  addDockWidget(Qt::LeftDockWidgetArea, reportTree_);
  splitDockWidget(reportTree_, inspectorDock, Qt::Vertical);
  dataTree_ = new TqlxDataTreeForm(form_.Report(), this);
  dataTree_->ShowOptions();
  addDockWidget(Qt::RightDockWidgetArea, dataTree_);
  AcceptFieldDrops(form_, *sheet_);
  // Without data sets a double click leads to where they are chosen.
  dataTree_->OnDblClick = [this] {
    // On the code page the item's text goes into the script at the caret.
    if (!form_.Page() && !dataTree_->InsertText().isEmpty()) {
      codePage_->Model().PasteText(dataTree_->InsertText());
      codePage_->setFocus();
      return;
    }
    if (form_.Report() && form_.Report()->DataSets().Count() == 0)
      Guarded(this, [&] { RunCommand(dcReportData); });
  };
  // Wide enough for the property names a report page has.
  resizeDocks({inspectorDock, dataTree_}, {240, 160}, Qt::Horizontal);
  resizeDocks({reportTree_, inspectorDock}, {200, 400}, Qt::Vertical);
  inspector_->OnModify = [this] {
    inspectorModifying_ = true;
    Guarded(this, [&] { form_.ObjectModified(TqlxDesignerController::lmInspector); });
    inspectorModifying_ = false;
  };
  // An event row's Edit may show the code page, whose selection would empty
  // the inspector under the row still being run: the inspector takes the code
  // page's (empty) selection once it has finished, and the code keeps the focus.
  inspector_->SetEventHandlerEditor([this](TqlxPropertyEditor &editor) {
    inspectorModifying_ = true;
    const auto done = qScopeGuard([this] {
      inspectorModifying_ = false;
      QTimer::singleShot(0, this, [this] {
        RefreshInspector();
        if (!form_.Page())
          codePage_->setFocus();
      });
    });
    return editor.Edit();
  });
  inspector_->OnSelectionChanged = [this] {
    Guarded(this, [&] {
      std::vector<TqlxComponent *> &selection = form_.SelectedObjects();
      selection.clear();
      for (TObject *object : inspector_->SelectedObjects())
        if (auto *component = dynamic_cast<TqlxComponent *>(object))
          selection.push_back(component);
      form_.SelectionChanged(TqlxDesignerController::lmInspector);
    });
  };

  unitsLabel_ = new TUnitsLabel(this, [this] {
    Guarded(this, [&] {
      if (form_.CycleUnits())
        RefreshPage();
    });
  });
  unitsLabel_->setObjectName("UnitsPanel");
  unitsLabel_->setMinimumWidth(75);
  statusBar()->addWidget(unitsLabel_);
  coordinates_ = new TCoordinatesPanel(this);
  statusBar()->addWidget(coordinates_);
  info_ = new QLabel(this);
  info_->setMinimumWidth(50);
  statusBar()->addWidget(info_, 1);

  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (refreshingTabs_)
      return;
    // A dragged tab moves the shown page's tab to another place: the same
    // page stays, and the bar keeps its tabs while it carries one. (Tabs are
    // told apart by their texts, which name one page each.)
    if (const QString shown = form_.TabTexts().value(form_.TabIndex());
        index >= 0 && tabs_->tabText(index) == shown && form_.TabTexts().count(shown) == 1)
      return;
    Guarded(this, [&] {
      if (!form_.SelectTab(index))
        RefreshTabs();
    });
  });
  // The tab bar moves a dragged tab itself; the controller decides and the
  // tabs are rebuilt from it once the drag is over.
  auto *tabDrag = new TPageTabDrag(tabs_, [this](std::optional<std::pair<int, int>> move) {
    Guarded(this, [&] {
      if (!move || !form_.MoveTab(move->first, move->second))
        RefreshTabs();
    });
  });
  connect(tabs_, &QTabBar::tabMoved, this, [this, tabDrag] {
    if (!refreshingTabs_)
      tabDrag->Moved();
  });
  code->OnChangeText = [this, code] {
    form_.ScriptEdited(code->Model().Lines());
    if (!form_.Page())
      actions_[dcUndo]->setEnabled(code->Model().UndoCount() > 0);
  };
  // The question about a replacement is asked with its match in view, and the
  // replacement is an edit of the editor, which its Undo takes back.
  form_.Finder().OnScriptMatch = [this](int start, int length) { SelectInCode(start, length); };
  form_.Finder().OnScriptReplace = [code](const QString &replacement, bool joinLast) {
    if (joinLast)
      code->Model().InsertTextIntoLastStep(replacement);
    else
      code->Model().PasteText(replacement);
  };
  codeHost_->OnShowCodePage = [this] {
    if (!form_.Page())
      return;
    form_.SetPage(nullptr);
    RefreshTabs();
    RefreshPage();
  };
  codeHost_->OnStateChanged = [this] { RefreshControls(); };
  codeHost_->OnScriptReplaced = [this] { ShowScript(); };
  codeHost_->OnBeforeRun = [this] { inspector_->CommitEdit(); };
  code->OnChangePos = [this] { ShowCaretPosition(); };
  BuildToolbarsMenu();
  clipboardTimer_ = new QTimer(this);
  clipboardTimer_->setInterval(1000);
  connect(clipboardTimer_, &QTimer::timeout, this, [this] { RefreshPaste(); });
  ConnectWorkspaceViews(form_, *this);
  resize(1000, 720);
  // Keys go to the page from the start, not to the zoom box.
  sheet_->setFocus();
}

bool TDesignerWindow::RunOnCodePage(TqlxDesignerCommandId id) {
  if (form_.Page())
    return false;
  switch (id) {
  case dcUndo: codePage_->Model().UndoEdit(); return true;
  case dcCut: codePage_->Model().CutToClipboard(); return true;
  case dcCopy: codePage_->Model().CopyToClipboard(); return true;
  case dcPaste: codePage_->Model().PasteFromClipboard(); return true;
  case dcSelectAll: codePage_->Model().SelectAll(); return true;
  default: return false;
  }
}

void TDesignerWindow::ShowCodeMatch() {
  if (form_.Page())
    return;
  if (form_.Finder().SelectionStart() >= 0)
    SelectInCode(form_.Finder().SelectionStart(), form_.Finder().SelectionLength());
}

void TDesignerWindow::SelectInCode(int start, int length) {
  ShowScript();
  qlx::designer::TqlxSyntaxMemoModel &model = codePage_->Model();
  const qlx::designer::TqlxTextPos from = model.PosOfOffset(start, 1);
  const qlx::designer::TqlxTextPos to = model.PosOfOffset(start + length, 1);
  model.SetCaret(from.column, from.line);
  model.SetSelection(from, to);
}

void TDesignerWindow::PlaceCodeCaret(int line, int column) {
  ShowScript();
  codePage_->Model().SetCaret(column, line);
  codePage_->update();
  codePage_->setFocus();
}

void TDesignerWindow::EditCode(const QStringList &lines) {
  if (codePage_->Model().Lines() == form_.ScriptLines())
    codePage_->Model().ReplaceLines(lines);
}

void TDesignerWindow::ShowCodeMessage(const QString &message) {
  ShowScript();
  codePage_->Model().SetMessageText(message);
  codePage_->update();
}

void TDesignerWindow::ShowScript() {
  // The editor keeps its caret and undo while it shows the script already.
  const QStringList &script = form_.ScriptLines();
  if (script == codePage_->Model().Lines() || (script == scriptShown_ && !codePage_->Model().Modified()))
    return;
  scriptShown_ = script;
  codePage_->AssignLines(script);
}

void TDesignerWindow::RunCommand(TqlxDesignerCommandId id) {
  if (RunOnCodePage(id)) {
    RefreshControls();
    return;
  }
  TqlxReportCommands &commands = form_.Commands();
  switch (id) {
  case dcNewReport: commands.NewReport(); break;
  case dcNewPage: commands.NewPage(); break;
  case dcNewDialog: commands.NewDialog(); break;
  case dcOpen: commands.OpenReport({}, true); break;
  case dcSave:
  case dcSaveAs:
    inspector_->CommitEdit();
    commands.SaveReport(id == dcSaveAs, true);
    break;
  case dcPreview:
    inspector_->CommitEdit();
    // While the debugger holds the script, Preview goes on with it.
    if (form_.DebuggerActive())
      codeHost_->Debugger().Run();
    else
      commands.PreviewReport();
    break;
  case dcExit: close(); break;
  case dcUndo: form_.Undo(); break;
  case dcRedo: form_.Redo(); break;
  case dcCut: form_.Cut(); break;
  case dcCopy: form_.Copy(); break;
  case dcPaste: form_.Paste(); break;
  case dcDelete: form_.DeleteSelection(); break;
  case dcDeletePage: commands.DeletePage(); break;
  case dcSelectAll: commands.SelectAll(); break;
  case dcBringToFront: commands.BringToFront(); break;
  case dcSendToBack: commands.SendToBack(); break;
  case dcFind:
  case dcReplace:
    if (auto choices = ShowSearchDialog(id == dcReplace, !form_.Page())) {
      const int from = !form_.Page() && !choices->FromBeginning ? codePage_->Model().OffsetOfPos(codePage_->Model().CaretPos(), 1) : 0;
      form_.Finder().Start(choices->Text, choices->ReplaceWith, id == dcReplace, choices->CaseSensitive, from);
      ShowCodeMatch();
    }
    break;
  case dcFindNext:
    form_.Finder().FindNext();
    ShowCodeMatch();
    break;
  default:
    // Styles the style editor changed show in the style list.
    if (TqlxDialogCommands(form_, dialogs_, &form_).Run(id) && id == dcReportStyles)
      formatBars_->RefreshStyles();
    break;
  }
  RefreshControls();
}

void TDesignerWindow::BuildMenus() {
  dialogs_.ReportData = [this](TqlxReport &report) { return ShowReportDataDialog(report, this); };
  dialogs_.PageSettings = [this](TqlxReportPage &page) { return ShowPageEditor(page, form_.Units(), this); };
  dialogs_.NewItem = [this] { ShowNewItemDialog(form_, form_.Commands(), this); };
  dialogs_.About = [this] { ShowAboutBox(this); };
  dialogs_.ReportOptions = [this](TqlxReport &report) { return ShowReportSettings(report, &form_, this); };
  dialogs_.Styles = [this](TqlxReport &report) { return ShowStyleEditor(report, this); };
  dialogs_.Variables = [this](TqlxReport &report) { return ShowVariablesEditor(report, this); };
  dialogs_.Connections = InstalledConnectionsDialog();
  dialogs_.DesignerOptions = [this](TqlxDesignerSettingsValues &values) {
    // Units and their grids stay as they are while a dialog page or a character grid shows.
    const TqlxGridKind grid = form_.Workspace().GridKind();
    const bool unitsEnabled = grid != gkDialog && grid != gkCharacters;
    return ShowDesignerOptions(values, unitsEnabled, CurrentDesigner() && CurrentDesigner()->Standalone(),
                               form_.Report(), this);
  };
  form_.SetDialogs(&dialogs_);
  for (const TqlxDesignerCommand &command : DesignerCommands()) {
    auto *action = new QAction(CommandCaption(command.Id), this);
    action->setObjectName(command.Name);
    action->setIcon(ImageListIcon(qlxResources().DesgnButtonsList(), command.Image));
    if (*command.Shortcut)
      action->setShortcut(QKeySequence(QString::fromLatin1(command.Shortcut)));
    const TqlxDesignerCommandId id = command.Id;
    connect(action, &QAction::triggered, this, [this, id] { Guarded(this, [&] { RunCommand(id); }); });
    actions_[id] = action;
  }
  for (const TqlxExtraCommandKey &key : ExtraCommandKeys())
    actions_[key.Id]->setShortcuts(actions_[key.Id]->shortcuts() << QKeySequence(QString::fromLatin1(key.Shortcut)));
  auto *showCode = new QAction(this);
  showCode->setShortcut(QKeySequence(QString::fromLatin1(ShowCodePageKey)));
  connect(showCode, &QAction::triggered, this, [this] {
    Guarded(this, [&] { form_.SelectTab(0); });
    RefreshControls();
  });
  addAction(showCode);
  actions_[dcShowRulers]->setCheckable(true);
  actions_[dcShowGuides]->setCheckable(true);
  auto fill = [&](QMenu *menu, const std::vector<std::optional<TqlxDesignerCommandId>> &items) {
    for (const auto &id : items) {
      if (!id)
        menu->addSeparator();
      else
        menu->addAction(actions_[*id]);
    }
  };
  const auto text = [](const char *key) { return qlxResources().Get(key); };
  fileMenu_ = menuBar()->addMenu(text("2378"));
  fill(fileMenu_, FileMenuCommands());
  // The recent files go between their own separator and the one above Exit.
  const QList<QAction *> fileItems = fileMenu_->actions();
  exitSeparator_ = fileItems.at(fileItems.indexOf(actions_[dcExit]) - 1);
  recentSeparator_ = fileMenu_->insertSeparator(exitSeparator_);
  recentSeparator_->setVisible(false);
  fill(menuBar()->addMenu(text("2379")), EditMenuCommands());
  fill(menuBar()->addMenu(text("2383")), ReportMenuCommands());
  QMenu *view = menuBar()->addMenu(text("2388"));
  toolbarsMenu_ = view->addMenu(text("2389"));
  fill(view, ViewMenuCommands());
  AddLanguageMenu(*view, [this] { ApplyUiTexts(); });
  fill(menuBar()->addMenu(text("2402")), HelpMenuCommands());
}

void TDesignerWindow::BuildToolbarsMenu() {
  // The caption's key and the toolbar or tool window it shows; those not built yet stay disabled.
  static const std::pair<const char *, const char *> entries[] = {
      {"2390", "StandardTB"},   {"2391", "TextTB"},        {"2392", "FrameTB"},
      {"2393", "AlignTB"},      {"2394", "ExtraToolsTB"},  {"2395", "LeftDockSite1"},
      {"2396", "qlxDataTreeForm"}, {"2397", "qlxReportTreeForm"}};
  for (const auto &[key, name] : entries) {
    QAction *action = toolbarsMenu_->addAction(qlxResources().Get(key));
    action->setCheckable(true);
    QWidget *target = findChild<QWidget *>(QString::fromLatin1(name));
    action->setEnabled(target != nullptr);
    if (!target)
      continue;
    if (QString::fromLatin1(name) == "LeftDockSite1")
      action->setShortcut(QKeySequence(Qt::Key_F11));
    connect(action, &QAction::triggered, target, &QWidget::setVisible);
    connect(toolbarsMenu_, &QMenu::aboutToShow, action, [action, target] { action->setChecked(target->isVisible()); });
  }
  // The shortcut works while the menu is closed.
  addActions(toolbarsMenu_->actions());
}

void TDesignerWindow::ApplyUiTexts() {
  const auto text = [](const char *key) { return qlxResources().Get(key); };
  for (auto &[id, action] : actions_)
    action->setText(CommandCaption(id));
  const QList<QAction *> menus = menuBar()->actions();
  const char *const menuKeys[] = {"2378", "2379", "2383", "2388", "2402"};
  for (int i = 0; i < std::min<int>(int(menus.size()), 5); ++i)
    menus[i]->setText(text(menuKeys[i]));
  toolbarsMenu_->setTitle(text("2389"));
  const QList<QAction *> toolbars = toolbarsMenu_->actions();
  for (int i = 0; i < int(toolbars.size()); ++i)
    toolbars[i]->setText(qlxResources().ResourceText(2390 + i));
  formatBars_->ApplyTexts();
  palette_->ApplyTexts();
  codeHost_->ApplyTexts();
  reportTree_->setWindowTitle(text("2200"));
  dataTree_->setWindowTitle(text("2100"));
}

void TDesignerWindow::RefreshPaste() {
  actions_[dcPaste]->setEnabled(CommandEnabled(form_, dcPaste, form_.Finder().Armed(), dialogs_));
}

void TDesignerWindow::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  clipboardTimer_->start();
}

void TDesignerWindow::RefreshRecentFiles() {
  TqlxRecentFiles &files = form_.Commands().RecentFiles();
  recentSeparator_->setVisible(!files.Empty());
  const QStringList entries = RecentFileMenuEntries(files);
  QStringList shown;
  for (QAction *action : recentActions_)
    shown << action->text();
  if (shown == entries)
    return;
  for (QAction *action : recentActions_) {
    fileMenu_->removeAction(action);
    // Later: the entry may be the one whose click led here.
    action->deleteLater();
  }
  recentActions_.clear();
  for (const QString &name : entries) {
    auto *action = new QAction(name, fileMenu_);
    fileMenu_->insertAction(exitSeparator_, action);
    connect(action, &QAction::triggered, this, [this, name] {
      Guarded(this, [&] {
        if (IsRestrictionAllowed(drDontLoadReport))
          form_.Commands().OpenReport(name, true);
      });
      RefreshControls();
    });
    recentActions_.push_back(action);
  }
}

QFont TDesignerWindow::CodeFont() const { return codePage_->Font(); }

void TDesignerWindow::SetCodeFont(const QString &name, int size) { codePage_->setFont(QFont(name, std::max(1, size))); }

void TDesignerWindow::BuildToolbar() {
  BuildMenus();
  auto *bar = addToolBar("Standard");
  bar->setObjectName("StandardTB");
  for (const auto &group : {std::vector{dcNewReport, dcOpen, dcSave, dcPreview},
                             {dcNewPage, dcNewDialog, dcDeletePage, dcPageSettings, dcVariables},
                             {dcCut, dcCopy, dcPaste}, {dcUndo, dcRedo}, {dcGroup, dcUngroup}}) {
    for (TqlxDesignerCommandId id : group)
      bar->addAction(actions_[id]);
    bar->addSeparator();
  }
  zoom_ = new QComboBox(bar);
  zoom_->setEditable(true);
  zoom_->addItems({"25%", "50%", "75%", "100%", "150%", "200%", qlxResources().Get("zmPageWidth"),
                   qlxResources().Get("zmWholePage")});
  zoom_->setMinimumContentsLength(6);
  bar->addWidget(zoom_);
  connect(zoom_, &QComboBox::activated, this, [this](int index) {
    Guarded(this, [&] {
      const QSize box = scroll_->viewport()->size();
      if (index == 6)
        form_.ZoomToPageWidth(box.width());
      else if (index == 7)
        form_.ZoomToWholePage(box.width(), box.height());
      else
        form_.ApplyZoomText(zoom_->itemText(index));
    });
    zoom_->setEditText(form_.ZoomText());
    sheet_->setFocus();
  });
  connect(zoom_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    Guarded(this, [&] { form_.ApplyZoomText(zoom_->currentText()); });
    zoom_->setEditText(form_.ZoomText());
    sheet_->setFocus();
  });
}

void TDesignerWindow::RefreshTabs() {
  refreshingTabs_ = true;
  while (tabs_->count() > 0)
    tabs_->removeTab(0);
  for (const QString &text : form_.TabTexts())
    tabs_->addTab(text);
  tabs_->setCurrentIndex(form_.TabIndex());
  // A tab bar that is not shown yet keeps its new height to itself, and a
  // layout that measured it empty (a stored window layout is restored before
  // the report's tabs exist) would keep it zero high.
  tabs_->updateGeometry();
  refreshingTabs_ = false;
  formatBars_->RefreshStyles();
}

void TDesignerWindow::RefreshPage() {
  auto *stack = static_cast<QStackedWidget *>(scrollPanel_->parentWidget());
  palette_->UpdateButtons();
  if (form_.Page()) {
    stack->setCurrentWidget(scrollPanel_);
    sheet_->UpdateSize();
    if (isVisible())
      sheet_->setFocus();
  } else {
    ShowScript();
    codeHost_->ShowLanguage();
    stack->setCurrentWidget(codeHost_);
    ShowCaretPosition();
  }
  refreshingTabs_ = true;
  if (tabs_->count() == form_.TabTexts().size())
    tabs_->setCurrentIndex(form_.TabIndex());
  refreshingTabs_ = false;
  ShowUnits();
  FeedRulers(form_, *scrollPanel_, *sheet_);
  RefreshDataTree();
  RefreshReportTree();
}

void TDesignerWindow::ShowUnits() {
  // The window may still be building its status bar.
  if (!unitsLabel_)
    return;
  static const char *const unitKeys[] = {"dsCm", "dsInch", "dsPix", "dsChars"};
  unitsLabel_->setText(qlxResources().Get(unitKeys[std::clamp(form_.Units(), 0, 3)]));
}

void TDesignerWindow::RefreshDataTree() { dataTree_->UpdateTrees(); }

void TDesignerWindow::RefreshReportTree() { reportTree_->Rebuild(); }

void TDesignerWindow::ClearTrees() {
  dataTree_->Clear();
  reportTree_->Clear();
}

void TDesignerWindow::ShowCaretPosition() {
  // The window may still be building its status bar.
  if (!coordinates_)
    return;
  const qlx::designer::TqlxTextPos caret = codePage_->Model().CaretPos();
  coordinates_->SetTexts(QString("%1; %2").arg(caret.line).arg(caret.column), {}, {});
}

void TDesignerWindow::RefreshStatus() {
  // On the code page the caret's place stands where an object's would.
  if (form_.Page()) {
    const TqlxStatusTexts &texts = form_.CurrentStatusTexts();
    coordinates_->SetTexts(texts.Position, texts.Size, texts.Scale);
  } else {
    ShowCaretPosition();
  }
  info_->setText(OneLine(form_.SelectionInfo()));
  FeedRulers(form_, *scrollPanel_, *sheet_);
}

void TDesignerWindow::RefreshControls() {
  for (auto &[id, action] : actions_)
    action->setEnabled(CommandEnabled(form_, id, form_.Finder().Armed(), dialogs_));
  if (!form_.Page())
    actions_[dcUndo]->setEnabled(codePage_->Model().UndoCount() > 0);
  actions_[dcConnections]->setVisible(CurrentDesigner() && CurrentDesigner()->Standalone());
  actions_[dcShowRulers]->setChecked(form_.ShowRulers());
  actions_[dcShowGuides]->setChecked(form_.Workspace().ShowGuides());
  // The designer options may have changed the units.
  ShowUnits();
  formatBars_->Refresh();
  reportTree_->SelectCurrent();
  dataTree_->SelectDataSetNode(form_.SelectedObjects());
  FeedRulers(form_, *scrollPanel_, *sheet_);
  zoom_->setEditText(form_.ZoomText());
  // Dialog and data pages are shown at their own size.
  const bool reportPage = form_.Page() && (PageKindOf(form_.Page()) == pkReport || PageKindOf(form_.Page()) == pkDotMatrix);
  zoom_->setEnabled(reportPage);
  if (form_.Report())
    setWindowTitle(form_.Commands().Caption());
  RefreshRecentFiles();
  info_->setText(OneLine(form_.SelectionInfo()));
  sheet_->update();
  RefreshInspector();
}

void TDesignerWindow::RefreshInspector() {
  // The inspector's own change is shown by the inspector; rebuilding its rows
  // now would pull the row being edited from under it.
  if (inspectorModifying_)
    return;
  std::vector<TObject *> objects(form_.Objects().begin(), form_.Objects().end());
  std::vector<TObject *> selection(form_.SelectedObjects().begin(), form_.SelectedObjects().end());
  // The selection first: after a deletion the inspector still shows the freed
  // objects, and refilling its list would look at them.
  inspector_->SetObjects(selection);
  if (objects != inspector_->Model().ObjectList())
    inspector_->SetObjectList(objects);
}

void TDesignerWindow::ForgetInspectedObjects() {
  inspector_->SetObjects({});
  inspector_->SetObjectList({});
}

void TDesignerWindow::closeEvent(QCloseEvent *event) {
  bool closes = true;
  Guarded(this, [&] { closes = form_.WindowCloseQuery(); });
  if (!closes) {
    event->ignore();
    return;
  }
  event->accept();
  clipboardTimer_->stop();
  form_.WindowClosed();
}

QPoint TDesignerWindow::ScrollPosition() const {
  return {scroll_->horizontalScrollBar()->value(), scroll_->verticalScrollBar()->value()};
}

void TDesignerWindow::SetScrollPosition(QPoint position) {
  scroll_->horizontalScrollBar()->setValue(position.x());
  scroll_->verticalScrollBar()->setValue(position.y());
}

} // namespace qlx::designer_ui
