// The PDF export filter driven as the prepared pages drive it: start, pages
// with their objects, finish; what it writes and what a failure leaves behind.
#include "export/pdf/pdf_export.h"
#include "export/pdf/pdf_test_support.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/data/report_options.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

using namespace qlx::test;

namespace {

bool Has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// afterBegin runs once the export has started, before its first page.
void Export(TqlxPDFExport &filter, const std::vector<TqlxView *> &objects,
            const std::function<void()> &afterBegin = {}) {
  ASSERT_TRUE(filter.BeginExport());
  if (afterBegin)
    afterBegin();
  TqlxReportPage page(nullptr);
  filter.BeginPage(&page, 0);
  for (TqlxView *view : objects)
    filter.ExportView(view);
  filter.EndPage(&page, 0);
  filter.EndExport();
}

TEST(PdfExport, WritesTheDocumentWithItsOptionsAndLeavesOutUnprintableObjects) {
  QLX_NEED_PDF_TOOLS();
  ScratchDir dir;
  TqlxPDFExport filter{TqlxCustomExportFilter::Unregistered{}};
  EXPECT_FALSE(filter.BeginExport()); // no file name
  filter.SetFileName(dir.File("out.pdf"));
  filter.SetTitle("Filter title");
  filter.SetOwnerPassword("boss");
  filter.SetProtectionFlags({ePrint});
  auto shown = MakeMemo("Shown text", 10, 10), hidden = MakeMemo("Hidden text", 10, 40);
  hidden->SetPrintable(false);
  Export(filter, {shown.get(), hidden.get()});
  EXPECT_EQ(filter.Document(), nullptr);
  EXPECT_EQ(QpdfProblems(dir.File("out.pdf")), "");
  EXPECT_TRUE(Has(RunTool("pdfinfo", {dir.File("out.pdf")}).out, "Title:           Filter title"));
  EXPECT_TRUE(Has(RunTool("qpdf", {"--show-encryption", dir.File("out.pdf")}).out, "P = -60"));
  const std::string text = RunTool("pdftotext", {dir.File("out.pdf"), "-"}).out;
  EXPECT_TRUE(Has(text, "Shown text"));
  EXPECT_FALSE(Has(text, "Hidden text"));

  filter.SetExportNotPrintable(true);
  filter.SetOwnerPassword("");
  Export(filter, {shown.get(), hidden.get()});
  EXPECT_TRUE(Has(RunTool("pdftotext", {dir.File("out.pdf"), "-"}).out, "Hidden text"));
  EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList{"out.pdf"}); // no temporary file left
}

TEST(PdfExport, AFailedSaveLeavesNoPartialFileAndOpensNothing) {
  ScratchDir dir;
  // The finished document cannot take the target's place: a folder took it
  // while the pages were made (one there at the start is refused then).
  const QString target = dir.File("taken");
  const auto takeTarget = [&dir] { ASSERT_TRUE(QDir(dir.Path()).mkpath("taken/inside")); };
  THeadlessUIServices ui;
  SetUIServices(&ui);
  TqlxReport report;
  report.EngineOptions().SetNewSilentMode(simSilent);
  TqlxPDFExport filter{TqlxCustomExportFilter::Unregistered{}};
  filter.SetReport(&report);
  filter.SetFileName(target);
  filter.SetOpenAfterExport(true);
  auto memo = MakeMemo("text", 10, 10);
  Export(filter, {memo.get()}, takeTarget);
  SetUIServices(nullptr);
  EXPECT_EQ(report.Errors().Count(), 1);
  EXPECT_EQ(QDir(dir.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"taken"});
  EXPECT_TRUE(ui.openedDocuments.isEmpty());

  // With messages raised again the error reaches the caller, and still no file is left.
  report.EngineOptions().SetNewSilentMode(simReThrow);
  ASSERT_TRUE(QDir(target).removeRecursively());
  EXPECT_THROW(Export(filter, {memo.get()}, takeTarget), Exception);
  EXPECT_EQ(QDir(dir.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"taken"});
}

