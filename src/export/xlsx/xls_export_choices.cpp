// The options of the spreadsheet export as its dialog shows them.
#include "export/xlsx/xls_export_choices.h"

#include "export/xlsx/xls_export.h"

// Copies the options between the filter and the plain struct its dialog edits: load before
// showing, finish after OK. Continuous is the one choice that stands for two filter options, and
// ExportStyles and ExportEMF have no choice, so they keep their values.
TqlxXLSExportChoices LoadXLSExportChoices(const TqlxXLSExport &filter) {
  TqlxXLSExportChoices choices;
  choices.PageRange = LoadPageRangeChoice(filter);
  choices.MergeCells = filter.MergeCells();
  choices.Wysiwyg = filter.Wysiwyg();
  choices.Continuous = !filter.EmptyLines() || filter.SuppressPageHeadersFooters();
  choices.Pictures = filter.ExportPictures();
  choices.AsText = filter.AsText();
  choices.Background = filter.Background();
  choices.FastExport = filter.FastExport();
  choices.PageBreaks = filter.PageBreaks();
  choices.OpenAfterExport = filter.OpenExcelAfterExport();
  return choices;
}

void StoreXLSExportChoices(const TqlxXLSExportChoices &choices, TqlxXLSExport &filter) {
  StorePageRangeChoice(choices.PageRange, filter);
  filter.SetMergeCells(choices.MergeCells);
  filter.SetPageBreaks(choices.PageBreaks);
  filter.SetExportPictures(choices.Pictures);
  // Continuous sets both options together. A filter with EmptyLines on and suppressed headers
  // loads as Continuous, and storing that turns EmptyLines off.
  filter.SetEmptyLines(!choices.Continuous);
  filter.SetSuppressPageHeadersFooters(choices.Continuous);
  filter.SetWysiwyg(choices.Wysiwyg);
  filter.SetOpenExcelAfterExport(choices.OpenAfterExport);
  filter.SetAsText(choices.AsText);
  filter.SetBackground(choices.Background);
  filter.SetFastExport(choices.FastExport);
}

// The choices are stored before the name is asked for, so they stay in the filter even when the
// save dialog is cancelled.
int FinishXLSExportDialog(const TqlxXLSExportChoices &choices, TqlxXLSExport &filter) {
  StoreXLSExportChoices(choices, filter);
  return AskExportFileName(filter, TqlxXLSExport::FileFilter(), TqlxXLSExport::DefaultExtension());
}
