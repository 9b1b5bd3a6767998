// The designer window as the report opens it.
#include "designer_ui/designer_form.h"

#include "designer_ui/code/code_page.h"
#include "designer_ui/code/watch_form.h"

#include "designer/settings/designer_component.h"
#include "designer_ui/designer_layout.h"
#include "designer_ui/dialogs/expression_editor.h"
#include "designer_ui/designer_window.h"
#include "designer_ui/trees/data_tree_form.h"
#include "designer_ui/trees/report_tree_form.h"
#include "designer_ui/inspector/object_inspector.h"
#include "platform/graphics/colors.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/ini_files.h"
#include "report/document/report.h"
#include "designer_ui/trees/data_tree_form.h"
#include "designer_ui/trees/report_tree_form.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <algorithm>
#include <QTabBar>
#include <QTimer>

using qlx::designer_ui::TDesignerWindow;

const TClassInfo &TqlxDesignerForm::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxDesignerForm, TqlxDesignerController>("TqlxDesignerForm");
  return info;
}

TqlxDesignerForm::TqlxDesignerForm(TComponent *owner) : TqlxDesignerController(owner) {}

TqlxDesignerForm::~TqlxDesignerForm() {
  // The window goes first: its widgets still reach the controller while they die.
  window_.reset();
}

QMainWindow *TqlxDesignerForm::Window() {
  if (!window_) {
    window_ = std::make_unique<TDesignerWindow>(*this);
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
  }
  if (!loaded_ && Report()) {
    loaded_ = true;
    settings_.Load(false, false);
    LoadReportIntoDesigner();
    commands_.RecentFiles().Add(Report()->FileName());
    settings_.Load(false, true);
    // The host adds its own commands to the window now that the report is in it.
    if (TqlxDesigner *component = CurrentDesigner(); component && component->OnShow)
      component->OnShow(this);
  }
  return window_.get();
}

int TqlxDesignerForm::InspectorWidth() const {
  if (!window_)
    return 180;
  // Before the window first shows, the inspector is not laid out yet; it is
  // never narrower than its dock allows.
  const QWidget *inspector = window_->Inspector();
  return std::max(inspector->width(), inspector->parentWidget()->minimumWidth());
}

void TqlxDesignerForm::QueueStartupScreen() {
  // Runs once the window is up and the event loop that shows it (modal or not) runs.
  QTimer::singleShot(0, Window(), [this] { ShowStartupScreen(); });
}

void TqlxDesignerForm::ShowModal() {
  QMainWindow *window = Window();
  // The windows open before wait, disabled, until the designer closes. The
  // window is not made modal: that would also block every window opened later
  // beside it, such as the preview the debugger runs the report in. Over a
  // modal window (the preview's designer) only another modal one takes input.
  std::vector<QPointer<QWidget>> waiting;
  if (QApplication::activeModalWidget())
    window->setWindowModality(Qt::ApplicationModal);
  else
    for (QWidget *other : QApplication::topLevelWidgets())
      if (other != window && other->isVisible() && other->isEnabled()) {
        other->setEnabled(false);
        waiting.emplace_back(other);
      }
  QEventLoop loop;
  modalLoop_ = &loop;
  window->show();
  loop.exec();
  modalLoop_ = nullptr;
  for (const QPointer<QWidget> &other : waiting)
    if (other)
      other->setEnabled(true);
}

void TqlxDesignerForm::Show(std::unique_ptr<TqlxCustomDesigner> self, bool) {
  self_ = std::move(self);
  Window()->show();
}

bool TqlxDesignerForm::WindowCloseQuery() { return CloseQuery(); }

void TqlxDesignerForm::WindowClosed() {
  try {
    settings_.Save();
  } catch (const std::exception &error) {
    UIServices().MessageBox(QString::fromUtf8(error.what()), "Designer", 0x10);
  }
  Close();
  if (modalLoop_)
    modalLoop_->quit();
  if (self_) {
    // A window on its own frees itself once the close event is over.
    QTimer::singleShot(0, [owned = self_.release()] { delete owned; });
  }
}

void TqlxDesignerForm::SetModified(bool value) {
  TqlxDesignerController::SetModified(value);
  if (window_)
    window_->RefreshReportTree();
}

