// The options of the XML spreadsheet export as its dialog shows them.
#include "export/xml_spreadsheet/xml_export_choices.h"

#include "export/xml_spreadsheet/xml_export.h"
#include "platform/forms/ui_services.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

#include <QFileInfo>

TqlxXMLExportChoices LoadXMLExportChoices(const TqlxXMLExport &filter) {
  TqlxXMLExportChoices choices;
  choices.Continuous = !filter.EmptyLines() || filter.SuppressPageHeadersFooters();
  choices.PageBreaks = filter.ExportPageBreaks() && !choices.Continuous;
  choices.Wysiwyg = filter.Wysiwyg();
  choices.OpenAfterExport = filter.OpenExcelAfterExport();
  choices.Background = filter.Background();
  if (!filter.PageRange.isEmpty()) {
    choices.Range = prPages;
    choices.Pages = filter.PageRange;
  }
  return choices;
}

void StoreXMLExportChoices(const TqlxXMLExportChoices &choices, TqlxXMLExport &filter) {
  filter.PageRange.clear();
  filter.CurrentPageOnly = false;
  if (choices.Range == prCurrentPage)
    filter.CurrentPageOnly = true;
  else if (choices.Range == prPages)
    filter.PageRange = choices.Pages;
  filter.SetExportPageBreaks(choices.PageBreaks && !choices.Continuous);
  filter.SetEmptyLines(!choices.Continuous);
  filter.SetSuppressPageHeadersFooters(choices.Continuous);
  filter.SetWysiwyg(choices.Wysiwyg);
  filter.SetOpenExcelAfterExport(choices.OpenAfterExport);
  filter.SetBackground(choices.Background);
}

QString ProposedExportFileName(const TqlxCustomExportFilter &filter, const QString &extension) {
  if (!filter.FileName().isEmpty())
    return filter.FileName();
  const TqlxReport *report = filter.Report();
  if (!report || report->FileName().isEmpty())
    return QString();
  QString name = report->FileName();
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QFileInfo(name).completeBaseName() + extension;
}

int FinishXMLExportDialog(const TqlxXMLExportChoices &choices, TqlxXMLExport &filter) {
  StoreXMLExportChoices(choices, filter);
  TFileDialogRequest request;
  request.save = true;
  request.filter = TqlxXMLExport::FileFilter();
  request.initialDir = filter.DefaultPath();
  request.fileName = ProposedExportFileName(filter, TqlxXMLExport::DefaultExtension());
  const QString chosen = UIServices().FileDialog(request);
  if (chosen.isEmpty())
    return IDCANCEL;
  filter.SetFileName(chosen);
  return IDOK;
}
