// The text export's options as its dialog reads and writes them.
#include "export/text/txt_export_choices.h"

#include "export/text/txt_export.h"
#include "platform/forms/ui_services.h"

#include <gtest/gtest.h>

namespace {

// The dialog's single Frames choice stands for two flags of the filter: no borders gives tfNone,
// borders alone tfSimple, borders with the pseudographic flag tfGraphic. Storing tfNone must
// therefore clear both flags.
TEST(TXTExportChoices, FramesAndScalesGoBothWaysWithinTheirRange) {
  TqlxTXTExport filter(TqlxCustomExportFilter::Unregistered{});
  EXPECT_EQ(LoadTXTExportChoices(filter).Frames, tfNone);
  filter.SetBorders(true);
  EXPECT_EQ(LoadTXTExportChoices(filter).Frames, tfSimple);
  filter.SetPseudogrpahic(true);
  // Scales are factors in the filter and whole percentages in the choices. 0.004 lies below the
  // lowest factor of 0.1 and so loads as 10, while 1.25 loads as 125.
  filter.SetScaleWidth(0.004);
  filter.SetScaleHeight(1.25);
  TqlxTXTExportChoices choices = LoadTXTExportChoices(filter);
  EXPECT_EQ(choices.Frames, tfGraphic);
  EXPECT_EQ(choices.ScaleX, 10);
  EXPECT_EQ(choices.ScaleY, 125);

  choices.Frames = tfNone;
  // 9000 percent would be a factor of 90 and is held at 5; 0 percent is raised to 0.1.
  choices.ScaleX = 9000;
  choices.ScaleY = 0;
  choices.PageRange = "1,3";
  StoreTXTExportChoices(choices, filter);
  EXPECT_FALSE(filter.Borders());
  EXPECT_FALSE(filter.Pseudogrpahic());
  EXPECT_DOUBLE_EQ(filter.ScaleWidth(), 5);
  EXPECT_DOUBLE_EQ(filter.ScaleHeight(), 0.1);
  EXPECT_EQ(filter.PageRange, "1,3");
}

TEST(TXTExportChoices, TheSaveDialogOffersPrinterFiles) {
  TScopedHeadlessUI ui;
  TqlxTXTExport filter(TqlxCustomExportFilter::Unregistered{});
  (*ui).fileAnswers.push_back("/tmp/out/list.prn");
  EXPECT_EQ(FinishTXTExportDialog({}, filter), 1);
  EXPECT_EQ((*ui).fileRequests[0].filter, "Text file (dot-matrix printer)(*.prn)|*.prn");
  EXPECT_EQ((*ui).fileRequests[0].defaultSuffix, "prn"); // added in the dialog
  EXPECT_EQ(filter.FileName(), "/tmp/out/list.prn");
  // The one queued answer was used up by the first call, so this dialog ends without a file and
  // the result is 2 instead of 1.
  EXPECT_EQ(FinishTXTExportDialog({}, filter), 2);
}

} // namespace
