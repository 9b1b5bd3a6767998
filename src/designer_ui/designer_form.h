// TqlxDesignerForm: the designer window. A QMainWindow with the standard
// toolbar, dock areas for the tool windows, the page tab bar and a scroll area
// holding the painted workspace; every decision is the controller's.
#pragma once

#include "designer/commands/find_replace.h"
#include "designer/commands/report_commands.h"
#include "designer/designer_controller.h"

#include <QPointer>
#include <memory>

class QEventLoop;
class QMainWindow;
class TqlxReport;

namespace qlx::designer_ui {
class TDesignerWindow;
}

class TqlxDesignerForm : public TqlxDesignerController, public IqlxDesignerSettingsHost {
  QLX_CLASS_INFO(TqlxDesignerForm)
public:
  explicit TqlxDesignerForm(TComponent *owner);
  ~TqlxDesignerForm() override;

  void ShowModal() override;
  void Show(std::unique_ptr<TqlxCustomDesigner> self, bool mdiChild) override;
  void QueueStartupScreen() override;
  void SetModified(bool value) override;
  void RefreshDataTree() override;

  // The window (built on first use); tests drive it directly.
  QMainWindow *Window();
  // Called by the window: the close question, then what closing hands back.
  bool WindowCloseQuery();
  void WindowClosed();

  TqlxReportCommands &Commands() { return commands_; }
  TqlxFindReplace &Finder() { return finder_; }

  // --- Settings host ---------------------------------------------------------------
  bool IsPreviewDesigner() const override { return EditingPreparedPage(); }
  std::unique_ptr<TCustomIniFile> OpenSettingsStore() override;
  int InspectorWidth() const override;
  TqlxDesignerSettingsValues SettingsToSave() const override;
  void ApplySettings(const TqlxDesignerSettingsValues &values) override;
  void SaveLayout(TCustomIniFile &store) override;
  void RestoreLayout(TCustomIniFile &store, bool positionsOnly) override;

protected:
  void SuspendEditing() override;
  void TabsChanged() override;
  void PageShown() override;
  void RepaintWorkspace() override;
  void UpdateControls() override;
  void StatusChanged() override;
  QPoint ScrollPosition() const override;
  void SetScrollPosition(QPoint position) override;
  int AskSave() override;
  bool SaveReport() override;
  // The expression editor over the report's data tree.
  QString AskExpression(const QString &expression) override;
  void PlaceScriptCaret(int line, int column) override;
  void EditShownScript(const QStringList &lines) override;
  void ShowScriptMessage(const QString &message) override;

private:
  std::unique_ptr<qlx::designer_ui::TDesignerWindow> window_;
  std::unique_ptr<TqlxCustomDesigner> self_;
  TqlxDesignerSettings settings_{*this};
  TqlxReportCommands commands_{*this};
  TqlxFindReplace finder_{*this};
  bool loaded_ = false;
  QEventLoop *modalLoop_ = nullptr;
};

// Opens the designer on report modally; true when the report ended modified.
bool DesignTemplate(TqlxReport *report);
