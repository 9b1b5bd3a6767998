// Printing prepared pages through the printer layer: the document the spooler
// receives (its pages counted in the PDF), the job's copies, page ranges that
// name no page, and a system without printers.
#include "../prepared/prepared_fixture.h"
#include "engine/dialogs/print_dialog_runner.h"
#include "platform/forms/ui_services.h"
#include "report/data/report_options.h"
#include "report/document/custom_preview.h"
#include "scoped_spooler.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

using qlx::test::TPreparedFixture;
using qlx::test::TScopedSpooler;

namespace {

// Pages of a PDF: pdfinfo's count where the tool exists, else the page objects.
int PdfPages(const QByteArray &pdf) {
  // The "-" makes pdfinfo read the document from standard input, so no temporary file is needed.
  // Output without a "Pages:" line gives -1, which cannot equal the count a test expects.
  if (qlx::test::HaveTool("pdfinfo")) {
    const qlx::test::ToolResult info = qlx::test::RunTool("pdfinfo", {"-"}, pdf.toStdString());
    const QRegularExpressionMatch pages =
        QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromStdString(info.out));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
  }
  // Latin-1 turns each byte into one character, so binary streams in the PDF pass through the
  // conversion unharmed. The [^s] leaves out the page tree nodes, whose type is /Pages, and counts
  // only /Page.
  return int(QString::fromLatin1(pdf).count(QRegularExpression(R"(/Type\s*/Page[^s])")));
}

} // namespace

// Each case prints a three-page report and checks how its copies are shared out between document
// and ticket. Two collated copies of 3 pages arrive as 6 PDF pages with 1 copy on the ticket. Two
// uncollated copies of "1,3" arrive as 2 pages with 2 copies on the ticket, so the printer repeats
// them.
TEST(PrintToPrinter, TheSpoolerGetsTheSelectedPagesAndCopies) {
  struct Case {
    const char *pageNumbers;
    int copies;
    bool collate;
    TqlxPrintMode mode;
    // The pages in the document the spooler receives, and the copies the ticket leaves to the
    // printer. Copies already repeated in the document must not be asked for again, so such cases
    // expect 1 on the ticket.
    int pdfPages, ticketCopies;
  } cases[] = {
      {"", 1, false, pmDefault, 3, 1}, {"2-3", 1, false, pmDefault, 2, 1}, {"", 2, true, pmDefault, 6, 1},
      {"1,3", 2, false, pmDefault, 2, 2},
      // The sheet is the printer's A4: one page a sheet, each copy a sheet of its own.
      {"", 2, false, pmJoin, 6, 1}, {"2-", 1, false, pmScale, 2, 1}, {"1", 1, false, pmSplit, 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "pages \"" << c.pageNumbers << "\" copies " << c.copies << " mode " << c.mode);
    // Made anew for each case, so that messages and jobs start empty. The fixture comes last and
    // is therefore destroyed first, while the printers and the UI still exist.
    TScopedHeadlessUI ui;
    TScopedSpooler spooler(true);
    TPreparedFixture f;
    f.Build(3);
    TqlxPrintOptions &options = *f.report.PrintOptions();
    // A reference to the report's own options: what is set here is what the run reads, as the
    // dialog that could change it is switched off.
    options.SetShowDialog(false);
    options.SetPageNumbers(c.pageNumbers);
    options.SetCopies(c.copies);
    options.SetCollate(c.collate);
    options.SetPrintMode(c.mode);
    f.report.ReportOptions()->SetName("Invoices");

    EXPECT_TRUE(f.Pages().PrintToPrinter());
    // Stops the test if there is no job, because the next line takes the first one by index.
    ASSERT_EQ(spooler.spooler->Jobs().size(), 1u);
    const TFakePrinterBackEnd::TJob &job = spooler.spooler->Jobs()[0];
    EXPECT_TRUE(job.finished);
    EXPECT_EQ(job.ticket.title, "Invoices");
    EXPECT_EQ(job.ticket.copies, c.ticketCopies);
    EXPECT_EQ(PdfPages(job.data), c.pdfPages);
    // The copy counter is back at 0 once the run is over, also after the cases that repeat pages
    // for several copies.
    EXPECT_EQ(f.Pages().CurrentCopy, 0);
    EXPECT_EQ(options.PageNumbers(), c.pageNumbers) << "the options are as before";
    EXPECT_TRUE((*ui).messages.empty());
  }
}

namespace {

// The report's preview window, locked or not.
class TPrintLockedPreview : public TqlxCustomPreview {
public:
  TPrintLockedPreview() : TqlxCustomPreview(nullptr) {}
  void AttachReport() override {}
  // Lock counts its calls while Unlock only clears the flag. One lock together with a cleared flag
  // therefore means that the window was locked once and released afterwards.
  void Lock() override { ++locks; locked = true; }
  void Unlock() override { locked = false; }
  void Rebuild() override {}
  void ProgressStart(TqlxReport *, int, int) override {}
  void ProgressStep(TqlxReport *, int, int) override {}
  void ProgressStop(TqlxReport *, int, int) override {}
  int locks = 0;
  bool locked = false;
};

} // namespace

