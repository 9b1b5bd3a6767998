// Exports with threads beside the exporting one (pages rebuilt ahead, PDF
// content compressed aside) write the very files one thread writes: the pages
// in their order, fonts and glyphs numbered by their first use.
#include "export/pdf/pdf_export.h"
#include "export/text/txt_export.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "support/test_support.h"

#include <regex>
#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;
using qlx::test::ReadFile;
using qlx::test::ScratchDir;

// The engine's list over rows whose names mix Latin, Greek and CJK text, so
// that pages also need Type0 fonts whose glyphs are gathered page by page; its
// page numbers also carry the page total only an export fills in.
struct TThreadedList {
  TThreadedList(int rowCount) {
    report.EngineOptions().SetNewSilentMode(simSilent);
    EXPECT_TRUE(report.LoadFromFile(FixturePath("engine/list.qx3"), true));
    if (auto *pageNo = dynamic_cast<TqlxCustomMemoView *>(report.FindObject("PageNo")))
      pageNo->Memo()->SetText(pageNo->Memo()->Text() + " / [TotalPages#]");
    rows.SetUserName("Rows");
    rows.SetRangeEnd(reCount);
    rows.SetRangeEndCount(rowCount);
    rows.OnGetValue = [this](const QString &field, Variant &value) {
      const int i = rows.RecNo() + 1;
      static const QString names[] = {"Name", QString::fromUtf8("Όνομα"), QString::fromUtf8("名前"),
                                      QString::fromUtf8("Ärger")};
      if (field == u"name")
        value = Variant(names[i % 4] + " " + QString::number(i));
      else
        value = Variant(double(i * 37 % 1000) / 10.0);
    };
    report.DataSets().Clear();
    report.DataSets().AddDataSet(&rows);
    static_cast<TqlxDataBand *>(report.FindObject("MasterData1"))->SetDataSet(&rows);
    EXPECT_TRUE(report.Prepare(true)) << report.Errors().Text().toStdString();
  }
  TqlxUserDataSet rows{nullptr};
  TqlxReport report;
};

// The file without what differs from export to export: dates and identifier.
std::string WithoutDatesAndId(std::string pdf) {
  static const std::regex stamps(R"(/(CreationDate|ModDate) \(D:[^)]*\)|/ID \[<[0-9A-Fa-f]*><[0-9A-Fa-f]*>\])");
  return std::regex_replace(pdf, stamps, "");
}

std::string ExportPdf(TqlxReport &report, int threads, const QString &pageRange, const QString &path) {
  report.PreviewPages()->ExportThreads = threads;
  TqlxPDFExport pdf(TqlxCustomExportFilter::Unregistered{});
  pdf.SetShowDialog(false);
  pdf.SetShowProgress(false);
  pdf.SetCompressed(true);
  pdf.SetEmbeddedFonts(true);
  pdf.PageRange = pageRange;
  pdf.SetFileName(path);
  EXPECT_TRUE(report.PreviewPages()->ExportTo(&pdf));
  return WithoutDatesAndId(ReadFile(path));
}

std::string ExportText(TqlxReport &report, int threads, const QString &path) {
  report.PreviewPages()->ExportThreads = threads;
  TqlxTXTExport text(TqlxCustomExportFilter::Unregistered{});
  text.SetShowDialog(false);
  text.SetShowProgress(false);
  text.SetFileName(path);
  EXPECT_TRUE(report.PreviewPages()->ExportTo(&text));
  return ReadFile(path);
}

TEST(ThreadedExport, FilesAreTheSameWithAnyNumberOfThreads) {
  TThreadedList list(3000);
  ASSERT_GT(list.report.PreviewPages()->PageCount(), 40);
  ScratchDir dir;
  for (const QString range : {QString(), QStringLiteral("2-5,9,40")}) {
    const std::string alone = ExportPdf(list.report, 0, range, dir.File("alone.pdf"));
    ASSERT_FALSE(alone.empty());
    for (int threads : {1, 3, 8})
      EXPECT_EQ(ExportPdf(list.report, threads, range, dir.File("threads.pdf")), alone)
          << threads << " threads, pages \"" << range.toStdString() << "\"";
  }
  const std::string text = ExportText(list.report, 0, dir.File("alone.txt"));
  EXPECT_NE(text.find(" / " + std::to_string(list.report.PreviewPages()->PageCount())), std::string::npos)
      << "the page total is filled in";
  EXPECT_EQ(ExportText(list.report, 3, dir.File("threads.txt")), text);
}

} // namespace
