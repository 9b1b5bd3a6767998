// The options of the XML spreadsheet export as its dialog shows them.
#include "export/xml_spreadsheet/xml_export_choices.h"

#include "export/xml_spreadsheet/xml_export.h"

// Translates between the filter's options and the fields of its dialog, in both directions. The
// single Continuous choice stands for two filter options, and page breaks are off whenever it is
// on. Choices are loaded, edited in the dialog, then stored by FinishXMLExportDialog before it
// asks for the file name.
TqlxXMLExportChoices LoadXMLExportChoices(const TqlxXMLExport &filter) {
  TqlxXMLExportChoices choices;
  choices.Continuous = !filter.EmptyLines() || filter.SuppressPageHeadersFooters();
  choices.PageBreaks = filter.ExportPageBreaks() && !choices.Continuous;
  choices.Wysiwyg = filter.Wysiwyg();
  choices.OpenAfterExport = filter.OpenExcelAfterExport();
  choices.Background = filter.Background();
  choices.PageRange = LoadPageRangeChoice(filter);
  return choices;
}

// Continuous sets both of its options, so a filter that had only suppressed headers and footers
// comes back with empty lines off as well.
void StoreXMLExportChoices(const TqlxXMLExportChoices &choices, TqlxXMLExport &filter) {
  StorePageRangeChoice(choices.PageRange, filter);
  filter.SetExportPageBreaks(choices.PageBreaks && !choices.Continuous);
  filter.SetEmptyLines(!choices.Continuous);
  filter.SetSuppressPageHeadersFooters(choices.Continuous);
  filter.SetWysiwyg(choices.Wysiwyg);
  filter.SetOpenExcelAfterExport(choices.OpenAfterExport);
  filter.SetBackground(choices.Background);
}

// Storing comes first, so the choices remain in the filter even when the save dialog is cancelled.
int FinishXMLExportDialog(const TqlxXMLExportChoices &choices, TqlxXMLExport &filter) {
  StoreXMLExportChoices(choices, filter);
  return AskExportFileName(filter, TqlxXMLExport::FileFilter(), TqlxXMLExport::DefaultExtension());
}
