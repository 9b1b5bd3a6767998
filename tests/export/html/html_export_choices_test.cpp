// The HTML export's options as its dialog reads and writes them.
#include "export/html/html_export_choices.h"

#include "export/html/html_export.h"
#include "platform/forms/ui_services.h"

#include <gtest/gtest.h>

namespace {

// Each row goes from a filter's three switches through the load into one picture format, then
// through the store into a second, untouched filter, so the second filter's switches can only come
// from that format.
TEST(HTMLExportChoices, PictureFormatFollowsTheThreeSwitchesBothWays) {
  const struct {
    bool exportPictures, useJpeg, useGif;
    TqlxHTMLPictureFormat format;
  } cases[] = {{false, true, false, hpfNone}, {true, true, false, hpfJpeg}, {true, false, true, hpfGif},
               {true, false, false, hpfBmp}};
  for (const auto &c : cases) {
    TqlxHTMLExport filter(TqlxCustomExportFilter::Unregistered{});
    filter.SetExportPictures(c.exportPictures);
    filter.SetUseJpeg(c.useJpeg);
    // Turning GIF on clears JPEG and the other way round, and a new filter starts with JPEG on;
    // the bitmap row therefore has to switch JPEG off explicitly.
    filter.SetUseGif(c.useGif);
    const TqlxHTMLExportChoices choices = LoadHTMLExportChoices(filter);
    EXPECT_EQ(choices.Pictures, c.format);
    TqlxHTMLExport other(TqlxCustomExportFilter::Unregistered{});
    StoreHTMLExportChoices(choices, other);
    EXPECT_EQ(other.ExportPictures(), c.exportPictures);
    EXPECT_EQ(other.UseGif(), c.useGif);
    // With pictures off the format is hpfNone, which has no room for the JPEG switch: the first
    // row sets it to true and gets false back.
    EXPECT_EQ(other.UseJpeg(), c.exportPictures && c.useJpeg);
  }
}

TEST(HTMLExportChoices, SwitchesGoIntoTheFilterBeforeTheSaveDialog) {
  TScopedHeadlessUI ui;
  TqlxHTMLExport filter(TqlxCustomExportFilter::Unregistered{});
  TqlxHTMLExportChoices choices = LoadHTMLExportChoices(filter);
  choices.Styles = false;
  choices.AllInOneFolder = choices.Navigator = choices.Multipage = choices.Background = true;
  choices.FixedWidth = false;
  choices.OpenAfterExport = true;
  choices.PageRange = {prCurrentPage, {}};
  // No file answer was queued, so the dialog counts as cancelled; the checks below show that the
  // choices reach the filter all the same.
  EXPECT_EQ(FinishHTMLExportDialog(choices, filter), 2); // the save dialog was cancelled
  EXPECT_EQ((*ui).fileRequests.at(0).filter, "HTML file (*.html)|*.html");
  EXPECT_EQ((*ui).fileRequests.at(0).defaultSuffix, "html"); // added in the dialog
  EXPECT_FALSE(filter.ExportStyles() || filter.FixedWidth());
  EXPECT_TRUE(filter.PicsInSameFolder() && filter.Navigator() && filter.Multipage() && filter.Background() &&
              filter.OpenAfterExport() && filter.CurrentPageOnly);
}

} // namespace