// The preview is locked during the run and must be unlocked at its end, or the window would stay
// without repainting after a print started by the host.
TEST(PrintToPrinter, ThePreviewWindowRepaintsAgainAfterAHostsPrint) {
  TScopedHeadlessUI ui;
  TScopedSpooler spooler(true);
  TPreparedFixture f;
  f.Build(2);
  f.report.PrintOptions()->SetShowDialog(false);
  TPrintLockedPreview preview;
  // Attached after the build, so that the lock count holds only what printing does.
  f.report.SetPreview(&preview);
  EXPECT_TRUE(f.Pages().PrintToPrinter());
  EXPECT_EQ(spooler.spooler->Jobs().size(), 1u);
  EXPECT_EQ(preview.locks, 1);
  EXPECT_FALSE(preview.locked);
  // The preview is declared after the fixture and dies before it. Detaching it here keeps the
  // report from holding a pointer to a destroyed window.
  f.report.SetPreview(nullptr);
}

TEST(PrintToPrinter, NothingIsPrintedForARangeOutsideTheDocumentOrWithoutPrinters) {
  {
    // The inner block ends this spooler before the second half installs its own: both guards work
    // on the one shared printer list, and each frees it when it goes.
    TScopedHeadlessUI ui;
    TScopedSpooler spooler(true);
    TPreparedFixture f;
    f.Build(2);
    f.report.PrintOptions()->SetShowDialog(false);
    // The report has 2 pages, so the range is well formed but names none of them.
    f.report.PrintOptions()->SetPageNumbers("7-9");
    EXPECT_FALSE(f.Pages().PrintToPrinter());
    EXPECT_TRUE(spooler.spooler->Jobs().empty());
    // Nothing printed is said, not passed over.
    ASSERT_EQ((*ui).messages.size(), 1u);
    EXPECT_EQ((*ui).messages[0].text, "The page range \"7-9\" holds none of the report's 2 pages");
  }
  TScopedHeadlessUI ui;
  TScopedSpooler spooler(false);
  TPreparedFixture f;
  f.Build(1);
  // The list of printers is empty here. The run fails with a single message that tells of the
  // missing printers, not of pages.
  EXPECT_FALSE(f.Pages().PrintToPrinter());
  ASSERT_EQ((*ui).messages.size(), 1u);
  EXPECT_EQ((*ui).messages[0].text, "No printers installed on your system");
}

namespace {

// The dialog a test puts in the user's place while the guard lives.
std::function<bool(TqlxReport &, int &)> testDialog;

// Installs a runner that forwards to testDialog. Since the runner looks the variable up at each
// call, a test can assign a new function to testDialog and change the dialog without another
// guard. Only one guard may live at a time: its end empties testDialog, which an outer guard would
// still need.
class TScopedPrintDialog {
public:
  // The initializer reads the current runner before the body replaces it, so the destructor has
  // the right one to put back.
  explicit TScopedPrintDialog(std::function<bool(TqlxReport &, int &)> dialog) : previous_(PrintDialogRunner()) {
    testDialog = std::move(dialog);
    SetPrintDialogRunner([](TqlxReport &report, int &duplex) { return testDialog(report, duplex); });
  }
  ~TScopedPrintDialog() {
    // The runner goes back first and testDialog is emptied after it, so at no moment does an
    // installed runner forward to an empty function, which would throw.
    SetPrintDialogRunner(previous_);
    testDialog = nullptr;
  }

private:
  TqlxPrintDialogRunner previous_;
};

} // namespace

