// The dot-matrix print dialog's choices: the settings store read before and
// written after the dialog, the definition kept inside the list, the copies,
// and the save dialog when printing to a file.
#include "export/dot_matrix/dmp_export_choices.h"

#include "export/dot_matrix/dmp_export.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/settings_store.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Exercises the two halves around the dot-matrix print dialog without showing it. Choices are
// loaded from the filter, edited as a user would, then handed to the finishing step, whose result
// is checked in the filter and in the settings store. The fixture points the settings at a scratch
// folder before a test opens the store, and resets that folder afterwards.
class DMPExportChoicesTest : public ::testing::Test {
protected:
  DMPExportChoicesTest() : filter(TqlxCustomExportFilter::Unregistered{}) {
    SetSettingsFolder(dir.File("config"));
    filter.SetReport(&report);
  }
  ~DMPExportChoicesTest() override { SetSettingsFolder(QString()); }

  // Members are destroyed in reverse order, so the filter goes before the report it points to, and
  // the folder goes last.
  qlx::test::ScratchDir dir;
  TqlxReport report;
  TqlxDotMatrixExport filter;
};

TEST_F(DMPExportChoicesTest, StoredSettingsAreReadKeptInRangeAndWrittenBack) {
  report.PrintOptions()->SetCopies(3);
  report.OpenSettingsStore()->WriteInteger("DMP", "PrinterType", 17);
  report.OpenSettingsStore()->WriteBool("DMP", "OEM", false);
  TqlxDMPExportChoices choices = LoadDMPExportChoices(filter);
  EXPECT_EQ(choices.EscModel, 0); // 17 names no definition
  EXPECT_FALSE(choices.OEMConvert);
  // No PageBreaks value was stored, so this is what loading gives when the key is absent.
  EXPECT_TRUE(choices.PageBreaks);
  EXPECT_EQ(choices.Copies, 3);

  choices.EscModel = 2;
  choices.GraphicFrames = true;
  choices.Copies = 5;
  choices.PageRange.Range = prPages;
  choices.PageRange.Pages = "2-4";
  EXPECT_EQ(FinishDMPExportDialog(choices, filter), 1);
  EXPECT_EQ(filter.EscModel(), 2);
  EXPECT_EQ(filter.Copies, 5);
  EXPECT_EQ(filter.PageRange, "2-4");
  EXPECT_EQ(report.OpenSettingsStore()->ReadInteger("DMP", "PrinterType", 0), 2);
  EXPECT_TRUE(report.OpenSettingsStore()->ReadBool("DMP", "GraphFrame", false));

  // With stored settings off, the filter's own 1 is loaded although the store still holds 2.
  filter.SetUseIniSettings(false);
  filter.SetEscModel(1);
  EXPECT_EQ(LoadDMPExportChoices(filter).EscModel, 1);
}

TEST_F(DMPExportChoicesTest, PrintingToAFileAsksForItAndCancellingStops) {
  TScopedHeadlessUI ui;
  TqlxDMPExportChoices choices = LoadDMPExportChoices(filter);
  choices.SaveToFile = true;
  // No file answer is queued yet, so the save dialog counts as cancelled and the result is 2
  // instead of 1.
  EXPECT_EQ(FinishDMPExportDialog(choices, filter), 2);
  (*ui).fileAnswers.push_back(dir.File("notes.prn"));
  EXPECT_EQ(FinishDMPExportDialog(choices, filter), 1);
  EXPECT_EQ((*ui).fileRequests.back().filter, "Printer file (*.prn)|*.prn");
  EXPECT_EQ((*ui).fileRequests.back().defaultSuffix, "prn"); // added in the dialog
  EXPECT_TRUE(filter.SaveToFile());
  EXPECT_EQ(filter.FileName(), dir.File("notes.prn"));
}

} // namespace