void TqlxDesignerForm::RefreshDataTree() {
  if (window_)
    window_->RefreshDataTree();
}

void TqlxDesignerForm::SuspendEditing() {
  if (window_)
    window_->ClearTrees();
  if (window_)
    window_->ForgetInspectedObjects();
  TqlxDesignerController::SuspendEditing();
}

void TqlxDesignerForm::TabsChanged() {
  if (window_)
    window_->RefreshTabs();
}

void TqlxDesignerForm::PageShown() {
  if (window_)
    window_->RefreshPage();
}

void TqlxDesignerForm::PlaceScriptCaret(int line, int column) {
  if (window_)
    window_->PlaceCodeCaret(line, column);
}

void TqlxDesignerForm::EditShownScript(const QStringList &lines) {
  if (window_)
    window_->EditCode(lines);
}

void TqlxDesignerForm::ShowScriptMessage(const QString &message) {
  if (window_)
    window_->ShowCodeMessage(message);
}

void TqlxDesignerForm::RepaintWorkspace() {
  if (window_)
    window_->Sheet()->UpdateSize();
}

QPoint TqlxDesignerForm::ScrollPosition() const { return window_ ? window_->ScrollPosition() : QPoint(); }

void TqlxDesignerForm::SetScrollPosition(QPoint position) {
  if (window_)
    window_->SetScrollPosition(position);
}

void TqlxDesignerForm::UpdateControls() {
  if (window_)
    window_->RefreshControls();
}

void TqlxDesignerForm::StatusChanged() {
  if (window_)
    window_->RefreshStatus();
}

int TqlxDesignerForm::AskSave() { return commands_.AskSave(); }

bool TqlxDesignerForm::SaveReport() { return commands_.SaveReport(false, false); }

QString TqlxDesignerForm::AskExpression(const QString &expression) {
  return qlx::designer_ui::AskExpression(Report(), expression, Window()).value_or(QString());
}

std::unique_ptr<TCustomIniFile> TqlxDesignerForm::OpenSettingsStore() { return Report()->OpenSettingsStore(); }

TqlxDesignerSettingsValues TqlxDesignerForm::SettingsToSave() const {
  TqlxDesignerSettingsValues values = SettingsValues();
  values.RecentFiles = commands_.RecentFiles().Names();
  if (window_) {
    values.ScriptFontName = window_->CodeFont().family();
    values.ScriptFontSize = window_->CodeFont().pointSize();
    values.WatchList = window_->CodeHost()->Debugger().Watches().Expressions();
    values.SplitPos = window_->Inspector()->SplitPos();
    values.Split1Pos = window_->Inspector()->HintPanelHeight();
  }
  return values;
}

void TqlxDesignerForm::ApplySettings(const TqlxDesignerSettingsValues &values) {
  ApplySettingsValues(values);
  commands_.RecentFiles().SetNames(values.RecentFiles);
  if (window_) {
    window_->SetCodeFont(values.ScriptFontName, values.ScriptFontSize);
    window_->CodeHost()->Debugger().Watches().SetExpressions(values.WatchList);
    window_->CodeHost()->WatchForm()->Refresh();
    window_->RefreshRecentFiles();
    TqlxObjectInspector &inspector = *window_->Inspector();
    inspector.SetSplitPos(values.SplitPos);
    inspector.SetHintPanelHeight(values.Split1Pos);
    inspector.SetGridColor(ColorToQColor(values.ToolsColor));
    // The data and report trees are tool windows too.
    window_->DataTree()->SetColor(ColorToQColor(values.ToolsColor));
    window_->ReportTree()->SetColor(ColorToQColor(values.ToolsColor));
  }
}

void TqlxDesignerForm::SaveLayout(TCustomIniFile &store) {
  if (window_)
    qlx::designer_ui::SaveWindowLayout(*window_, store);
}

void TqlxDesignerForm::RestoreLayout(TCustomIniFile &store, bool positionsOnly) {
  if (window_)
    qlx::designer_ui::RestoreWindowLayout(*window_, store, positionsOnly);
}

bool DesignTemplate(TqlxReport *report) {
  if (!report)
    return false;
  report->OpenDesigner(true);
  return report->Modified();
}