// Runs the same report four times with different dialogs: cancelled, sent to the spooler, written
// to a file, and written to a file in two copies. After the accepted runs the options or the
// output file must be as before, so each run starts from the report's own settings.
TEST(PrintToPrinter, ThePrintDialogsChoicesApplyToOneRun) {
  TScopedHeadlessUI ui;
  TScopedSpooler spooler(true);
  TPreparedFixture f;
  f.Build(3);
  TqlxPrintOptions &options = *f.report.PrintOptions();
  TqlxCustomPrinter &printer = *SharedPrinters().Current();
  {
    // Returning false is the user's Cancel. The block ends this guard before the next one is made.
    TScopedPrintDialog dialog([](TqlxReport &, int &) { return false; });
    EXPECT_FALSE(f.Pages().PrintToPrinter()) << "cancelled";
    EXPECT_TRUE(spooler.spooler->Jobs().empty());
  }

  TScopedPrintDialog dialog([](TqlxReport &report, int &duplex) {
    // The same object that options refers to in the test. The dialog writes its choices straight
    // into the report, and the checks after the run show that they were taken back.
    TqlxPrintOptions &chosen = *report.PrintOptions();
    chosen.SetCopies(2);
    chosen.SetCollate(false);
    chosen.SetPageNumbers("2");
    chosen.SetSwapPageSize(true);
    // The duplex choice travels through the reference parameter and not through the options. It
    // reaches the ticket as the long-edge setting.
    duplex = dmVertical;
    return true;
  });
  EXPECT_TRUE(f.Pages().PrintToPrinter());
  ASSERT_EQ(spooler.spooler->Jobs().size(), 1u);
  const TFakePrinterBackEnd::TJob &job = spooler.spooler->Jobs()[0];
  EXPECT_EQ(job.ticket.copies, 2);
  EXPECT_EQ(job.ticket.sides, SidesLongEdge) << "the chosen duplex wins over the page's own";
  EXPECT_EQ(PdfPages(job.data), 1);
  // The values from before the dialog: one copy and no page range, although the dialog had set 2
  // copies and page "2".
  EXPECT_EQ(options.Copies(), 1);
  EXPECT_TRUE(options.PageNumbers().isEmpty());
  EXPECT_FALSE(options.SwapPageSize());
  EXPECT_FALSE(printer.SwapPageSize());

  // A print file takes the job in place of the device, for that run only.
  qlx::test::ScratchDir scratch;
  const QString file = scratch.File("report.prn");
  // Takes effect without a new guard, as the installed runner calls whatever testDialog holds.
  testDialog = [&](TqlxReport &, int &) {
    SharedPrinters().Current()->SetOutputFile(file);
    return true;
  };
  EXPECT_TRUE(f.Pages().PrintToPrinter());
  // Still the one job of the earlier run: printing to a file hands nothing to the spooler.
  EXPECT_EQ(spooler.spooler->Jobs().size(), 1u);
  // All 3 pages are in the file, so the page range "2" chosen in the run before did not carry
  // over.
  EXPECT_EQ(PdfPages(QByteArray::fromStdString(qlx::test::ReadFile(file))), 3);
  EXPECT_TRUE(printer.OutputFile().isEmpty());

  // No printer makes the copies of a file: each page is in it once a copy.
  testDialog = [&](TqlxReport &report, int &) {
    report.PrintOptions()->SetCopies(2);
    report.PrintOptions()->SetCollate(false);
    // Set once more because the run before cleared the printer's output file.
    SharedPrinters().Current()->SetOutputFile(file);
    return true;
  };
  EXPECT_TRUE(f.Pages().PrintToPrinter());
  EXPECT_EQ(spooler.spooler->Jobs().size(), 1u);
  // 3 pages x 2 copies = 6. The same uncollated choice left the copies to the ticket when the job
  // went to the spooler.
  EXPECT_EQ(PdfPages(QByteArray::fromStdString(qlx::test::ReadFile(file))), 6);
  EXPECT_TRUE((*ui).messages.empty());
}

// The spooler starts without its usual printer and gets one with empty attributes, so the printer
// that cannot be read is the only one to choose.
TEST(PrintToPrinter, APrinterThatCannotBeReadPrintsNothingAndFails) {
  TScopedHeadlessUI ui;
  TScopedSpooler spooler(false);
  spooler.AddPrinter("Mute", {});
  TPreparedFixture f;
  f.Build(1);
  f.report.PrintOptions()->SetShowDialog(false);
  EXPECT_FALSE(f.Pages().PrintToPrinter());
  EXPECT_TRUE(spooler.spooler->Jobs().empty());
  // Guards the call of back() below, which must not be made on an empty list. Only the last
  // message is compared.
  ASSERT_FALSE((*ui).messages.empty());
  EXPECT_EQ((*ui).messages.back().text, "Printer selected is not valid");
}

