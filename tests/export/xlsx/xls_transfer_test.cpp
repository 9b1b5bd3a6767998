// The spreadsheet export's transfer, recorded by a fake sheet writer: the
// units of rows, columns and margins, page breaks, formats, merges, values
// and pictures, and the order of the stages.
#include "export/xlsx/xls_export.h"

#include "export/export_pages.h"
#include "export/grid/export_matrix.h"
#include "export/xlsx/recording_sheet_writer.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/font_face.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using qlx::test::TRecordedSheet;
using qlx::test::TRecordingSheetWriter;

class XLSTransferTest : public ::testing::Test {
protected:
  XLSTransferTest() : filter(TqlxCustomExportFilter::Unregistered{}) {
    report.EngineOptions().SetNewSilentMode(simSilent);
    filter.SetReport(&report);
    filter.SetShowProgress(false);
    filter.SetFileName(dir.filePath("out.xlsx"));
    filter.SetSheetWriterFactory(TRecordingSheetWriter::Factory(sheet));
  }

  // Pages five metres square: the grid cuts objects at the paper's edges, and
  // these tests place objects far to the right and far down on purpose.
  TqlxReportPage *NewPage() {
    pages.push_back(std::make_unique<TqlxReportPage>(nullptr));
    pages.back()->SetPaperWidth(5000);
    pages.back()->SetPaperHeight(5000);
    return pages.back().get();
  }
  TqlxReportPage *Page() { return pages.empty() ? NewPage() : pages.back().get(); }
  TqlxMemoView *AddMemo(double left, double top, double width, double height, const QString &text,
                        TqlxFormatKind kind = fkText, const QString &format = {}) {
    auto *memo = new TqlxMemoView(Page()); // the page owns it
    memo->SetParent(Page());
    memo->SetBounds(left, top, width, height);
    memo->SetText(text);
    memo->DisplayFormat()->SetKind(kind);
    memo->DisplayFormat()->SetFormatStr(format);
    return memo;
  }
  TqlxShapeView *AddEllipse(double left, double top, double width, double height) {
    auto *shape = new TqlxShapeView(Page()); // the page owns it
    shape->SetParent(Page());
    shape->SetShape(skEllipse);
    shape->SetBounds(left, top, width, height);
    return shape;
  }
  void Export() {
    ASSERT_TRUE(qlx::test::ExportPages(filter, pages));
    ASSERT_EQ(report.Errors().Count(), 0) << report.Errors().Text().toStdString();
    ASSERT_TRUE(sheet.closed);
  }

  QTemporaryDir dir;
  TqlxReport report;
  TqlxXLSExport filter;
  TRecordedSheet sheet;
  std::vector<std::unique_ptr<TqlxReportPage>> pages;
};

TEST_F(XLSTransferTest, RowsColumnsMarginsAndBreaksInTheSheetsUnits) {
  TqlxReportPage *first = NewPage();
  first->SetOrientation(poLandscape);
  first->SetLeftMargin(10);
  first->SetRightMargin(20);
  first->SetTopMargin(36);
  first->SetBottomMargin(0);
  AddMemo(0, 0, 100, 600, "tall");     // 600 pixels: rows of 409 and 47.27 points
  AddMemo(100, 0, 2100, 600, "wide");  // 262.5 characters: no width
  AddMemo(2200, 0, 8, 600, "narrow");  // one character
  NewPage();
  AddMemo(0, 0, 100, 20, "second page");
  NewPage()->SetLeftMargin(99); // only the first page's setup counts
  AddMemo(0, 0, 100, 20, "third page");
  Export();

  EXPECT_TRUE(sheet.landscape);
  EXPECT_NEAR(sheet.margins[0], 10 * 2.6 / 72, 1e-9);
  EXPECT_NEAR(sheet.margins[1], 20 * 2.6 / 72, 1e-9);
  EXPECT_NEAR(sheet.margins[2], 1.3, 1e-9);
  EXPECT_EQ(sheet.margins[3], 0);

  ASSERT_GE(sheet.rowHeights.size(), 2u);
  EXPECT_DOUBLE_EQ(sheet.rowHeights[0], 409);
  EXPECT_NEAR(sheet.rowHeights[1], 47.27, 0.01);
  for (const auto &[row, points] : sheet.rowHeights)
    EXPECT_LE(points, 409) << row;
  // Each page starts with a sliver row that stays on the page before: the
  // second page's text is in row 4, the third's in row 6.
  EXPECT_EQ(sheet.cells.at("A4").text, "second page");
  EXPECT_EQ(sheet.cells.at("A6").text, "third page");
  EXPECT_EQ(sheet.rowBreaks, (std::vector<int>{3, 5}));

  EXPECT_EQ(sheet.columnWidths, (std::map<int, double>{{0, 12.5}, {2, 1}}));

  filter.SetPageBreaks(false);
  Export();
  EXPECT_TRUE(sheet.rowBreaks.empty());
  filter.SetPageBreaks(true);
  filter.SetEmptyLines(false); // continuous: the rows no longer follow the pages
  Export();
  EXPECT_TRUE(sheet.rowBreaks.empty());
}

