// The dot-matrix print dialog's choices and the settings store.
#include "export/dot_matrix/dmp_export_choices.h"

#include "export/dot_matrix/dmp_export.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/ini_files.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/resources/resources.h"

namespace {

// Moves the dot-matrix print settings between the report's settings store, the filter and the
// dialog's choices. LoadDMPExportChoices brings the stored values into the filter first and builds
// the choices from it; FinishDMPExportDialog takes the accepted choices back into the filter and
// then the store. Both use this section and the same four keys, which must stay alike for a saved
// setting to be found again.
const QString Section = QStringLiteral("DMP");

} // namespace

TqlxDMPExportChoices LoadDMPExportChoices(TqlxDotMatrixExport &filter) {
  TqlxReport *report = filter.Report();
  if (report && filter.UseIniSettings()) {
    // Without a store the filter keeps its own values; with one, a missing key sets the default
    // given here, not the filter's current value.
    if (std::unique_ptr<TCustomIniFile> store = report->OpenSettingsStore()) {
      filter.SetPageBreaks(store->ReadBool(Section, QStringLiteral("PageBreaks"), true));
      filter.SetOEMConvert(store->ReadBool(Section, QStringLiteral("OEM"), true));
      filter.SetGraphicFrames(store->ReadBool(Section, QStringLiteral("GraphFrame"), false));
      filter.SetEscModel(store->ReadInteger(Section, QStringLiteral("PrinterType"), 0));
    }
  }
  // Checked after the store was read, since a stored position may come from a longer list: with
  // four definitions, 4 becomes 0.
  if (filter.EscModel() < 0 || filter.EscModel() >= DMPPrinters().Count())
    filter.SetEscModel(0);
  TqlxDMPExportChoices choices;
  choices.PageRange = LoadPageRangeChoice(filter);
  choices.EscModel = filter.EscModel();
  choices.Copies = report ? report->PrintOptions()->Copies() : filter.Copies;
  choices.SaveToFile = filter.SaveToFile();
  choices.PageBreaks = filter.PageBreaks();
  choices.OEMConvert = filter.OEMConvert();
  choices.GraphicFrames = filter.GraphicFrames();
  return choices;
}

int FinishDMPExportDialog(const TqlxDMPExportChoices &choices, TqlxDotMatrixExport &filter) {
  filter.SetSaveToFile(choices.SaveToFile);
  // Asked before the rest is written, so cancelling leaves the store and the filter's printer
  // choice alone.
  if (choices.SaveToFile && AskExportFileName(filter, qlxResources().Get(QStringLiteral("510")),
                                              QStringLiteral(".prn")) != IDOK)
    return IDCANCEL;
  StorePageRangeChoice(choices.PageRange, filter);
  // A count of 0 or less becomes 1.
  filter.Copies = std::max(choices.Copies, 1);
  filter.SetPageBreaks(choices.PageBreaks);
  filter.SetOEMConvert(choices.OEMConvert);
  filter.SetGraphicFrames(choices.GraphicFrames);
  filter.SetEscModel(choices.EscModel);
  if (TqlxReport *report = filter.Report())
    if (std::unique_ptr<TCustomIniFile> store = report->OpenSettingsStore()) {
      store->WriteBool(Section, QStringLiteral("OEM"), choices.OEMConvert);
      store->WriteBool(Section, QStringLiteral("GraphFrame"), choices.GraphicFrames);
      store->WriteBool(Section, QStringLiteral("PageBreaks"), choices.PageBreaks);
      store->WriteInteger(Section, QStringLiteral("PrinterType"), choices.EscModel);
      store->UpdateFile();
    }
  return IDOK;
}
