// Values picked from lists: the printer row stores "Default" in any language,
// paper rows show the current printer's paper names (a number it lacks as the
// number, the print options' sheet 0 as "Default") and refuse a name it does
// not list, and the style row offers the report's styles.
#include "designer/fake_designer.h"
#include "designer/inspector/choice_editors.h"
#include "designer/inspector/editor_rows.h"
#include "engine/printing/scoped_spooler.h"
#include "platform/rtl/exceptions.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/styles.h"
#include "report/resources/resources.h"
#include "report/resources/ui_string_tables.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

struct ChoiceEditors : testing::Test {
  TScopedHeadlessUI ui;
  qlx::test::TScopedSpooler spooler{true};
  TqlxReport report;
  qlx::test::TFakeDesigner designer{nullptr};
  TqlxReportPage *page = nullptr;
  TqlxPropertyList list{&designer};

  void SetUp() override {
    qlx::test::RegisterStartUpEditors();
    spooler.AddPrinter("Labels", TFakePrinterBackEnd::OfficeLaser());
    page = new TqlxReportPage(&report);
    page->SetName("Page1");
    designer.Setup(&report, false);
  }
  void TearDown() override {
    LoadBuiltinStringTables(qlxResources());
    qlx::test::RegisterStartUpEditors();
  }
  TqlxPropertyEditor &Row(TObject *object, const char *name) { return qlx::test::RowOf(list, object, name); }
  static QStringList Filled(TqlxPropertyEditor &editor) {
    editor.FillValueList();
    return editor.Values;
  }
};

TEST_F(ChoiceEditors, ThePrintersFirstEntryIsStoredAsDefaultInAnyLanguage) {
  qlxResources().Add("prDefault", "Standard");
  TqlxPrintOptions &options = *report.PrintOptions();
  TqlxPropertyEditor &printer = Row(&options, "Printer");
  ASSERT_NE(dynamic_cast<TqlxPrinterProperty *>(&printer), nullptr);
  EXPECT_EQ(printer.GetEditorFlags() & efMultiSelect, 0u);
  EXPECT_EQ(Filled(printer), (QStringList{"Standard", "Office", "Labels"}));

  printer.SetValueText("Labels");
  EXPECT_EQ(options.Printer(), "Labels");
  printer.SetValueText("Standard");
  EXPECT_EQ(options.Printer(), "Default");
  EXPECT_EQ(printer.GetValueText(), "Standard");
}

TEST_F(ChoiceEditors, PapersByNameOfTheCurrentPrinter) {
  TqlxPropertyEditor &paper = Row(page, "PaperSize");
  ASSERT_NE(dynamic_cast<TqlxPaperProperty *>(&paper), nullptr);
  const QStringList names = Filled(paper);
  ASSERT_TRUE(names.contains("A5")) << names.join(", ").toStdString();
  EXPECT_EQ(names.first(), "Custom");

  const TqlxCustomPrinter &printer = *SharedPrinters().Current();
  paper.SetValueText("A5");
  EXPECT_EQ(page->PaperSize(), printer.PaperNumberByName("A5"));
  EXPECT_EQ(paper.GetValueText(), "A5");

  struct Case {
    int number;
    const char *shown;
  };
  // 8 is A3, which this printer lacks: the number, never another paper's name.
  for (const Case &c : {Case{256, "Custom"}, Case{8, "8"}}) {
    page->SetPaperSize(c.number);
    EXPECT_EQ(paper.GetValueText(), c.shown) << c.number;
  }
  EXPECT_THROW(paper.SetValueText("Foolscap"), Exception);
  EXPECT_EQ(page->PaperSize(), 8);

  TqlxPropertyEditor &sheet = Row(report.PrintOptions(), "PrintOnSheet");
  ASSERT_NE(dynamic_cast<TqlxPaperProperty *>(&sheet), nullptr);
  sheet.SetValueText("a4");
  EXPECT_EQ(report.PrintOptions()->PrintOnSheet(), printer.PaperNumberByName("A4"));
}

// 0, the sheet left to the printer, is the print dialog's first entry: shown,
// listed and chosen by that name in the language of the strings.
TEST_F(ChoiceEditors, TheSheetLeftToThePrinterIsNamedAsInThePrintDialog) {
  qlxResources().Add("pgDefault", "Standard");
  TqlxPrintOptions &options = *report.PrintOptions();
  TqlxPropertyEditor &sheet = Row(&options, "PrintOnSheet");
  ASSERT_EQ(options.PrintOnSheet(), 0);
  EXPECT_EQ(sheet.GetValueText(), "Standard");
  const QStringList names = Filled(sheet);
  EXPECT_EQ(names.first(), "Standard");
  EXPECT_TRUE(names.contains("A5")) << names.join(", ").toStdString();

  sheet.SetValueText("A5");
  EXPECT_EQ(sheet.GetValueText(), "A5");
  sheet.SetValueText("standard");
  EXPECT_EQ(options.PrintOnSheet(), 0);
  EXPECT_THROW(sheet.SetValueText("Foolscap"), Exception);
}

TEST_F(ChoiceEditors, TheStyleRowOffersTheReportsStyles) {
  for (const char *name : {"Heading", "Body"})
    report.Styles().Add()->SetName(name);
  auto *memo = new TqlxMemoView(page);
  TqlxPropertyEditor &style = Row(memo, "Style");
  ASSERT_NE(dynamic_cast<TqlxStyleProperty *>(&style), nullptr);
  EXPECT_EQ(Filled(style), (QStringList{"Heading", "Body"}));
}

} // namespace
