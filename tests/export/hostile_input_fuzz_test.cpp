// Mutants of templates and of prepared reports (plain and gzip-packed): each is
// loaded, built and exported as text and as an XML spreadsheet, or refused
// with an error, in bounded time and memory; an abort or a sanitizer report
// fails the run. Faults these runs found keep their reproducers as tests of
// their own (a text object of endless height, a paper kilometres tall).
#include "export/text/txt_export.h"
#include "export/xml_spreadsheet/xml_export.h"
#include "platform/rtl/streams.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "support/seeded_mutator.h"
#include "support/test_support.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;
using qlx::test::FuzzReader;
using qlx::test::ReadFile;
using qlx::test::ScratchDir;

// Texts of each build are exported by the two filters whose grids grow with
// the objects; the XML spreadsheet only for every fourth case, as it costs most.
void ExportBuilt(TqlxReport &report, const ScratchDir &dir, bool spreadsheet) {
  TqlxTXTExport text(TqlxCustomExportFilter::Unregistered{});
  text.SetShowDialog(false);
  text.SetShowProgress(false);
  text.SetFileName(dir.File("out.txt"));
  report.PreviewPages()->ExportTo(&text);
  if (!spreadsheet)
    return;
  TqlxXMLExport grid(TqlxCustomExportFilter::Unregistered{});
  grid.SetShowDialog(false);
  grid.SetShowProgress(false);
  grid.SetFileName(dir.File("out.xls"));
  report.PreviewPages()->ExportTo(&grid);
}

const char *const kTemplates[] = {
    "engine/list.qx3",          "engine/columns.qx3",       "engine/band_columns.qx3", "engine/groups.qx3",
    "engine/split.qx3",         "engine/stretch_shift.qx3", "engine/cross.qx3",        "hostile/far_objects.qx3",
    "hostile/band_columns.qx3", "hostile/page_columns.qx3", "hostile/tall_page.qx3",
};

void Silence(TqlxReport &report) { report.EngineOptions().SetNewSilentMode(simSilent); }

// The engine's templates name the data sets their test fixture gives them;
// here they are built without data, so the names are dropped after loading.
bool PrepareWithoutData(TqlxReport &report) {
  report.DataSets().Clear();
  return report.Prepare(true);
}

// Makes `count` damaged copies of the sample files and gives each to `load`,
// which reads it into a report and says whether there are pages to export.
std::vector<std::string> FuzzReports(const std::vector<std::string> &seeds, int count, std::uint32_t seed,
                                     const std::function<bool(TqlxReport &, TMemoryStream &)> &load) {
  ScratchDir dir;
  int round = 0;
  return FuzzReader(seeds, count, seed, {}, [&](const std::string &bytes) {
    TqlxReport report;
    Silence(report);
    TMemoryStream stream(bytes);
    if (load(report, stream))
      ExportBuilt(report, dir, ++round % 4 == 0);
  });
}

TEST(HostileInputFuzz, MutatedTemplatesAreBuiltOrRefusedWithinBounds) {
  std::vector<std::string> seeds;
  for (const char *fixture : kTemplates)
    seeds.push_back(ReadFile(FixturePath(fixture)));
  const auto overBound = FuzzReports(seeds, 700, 1213, [](TqlxReport &report, TMemoryStream &stream) {
    report.LoadFromStream(stream);
    return !report.LoadFailed() && PrepareWithoutData(report);
  });
  EXPECT_TRUE(overBound.empty()) << overBound.front();
}

TEST(HostileInputFuzz, MutatedPreparedReportsAreReadOrRefusedWithinBounds) {
  std::vector<std::string> seeds;
  for (const char *fixture : {"engine/list.qx3", "engine/groups.qx3", "engine/cross.qx3"}) {
    for (bool compressed : {false, true}) {
      TqlxReport report;
      Silence(report);
      ASSERT_TRUE(report.LoadFromFile(FixturePath(fixture)));
      ASSERT_TRUE(PrepareWithoutData(report));
      report.ReportOptions()->SetCompressed(compressed);
      TMemoryStream saved;
      report.PreviewPages()->SaveToStream(saved);
      seeds.push_back(saved.TakeBytes());
    }
  }
  const auto overBound = FuzzReports(seeds, 900, 1214, [](TqlxReport &report, TMemoryStream &stream) {
    report.PreviewPages()->LoadFromStream(stream);
    return report.Errors().Count() == 0;
  });
  EXPECT_TRUE(overBound.empty()) << overBound.front();
}

} // namespace
