// The report test driver's sample-data options: --dump-data prints a packet's
// current view, --data attaches packets as report data sets, --scan prints
// what the template scanner finds.
#include "support/test_support.h"
#include "support/unset_environment.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;
using qlx::test::RunTool;

TEST(QxReportData, DumpDataPrintsTheCurrentView) {
  // Without a runtime folder (root shells, containers, cron) too, a clean run
  // writes nothing to standard error.
  const qlx::test::UnsetEnvironment noRuntimeDir("XDG_RUNTIME_DIR");
  const auto result = RunTool(qlx::test::ReportDriverPath(), {"--dump-data", FixturePath("data/orders_changes.xml")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // Five field lines with name, type and size come first, then one line for each record. Breaks,
  // tabs and backslashes inside values are escaped and null is written as <null>, so a record
  // never spills onto a second line. A date-time at midnight prints as the date alone, one at noon
  // with its time.
  EXPECT_EQ(result.out,
            "OrderNo\tftInteger\t0\nCustomer\tftString\t20\nAmount\tftCurrency\t0\nSaleDate\tftDateTime\t0\n"
            "Notes\tftMemo\t0\n"
            "1001\tKauai Dive Shoppe\t7320\t4/12/1988\tPaid\\r\\nin full\n"
            "1002\tUnisco & Co\t15.75\t5/3/1988 12:00:00 PM\t<null>\n"
            "1004\tCayman Divers\t6865\t6/6/1988\tTab\\tand \\\\ backslash\n"
            "1005\tTom Sawyer\t1.5\t7/1/1988 9:30:15 AM\t<null>\n");
}

TEST(QxReportData, BothFormsOfOneTableDumpAlike) {
  const auto binary = RunTool(qlx::test::ReportDriverPath(), {"--dump-data", FixturePath("data/all_types.cds")});
  const auto xml = RunTool(qlx::test::ReportDriverPath(), {"--dump-data", FixturePath("data/all_types.xml")});
  ASSERT_EQ(binary.exitCode, 0) << binary.err;
  ASSERT_EQ(xml.exitCode, 0) << xml.err;
  // The records after the 30 field lines; XML keeps fixed byte fields as varying ones.
  auto records = [](const std::string &out) { return QString::fromStdString(out).split('\n').mid(30); };
  EXPECT_EQ(records(binary.out), records(xml.out));
  // The two outputs were just found equal, so the content checks need only one of them.
  const QStringList lines = records(binary.out);
  ASSERT_EQ(lines.size(), 4); // three records and the final line break
  EXPECT_TRUE(lines[0].contains("\tfirst line\\r\\nsecond\\tline ćž\t")) << lines[0].toStdString();
  // Binary data is shown by its length and checksum instead of its bytes.
  EXPECT_TRUE(lines[0].contains("\t<blob 7 bytes crc32 ")) << lines[0].toStdString();
  EXPECT_TRUE(lines[2].startsWith("<null>\t<null>\t")) << lines[2].toStdString();
}

TEST(QxReportData, DamagedOrForeignFilesAreErrors) {
  qlx::test::ScratchDir dir;
  const std::string packet = qlx::test::ReadFile(FixturePath("data/all_types.cds"));
  // Half a packet begins like a proper one, so the fault shows only while it is being read.
  qlx::test::WriteFile(dir.File("cut.cds"), packet.substr(0, packet.size() / 2));
  struct Case {
    QString file;
    // A fragment searched for in the error output, so text around it may vary.
    const char *message;
  } cases[] = {
      {dir.File("cut.cds"), "Damaged packet: "},
      {FixturePath("data/orders_list.qx3"), "not a client-data-set packet"},
      {FixturePath("hostile/damaged_date.cds"),
       "Damaged packet: the value of field \"When\" in record 2 does not decode: Date-time value out of range"},
      {FixturePath("hostile/month13_stamp.cds"),
       "Damaged packet: the value of field \"Stamp\" in record 2 does not decode: Date-time value out of range"},
      {FixturePath("hostile/bad_bcd.cds"),
       "Damaged packet: the value of field \"Amount\" in record 2 does not decode: Invalid BCD digit"},
  };
  for (const Case &c : cases) {
    const auto result = RunTool(qlx::test::ReportDriverPath(), {"--dump-data", c.file});
    EXPECT_EQ(result.exitCode, 2);
    // Nothing is printed even when the fault sits in record 2, so a caller never receives record 1
    // of a damaged packet as if it were a result.
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

TEST(QxReportData, CharacterReferencesInPlainValuesAreRead) {
  const auto result = RunTool(qlx::test::ReportDriverPath(), {"--dump-data", FixturePath("hostile/references.xml")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  std::string zeros;
  for (int i = 0; i < 15; ++i)
    zeros += "\\x00";
  // The line breaks at both ends tie the match to a whole record: True, then fifteen zero bytes.
  EXPECT_NE(result.out.find("\nTrue\t" + zeros + "\n"), std::string::npos) << result.out;
}

TEST(QxReportData, AttachedTablesServeTheTemplate) {
  const auto result = RunTool(qlx::test::ReportDriverPath(), {FixturePath("data/orders_list.qx3"), "--data",
                                                  "Orders=" + FixturePath("data/orders_changes.xml"), "--calc",
                                                  "<Orders.\"Customer\">", "--calc", "<Orders.\"Amount\"> * 2"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Each --calc prints one line, in the order given. The values come from the first record, whose
  // amount of 7320 doubled is 14640.
  EXPECT_EQ(result.out, "Kauai Dive Shoppe\n14640\n");
}

TEST(QxReportData, TableMissingFromTheReportsDataSetsIsNamed) {
  // The packet is attached under a name that the report does not list among its data sets, so it
  // exists but is not available to expressions.
  const QString rows = "Rows=" + FixturePath("data/orders_changes.xml");
  const std::string unlisted =
      "Dataset \"Rows\" exists but is not one of the report's data sets (Report \u25B8 Data...)";
  // The second expression uses the data set inside a function call, where the same explanation
  // must still reach the user.
  struct Case {
    const char *expression;
    std::string message;
  } cases[] = {
      {"Rows.\"Customer\"", unlisted},
      {"FormatFloat('0', Rows.\"Amount\") + 'x'", unlisted},
      // A name that no data set has keeps the compiler's own message.
      {"Nope.\"Customer\"", "Error in expression 'Nope.\"Customer\"': Identifier expected"},
  };
  for (const Case &c : cases) {
    const auto result =
        RunTool(qlx::test::ReportDriverPath(), {FixturePath("data/orders_list.qx3"), "--data", rows, "--calc", c.expression});
    // Only failure as such is required here, not a particular exit code.
    EXPECT_NE(result.exitCode, 0) << c.expression;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.expression << "\n" << result.err;
  }
}

TEST(QxReportData, ScanPrintsDataSetsAndFields) {
  const auto result = RunTool(qlx::test::ReportDriverPath(), {FixturePath("data/orders_report.qx3"), "--scan"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // Data sets start at the margin in the template's order, with their fields indented by two
  // blanks below. Invoices has no fields and still gets its line, and Order Lines and Order_Lines
  // remain two separate sets.
  EXPECT_EQ(result.out, "Orders\n  Amount number\n  Name text\n  Tax text\nOrder Lines\nInvoices\nCustomers\n"
                        "  City number\nOrder_Lines\n  Unit Price text\n");
}

} // namespace
