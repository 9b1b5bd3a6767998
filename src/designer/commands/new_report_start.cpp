// The start every new report shares.
#include "designer/commands/new_report_start.h"

#include "designer/code/code_templates.h"
#include "designer/settings/designer_component.h"
#include "report/document/report.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/report_page.h"

// Without a designer component the page keeps the margins, paper and orientation it already has,
// and only the script is set.
void ApplyNewReportDefaults(TqlxReport &report, TqlxReportPage &page) {
  TqlxDesigner *component = CurrentDesigner();
  if (component) {
    page.SetLeftMargin(component->DefaultLeftMargin());
    page.SetRightMargin(component->DefaultRightMargin());
    page.SetTopMargin(component->DefaultTopMargin());
    page.SetBottomMargin(component->DefaultBottomMargin());
    page.SetPaperSize(component->DefaultPaperSize());
    page.SetOrientation(component->DefaultOrientation());
  }
  const QString language = component ? component->DefaultScriptLanguage() : QString();
  report.SetScriptLanguage(language.isEmpty() ? QStringLiteral("PascalScript") : language);
  QStringList emptyScript;
  // The language must be set before this, because the empty script is made for the language read
  // back from the report.
  qlx::designer::MakeEmptyScript(emptyScript, report.ScriptLanguage());
  report.ScriptText()->SetText(emptyScript.join("\r\n"));
}

// Both pages are made after Clear, which would otherwise take them too. They get the report as
// their parent and are not deleted here.
TqlxReportPage &StartEmptyReport(TqlxReport &report, bool dotMatrix) {
  // Clear keeps inherited objects; once the parent is gone they are the
  // report's own and go with the rest.
  report.SetParentReport({});
  report.Clear();
  report.SetFileName({});
  report.SetDotMatrixReport(dotMatrix);
  auto *data = new TqlxDataPage(&report);
  data->SetName("Data");
  TqlxReportPage *page = dotMatrix ? new TqlxDMPPage(&report) : new TqlxReportPage(&report);
  page->SetName("Page1");
  // The page's own defaults come first, so that the designer component's can replace them.
  page->SetDefaults();
  ApplyNewReportDefaults(report, *page);
  return *page;
}
