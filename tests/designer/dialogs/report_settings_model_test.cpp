// The report settings dialog's decisions: the printer list with its literal
// "Default", a bad number of copies (no number, or fewer than one) that stores nothing, and inheritance
// from a base template (seen in the saved template).
#include "designer/dialogs/report_settings_model.h"

#include "designer/fake_designer.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/objects/printers.h"
#include "report/objects/report_page.h"
#include "report/resources/resources.h"
#include "report/resources/ui_string_tables.h"
#include "platform/printing/cups_back_end.h"
#include "support/private_cups.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Each test builds a settings model from a report and a list of template files, changes the
// model's public fields and calls Apply, which writes them to the report. InputError reports bad
// input beforehand, and Apply throws on the same input without storing any of the checked fields.
// The printer and copies tests pass no designer, while the inheritance test hands Apply one that
// has the report loaded. Printers and string resources are shared by the whole process, so tests
// that replace them put them back.
TEST(ReportSettingsModel, TheFirstPrinterEntryIsStoredAsDefaultInAnyLanguage) {
  qlxResources().LoadFromString(
      R"(<?xml version="1.0" encoding="utf-8"?><Resources CodePage="1252"><StrRes Name="prDefault" Text="Standard"/></Resources>)");
  TqlxReport report;
  report.PrintOptions()->SetPrinter("Default");
  TqlxReportSettingsModel model(report, {});
  // The built-in tables are loaded before the first ASSERT, which could leave the test early with
  // "Standard" still in the shared resources. The caption checked below is therefore the one the
  // model took when it was built.
  LoadBuiltinStringTables(qlxResources());
  ASSERT_EQ(int(model.Printers().size()), SharedPrinters().Count() + 1);
  EXPECT_EQ(model.Printers()[0].Caption, "Standard");
  EXPECT_EQ(model.Printers()[0].Name, "Default");
  EXPECT_EQ(model.PrinterIndex, 0);
  // Changing the printer behind the model makes the last check meaningful: Apply has to write the
  // entry's Name, "Default", over it and not the caption "Standard".
  report.PrintOptions()->SetPrinter("Elsewhere");
  model.Apply(nullptr);
  EXPECT_EQ(report.PrintOptions()->Printer(), "Default");
}

TEST(ReportSettingsModel, ABadNumberOfCopiesStoresNothing) {
  TqlxReport report;
  TqlxReportSettingsModel model(report, {});
  model.Copies = "2x";
  // Collate is set to the opposite of the report's value, so a partial store would show. After the
  // refusal the report must still equal !model.Collate.
  model.Collate = !report.PrintOptions()->Collate();
  model.Name = "Invoices";
  EXPECT_NE(model.InputError(), "");
  EXPECT_THROW(model.Apply(nullptr), Exception);
  EXPECT_EQ(report.PrintOptions()->Collate(), !model.Collate);
  EXPECT_EQ(report.ReportOptions()->Name(), "");
  // A blank before the number is accepted, and the same model can be applied again after a
  // refusal: now both the 3 and the name are stored.
  model.Copies = " 3";
  EXPECT_EQ(model.InputError(), "");
  model.Apply(nullptr);
  EXPECT_EQ(report.PrintOptions()->Copies(), 3);
  EXPECT_EQ(report.ReportOptions()->Name(), "Invoices");
}

TEST(ReportSettingsModel, FewerThanOneCopyIsRefusedAndStoresNothing) {
  for (const char *copies : {"0", "-3"}) {
    SCOPED_TRACE(copies);
    TqlxReport report;
    // Starting from 2 copies lets an unchanged report be told from one that took "0" or "-3".
    report.PrintOptions()->SetCopies(2);
    TqlxReportSettingsModel model(report, {});
    model.Copies = copies;
    model.Name = "Invoices";
    EXPECT_NE(model.InputError(), "");
    EXPECT_THROW(model.Apply(nullptr), Exception);
    EXPECT_EQ(report.PrintOptions()->Copies(), 2);
    EXPECT_EQ(report.ReportOptions()->Name(), "");
  }
}