TEST_F(XLSTransferTest, ValuesFollowTheDisplayFormatUnlessEverythingIsText) {
  struct Case {
    QString text;
    TqlxFormatKind kind;
    QString format, decimalSeparator;
    char plainKind, asTextKind; // the cell's kind without and with AsText
    double number;
    QString numberFormat;
  };
  const Case cases[] = {
      {"1,234.50", fkNumeric, "%2.2n", ".", 'n', 't', 1234.5, "#,##0.00"},
      {"12,50", fkNumeric, "%2.2f", ",", 'n', 't', 12.5, "0.00"},
      {"1,234", fkNumeric, "%2.0n", ",", 'n', 't', 1234, "#,##0"}, // no decimals: "," groups thousands
      {"7", fkNumeric, "%2.0f", "", 'n', 't', 7, "0"},
      {"0", fkNumeric, "%d", "", 'n', 't', 0, "0"}, // a zero that shows
      {"3.5", fkNumeric, "%g", "", 'n', 't', 3.5, ""},
      {"($1,234.50)", fkNumeric, "%2.2m", "", 'n', 't', -1234.5, "\"$\"#,##0.00;(\"$\"#,##0.00)"},
      {"1-2", fkNumeric, "%2.2f", "", 't', 't', 0, "0.00"},
      {"1234567890123456789", fkNumeric, "%2.0f", "", 't', 't', 0, "0"}, // more digits than a number keeps
      {"", fkNumeric, "%2.2f", "", 'b', 'b', 0, "0.00"},
      {"01.05.2024", fkDateTime, "dd.mm.yyyy", "", 'n', 't', 45413, "dd\".\"mm\".\"yyyy"},
      {"01 May 2024", fkDateTime, "dd mmm yyyy", "", 't', 't', 0, ""},
      {"12.50", fkText, "", "", 't', 't', 0, ""},
      {"0042", fkText, "", "", 't', 't', 0, ""},
  };
  for (bool asText : {false, true}) {
    pages.clear();
    filter.SetAsText(asText);
    for (int i = 0; i < int(std::size(cases)); ++i)
      AddMemo(0, i * 20, 100, 20, cases[i].text, cases[i].kind, cases[i].format)
          ->DisplayFormat()
          ->SetDecimalSeparator(cases[i].decimalSeparator);
    Export();
    for (int i = 0; i < int(std::size(cases)); ++i) {
      const Case &c = cases[i];
      const QString address = "A" + QString::number(i + 1);
      SCOPED_TRACE(address.toStdString() + " " + c.text.toStdString() + (asText ? " as text" : ""));
      const qlx::test::TRecordedCell &cell = sheet.cells.at(address);
      ASSERT_EQ(cell.kind, asText ? c.asTextKind : c.plainKind);
      if (cell.kind == 'n') {
        EXPECT_DOUBLE_EQ(cell.number, c.number);
      }
      if (cell.kind == 't') {
        EXPECT_EQ(cell.text, c.text);
      }
      EXPECT_EQ(sheet.FormatAt(address).NumberFormat, asText ? QString() : c.numberFormat);
    }
  }
}

