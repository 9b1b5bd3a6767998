// Mutants of binary and XML packets: each is read, every value shown and the
// table written in both forms, or refused with an error, in bounded time and
// memory; an abort or a sanitizer report fails the run.
#include "platform/db/client_data_set.h"
#include "platform/db/fields.h"
#include "support/seeded_mutator.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;
using qlx::test::ReadFile;

TEST(PacketFuzz, MutatedPacketsAreReadOrRefusedWithinBounds) {
  std::vector<std::string> seeds;
  for (const char *fixture : {"data/all_types.cds", "data/all_types.xml", "data/orders_changes.xml",
                              "hostile/damaged_date.cds", "hostile/month13_stamp.cds", "hostile/bad_bcd.cds",
                              "hostile/references.xml"})
    seeds.push_back(ReadFile(FixturePath(fixture)));
  const auto overBound = qlx::test::FuzzReader(seeds, 3000, 20261213, {}, [](const std::string &bytes) {
    TClientDataSet table(nullptr);
    table.LoadFromBytes(bytes);
    for (table.First(); !table.Eof(); table.Next())
      for (int i = 0; i < table.Fields().Count(); ++i)
        (void)table.Fields()[i]->AsString();
    (void)table.SaveToBytes(dfBinary);
    (void)table.SaveToBytes(dfXMLUTF8);
  });
  EXPECT_TRUE(overBound.empty()) << overBound.front();
}

} // namespace
