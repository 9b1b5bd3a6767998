// Exports with threads beside the exporting one (pages rebuilt and their PDF
// content written ahead, content compressed aside) write the very files one
// thread writes: the pages in their order, fonts and glyphs numbered by their
// first use.
#include "export/pdf/pdf_export.h"
#include "export/text/txt_export.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;
using qlx::test::HaveTool;
using qlx::test::ReadFile;
using qlx::test::RunTool;
using qlx::test::ScratchDir;

// The engine's list over rows whose names are Latin text at first, then mix
// Latin, Greek and CJK text, so that later pages also need Type0 fonts whose
// glyphs are gathered page by page; rows past a line take a font of their
// own, first used on a later page; each row is an outline item, and the last
// page has a picture. The page numbers also carry the page total only an
// export fills in.
struct TThreadedList {
  static constexpr int kLatinRows = 1500;
  static constexpr int kPlainFontRows = 600;

  TThreadedList(int rowCount) {
    report.EngineOptions().SetNewSilentMode(simSilent);
    EXPECT_TRUE(report.LoadFromFile(FixturePath("engine/list.qx3"), true));
    if (auto *pageNo = dynamic_cast<TqlxCustomMemoView *>(report.FindObject("PageNo")))
      pageNo->Memo()->SetText(pageNo->Memo()->Text() + " / [TotalPages#]");
    if (auto *name = dynamic_cast<TqlxCustomMemoView *>(report.FindObject("Name"))) {
      name->Highlight()->SetCondition(QStringLiteral("<Line#> > %1").arg(kPlainFontRows));
      name->Highlight()->Font()->SetName(QStringLiteral("Courier New"));
    }
    auto *master = static_cast<TqlxDataBand *>(report.FindObject("MasterData1"));
    master->SetOutlineText(QStringLiteral("Rows.\"name\""));
    auto *picture = new TqlxPictureView(report.FindObject("Footer1"));
    picture->SetName(QStringLiteral("Stamp"));
    picture->SetBounds(200, 0, 40, 20);
    TBitmap bitmap;
    bitmap.SetSize(4, 2);
    picture->Picture()->SetGraphic(&bitmap);
    rows.SetUserName("Rows");
    rows.SetRangeEnd(reCount);
    rows.SetRangeEndCount(rowCount);
    rows.OnGetValue = [this](const QString &field, Variant &value) {
      const int i = rows.RecNo() + 1;
      static const QString names[] = {"Name", QString::fromUtf8("Όνομα"), QString::fromUtf8("名前"),
                                      QString::fromUtf8("Ärger")};
      if (field == u"name")
        value = Variant(names[i > kLatinRows ? i % 4 : 0] + " " + QString::number(i));
      else
        value = Variant(double(i * 37 % 1000) / 10.0);
    };
    report.DataSets().Clear();
    report.DataSets().AddDataSet(&rows);
    master->SetDataSet(&rows);
    EXPECT_TRUE(report.Prepare(true)) << report.Errors().Text().toStdString();
  }
  TqlxUserDataSet rows{nullptr};
  TqlxReport report;
};

// The file without what differs from export to export: dates and identifier.
std::string WithoutDatesAndId(std::string pdf) {
  for (const auto &[key, end] : {std::pair{"/CreationDate ", ")>"}, {"/ModDate ", ")>"}, {"/ID [", "]"}})
    for (std::size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at)) {
      const std::size_t last = pdf.find_first_of(end, at);
      pdf.erase(at, last == std::string::npos ? std::string::npos : last + 1 - at);
    }
  return pdf;
}

// How a PDF is written.
struct TPdfSettings {
  bool compressed = true;
  bool embeddedFonts = true;
  bool outline = false;
  QString password; // the owner's, for an encrypted file
};

std::string ExportPdf(TqlxReport &report, int threads, const QString &pageRange, const QString &path,
                      const TPdfSettings &settings = {}) {
  report.PreviewPages()->ExportThreads = threads;
  TqlxPDFExport pdf(TqlxCustomExportFilter::Unregistered{});
  pdf.SetShowDialog(false);
  pdf.SetShowProgress(false);
  pdf.SetCompressed(settings.compressed);
  pdf.SetEmbeddedFonts(settings.embeddedFonts);
  pdf.SetOutline(settings.outline);
  pdf.SetOwnerPassword(settings.password);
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
  for (const QString &range : {QString(), QStringLiteral("2-5,9,40")}) {
    const std::string alone = ExportPdf(list.report, 0, range, dir.File("alone.pdf"));
    ASSERT_FALSE(alone.empty());
    for (int threads : {1, 3, 8})
      EXPECT_EQ(ExportPdf(list.report, threads, range, dir.File("threads.pdf")), alone)
          << threads << " threads, pages \"" << range.toStdString() << "\"";
  }
  // Fonts first used on later pages: the highlight's and the glyph fonts.
  const std::string plain = ExportPdf(list.report, 0, {}, dir.File("plain.pdf"), {false, false, false, {}});
  EXPECT_NE(plain.find("/BaseFont /Courier#20New"), std::string::npos);
  EXPECT_NE(plain.find("/Subtype /Type0"), std::string::npos);
  EXPECT_EQ(ExportPdf(list.report, 4, {}, dir.File("threads.pdf"), {false, false, false, {}}), plain);
  // Encrypted with keys of the document's identifier, which is new for each
  // file: compared decrypted.
  if (HaveTool("qpdf")) {
    const TPdfSettings sealed{true, false, true, QStringLiteral("owner")};
    auto decrypted = [&](int threads) {
      EXPECT_NE(ExportPdf(list.report, threads, {}, dir.File("sealed.pdf"), sealed).find("/Encrypt"),
                std::string::npos);
      RunTool("qpdf", {"--password=owner", "--decrypt", "--static-id", dir.File("sealed.pdf"), dir.File("open.pdf")});
      return WithoutDatesAndId(ReadFile(dir.File("open.pdf")));
    };
    const std::string alone = decrypted(0);
    EXPECT_NE(alone.find("/Outlines"), std::string::npos);
    EXPECT_EQ(decrypted(4), alone);
  }
  const std::string text = ExportText(list.report, 0, dir.File("alone.txt"));
  EXPECT_NE(text.find(" / " + std::to_string(list.report.PreviewPages()->PageCount())), std::string::npos)
      << "the page total is filled in";
  EXPECT_EQ(ExportText(list.report, 3, dir.File("threads.txt")), text);
}

} // namespace