TEST_F(XLSTransferTest, StylesBordersAndMergesCoverEachObjectsCells) {
  TqlxMemoView *title = AddMemo(0, 0, 300, 20, "Title");
  title->Font()->SetStyle(TFontStyles{fsBold, fsUnderline});
  title->Font()->SetName("DejaVu Serif");
  title->Font()->SetSize(14);
  title->Font()->SetColor(clBlue);
  title->SetColor(clRed);
  title->Frame()->SetTyp({ftLeft, ftBottom});
  title->SetHAlign(haCenter);
  title->SetVAlign(vaCenter);
  AddMemo(0, 20, 100, 20, "white")->SetColor(clWhite);
  // A font given by its character cell: its em in points, not a negative Size.
  TqlxMemoView *cell = AddMemo(0, 40, 100, 20, "cell");
  cell->Font()->SetHeight(20);
  AddMemo(100, 20, 100, 20, "down")->SetRotation(270);
  AddMemo(200, 20, 100, 20, "upside")->SetRotation(180);
  Export();

  EXPECT_EQ(sheet.merges, (std::vector<std::pair<QString, int>>{{"A1:C1", sheet.cells.at("A1").format}}));
  const TqlxSheetFormat &titleFormat = sheet.FormatAt("A1");
  EXPECT_TRUE(titleFormat.Styled);
  EXPECT_EQ(titleFormat.FontName, "DejaVu Serif");
  EXPECT_EQ(titleFormat.FontSize, 14);
  EXPECT_EQ(sheet.FormatAt("A3").FontSize, FontEmPoints(*cell->Font()));
  EXPECT_GT(sheet.FormatAt("A3").FontSize, 0);
  EXPECT_TRUE(titleFormat.Bold && titleFormat.Underline && !titleFormat.Italic);
  EXPECT_EQ(titleFormat.FontColor, 0x0000FFu);
  EXPECT_TRUE(titleFormat.Filled);
  EXPECT_EQ(titleFormat.FillColor, 0xFF0000u);
  EXPECT_EQ(titleFormat.Borders, iemLeft | iemBottom);
  EXPECT_EQ(titleFormat.HAlign, haCenter);
  EXPECT_EQ(titleFormat.VAlign, vaCenter);
  EXPECT_FALSE(sheet.FormatAt("A2").Filled); // white is the sheet's own
  EXPECT_EQ(sheet.FormatAt("B2").Rotation, -90);
  EXPECT_EQ(sheet.FormatAt("C2").Rotation, 0);

  // Without merging, the object's other cells carry its fill, and its frame
  // outlines them: each cell has the sides that lie on the object's edges.
  filter.SetMergeCells(false);
  AddMemo(0, 40, 200, 40, "boxed")->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  AddMemo(200, 40, 100, 20, "beside"); // splits the rows of "boxed" in two
  Export();
  EXPECT_TRUE(sheet.merges.empty());
  EXPECT_EQ(sheet.cells.at("B1").kind, 'b');
  const std::pair<const char *, int> sides[] = {
      {"A1", iemLeft | iemBottom}, {"B1", iemBottom}, {"C1", iemBottom},
      {"A3", iemLeft | iemTop}, {"B3", iemRight | iemTop}, {"A4", iemLeft | iemBottom}, {"B4", iemRight | iemBottom},
  };
  for (const auto &[address, expected] : sides) {
    EXPECT_EQ(sheet.FormatAt(address).Borders, expected) << address;
  }
  for (const char *address : {"B1", "C1"}) {
    EXPECT_TRUE(sheet.FormatAt(address).Filled) << address;
    EXPECT_EQ(sheet.FormatAt(address).FillColor, 0xFF0000u) << address;
    EXPECT_EQ(sheet.FormatAt(address).FontName, "DejaVu Serif") << address;
  }

  // Without styles every cell has the plain format.
  filter.SetExportStyles(false);
  Export();
  EXPECT_FALSE(sheet.FormatAt("A1").Styled);
  EXPECT_EQ(sheet.formats.size(), 1u);
}

