// TqlxReportCommands: what the designer's file and edit commands do to the
// report, without a widget. Questions, file dialogs and error boxes go through
// the UI services, so tests answer them.
#pragma once

#include "designer/commands/recent_files.h"

#include <QString>

class TqlxDesignerController;
class TqlxReportPage;

class TqlxReportCommands {
public:
  explicit TqlxReportCommands(TqlxDesignerController &designer) : designer_(designer) {}

  // Opens fileName, or asks for a file when it is empty. viaCommand: the
  // designer component's load hooks may take over. False when nothing was
  // loaded (the dialog or the save question was cancelled, the save failed).
  bool OpenReport(const QString &fileName, bool viaCommand);
  // Saves to the report's file, asking for one with saveAs or when it has
  // none. False when the save failed or was cancelled; errors are shown.
  bool SaveReport(bool saveAs, bool viaCommand);
  // The save question of the designer: IDYES, IDNO or IDCANCEL.
  int AskSave();
  // When modified: asks, and saves on Yes. False stops the command that asked.
  bool SaveQuestionAllows(bool viaCommand);

  // A report with a title, a master data band and a page footer holding the
  // page number; false when refused or the save question stopped it.
  bool NewReport();
  void NewPage();
  void NewDialog();
  bool CanDeletePage();
  void DeletePage();

  // The page's objects, or the children of the selected band.
  void SelectAll();
  void BringToFront() { ChangeZOrder(true); }
  void SendToBack() { ChangeZOrder(false); }

  // Runs the report's preview and gives the template back as it was before.
  // False when the script does not compile: the code page is shown and
  // ScriptError tells where and why.
  bool PreviewReport();
  const QString &ScriptError() const { return scriptError_; }
  const QString &ScriptErrorPos() const { return scriptErrorPos_; }

  TqlxRecentFiles &RecentFiles() { return recentFiles_; }
  const TqlxRecentFiles &RecentFiles() const { return recentFiles_; }
  // "Quillax - " and the report's display name.
  QString Caption() const;
  // The band height a new report's bands get in the designer's units.
  static double NewBandHeight(int units);

private:
  // Loads fileName into the report; a file that cannot be loaded leaves an
  // empty report without a file name, so a later Save cannot overwrite it.
  void LoadFile(const QString &fileName);
  void ChangeZOrder(bool front);
  void Saved();

  TqlxDesignerController &designer_;
  TqlxRecentFiles recentFiles_;
  QString scriptError_, scriptErrorPos_;
};
