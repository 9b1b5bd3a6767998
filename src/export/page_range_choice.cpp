// The page range and the save dialog of the export option dialogs.
#include "export/page_range_choice.h"

#include "platform/forms/ui_services.h"
#include "report/document/export_filter.h"
#include "report/document/report.h"

#include <QFileInfo>

TqlxPageRangeChoice LoadPageRangeChoice(const TqlxCustomExportFilter &filter) {
  TqlxPageRangeChoice choice;
  // Only the page range text decides here; when it is empty the result keeps its defaults, prAll
  // with empty Pages.
  if (!filter.PageRange.isEmpty()) {
    choice.Range = prPages;
    choice.Pages = filter.PageRange;
  }
  return choice;
}

void StorePageRangeChoice(const TqlxPageRangeChoice &choice, TqlxCustomExportFilter &filter) {
  // Both settings are reset first, so nothing of an earlier choice survives and prAll needs no
  // branch of its own.
  filter.PageRange.clear();
  filter.CurrentPageOnly = false;
  if (choice.Range == prCurrentPage)
    filter.CurrentPageOnly = true;
  else if (choice.Range == prPages)
    filter.PageRange = choice.Pages;
}

QString ProposedExportFileName(const TqlxCustomExportFilter &filter, const QString &extension) {
  if (!filter.FileName().isEmpty())
    return filter.FileName();
  const TqlxReport *report = filter.Report();
  if (!report || report->FileName().isEmpty())
    return QString();
  QString name = report->FileName();
  // QFileInfo takes a backslash as a folder separator only on Windows, so the name is normalised
  // first. Only the last suffix is dropped: "C:\Reports\sales.may.abc" with ".pdf" becomes
  // "sales.may.pdf". The extension is appended as given, so its dot must be part of it.
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QFileInfo(name).completeBaseName() + extension;
}

QString SaveDialogSuffix(const QString &extension) {
  return extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
}

int AskExportFileName(TqlxCustomExportFilter &filter, const QString &fileFilter, const QString &extension) {
  TFileDialogRequest request;
  request.save = true;
  request.filter = fileFilter;
  request.initialDir = filter.DefaultPath();
  request.fileName = ProposedExportFileName(filter, extension);
  request.defaultSuffix = SaveDialogSuffix(extension);
  const QString chosen = UIServices().FileDialog(request);
  // An empty answer is a cancelled dialog; the filter then keeps the file name it had.
  if (chosen.isEmpty())
    return IDCANCEL;
  filter.SetFileName(chosen);
  return IDOK;
}