TEST_F(XLSTransferTest, TextsAreCleanedAndCutAndFarColumnsKeepTheirPlace) {
  AddMemo(0, 0, 100, 20, "one\r\ntwo\r\n\r\n");
  AddMemo(100, 0, 100, 20, QString(1000, 'x'));
  // 300 objects side by side: the last one lands in column 302, not 255.
  for (int i = 0; i < 300; ++i)
    AddMemo(200 + i * 10, 0, 10, 20, QString::number(i));
  Export();
  EXPECT_EQ(sheet.cells.at("A1").text, "one\ntwo");
  EXPECT_EQ(sheet.cells.at("B1").text, QString(900, 'x'));
  EXPECT_EQ(sheet.cells.at("KP1").text, "299");
  EXPECT_EQ(sheet.cells.size(), 302u);
}

// A picture is its object's size in points (report pixels / 1.38), a point
// from its cell's corner, given in screen pixels; where that is wider than the
// cells under it as the workbook lays them out (7 pixels to a character of
// column width and 5 of padding per column), it shrinks into them keeping its
// proportions, so it covers no cell of the next column.
TEST_F(XLSTransferTest, PicturesAreScaledToTheirObjectWithinTheirCellsWhenExported) {
  const struct {
    double width, height;
    double splitAt; // a memo above the picture from there to its right edge splits its column; 0: none
    double expectedWidth, expectedHeight;
  } cases[] = {
      {40, 60, 0, 38.65, 57.97},     // a 40-pixel column takes a 38.65-pixel picture and its offset
      {138, 69, 0, 124.67, 62.33},   // 100 by 50 points would pass the 126-pixel column
      {138, 69, 150, 129.67, 64.83}, // columns of 49 and 82 pixels
  };
  for (const auto &c : cases) {
    pages.clear();
    AddMemo(0, 0, 100, 20, "caption");
    if (c.splitAt > 0)
      AddMemo(c.splitAt, 0, 100 + c.width - c.splitAt, 20, "x");
    AddEllipse(100, 20, c.width, c.height);
    Export();
    ASSERT_EQ(sheet.pictures.size(), 1u) << c.width;
    const auto &[address, picture] = sheet.pictures[0];
    EXPECT_EQ(address, "B2");
    EXPECT_TRUE(picture.Png.startsWith("\x89PNG"));
    EXPECT_NEAR(picture.Width, c.expectedWidth, 0.01) << c.width << " split at " << c.splitAt;
    EXPECT_NEAR(picture.Height, c.expectedHeight, 0.01) << c.width << " split at " << c.splitAt;
    EXPECT_NEAR(picture.Offset, 1.33, 0.01);
  }

  filter.SetExportPictures(false);
  Export();
  EXPECT_TRUE(sheet.pictures.empty());
}

// A text over a picture's lower right corner cuts it: the picture goes into
// the cells above the text, shrunk there with the proportions it was drawn in.
TEST_F(XLSTransferTest, APictureCutByATextOverItKeepsItsProportions) {
  AddMemo(0, 0, 100, 20, "caption");
  AddEllipse(100, 20, 60, 60);
  AddMemo(130, 60, 100, 40, "stamp");
  Export();
  ASSERT_EQ(sheet.pictures.size(), 1u);
  const auto &[address, picture] = sheet.pictures[0];
  EXPECT_EQ(address, "B2");
  // Two 30-pixel columns of 31 workbook pixels and a 40-pixel row of 40.
  EXPECT_NEAR(picture.Width, 38.67, 0.01);
  EXPECT_NEAR(picture.Height, 38.67, 0.01);
}

