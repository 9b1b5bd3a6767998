// The image export's options as its dialog reads and writes them.
#include "export/image/image_export_choices.h"

#include "export/image/image_export.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "report/document/report.h"

#include <gtest/gtest.h>

namespace {

// The same choices finish the dialog twice: the first run takes the one queued file answer and
// returns 1, the second finds the queue empty and returns 2 for a cancelled dialog.
TEST(ImageExportChoices, ChoicesGoIntoTheFilterAndTheSaveDialogFollows) {
  TScopedHeadlessUI ui;
  TqlxReport report;
  report.SetFileName("/data/sales.qx3");
  TqlxJPEGExport filter(TqlxCustomExportFilter::Unregistered{});
  filter.SetReport(&report);
  TqlxImageExportChoices choices = LoadImageExportChoices(filter);
  EXPECT_EQ(choices.Quality, "90");
  EXPECT_EQ(choices.Resolution, "96");
  EXPECT_TRUE(choices.QualityEnabled && choices.SeparateFiles);
  choices.Quality = "75";
  choices.Resolution = "300";
  choices.Crop = choices.Monochrome = true;
  choices.SeparateFiles = false;
  // The page range travels as a kind with its text; for prPages the text arrives unchanged in the
  // filter's PageRange.
  choices.PageRange = {prPages, "1-2"};
  (*ui).fileAnswers.push_back("/tmp/picked.jpg");
  EXPECT_EQ(FinishImageExportDialog(choices, filter), 1);
  // The suggested name is the report's, without its folder and with the filter's extension:
  // /data/sales.qx3 becomes sales.jpg.
  EXPECT_EQ((*ui).fileRequests.at(0).fileName, "sales.jpg");
  EXPECT_EQ((*ui).fileRequests.at(0).filter, "Jpeg image (*.jpg)|*.jpg");
  EXPECT_EQ((*ui).fileRequests.at(0).defaultSuffix, "jpg"); // added in the dialog
  EXPECT_EQ(filter.FileName(), "/tmp/picked.jpg");
  EXPECT_EQ(filter.JPEGQuality(), 75);
  EXPECT_EQ(filter.Dpi(), 300);
  EXPECT_TRUE(filter.CropImages() && filter.Monochrome());
  EXPECT_FALSE(filter.FilePerPage());
  EXPECT_EQ(filter.PageRange, "1-2");
  EXPECT_EQ(FinishImageExportDialog(choices, filter), 2);
}

// Every row spoils one number and leaves the other at its valid default, so a refusal can be
// traced to that field. The rows cover empty text, letters and values just outside the limits,
// such as 101 for the quality and 2401 for the resolution.
TEST(ImageExportChoices, NumbersOutOfRangeAreRefusedAndChangeNothing) {
  const struct {
    QString quality, resolution;
  } cases[] = {{"", "96"}, {"abc", "96"}, {"0", "96"}, {"101", "96"}, {"90", "0"}, {"90", "2401"}, {"90", "x"}};
  for (const auto &c : cases) {
    TqlxJPEGExport filter(TqlxCustomExportFilter::Unregistered{});
    TqlxImageExportChoices choices = LoadImageExportChoices(filter);
    choices.Quality = c.quality;
    choices.Resolution = c.resolution;
    // A valid change beside the bad number: if the store wrote anything before checking both
    // numbers, cropping would be on afterwards.
    choices.Crop = true;
    // The same fault is reported in two ways: as a message the caller can show, and as an
    // exception when the choices are stored regardless.
    EXPECT_FALSE(ImageExportChoicesError(choices).isEmpty());
    EXPECT_THROW(StoreImageExportChoices(choices, filter), EConvertError);
    EXPECT_FALSE(filter.CropImages());
    EXPECT_EQ(filter.JPEGQuality(), 90);
  }
}

} // namespace
