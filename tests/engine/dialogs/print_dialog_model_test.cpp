// The print dialog's decisions: what it shows of the print options, the sheet
// list across print modes and printers, what OK writes and what Cancel undoes.
#include "../printing/scoped_spooler.h"
#include "engine/dialogs/print_dialog_model.h"
#include "platform/forms/ui_services.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"

#include <gtest/gtest.h>

using qlx::test::TScopedSpooler;

namespace {

constexpr int kA4Paper = 9, Letter = 1, Legal = 5;

// Letter and Legal only, with papers the spooler gives no names.
TPrinterAttributes NamelessLetterPrinter() {
  // The media sizes are in hundredths of a millimetre, so 21590 is 215.9 mm. The empty second
  // string is the missing name.
  TPrinterAttributes attributes = TFakePrinterBackEnd::OfficeLaser();
  attributes.media = {{"na_letter_8.5x11in", "", 21590, 27940, 0, 0, 0, 0},
                      {"na_legal_8.5x14in", "", 21590, 35560, 0, 0, 0, 0}};
  // The default copied from the office printer belonged to the media list just replaced.
  attributes.defaultMedia.clear();
  return attributes;
}

// PaperIndex() can be -1 when no sheet is chosen, so it is checked before it indexes the list; -1
// then stands for no paper.
int ChosenPaper(const TqlxPrintDialogModel &model) {
  return model.PaperIndex() < 0 ? -1 : model.Papers()[model.PaperIndex()].number;
}

struct TDialogFixture {
  TDialogFixture() {
    // The printer must be added before a test looks it up by name. Office is then made current, so
    // each test starts from the same printer.
    spooler.AddPrinter("Letters", NamelessLetterPrinter());
    SharedPrinters().SetPrinterIndex(SharedPrinters().IndexOf("Office"));
  }
  TScopedHeadlessUI ui;
  TScopedSpooler spooler{true};
  TqlxReport report;
};

TEST(PrintDialogModel, PageRangeShownAndWritten) {
  TDialogFixture f;
  f.report.PrintOptions()->SetPageNumbers("2-4");
  f.report.PreviewPages()->ShownPage = 7;
  const struct {
    TqlxPrintRange range;
    const char *written;
  } cases[] = {{TqlxPrintRange::All, ""}, {TqlxPrintRange::CurrentPage, "7"}, {TqlxPrintRange::Pages, "1,3,5-12"}};
  for (const auto &c : cases) {
    // Accept() overwrote the list in the round before, so it is set again for the new model to
    // open with.
    f.report.PrintOptions()->SetPageNumbers("2-4");
    TqlxPrintDialogModel model(f.report, SharedPrinters());
    EXPECT_EQ(model.Range, TqlxPrintRange::Pages);
    EXPECT_EQ(model.PageNumbers, "2-4");
    model.Range = c.range;
    // The list is typed in all three cases, which shows that it counts only under Pages: All
    // writes an empty list and CurrentPage writes the shown page, 7.
    model.PageNumbers = "1,3,5-12";
    model.Accept(QString());
    EXPECT_EQ(f.report.PrintOptions()->PageNumbers(), c.written);
  }
}

TEST(PrintDialogModel, ThePageListMustParseOnlyWhenChosen) {
  TDialogFixture f;
  TqlxPrintDialogModel model(f.report, SharedPrinters());
  model.PageNumbers = "1,x-3";
  EXPECT_TRUE(model.InputError().isEmpty()) << "All is chosen";
  model.Range = TqlxPrintRange::Pages;
  EXPECT_FALSE(model.InputError().isEmpty());
  // An empty list, spaces around the numbers and a range with an open end are all accepted.
  for (const char *fine : {"", "1,3,5-12", " 2 - 4 ", "5-"}) {
    model.PageNumbers = fine;
    EXPECT_TRUE(model.InputError().isEmpty()) << fine;
  }
}

TEST(PrintDialogModel, TheSheetFollowsTheModeAndThePrinterByNumber) {
  TDialogFixture f;
  TqlxPrintDialogModel model(f.report, SharedPrinters());
  EXPECT_EQ(model.PaperIndex(), 0);
  EXPECT_FALSE(model.PaperEnabled());
  EXPECT_EQ(model.Papers()[0].name, "Default");

  // Leaving the default mode enables the list and picks A4. Changing between the other modes keeps
  // the sheet, and returning to the default mode goes back to entry 0.
  model.ChooseMode(pmScale);
  EXPECT_TRUE(model.PaperEnabled());
  EXPECT_EQ(ChosenPaper(model), kA4Paper);
  model.ChooseMode(pmSplit);
  EXPECT_EQ(ChosenPaper(model), kA4Paper) << "a chosen sheet stays";
  model.ChooseMode(pmDefault);
  EXPECT_EQ(model.PaperIndex(), 0);

  // A printer without kA4Paper: the sheet falls back to "Default"; with a paper of
  // the same number it stays, though its papers have no names.
  model.ChooseMode(pmJoin);
  model.ChoosePrinter(SharedPrinters().IndexOf("Letters"));
  EXPECT_EQ(model.PaperIndex(), 0);
  // Entry 0 does not count as a chosen sheet, so the mode change looks for A4 again. This printer
  // has none, and the index becomes -1.
  model.ChooseMode(pmSplit);
  EXPECT_EQ(model.PaperIndex(), -1) << "no A4 to switch to";
  // Entry 0 is "Default", so Letter is at 1 and Legal at 2.
  model.ChoosePaper(2);
  EXPECT_EQ(ChosenPaper(model), Legal);
  model.Accept(QString());
  EXPECT_EQ(f.report.PrintOptions()->PrintOnSheet(), Legal);
  EXPECT_EQ(f.report.PrintOptions()->PrintMode(), pmSplit);

  TqlxPrintDialogModel reopened(f.report, SharedPrinters());
  EXPECT_EQ(ChosenPaper(reopened), Legal) << "the stored sheet is shown";
  reopened.ChoosePaper(1);
  EXPECT_EQ(ChosenPaper(reopened), Letter);
  // Letter is found again by its number, whatever its position in the other printer's list.
  reopened.ChoosePrinter(SharedPrinters().IndexOf("Office"));
  EXPECT_EQ(ChosenPaper(reopened), Letter);
}

TEST(PrintDialogModel, OkWritesTheChoicesAndCancelRestoresThePrinter) {
  TDialogFixture f;
  // A reference to the report's own options, so the checks below see what Accept() wrote there.
  TqlxPrintOptions &options = *f.report.PrintOptions();
  options.SetReverse(true);
  options.SetPrintPages(ppEven);
  TqlxPrintDialogModel model(f.report, SharedPrinters());
  EXPECT_TRUE(model.Reverse);
  EXPECT_EQ(model.PrintPages, ppEven);
  EXPECT_EQ(model.Duplex, 0);
  model.ChoosePrinter(SharedPrinters().IndexOf("Letters"));
  model.Copies = 3;
  model.Collate = false;
  model.SwapPageSize = true;
  model.Duplex = 2;
  // The output file keeps its folder and base name, but the printer gets it with the extension
  // .prn.
  model.Accept("/tmp/out/report.pdf");
  EXPECT_EQ(options.Copies(), 3);
  EXPECT_FALSE(options.Collate());
  EXPECT_TRUE(options.SwapPageSize());
  // The mode was never changed from the default, so no sheet of its own is stored.
  EXPECT_EQ(options.PrintOnSheet(), 0) << "the printer's current paper";
  EXPECT_EQ(SharedPrinters().Current()->PrinterName(), "Letters");
  EXPECT_EQ(SharedPrinters().Current()->OutputFile(), "/tmp/out/report.prn");

  // Letters is current when this model is built, so that is the printer Cancel() has to bring
  // back. The 9 copies stay in the model, as Accept() is not called, and the options keep 3.
  TqlxPrintDialogModel cancelled(f.report, SharedPrinters());
  cancelled.ChoosePrinter(SharedPrinters().IndexOf("Office"));
  cancelled.Copies = 9;
  cancelled.Cancel();
  EXPECT_EQ(SharedPrinters().Current()->PrinterName(), "Letters");
  EXPECT_EQ(options.Copies(), 3);
}

} // namespace