TEST_F(XLSTransferTest, APicturesFrameAndFillCoverItsCells) {
  AddMemo(0, 0, 100, 20, "caption");
  AddMemo(0, 20, 50, 40, "left");
  AddMemo(50, 20, 50, 20, "top");
  TqlxShapeView *shape = AddEllipse(100, 20, 60, 40);
  shape->SetColor(clYellow);
  shape->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  auto *picture = new TqlxPictureView(Page()); // the page owns it
  picture->SetParent(Page());
  picture->SetBounds(160, 20, 60, 40);
  picture->SetColor(clYellow);
  picture->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
  Export();
  ASSERT_EQ(sheet.pictures.size(), 2u);
  EXPECT_EQ(sheet.pictures[0].first, "C2");
  EXPECT_EQ(sheet.pictures[1].first, "D2");
  // Each spans two rows; its frame is drawn by the merged cells, as around a
  // text. A picture's fill covers its rectangle, an ellipse's only the shape
  // in its picture: cells filled around the ellipse would show beside it.
  const struct {
    const char *range;
    bool filled;
  } cases[] = {{"C2:C3", false}, {"D2:D3", true}};
  for (const auto &c : cases) {
    const auto merged = std::find_if(sheet.merges.begin(), sheet.merges.end(),
                                     [&](const auto &merge) { return merge.first == c.range; });
    ASSERT_NE(merged, sheet.merges.end()) << c.range;
    const TqlxSheetFormat &format = sheet.formats.at(std::size_t(merged->second));
    EXPECT_EQ(format.Borders, 15) << c.range;
    EXPECT_EQ(format.Filled, c.filled) << c.range;
    EXPECT_EQ(format.FillColor, c.filled ? 0xFFFF00u : 0u) << c.range;
  }
  EXPECT_EQ(sheet.cells.at("C2").kind, 'b');

  // Unmerged, the cells outline the picture's frame together.
  filter.SetMergeCells(false);
  Export();
  EXPECT_TRUE(sheet.merges.empty());
  EXPECT_EQ(sheet.FormatAt("C2").Borders, iemLeft | iemRight | iemTop);
  EXPECT_EQ(sheet.FormatAt("C3").Borders, iemLeft | iemRight | iemBottom);
}

TEST_F(XLSTransferTest, StagesRunInOrder) {
  AddMemo(0, 0, 300, 20, "merged");
  AddMemo(0, 20, 100, 20, "a");
  AddEllipse(100, 20, 40, 20);
  NewPage();
  AddMemo(0, 0, 100, 20, "b");
  Export();
  EXPECT_EQ(sheet.calls,
            QStringList({"page", "row", "breaks", "column", "format", "merge", "picture", "value"}));
}

TEST_F(XLSTransferTest, ProgressShowsEachStageAndCancelEndsTheLaterOnes) {
  TScopedHeadlessUI ui;
  filter.SetShowProgress(true);
  for (int i = 0; i < 6; ++i)
    AddMemo(0, i * 20, 100, 20, "row");
  auto stageMessages = [&] {
    QStringList messages;
    for (const auto &view : (*ui).progressViews)
      messages << view->messageHistory;
    return messages;
  };
  Export();
  for (const char *stage : {"Setting up rows", "Setting up columns", "Setting up styles", "Exporting objects"})
    EXPECT_TRUE(stageMessages().contains(stage)) << stage;
  EXPECT_EQ(sheet.cells.size(), 6u);

  (*ui).progressViews.clear();
  (*ui).onProcessMessages = [&] {
    for (const auto &view : (*ui).progressViews)
      if (view->message == "Setting up rows" && view->barPosition == 2)
        view->PressCancel();
  };
  Export();
  EXPECT_EQ(sheet.rowHeights.size(), 2u);
  EXPECT_TRUE(sheet.columnWidths.empty());
  EXPECT_TRUE(sheet.cells.empty());
  EXPECT_FALSE(stageMessages().contains("Setting up columns"));
}

TEST_F(XLSTransferTest, AGridBeyondTheSheetIsAnErrorAndNoFile) {
  // 8,200 objects of one pixel with a pixel between them: 16,400 columns.
  for (int i = 0; i < 8200; ++i)
    AddMemo(i * 2, 0, 1, 20, "c");
  ASSERT_TRUE(qlx::test::ExportPages(filter, pages));
  ASSERT_EQ(report.Errors().Count(), 1);
  EXPECT_TRUE(report.Errors().Text().contains("16384 columns")) << report.Errors().Text().toStdString();
  EXPECT_FALSE(sheet.closed);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

} // namespace
