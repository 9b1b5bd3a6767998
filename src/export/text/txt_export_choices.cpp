// The options of the text export as its dialog shows them.
#include "export/text/txt_export_choices.h"

#include "export/page_range_choice.h"
#include "export/text/text_page_layout.h"
#include "export/text/txt_export.h"
#include "platform/rtl/conversions.h"
#include "report/resources/resources.h"

// Carries the text export's settings from the filter into a plain struct and back, then asks for
// the file name. The filter stays unchanged until the write-back. Scales travel as whole
// percentages, so a round trip can lose precision: 1.234 returns as 1.23.
TqlxTXTExportChoices LoadTXTExportChoices(const TqlxTXTExport &filter) {
  TqlxTXTExportChoices choices;
  choices.PageRange = filter.PageRange;
  // Without Borders the Pseudogrpahic flag is dropped here, and storing tfNone later clears it in
  // the filter.
  choices.Frames = !filter.Borders() ? tfNone : filter.Pseudogrpahic() ? tfGraphic : tfSimple;
  choices.PageBreaks = filter.PageBreaks();
  choices.OEMCodepage = filter.OEMCodepage();
  choices.EmptyLines = filter.EmptyLines();
  choices.LeadSpaces = filter.LeadSpaces();
  // Round before the cast matters: 0.29 * 100 lands just below 29, which int alone would cut to
  // 28.
  choices.ScaleX = int(Round(ClampTextScale(filter.ScaleWidth()) * 100));
  choices.ScaleY = int(Round(ClampTextScale(filter.ScaleHeight()) * 100));
  choices.PrintAfter = filter.PrintAfter();
  return choices;
}

void StoreTXTExportChoices(const TqlxTXTExportChoices &choices, TqlxTXTExport &filter) {
  filter.PageRange = choices.PageRange;
  filter.CurrentPageOnly = false;
  filter.SetBorders(choices.Frames != tfNone);
  filter.SetPseudogrpahic(choices.Frames == tfGraphic);
  filter.SetPageBreaks(choices.PageBreaks);
  filter.SetOEMCodepage(choices.OEMCodepage);
  filter.SetEmptyLines(choices.EmptyLines);
  filter.SetLeadSpaces(choices.LeadSpaces);
  // The double divisor keeps the fraction: 150 gives 1.5, not 1.
  filter.SetScaleWidth(ClampTextScale(choices.ScaleX / 100.0));
  filter.SetScaleHeight(ClampTextScale(choices.ScaleY / 100.0));
  filter.SetPrintAfter(choices.PrintAfter);
}

int FinishTXTExportDialog(const TqlxTXTExportChoices &choices, TqlxTXTExport &filter) {
  // Stored before the question, so cancelling the save dialog still leaves the new choices in the
  // filter.
  StoreTXTExportChoices(choices, filter);
  return AskExportFileName(filter, qlxResources().Get(QStringLiteral("8325")), qlxResources().Get(QStringLiteral("8326")));
}