TEST(PdfExport, SettingsDialogThenSaveDialog) {
  THeadlessUIServices ui;
  SetUIServices(&ui);
  TqlxReport report;
  report.ReportOptions()->SetName("Monthly sales");
  report.PreviewOptions()->SetOutlineVisible(false);
  report.SetFileName("reports/sales.qr3");
  TqlxPDFExport filter{TqlxCustomExportFilter::Unregistered{}};
  filter.SetReport(&report);
  filter.SetOutline(true);
  static int dialogAnswer;
  const TqlxPDFExportDialogHook installed = PdfExportDialogHook();
  SetPdfExportDialogHook([](TqlxPDFExport &) { return dialogAnswer; });

  // Cancel in the save dialog after OK cancels the export.
  dialogAnswer = IDOK;
  EXPECT_EQ(filter.ShowSettingsDialog(), IDCANCEL);
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].fileName, "sales.pdf");
  EXPECT_EQ(ui.fileRequests[0].filter, "Adobe PDF file (*.pdf)|*.pdf");
  EXPECT_EQ(ui.fileRequests[0].defaultSuffix, "pdf"); // added in the dialog
  EXPECT_TRUE(ui.fileRequests[0].save);
  EXPECT_EQ(filter.Title(), "Monthly sales");
  EXPECT_FALSE(filter.Outline()); // the report shows no outline
  EXPECT_TRUE(filter.FileName().isEmpty());

  ui.fileAnswers.push_back("/tmp/chosen.pdf");
  EXPECT_EQ(filter.ShowSettingsDialog(), IDOK);
  EXPECT_EQ(filter.FileName(), "/tmp/chosen.pdf");

  // Cancel in the options dialog asks for no file.
  dialogAnswer = IDCANCEL;
  EXPECT_EQ(filter.ShowSettingsDialog(), IDCANCEL);
  EXPECT_EQ(ui.fileRequests.size(), 2u);
  SetPdfExportDialogHook(installed);
  SetUIServices(nullptr);
}

// A password PDF readers can take as typed protects the document; one holding a
// character a PDF password cannot hold is refused before anything is written,
// rather than written as "?" and never opening with what was typed.
TEST(PdfExport, APasswordReadersCannotTakeAsTypedIsRefused) {
  QLX_NEED_PDF_TOOLS();
  struct TRow {
    QString owner, user;
    QString refused; // the character the error names; empty when protected
  } rows[] = {
      {"", "Grüße€?", ""},
      {"Øwner", "", ""},
      {"", "пароль", "п"},
      {"boss", "okéxΩ", "Ω"},
      {"key😀", "", "😀"},
  };
  for (const TRow &row : rows) {
    SCOPED_TRACE((row.owner + " / " + row.user).toStdString());
    ScratchDir dir;
    TqlxReport report;
    report.EngineOptions().SetNewSilentMode(simSilent);
    TqlxPDFExport filter{TqlxCustomExportFilter::Unregistered{}};
    filter.SetReport(&report);
    filter.SetFileName(dir.File("locked.pdf"));
    filter.SetOwnerPassword(row.owner);
    filter.SetUserPassword(row.user);
    auto memo = MakeMemo("Secret text", 10, 10);
    if (!row.refused.isEmpty()) {
      EXPECT_FALSE(filter.BeginExport());
      ASSERT_EQ(report.Errors().Count(), 1);
      EXPECT_TRUE(report.Errors().Strings(0).contains("\"" + row.refused + "\"")) << report.Errors().Text().toStdString();
      EXPECT_EQ(filter.Document(), nullptr);
      EXPECT_TRUE(QDir(dir.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
      continue;
    }
    Export(filter, {memo.get()});
    EXPECT_EQ(report.Errors().Count(), 0);
    // Each password opens the document as typed.
    for (const QString &password : {row.owner, row.user}) {
      if (!password.isEmpty()) {
        EXPECT_EQ(QpdfProblems(dir.File("locked.pdf"), password), "") << password.toStdString();
      }
    }
    EXPECT_NE(QpdfProblems(dir.File("locked.pdf"), "wrong"), "");
  }
}

} // namespace
