// Dot-matrix objects: snapping to the character grid, the printer font and its
// styles from the page, the frame through the cell middles, prepared-page
// attributes, command bytes and the grid text of a memo.
#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_surface.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/property_metadata.h"
#include "report/components/design_registries.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/text_object_classes.h"
#include "report/text/text_layout_support.h"
#include "text_report_support.h"

#include <gtest/gtest.h>

using qlx::test::TTextReport;

namespace {

TEST(DotMatrixObjects, PositionsSnapToTheCharacterGrid) {
  TqlxDMPMemoView memo(nullptr);
  // With cells of 9.6 x 17 the nearest ones win: 105 is 10.94 columns, so 11; 20 is 1.18 rows, so
  // 1; width 100 is 10.4 columns, so 10; height 30 is 1.76 rows, so 2.
  memo.SetBounds(105, 20, 100, 30);
  EXPECT_DOUBLE_EQ(memo.Left(), 105.6) << "11 columns";
  EXPECT_DOUBLE_EQ(memo.Top(), 17);
  EXPECT_DOUBLE_EQ(memo.Width(), 96);
  EXPECT_DOUBLE_EQ(memo.Height(), 34);
  memo.SetAlign(baRight);
  // The same 105 now gives 10 columns, 96, because a right-aligned object is cut down to the
  // column it starts in instead of rounded.
  memo.SetLeft(105);
  EXPECT_DOUBLE_EQ(memo.Left(), 96) << "right-aligned objects keep their starting column";
  memo.SetBoundsUnsnapped(1, 2, 3, 4);
  EXPECT_EQ(std::vector<double>({memo.Left(), memo.Top(), memo.Width(), memo.Height()}),
            std::vector<double>({1, 2, 3, 4}));

  TqlxDMPLineView line(nullptr);
  // A line sits in the middle of the column that the value falls in. 20 lies in the column from
  // 19.2 to 28.8, middle 24, and -20 in the one from -28.8 to -19.2, middle -24, so negative
  // positions follow the same grid.
  const std::pair<double, double> lefts[] = {{20, 24}, {0, 4.8}, {-5, -4.8}, {-20, -24}};
  for (const auto &[given, snapped] : lefts) {
    line.SetLeft(given);
    EXPECT_DOUBLE_EQ(line.Left(), snapped) << given;
  }
  // Rows work the same way: 20 lies in the row from 17 to 34, whose middle is 25.5.
  line.SetTop(20);
  EXPECT_DOUBLE_EQ(line.Top(), 25.5);
  line.SetWidth(100);
  EXPECT_DOUBLE_EQ(line.Width(), 96);
  line.SetAlign(baRight);
  // Right-aligned lines go one column further left than the 24 above: 9.6 + 4.8 = 14.4.
  line.SetLeft(20);
  EXPECT_DOUBLE_EQ(line.Left(), 14.4);
  line.SetAlign(baWidth);
  // 105 is 10.94 columns, and only the 10 whole ones count.
  line.SetWidth(105);
  EXPECT_DOUBLE_EQ(line.Width(), 96) << "stretched lines take whole columns only";

  TqlxDMPCommand command(nullptr);
  // Commands snap to cell corners as memos do: 14 is 1.46 columns, so 1, and 9 is 0.53 rows, so 1.
  command.SetLeft(14);
  command.SetTop(9);
  EXPECT_DOUBLE_EQ(command.Left(), 9.6);
  EXPECT_DOUBLE_EQ(command.Top(), 17);
}

TEST(DotMatrixObjects, TheMemoPrintsInThePrinterFont) {
  TTextReport report;
  auto *memo = new TqlxDMPMemoView(&report);
  EXPECT_EQ(memo->Font()->Name(), "Courier New");
  EXPECT_EQ(memo->Font()->Size(), 12);
  EXPECT_TRUE(memo->ParentFont());
  EXPECT_EQ(memo->GapX(), 0);
  EXPECT_EQ(memo->LineSpacing(), 1);
  memo->SetBounds(0, 0, 96, 17);
  memo->Memo()->SetText("one\ntwo");
  // Courier's characters are 0.6 em wide: 9.6 pixels at 12 points.
  for (QChar c : QStringLiteral("onetw"))
    report.metrics->SetRatio(c, 0.6);
  // A 12-point line is 16 pixels, plus line spacing 1: one row each.
  EXPECT_EQ(memo->CalcHeight(), 34);
  // The wider unit is a line of three characters, 3 x 9.6 = 28.8, and with a zero gap nothing is
  // added.
  EXPECT_DOUBLE_EQ(memo->CalcWidth(), 28.8);

  // Giving the memo a style of its own ends its tie to the parent font, which is also what makes
  // the style worth storing. The typeface stays the printer's.
  memo->SetFontStyle(TqlxDMPFontStyles{fsxBold, fsx12cpi});
  EXPECT_FALSE(memo->ParentFont());
  EXPECT_TRUE(memo->IsFontStyleStored());
  EXPECT_TRUE(memo->Font()->Style().Contains(fsBold));
  EXPECT_EQ(memo->Font()->Name(), "Courier New");
  EXPECT_EQ(memo->ClassDescription(), "Dot-matrix Text object");
}

TEST(DotMatrixObjects, ObjectsFollowThePageStyleWhileParentFontHolds) {
  TTextReport report;
  auto *page = new TqlxDMPPage(&report);
  EXPECT_EQ(page->Font()->Name(), "Courier New");
  page->SetFontStyle(TqlxDMPFontStyles{fsxItalic, fsxCondensed});
  EXPECT_TRUE(page->Font()->Style().Contains(fsItalic));
  auto *band = new TqlxMasterData(page);
  auto *follower = new TqlxDMPMemoView(band);
  auto *own = new TqlxDMPMemoView(band);
  // This memo stops following the page here, so the second change of page style must pass it by.
  own->SetFontStyle(TqlxDMPFontStyles{fsxBold});
  auto *line = new TqlxDMPLineView(band);
  EXPECT_EQ(follower->FontStyle(), page->FontStyle());
  EXPECT_TRUE(follower->Font()->Style().Contains(fsItalic));
  EXPECT_EQ(line->FontStyle(), page->FontStyle());

  // The page style changes again after the objects exist. This shows that followers are updated,
  // not merely given the page's style when they were created.
  page->SetFontStyle(TqlxDMPFontStyles{fsxUnderline});
  EXPECT_EQ(follower->FontStyle(), TqlxDMPFontStyles{fsxUnderline});
  EXPECT_TRUE(follower->ParentFont());
  EXPECT_EQ(follower->Font()->Name(), "Courier New");
  EXPECT_TRUE(follower->Font()->Style().Contains(fsUnderline));
  EXPECT_EQ(line->FontStyle(), TqlxDMPFontStyles{fsxUnderline});
  EXPECT_EQ(own->FontStyle(), TqlxDMPFontStyles{fsxBold}) << "an object with its own style keeps it";
  EXPECT_TRUE(own->Font()->Style().Contains(fsBold));
}

TEST(DotMatrixObjects, PagePaperKeepsToWholeColumnsAndRows) {
  TqlxDMPPage page(nullptr);
  page.SetPaperSize(9);
  // A4, 210 x 297 mm: 82.7 columns and 66.03 rows, rounded.
  EXPECT_NEAR(page.PaperWidth(), 83 * 9.6 / qx01cm, 1e-9);
  EXPECT_NEAR(page.PaperHeight(), 66 * 17 / qx01cm, 1e-9);
  // 100 mm is 39.4 columns and 22.2 rows, so 39 and 22 remain. Changing a side by hand also turns
  // the paper size into the custom one.
  page.SetPaperWidth(100);
  EXPECT_NEAR(page.PaperWidth(), 39 * 9.6 / qx01cm, 1e-9);
  EXPECT_EQ(page.PaperSize(), CustomPaperSize);
  page.SetPaperHeight(100);
  EXPECT_NEAR(page.PaperHeight(), 22 * 17 / qx01cm, 1e-9);
  // 39 columns x 9.6 = 374.4 pixels, held as the whole number 374.
  EXPECT_EQ(page.Width(), 374) << "the page size follows";

  page.SetPaperSize(9);
  page.SetOrientation(poPortrait);
  page.SetDefaults();
  // The defaults take the current printer's paper: A4 on the virtual printer.
  if (page.PaperSize() == 9 && page.Orientation() == poPortrait) {
    EXPECT_NEAR(page.PaperWidth(), 208.28, 0.005) << "82 columns, cut down";
    EXPECT_NEAR(page.PaperHeight(), 296.86, 0.005) << "66 rows";
  }
  // The side margins are one column, 9.6 pixels or 2.54 mm, and the upper and lower ones are one
  // row, 17 pixels or 4.498 mm.
  EXPECT_NEAR(page.LeftMargin(), 2.54, 0.0001);
  EXPECT_NEAR(page.RightMargin(), 2.54, 0.0001);
  EXPECT_NEAR(page.TopMargin(), 4.498, 0.0001);
  EXPECT_NEAR(page.BottomMargin(), 4.498, 0.0001);
}

TEST(DotMatrixObjects, PageStoresItsStyleAlways) {
  TqlxDMPPage page(nullptr);
  TMemoryStream stream;
  page.SaveToStream(stream);
  const std::string xml(static_cast<const char *>(stream.Memory()), size_t(stream.Size()));
  // An empty style is written as 0 as well, even though it is what a new page has.
  EXPECT_NE(xml.find(" FontStyle=\"0\""), std::string::npos) << xml;
}

TEST(DotMatrixObjects, PreparedPageAttributesAddStyleAndCommand) {
  TqlxDMPMemoView reference(nullptr), memo(nullptr);
  memo.SetFontStyle(TqlxDMPFontStyles{fsxBold, fsx12cpi});
  // With the style equal on both sides, the difference holds only the text.
  reference.SetFontStyle(memo.FontStyle());
  memo.Memo()->SetText("x");
  EXPECT_EQ(memo.WriteDiff(&reference), " u=\"x\"");
  memo.SetFontStyle(TqlxDMPFontStyles{fsxBold, fsx12cpi, fsxWide});
  // The style is written as a sum of bits: bold and 12 cpi make 129, and wide adds 64 to reach
  // 193.
  EXPECT_EQ(memo.WriteDiff(&reference), " u=\"x\" FontStyle=\"193\"");
  EXPECT_EQ(FontStyleToXML(TqlxDMPFontStyles{fsxBold, fsx12cpi}), " FontStyle=\"129\"");

  TqlxDMPLineView lineReference(nullptr), line(nullptr);
  line.SetFontStyle(TqlxDMPFontStyles{fsx15cpi});
  // Setting a style switches ParentFont off, so that change is written along with the style
  // itself.
  EXPECT_EQ(line.WriteDiff(&lineReference), " ParentFont=\"0\" FontStyle=\"256\"");

  TqlxDMPCommand commandReference(nullptr), command(nullptr);
  EXPECT_EQ(command.WriteDiff(&commandReference), "");
  command.SetCommand("#27#64\"");
  EXPECT_EQ(command.WriteDiff(&commandReference), " Command=\"#27#64&#34;\"");
}

TEST(DotMatrixObjects, CommandBytesFromDecimalOrHexadecimalCodes) {
  TqlxDMPCommand command(nullptr);
  // Text starting with # is read as decimal codes, other text as pairs of hexadecimal digits. In
  // "1b4" the odd last digit is dropped. The zero byte needs the counted constructor, because a C
  // string would end at it.
  const std::pair<const char *, QByteArray> cases[] = {
      {"#27#64", QByteArray("\x1B\x40")}, {"1B40", QByteArray("\x1B\x40")}, {"1b4", QByteArray("\x1B")},
      {"", QByteArray()},                 {"#0", QByteArray(1, '\0')},
  };
  for (const auto &[text, bytes] : cases) {
    command.SetCommand(text);
    EXPECT_EQ(CommandBytes(command), bytes) << text;
  }
  // Messages quote the piece that failed: the part after a #, or a pair counted in characters, not
  // UTF-8 bytes. One literal is split in two because a \x escape would otherwise swallow the
  // digits 1B that follow it.
  const std::pair<const char *, const char *> errors[] = {
      {"#27#x", "'x' is not a valid integer value"},
      {"#27##64", "'' is not a valid integer value"},
      {"1G40", "'1G' is not a valid integer value"},
      {"-1", "'-1' is not a valid integer value"},
      // Letters and digits beyond ASCII are no hexadecimal digits.
      {"\xEF\xBC\xA1" "1B", "'\xEF\xBC\xA1" "1' is not a valid integer value"},
      {"1B\xD9\xA1\xD9\xA2", "'\xD9\xA1\xD9\xA2' is not a valid integer value"},
      {"\xEF\xBF\xBD\xEF\xBF\xBD", "'\xEF\xBF\xBD\xEF\xBF\xBD' is not a valid integer value"},
  };
  for (const auto &[text, message] : errors) {
    // Setting a malformed command is accepted; the error comes when the bytes are asked for.
    command.SetCommand(text);
    try {
      CommandBytes(command);
      ADD_FAILURE() << text << " raises";
    } catch (const EConvertError &e) {
      EXPECT_EQ(e.Message(), message);
    }
  }
}

TEST(DotMatrixObjects, GridTextClipsToRowsAndColumns) {
  TqlxDMPMemoView memo(nullptr);
  // Exactly 3 columns by 2 rows, so "abcdef" is cut to "abc" and the third line is dropped. Each
  // row kept ends with CR LF, the last one included.
  memo.SetBoundsUnsnapped(0, 0, 3 * 9.6, 2 * 17);
  memo.Memo()->SetText("abcdef\ngh\nijk");
  EXPECT_EQ(DMPMemoGridText(memo), "abc\r\ngh\r\n");
}

TEST(DotMatrixObjects, FrameRunsThroughTheCellMiddles) {
  TTextReport report;
  auto *memo = new TqlxDMPMemoView(&report);
  memo->SetBounds(9.6, 17, 96, 34);
  memo->Frame()->SetTyp(TqlxFrameTypes{ftLeft, ftTop});
  auto surface = std::make_unique<TRecordingSurface>();
  TRecordingSurface *recorder = surface.get();
  TCanvas canvas;
  canvas.SetSurface(std::move(surface));
  memo->Draw(&canvas, 1, 1, 0, 0);
  // Only the frame lines matter here, so other recorded primitives are filtered out.
  const QStringList lines = recorder->Lines().filter("Line ");
  // Left 9.6 - 4.8, top 17 - 8.5 (8.5 to even 8), right 110.4, bottom 59.5 (to even 60).
  ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].startsWith("Line 5,8 -> 5,60")) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith("Line 5,8 -> 110,8")) << lines[1].toStdString();
}

TEST(DotMatrixObjects, RegisteredForDotMatrixPagesOnly) {
  // Other tests may have emptied the registry; registering again adds nothing twice.
  qlx::report::RegisterTextObjectClasses();
  qlx::report::RegisterTextObjectClasses();
  std::vector<std::pair<QString, int>> found;
  TqlxObjectCollection &registry = ObjectRegistry();
  for (int i = 0; i < registry.Count(); ++i) {
    const TqlxObjectItem &item = registry.GetItem(i);
    // The set is compared for equality, so objects that are offered on other kinds of page as well
    // do not count.
    if (item.ObjectClass && item.PageKinds == TqlxPageKinds{pkDotMatrix})
      found.emplace_back(item.ObjectClass->ClassName(), item.IconIndex);
  }
  // Comparing the whole list also checks the order of registration and would reveal an entry that
  // had been added twice.
  EXPECT_EQ(found, (std::vector<std::pair<QString, int>>{
                       {"TqlxDMPMemoView", 2}, {"TqlxDMPLineView", 5}, {"TqlxDMPCommand", 21}}));
}

} // namespace
