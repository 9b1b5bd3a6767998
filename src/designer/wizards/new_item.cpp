// The new-item dialog's lists and what its choice runs.
#include "designer/wizards/new_item.h"

#include "designer/commands/new_report_start.h"
#include "designer/commands/report_commands.h"
#include "designer/designer_controller.h"
#include "designer/settings/designer_component.h"
#include "designer/settings/template_list.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

#include <QDir>
#include <QFileInfo>

TqlxNewItems::TqlxNewItems(TqlxDesignerController &designer, TqlxWizardCollection &registry,
                           const std::function<int(TBitmap *)> &addImage, const QString &applicationFolder)
    : designer_(designer), registry_(registry), applicationFolder_(applicationFolder),
      items_(RegisteredWizards(designer, registry, addImage)) {
  TqlxDesigner *component = CurrentDesigner();
  TStringList list;
  // Without a current designer component the template folder is passed as an empty string.
  GetTemplateList(component ? component->TemplateDir() : QString(), DesignerTemplateExtension(),
                  applicationFolder, list);
  for (int i = 0; i < list.Count(); ++i)
    templates_.append(list.Strings(i));
  // A choice's Index counts in this sorted order, so the dialog has to list the files as
  // TemplateFiles() returns them. The sort is case-sensitive: "B" comes before "a".
  templates_.sort();
}

void TqlxNewItems::Run(TqlxReportCommands &commands, const TqlxNewItemChoice &choice) {
  const int count = choice.Templates ? int(templates_.size()) : int(items_.size());
  // The row is checked first, so a choice without one (-1) never raises the save question.
  if (choice.Index < 0 || choice.Index >= count || !commands.SaveQuestionAllows(true))
    return;
  // The row picks a button, and the button's Tag, not the row, is the position in the registry.
  if (choice.Templates)
    LoadTemplate(templates_[choice.Index], choice.Inherit);
  else
    RunToolbarWizard(designer_, registry_.GetItem(items_[size_t(choice.Index)].Tag));
}

void TqlxNewItems::LoadTemplate(const QString &fileName, bool inherit) {
  TqlxReport *report = designer_.Report();
  // Editing is suspended before the report's contents go. Success and a reported failure both end
  // in LoadReportIntoDesigner, which hands the designer whatever the report then holds.
  designer_.SuspendEditing();
  report->Clear();
  // The load's errors are shown once, below, with what became of the report.
  TqlxEngineOptions &options = report->EngineOptions();
  // Remembered so that the mode can be put back after the try block, which a caught exception
  // reaches too.
  const TqlxSilentMode silentMode = options.NewSilentMode();
  options.SetNewSilentMode(simSilent);
  QString error;
  try {
    // Inheriting comes before the OnLoadTemplate handler, which therefore never sees an inherited
    // template. The parent is stored relative to the application folder: with /app, the file
    // /app/templates/a becomes templates/a.
    if (!QFileInfo::exists(fileName))
      error = QStringLiteral("File not found: %1").arg(fileName);
    else if (inherit)
      report->SetParentReport(QDir(applicationFolder_).relativeFilePath(fileName));
    else if (report->OnLoadTemplate())
      report->OnLoadTemplate()(report, fileName);
    else
      report->LoadFromFile(fileName);
    // A load can fail without throwing. With no recorded error the file name stands in, because an
    // empty string counts as success below.
    if (error.isEmpty() && report->LoadFailed())
      error = report->Errors().Count() ? report->Errors().Text().trimmed() : fileName;
  } catch (const std::exception &e) {
    error = QString::fromUtf8(e.what());
  }
  options.SetNewSilentMode(silentMode);
  if (!error.isEmpty()) {
    // Nothing half-loaded stays, a failed parent neither: the designer goes
    // on with an empty report.
    StartEmptyReport(*report, false);
    UIServices().MessageBox(qlxResources().Get("dsCantLoad") + "\n" + error, "Designer", MB_OK | MB_ICONERROR);
  }
  // The new report must not keep the template's path as its own file name.
  report->SetFileName({});
  designer_.LoadReportIntoDesigner();
}
