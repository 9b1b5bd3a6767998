// The designer's page dialog: lengths in the designer's units, a typed size
// choosing the first (custom) paper, columns spread over the printable width,
// an unknown tray shown as the default one, OK reaching the pages of the
// sub-reports on the page, and lengths left as shown keeping their exact size.
#include "designer/commands/page_editor_model.h"

#include "platform/rtl/string_lists.h"
#include "report/document/report.h"
#include "report/objects/printers.h"
#include "report/objects/report_page.h"
#include "report/objects/subreport.h"

#include <gtest/gtest.h>

namespace {

// Each test builds a model from a page, a printer and a number for the units, edits it the way the
// dialog would, and then reads its texts or the page after Apply. Lengths are texts in the model
// and millimetres on the page. Writing a field does nothing more by itself, so SizeTyped,
// ChooseOrientation and ColumnsChanged follow an edit to bring the other fields into line.
// InputError reports input that Apply would refuse by throwing, with the page left as it was.
constexpr int A4 = 9, A5 = 11;

struct PageEditorModel : testing::Test {
  PageEditorModel() {
    printer.LoadDeviceZozo();
    page = new TqlxReportPage(&report);
    page->SetDefaults();
    page->SetPaperSize(A4);
    page->SetOrientation(poPortrait);
    page->SetLeftMargin(10);
    page->SetRightMargin(10);
    page->SetTopMargin(12.5);
  }
  TqlxReport report;
  TqlxVirtualPrinter printer;
  TqlxReportPage *page;
};

TEST_F(PageEditorModel, LengthsShowInTheDesignersUnits) {
  // The page is 210 mm wide: 210 / 25.4 gives 8.27 inches, and 96 pixels to the inch give 793.70.
  // Whole values drop their decimals, and characters are rounded to whole ones.
  const struct {
    int units;
    const char *width, *top, *unit;
  } cases[] = {{0, "21", "1.25", "cm"}, {1, "8.27", "0.49", "in"}, {2, "793.70", "47.24", "px"}, {3, "83", "3", "chr"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.units);
    const TqlxPageEditorModel model(*page, printer, c.units);
    EXPECT_EQ(model.Width, c.width);
    EXPECT_EQ(model.TopMargin, c.top);
    EXPECT_EQ(model.UnitText(), c.unit);
  }
}

TEST_F(PageEditorModel, PaperOrientationAndTypedSizes) {
  TqlxPageEditorModel model(*page, printer, 0);
  // PaperIndex is a position in Papers(), not a paper number, so the number is read from the
  // entry.
  ASSERT_EQ(model.Papers()[size_t(model.PaperIndex())].number, A4);
  model.ChooseOrientation(true);
  EXPECT_EQ(model.Width, "29.70");
  EXPECT_EQ(model.Height, "21");
  // A typed size chooses the first entry and keeps what was typed.
  model.Width = "25";
  // Has to follow the change of Width. It moves the choice to the custom entry but does not format
  // the text anew.
  model.SizeTyped();
  EXPECT_EQ(model.PaperIndex(), 0);
  EXPECT_EQ(model.Papers()[0].number, CustomPaperSize);
  EXPECT_EQ(model.Width, "25");
  // A custom paper turns with the page.
  model.ChooseOrientation(false);
  // The sheet was 25 wide and 21 high, and turning it swaps the two.
  EXPECT_EQ(model.Width, "21");
  EXPECT_EQ(model.Height, "25");
  int a5 = 0;
  while (model.Papers()[size_t(a5)].number != A5)
    ++a5;
  model.ChoosePaper(a5);
  EXPECT_EQ(model.Width, "14.80");
}

TEST_F(PageEditorModel, ColumnsSpreadOverThePrintableWidth) {
  TqlxPageEditorModel model(*page, printer, 0);
  model.ColumnsChanged(0);
  // 210 mm less two margins of 10 leaves 190 mm. No columns count as one of full width that starts
  // at 0; two get 9.50 cm each, the second starting where the first ends.
  EXPECT_EQ(model.ColumnWidth, "19");
  EXPECT_EQ(model.ColumnPositions, QStringList{"0"});
  model.ColumnsChanged(2);
  EXPECT_EQ(model.ColumnWidth, "9.50");
  EXPECT_EQ(model.ColumnPositions, (QStringList{"0", "9.50"}));
}

TEST_F(PageEditorModel, LengthsLeftAsShownKeepTheirExactSizeInEveryUnit) {
  for (int units : {0, 1, 2, 3}) {
    SCOPED_TRACE(units);
    // Apply wrote to the page in the round before, so each unit starts again from the same exact
    // sizes.
    page->SetSizeAndDimensions(A4, 210, 297);
    page->SetOrientation(poPortrait);
    page->SetLeftMargin(10);
    page->SetTopMargin(12.5);
    TqlxPageEditorModel model(*page, printer, units);
    // Paper chosen from the list, columns spread anew, and one margin typed.
    model.ChoosePaper(model.PaperIndex());
    model.ColumnsChanged(3);
    EXPECT_EQ(model.ColumnWidth, (QStringList{"6.33", "2.49", "239.37", "25"}[units]));
    // Only the inch round types a margin, and its 1 must become 25.4 mm.
    model.BottomMargin = units == 1 ? "1" : model.BottomMargin;
    model.Apply();
    EXPECT_DOUBLE_EQ(page->PaperWidth(), 210);
    EXPECT_DOUBLE_EQ(page->PaperHeight(), 297);
    EXPECT_DOUBLE_EQ(page->LeftMargin(), 10);
    EXPECT_DOUBLE_EQ(page->TopMargin(), 12.5);
    EXPECT_NEAR(page->ColumnWidth(), 190.0 / 3, 1e-9);
    // Positions are kept as text in millimetres with two decimals: the third column starts at 2 *
    // 190 / 3 = 126.67, while the column width keeps its full fraction.
    EXPECT_EQ(page->ColumnPositions()->Strings(2), "126.67");
    if (units == 1) {
      EXPECT_DOUBLE_EQ(page->BottomMargin(), 25.4);
    }
  }
}

TEST_F(PageEditorModel, ATrayThePrinterDoesNotOfferShowsAsTheDefault) {
  page->SetBin(4711);
  const TqlxPageEditorModel model(*page, printer, 0);
  // BinIndex is a position in the printer's list, and the tag at that position is the tray's
  // number.
  EXPECT_EQ(printer.BinList()->Tags(model.BinIndex), 7);
}

TEST_F(PageEditorModel, OkGivesTheSettingsToTheSubreportPagesToo) {
  auto *inner = new TqlxReportPage(&report);
  inner->SetDefaults();
  auto *subreport = new TqlxSubreport(page);
  subreport->SetPage(inner);
  // Built after the sub-report has its page; Apply must then reach the inner page although the
  // model was given the outer one alone.
  TqlxPageEditorModel model(*page, printer, 0);
  model.ChooseOrientation(true);
  model.LeftMargin = "2";
  model.ColumnsChanged(2);
  model.MirrorMargins = true;
  model.Apply();
  for (TqlxReportPage *p : {page, inner}) {
    EXPECT_EQ(p->Orientation(), poLandscape);
    EXPECT_DOUBLE_EQ(p->PaperWidth(), 297);
    EXPECT_DOUBLE_EQ(p->LeftMargin(), 20);
    EXPECT_EQ(p->Columns(), 2);
    EXPECT_EQ(p->ColumnPositions()->Count(), 2);
    EXPECT_TRUE(p->MirrorMargins());
  }
}

TEST_F(PageEditorModel, APaperWithoutRoomInsideItsMarginsIsRefused) {
  const struct {
    const char *width, *height, *left, *right, *top, *bottom;
    bool refused;
  } cases[] = {{"21", "29.70", "15", "10", "1", "1", true}, {"21", "29.70", "1", "1", "20", "9.7", true},
               {"0", "29.70", "0", "0", "0", "0", true},    {"21", "29.70", "0", "0", "0", "0", false},
               {"21", "29.70", "10", "10", "14", "15", false}};
  for (const auto &c : cases) {
    TqlxPageEditorModel model(*page, printer, 0);
    model.Width = c.width;
    model.Height = c.height;
    model.LeftMargin = c.left;
    model.RightMargin = c.right;
    model.TopMargin = c.top;
    model.BottomMargin = c.bottom;
    EXPECT_EQ(!model.InputError().isEmpty(), c.refused) << c.width << " x " << c.height << ", " << c.left << " + "
                                                        << c.right << ", " << c.top << " + " << c.bottom;
  }
}

TEST_F(PageEditorModel, ANegativeLengthIsRefusedAndChangesNothing) {
  // Each row makes one field negative; room inside the margins alone lets
  // a negative paper with still more negative margins through.
  const struct {
    QString TqlxPageEditorModel::*field;
    const char *text;
  } cases[] = {{&TqlxPageEditorModel::Width, "-5"},        {&TqlxPageEditorModel::LeftMargin, "-1"},
               {&TqlxPageEditorModel::TopMargin, "-0.5"},  {&TqlxPageEditorModel::RightMargin, "-2"},
               {&TqlxPageEditorModel::BottomMargin, "-1"}, {&TqlxPageEditorModel::ColumnWidth, "-9.50"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    TqlxPageEditorModel model(*page, printer, 0);
    model.ColumnsChanged(2);
    // With a width of -5 and margins of -10 the room would be -5 + 20 = 15, so only a check of the
    // sign itself can refuse this row.
    if (c.field == &TqlxPageEditorModel::Width) {
      model.LeftMargin = model.RightMargin = "-10";
      model.SizeTyped();
    }
    model.*c.field = c.text;
    EXPECT_FALSE(model.InputError().isEmpty());
    EXPECT_ANY_THROW(model.Apply());
    EXPECT_DOUBLE_EQ(page->PaperWidth(), 210);
    EXPECT_DOUBLE_EQ(page->LeftMargin(), 10);
    // The model asked for two columns, so the page's 0 shows that Apply threw before writing them.
    EXPECT_EQ(page->Columns(), 0);
  }
  TqlxPageEditorModel model(*page, printer, 0);
  model.ColumnsChanged(2);
  model.ColumnPositions[1] = "-3";
  EXPECT_FALSE(model.InputError().isEmpty());
}

TEST_F(PageEditorModel, ALengthThatIsNoNumberOrColumnsTooNarrowChangeNothing) {
  for (bool badLength : {true, false}) {
    TqlxPageEditorModel model(*page, printer, 0);
    // Turned first, so that an Apply which wrote the orientation before it met the bad length
    // would show up as a landscape page.
    model.ChooseOrientation(true);
    model.LeftMargin = "14";
    if (badLength) {
      model.TopMargin = "wide";
    } else {
      // 14 + 15.65 cm of 29.7 leave 0.5 mm: 2 pixels for 3 columns.
      model.RightMargin = "15.65";
      model.ColumnsChanged(3);
    }
    SCOPED_TRACE(badLength);
    EXPECT_FALSE(model.InputError().isEmpty());
    EXPECT_ANY_THROW(model.Apply());
    EXPECT_EQ(page->Orientation(), poPortrait);
    EXPECT_DOUBLE_EQ(page->LeftMargin(), 10);
    EXPECT_EQ(page->Columns(), 0);
  }
}

} // namespace