TEST(ReportSettingsModel, ThePrinterListIsTheSpoolersAfterDefault) {
  qlx::test::PrivateCups cups;
  std::string why;
  if (!cups.Start(why))
    GTEST_SKIP() << "No local CUPS scheduler: " << why;
  for (const char *queue : {"QlxFirst", "QlxSecond"})
    if (!cups.AddQueue(queue, {"-v", "socket://127.0.0.1:9"}, why))
      GTEST_SKIP() << "No queue: " << why;
  // The destructor runs on every way out, a failed ASSERT included. Being declared after cups, it
  // releases the shared printers before the private scheduler goes away.
  struct Restore {
    ~Restore() { qlx::report::FreeSharedPrinters(); }
  } restore;
  qlx::report::SetSharedPrinterBackEnd(std::make_shared<TCupsBackEnd>(cups.Socket()));
  const auto listed = cups.Tool("lpstat", {"-p"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  // The expected names come from lpstat, not from the code under test: a line such as "printer
  // QlxFirst is idle" yields its second word, QlxFirst.
  QStringList expected;
  for (const QString &line : QString::fromStdString(listed.out).split('\n'))
    if (line.startsWith("printer "))
      expected << line.section(' ', 1, 1);
  ASSERT_EQ(expected.size(), 2);

  TqlxReport report;
  report.PrintOptions()->SetPrinter("QlxSecond");
  TqlxReportSettingsModel model(report, {});
  QStringList names;
  // Entry 0 is the "Default" entry, so the spooler's queues start at 1.
  for (size_t i = 1; i < model.Printers().size(); ++i) {
    names << model.Printers()[i].Name;
    EXPECT_TRUE(model.Printers()[i].Caption.startsWith(model.Printers()[i].Name));
  }
  // The order of the queues is not part of the check, so both lists are sorted.
  names.sort();
  expected.sort();
  EXPECT_EQ(names, expected);
  EXPECT_EQ(model.Printers()[size_t(model.PrinterIndex)].Name, "QlxSecond");
}

// The constructor saves a base template holding the memo BaseTitle, and gives the report under
// test a page of the same name, Page1, but no memo. Members are destroyed in reverse order, so the
// designer goes before the report it was set up with, and the headless UI goes last.
struct InheritanceFixture : testing::Test {
  TScopedHeadlessUI ui;
  qlx::test::ScratchDir dir;
  TqlxReport report;
  qlx::test::TFakeDesigner designer{nullptr};
  QString base;

  InheritanceFixture() {
    TqlxReport parent;
    auto *page = new TqlxReportPage(&parent);
    page->SetName("Page1");
    auto *memo = new TqlxMemoView(page);
    memo->SetName("BaseTitle");
    base = dir.File("base.qx3");
    parent.SaveToFile(base);
    auto *own = new TqlxReportPage(&report);
    own->SetName("Page1");
    designer.Setup(&report, false);
    designer.LoadReportIntoDesigner();
  }
  // Saves the report first, so the expression is evaluated on what reaches the file and not on the
  // objects in memory. The trim removes the line break that ends xmllint's output.
  QString XPath(const QString &expression) {
    report.SaveToFile(dir.File("child.qx3"));
    const auto result = qlx::test::RunTool("xmllint", {"--xpath", expression, dir.File("child.qx3")});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return QString::fromStdString(result.out).trimmed();
  }
};

TEST_F(InheritanceFixture, InheritingNeedsAChosenTemplateAndDetachingABase) {
  TqlxReportSettingsModel model(report, {base});
  EXPECT_EQ(model.InheritanceState(), "This report is not inherited.");
  EXPECT_FALSE(model.CanDetach());
  EXPECT_EQ(model.TemplateCaptions(), QStringList({"base.qx3"}));
  // No template has been chosen yet, so Apply must leave the report without a parent although
  // inheriting is asked for.
  model.Inheritance = TqlxReportSettingsModel::inInherit;
  model.Apply(&designer);
  EXPECT_EQ(report.ParentReport(), "");

  model.TemplateIndex = 0;
  model.Apply(&designer);
  EXPECT_EQ(report.ParentReport(), base);
  ASSERT_NE(report.FindObject("BaseTitle"), nullptr);
  if (qlx::test::HaveTool("xmllint")) {
    // Joins the root's ParentReport and the number of elements named BaseTitle, so the inherited
    // memo must appear in the saved file exactly once.
    EXPECT_EQ(XPath("concat(/*/@ParentReport, ';', count(//*[@Name='BaseTitle']))"), base + ";1");
  }

  TqlxReportSettingsModel inherited(report, {base});
  EXPECT_TRUE(inherited.CanDetach());
  EXPECT_EQ(inherited.InheritanceState(), "This report is inherited from base report: " + base);
  inherited.Inheritance = TqlxReportSettingsModel::inDetach;
  inherited.Apply(&designer);
  EXPECT_EQ(report.ParentReport(), "");
}

} // namespace
