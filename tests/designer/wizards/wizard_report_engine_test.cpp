// The engine as the oracle of what the report wizard builds: the report is
// saved, then qx-report runs it on the sample packet and exports it, and the
// exported files are read with the tools that read them.
#include "designer/wizards/sample_customers.h"
#include "designer/wizards/std_wizard_model.h"
#include "designer/wizards/wizard_report_builder.h"
#include "designer/wizards/wizard_styles.h"
#include "report/document/report.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::HaveTool;
using qlx::test::RunTool;
using qlx::test::TSampleCustomers;

// The companies a printed report must show exactly once each; a row left out or printed twice
// changes a count.
const char *const Companies[] = {"Kauai Dive Shoppe", "Unisco", "Sight Diver", "Cayman Divers World Unlimited",
                                 "Tom Sawyer Diving Centre"};

// Members are built in declaration order, so sample's folder exists before model is given its
// path. Each test gets a new fixture object, so no report carries over from one test to the next.
struct WizardReportRun : testing::Test {
  TSampleCustomers sample;
  TqlxReport report;
  TqlxStdWizardModel model{report, false, sample.Folder()};

  void SetUp() override {
    // GTEST_SKIP in SetUp keeps the test body from running, so one absent tool skips every test
    // here, even one that uses only xmllint.
    if (!HaveTool("xmllint") || !HaveTool("qpdf") || !HaveTool("pdftotext"))
      GTEST_SKIP() << "needs xmllint, qpdf and pdftotext";
  }
  // Chooses Company, City and Phone with the given groups, then builds and saves.
  QString Build(const QStringList &groups, bool tabular, bool dotMatrix) {
    // The fixture's own model is fixed at false for its second argument, so a separate chooser is
    // made to take dotMatrix from the caller.
    TqlxStdWizardModel chooser(report, dotMatrix, sample.Folder());
    EXPECT_EQ(chooser.DataSetNames().first(), "Customers");
    chooser.AddFields({1, 2, 3});
    // The candidates are read again on each pass, so the index fits the list as it stands after
    // the group before. indexOf gives -1 for a name not in it, so pass only names that
    // GroupCandidates() offers.
    for (const QString &group : groups)
      chooser.AddGroup(int(chooser.GroupCandidates().indexOf(group)));
    chooser.Tabular = tabular;
    chooser.StyleIndex = 1;
    const TqlxStdWizardChoices choices = chooser.Choices();
    // The measure gets the same style and dotMatrix flag as the chooser, so that text is measured
    // for the kind of report being built.
    BuildWizardReport(report, choices, TextObjectMeasure(choices.Style, dotMatrix));
    const QString file = sample.dir.File("out.qx3");
    report.SaveToFile(file);
    return file;
  }
  // Returns the result unchecked; callers test exitCode themselves and print err when it is not 0.
  qlx::test::ToolResult Run(const QString &file, QStringList options) {
    return RunTool(qlx::test::ReportDriverPath(),
                   QStringList{file, "--data", "Customers=" + TSampleCustomers::PacketFile()} + options);
  }
  // Checks with EXPECT because ASSERT cannot be used in a function that returns a value; after a
  // failure it still goes on and returns whatever pdftotext printed. The -layout option keeps text
  // that is side by side on the page on one line, which the searches for a line break rely on.
  std::string PdfText(const QString &file) {
    const QString pdf = sample.dir.File("out.pdf");
    const auto exported = Run(file, {"--export", "pdf", pdf});
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    const auto check = RunTool("qpdf", {"--check", pdf});
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    return RunTool("pdftotext", {"-layout", pdf, "-"}).out;
  }
  static int Count(const std::string &text, const std::string &what) {
    int n = 0;
    // Moving on by one character also counts overlapping matches: "aa" occurs twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  }
};

TEST_F(WizardReportRun, BuiltInStylesAreWellFormedXml) {
  const QString file = sample.dir.File("styles.xml");
  qlx::test::WriteFile(file, qlx::designer::BuiltInWizardStyles());
  EXPECT_EQ(RunTool("xmllint", {"--noout", file}).exitCode, 0);
  EXPECT_EQ(RunTool("xmllint", {"--xpath", "count(/stylesheet/style/item)", file}).out, "24\n");
}

TEST_F(WizardReportRun, GroupedListPrintsOneHeaderPerCityAndEveryCompanyOnce) {
  const QString file = Build({"City"}, true, false);
  EXPECT_EQ(RunTool("xmllint", {"--noout", file}).exitCode, 0);
  // Trims the line break xmllint prints after a result, so the expected values below can go
  // without it.
  auto xpath = [&](const QString &path) {
    return QString::fromStdString(RunTool("xmllint", {"--xpath", path, file}).out).trimmed();
  };
  EXPECT_EQ(xpath("count(/TqlxReport/TqlxReportPage/*)"), "6");
  EXPECT_EQ(xpath("name(/TqlxReport/TqlxReportPage/*[1])"), "TqlxReportTitle");
  EXPECT_EQ(xpath("name(/TqlxReport/TqlxReportPage/*[2])"), "TqlxPageHeader");
  EXPECT_EQ(xpath("name(/TqlxReport/TqlxReportPage/*[3])"), "TqlxGroupHeader");
  EXPECT_EQ(xpath("name(/TqlxReport/TqlxReportPage/*[4])"), "TqlxMasterData");
  EXPECT_EQ(xpath("string(//TqlxPageHeader/TqlxMemoView[2]/@Text)"), "Company");
  EXPECT_EQ(xpath("string(//TqlxPageHeader/TqlxMemoView[3]/@Text)"), "Phone");
  EXPECT_EQ(xpath("string(//TqlxGroupHeader/@Condition)"), "Customers.\"City\"");
  EXPECT_EQ(xpath("string(//TqlxMasterData/@DataSetName)"), "Customers");
  // Three fields were chosen and City went to the group header, which leaves Company and Phone in
  // the data row.
  EXPECT_EQ(xpath("count(//TqlxMasterData/TqlxMemoView[@DataSetName='Customers'])"), "2");
  EXPECT_EQ(xpath("string(//TqlxGroupHeader/TqlxMemoView/@DataField)"), "City");

  // The city strings searched for include the quotes and a backslash followed by n, as the dump
  // writes them, so a city name inside a longer text does not count.
  const auto dump = Run(file, {"--dump"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  // A group header per city, a data row per record.
  for (const char *city : {"\"Kapaa Kauai\\n\"", "\"Kato Paphos\\n\"", "\"Largo\\n\""})
    EXPECT_EQ(Count(dump.out, city), 1) << city << dump.out;
  EXPECT_EQ(Count(dump.out, "-555-"), 2) << dump.out;
  const std::string text = PdfText(file);
  const size_t company = text.find("Company"), phone = text.find("Phone");
  EXPECT_LT(company, phone) << text;
  EXPECT_EQ(text.substr(company, phone - company).find('\n'), std::string::npos) << "titles on one line\n" << text;
  for (const char *name : Companies)
    EXPECT_EQ(Count(text, name), 1) << name << "\n" << text;
  // A city that is missing gives npos, the largest size_t, and fails the comparison too. The
  // company names were already found by the loop above.
  EXPECT_LT(text.find("Kapaa Kauai"), text.find("Kauai Dive Shoppe"));
  EXPECT_LT(text.find("Kato Paphos"), text.find("Sight Diver"));
  EXPECT_NE(text.find("Page 1"), std::string::npos);
}

TEST_F(WizardReportRun, ColumnarListPairsLabelsWithValues) {
  const QString file = Build({}, false, false);
  EXPECT_EQ(RunTool("xmllint", {"--xpath", "count(//TqlxPageHeader)", file}).out, "0\n");
  const std::string text = PdfText(file);
  // Each record under its labels.
  EXPECT_EQ(Count(text, "Company"), 5) << text;
  // Labels repeat with each record, so five records give five of each, where column titles would
  // appear once per page.
  EXPECT_EQ(Count(text, "City"), 5) << text;
  for (const char *name : Companies)
    EXPECT_EQ(Count(text, name), 1) << name;
  // If the value came before its label, value - label would wrap to a huge length and substr would
  // run to the end of the text, where a line break fails the check.
  const size_t label = text.find("Company"), value = text.find("Kauai Dive Shoppe");
  EXPECT_EQ(text.substr(label, value - label).find('\n'), std::string::npos) << text;
}

TEST_F(WizardReportRun, DotMatrixListExportsAsText) {
  const QString file = Build({"City"}, true, true);
  // Dot-matrix reports hold their texts in a memo class of their own, so the count shows that the
  // flag reached the builder.
  EXPECT_EQ(RunTool("xmllint", {"--xpath", "count(//TqlxDMPMemoView)", file}).out, "9\n");
  const QString txt = sample.dir.File("out.txt");
  const auto exported = Run(file, {"--export", "txt", txt});
  // Stops here on failure, as the text read next comes from the file this export writes.
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const std::string text = qlx::test::ReadFile(txt);
  for (const char *name : Companies)
    EXPECT_EQ(Count(text, name), 1) << name << "\n" << text;
  EXPECT_LT(text.find("Company"), text.find("Phone")) << text;
  EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
}

} // namespace