// Records the OnPrintPage calls as "text/copy". Collated copies are separate passes: pages 1 and 3
// twice give four calls, with copy 1 and then copy 2. Uncollated copies left to the printer give
// one call a page, as copy 1.
TEST(PrintToPrinter, TheHostHearsOfEachPageWithItsCopy) {
  struct Case {
    const char *pageNumbers;
    int copies;
    bool collate;
    TqlxPrintMode mode;
    const char *heard;
  } cases[] = {
      {"1,3", 2, true, pmDefault, "Row 1.1/1 Row 3.1/1 Row 1.1/2 Row 3.1/2 "},
      {"2", 2, false, pmDefault, "Row 2.1/1 "},
      {"2-", 1, false, pmSplit, "Row 2.1/1 Row 3.1/1 "},
      // Pages joined on sheets are not printed one by one.
      {"", 1, false, pmJoin, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "pages \"" << c.pageNumbers << "\" mode " << c.mode);
    TScopedHeadlessUI ui;
    TScopedSpooler spooler(true);
    TPreparedFixture f;
    f.Build(3);
    TqlxPrintOptions &options = *f.report.PrintOptions();
    options.SetShowDialog(false);
    options.SetPageNumbers(c.pageNumbers);
    options.SetCopies(c.copies);
    options.SetCollate(c.collate);
    options.SetPrintMode(c.mode);
    std::string heard;
    f.report.OnPrintPage = [&heard](TqlxReportPage *page, int copy) {
      // The assertion leaves only this callback when it fails, not the whole test. It keeps the
      // loop below from using a null page.
      ASSERT_NE(page, nullptr);
      for (TqlxComponent *object : page->AllObjects())
        if (auto *memo = dynamic_cast<TqlxMemoView *>(object); memo && memo->Text().startsWith("Row ")) {
          // The first memo whose text starts with "Row " identifies the page. The break after it
          // keeps one entry a page, however many rows the page holds.
          heard += memo->Text().trimmed().toStdString() + "/" + std::to_string(copy) + " ";
          break;
        }
    };
    EXPECT_TRUE(f.Pages().PrintToPrinter());
    EXPECT_EQ(heard, c.heard);
  }
}

// Prints once with the script's forms kept and once with them destroyed. The job must come out in
// both runs; only the script procedure's effect differs.
TEST(PrintToPrinter, TheReportsPrintEventRunsWhileItsScriptIsAlive) {
  // Printing from the preview happens after the build: the script procedure
  // runs as long as the engine kept the script's forms.
  for (bool destroyForms : {false, true}) {
    SCOPED_TRACE(destroyForms ? "forms destroyed" : "forms kept");
    TScopedHeadlessUI ui;
    TScopedSpooler spooler(true);
    TPreparedFixture f;
    f.Build(1);
    f.report.PrintOptions()->SetShowDialog(false);
    f.report.EngineOptions().SetDestroyForms(destroyForms);
    // The procedure appends to Log instead of setting it, so a second call would show up as a
    // doubled text.
    f.report.ScriptText()->SetText("var Log: String;\n"
                                   "procedure Printing(Sender: Variant);\nbegin Log := Log + 'printing;' end;\n"
                                   "begin end.");
    // Binds the event by the procedure's name, which must match the one in the script text above.
    f.report.SetOnReportPrint("Printing");
    ASSERT_TRUE(f.report.CompileScript()) << f.report.Errors().Text().toStdString();
    EXPECT_TRUE(f.Pages().PrintToPrinter());
    EXPECT_EQ(spooler.spooler->Jobs().size(), 1u);
    // Empty after the forms were destroyed: the procedure did not run, yet the print went through
    // without it.
    EXPECT_EQ(VarToStr(f.report.Calc("Log")), destroyForms ? "" : "printing;");
  }
}

// The parity filter works on the pages left by the range, so either one can empty the selection.
// Page "2" with odd pages leaves nothing, while "1-3" with even pages leaves page 2. The message
// names the range only if one was given.
TEST(PrintToPrinter, OddOrEvenPagesThatSelectNothingAreSaidNotPassedOver) {
  struct Case {
    const char *pageNumbers;
    TqlxPrintPages pages;
    int pageCount;
    TqlxPrintMode mode;
    const char *message; // empty: printed
  } cases[] = {
      {"", ppEven, 1, pmDefault, "The report has no even page to print"},
      {"2", ppOdd, 3, pmScale, "The page range \"2\" holds no odd page of the report's 3 pages"},
      {"1-3", ppEven, 3, pmDefault, ""},
      // Joined sheets take every listed page, odd or even.
      {"2", ppOdd, 3, pmJoin, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "pages \"" << c.pageNumbers << "\" parity " << c.pages << " mode " << c.mode);
    TScopedHeadlessUI ui;
    TScopedSpooler spooler(true);
    TPreparedFixture f;
    f.Build(c.pageCount);
    TqlxPrintOptions &options = *f.report.PrintOptions();
    options.SetShowDialog(false);
    options.SetPageNumbers(c.pageNumbers);
    options.SetPrintPages(c.pages);
    options.SetPrintMode(c.mode);
    const bool printed = f.Pages().PrintToPrinter();
    // Looks at the first character: an empty string starts with its terminator, which is false,
    // and so marks a case that prints.
    if (*c.message) {
      EXPECT_FALSE(printed);
      EXPECT_TRUE(spooler.spooler->Jobs().empty());
      ASSERT_EQ((*ui).messages.size(), 1u);
      EXPECT_EQ((*ui).messages[0].text, c.message);
    } else {
      EXPECT_TRUE(printed);
      EXPECT_EQ(spooler.spooler->Jobs().size(), 1u);
      EXPECT_TRUE((*ui).messages.empty());
    }
  }
}
