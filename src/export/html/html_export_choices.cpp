// The options of the HTML export as its dialog shows them.
#include "export/html/html_export_choices.h"

#include "export/html/html_export.h"

// Carries the HTML export's options from the filter to its dialog and back. Loading and storing
// mirror each other field by field, so a new option has to be added to both, or the dialog's
// change never reaches the filter. The picture format is the one field that changes form: a single
// choice here, three flags in the filter.
TqlxHTMLExportChoices LoadHTMLExportChoices(const TqlxHTMLExport &filter) {
  TqlxHTMLExportChoices choices;
  choices.PageRange = LoadPageRangeChoice(filter);
  choices.Styles = filter.ExportStyles();
  choices.AllInOneFolder = filter.PicsInSameFolder();
  choices.FixedWidth = filter.FixedWidth();
  choices.Navigator = filter.Navigator();
  choices.Multipage = filter.Multipage();
  choices.Background = filter.Background();
  choices.OpenAfterExport = filter.OpenAfterExport();
  // The first matching flag decides: with both UseJpeg and UseGif set the choice is JPEG.
  choices.Pictures = !filter.ExportPictures() ? hpfNone
                     : filter.UseJpeg()       ? hpfJpeg
                     : filter.UseGif()        ? hpfGif
                                              : hpfBmp;
  return choices;
}

void StoreHTMLExportChoices(const TqlxHTMLExportChoices &choices, TqlxHTMLExport &filter) {
  StorePageRangeChoice(choices.PageRange, filter);
  filter.SetExportStyles(choices.Styles);
  filter.SetPicsInSameFolder(choices.AllInOneFolder);
  filter.SetOpenAfterExport(choices.OpenAfterExport);
  filter.SetFixedWidth(choices.FixedWidth);
  filter.SetMultipage(choices.Multipage);
  filter.SetNavigator(choices.Navigator);
  filter.SetBackground(choices.Background);
  // hpfBmp sets ExportPictures and clears both format flags, which loading reads back as BMP.
  filter.SetExportPictures(choices.Pictures != hpfNone);
  filter.SetUseJpeg(choices.Pictures == hpfJpeg);
  filter.SetUseGif(choices.Pictures == hpfGif);
}

int FinishHTMLExportDialog(const TqlxHTMLExportChoices &choices, TqlxHTMLExport &filter) {
  // Stored before the file name is asked for, so the choices stay in the filter even after a
  // cancel.
  StoreHTMLExportChoices(choices, filter);
  return AskExportFileName(filter, TqlxHTMLExport::FileFilter(), TqlxHTMLExport::DefaultExtension());
}
