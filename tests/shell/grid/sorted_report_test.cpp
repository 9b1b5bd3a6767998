// A grouped report tried on a sample table sorted as the table editor's grid
// sorts it: the report reads the table in that order, so each group key
// prints one group; the sorted table saves in its natural order.
#include "platform/db/client_data_set.h"
#include "shell/grid/zr_grid.h"
#include "support/test_support.h"
#include "support/qt_print.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;
using qlx::test::RunTool;

// The group keys in a --dump of grouped_rows.qx3: the text of its first memo
// (m1, in the group header) each time it prints.
QStringList GroupKeys(const std::string &dump) {
  QStringList keys;
  for (const QString &line : QString::fromStdString(dump).split('\n'))
    if (line.startsWith("  m1 "))
      keys << line.section('"', 1, 1).remove("\\n");
  return keys;
}

TEST(SortedSampleTable, AGroupedReportPrintsOneGroupPerKey) {
  qlx::test::ScratchDir dir;
  TClientDataSet rows(nullptr);
  rows.FieldDefs().Add("city", ftString, 10);
  rows.FieldDefs().Add("amount", ftInteger);
  rows.CreateDataSet();
  const std::pair<const char *, int> values[] = {{"Split", 1}, {"Osijek", 2}, {"Split", 3}, {"Zagreb", 4},
                                                  {"Osijek", 5}, {"Zagreb", 6}, {"Split", 7}};
  for (auto [city, amount] : values) {
    rows.Append();
    rows.FieldByName("city")->SetAsString(city);
    rows.FieldByName("amount")->SetAsInteger(amount);
    rows.Post();
  }
  const QString packet = dir.File("rows.xml");
  rows.SaveToFile(packet);

  const auto natural = RunTool(qlx::test::ReportDriverPath(), {FixturePath("data/grouped_rows.qx3"), "--data", "Rows=" + packet, "--dump"});
  ASSERT_EQ(natural.exitCode, 0) << natural.err;
  EXPECT_EQ(GroupKeys(natural.out).size(), 7) << natural.out;

  const auto sorted = RunTool(qlx::test::ReportDriverPath(), {FixturePath("data/grouped_rows.qx3"), "--data", "Rows=" + packet,
                                                  "--sort", "Rows=-city,amount", "--dump"});
  ASSERT_EQ(sorted.exitCode, 0) << sorted.err;
  EXPECT_EQ(GroupKeys(sorted.out), QStringList({"Zagreb", "Split", "Osijek"})) << sorted.out;

  const auto refused = RunTool(qlx::test::ReportDriverPath(), {FixturePath("data/grouped_rows.qx3"), "--data", "Rows=" + packet,
                                                   "--sort", "Rows=town", "--dump"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("cannot sort by \"town\""), std::string::npos) << refused.err;
}

TEST(SortedSampleTable, SavesInItsNaturalOrder) {
  qlx::test::ScratchDir dir;
  TClientDataSet table(nullptr);
  table.LoadFromFile(FixturePath("data/orders_changes.xml"));
  TDataSource source(nullptr);
  source.SetDataSet(&table);
  TzrGrid grid;
  grid.SetDataSource(&source);
  grid.ToggleSort("Customer", sdDescending);
  ASSERT_EQ(table.FieldByName("Customer")->AsString(), "Unisco & Co");
  table.SaveToFile(dir.File("sorted.xml"));
  const auto saved = RunTool(qlx::test::ReportDriverPath(), {"--dump-data", dir.File("sorted.xml")});
  const auto original = RunTool(qlx::test::ReportDriverPath(), {"--dump-data", FixturePath("data/orders_changes.xml")});
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  EXPECT_EQ(saved.out, original.out);
}

} // namespace
