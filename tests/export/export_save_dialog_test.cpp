// The save dialog that follows OK in each export's options: it knows the
// export's extension, so that a bare name gets it and the dialog asks before
// replacing that file.
#include "export/dot_matrix/dmp_export.h"
#include "export/dot_matrix/dmp_export_choices.h"
#include "export/html/html_export.h"
#include "export/html/html_export_choices.h"
#include "export/image/image_export.h"
#include "export/image/image_export_choices.h"
#include "export/pdf/pdf_export.h"
#include "export/text/txt_export.h"
#include "export/text/txt_export_choices.h"
#include "export/xlsx/xls_export.h"
#include "export/xlsx/xls_export_choices.h"
#include "export/xml_spreadsheet/xml_export.h"
#include "export/xml_spreadsheet/xml_export_choices.h"
#include "platform/forms/ui_services.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Each case runs the step that follows OK for one filter, with the choices loaded from that same
// filter. The loop below then reads what the headless UI recorded instead of showing a dialog. The
// suffix also labels failures, and "prn" stands there twice, for the text and the dot-matrix
// export.
TEST(ExportSaveDialog, GivesABareNameTheExportsExtension) {
  const TqlxCustomExportFilter::Unregistered unregistered;
  const struct {
    const char *suffix;
    std::function<void()> finish;
  } cases[] = {
      {"html",
       [&] {
         TqlxHTMLExport filter(unregistered);
         FinishHTMLExportDialog(LoadHTMLExportChoices(filter), filter);
       }},
      {"xls",
       [&] {
         TqlxXMLExport filter(unregistered);
         FinishXMLExportDialog(LoadXMLExportChoices(filter), filter);
       }},
      {"xlsx",
       [&] {
         TqlxXLSExport filter(unregistered);
         FinishXLSExportDialog(LoadXLSExportChoices(filter), filter);
       }},
      {"jpg",
       [&] {
         TqlxJPEGExport filter(unregistered);
         FinishImageExportDialog(LoadImageExportChoices(filter), filter);
       }},
      {"prn",
       [&] {
         TqlxTXTExport filter(unregistered);
         FinishTXTExportDialog(LoadTXTExportChoices(filter), filter);
       }},
      {"prn",
       [&] {
         TqlxDotMatrixExport filter(unregistered);
         TqlxDMPExportChoices choices = LoadDMPExportChoices(filter);
         // The test counts on a file request, so the choices must ask for a file before the dialog
         // is finished.
         choices.SaveToFile = true;
         FinishDMPExportDialog(choices, filter);
       }},
      {"pdf",
       [&] {
         TqlxPDFExport filter(unregistered);
         const TqlxPDFExportDialogHook installed = PdfExportDialogHook();
         // The PDF choices are reached through the filter's own ShowSettingsDialog, so a hook that
         // answers OK at once takes the place of the options dialog.
         SetPdfExportDialogHook([](TqlxPDFExport &) { return int(IDOK); });
         filter.ShowSettingsDialog();
         // The hook is shared state: without this, later tests would still get the one that
         // answers OK.
         SetPdfExportDialogHook(installed);
       }},
  };
  for (const auto &c : cases) {
    // A new headless UI for each case keeps the requests of earlier cases out of the count.
    TScopedHeadlessUI ui;
    c.finish();
    // This must stop the test on failure, since the lines below read element 0.
    ASSERT_EQ(ui->fileRequests.size(), 1u) << c.suffix;
    EXPECT_TRUE(ui->fileRequests[0].save) << c.suffix;
    EXPECT_EQ(ui->fileRequests[0].defaultSuffix, QString(c.suffix)) << c.suffix;
  }
}

} // namespace
