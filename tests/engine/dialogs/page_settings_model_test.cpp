// The page settings dialog's decisions: sizes in the designer's units, paper
// and orientation choices filling the size fields, a typed size choosing the
// custom paper, what OK writes onto the page, and sizes left as shown kept
// exactly.
#include "engine/dialogs/page_settings_model.h"
#include "platform/rtl/ini_files.h"
#include "report/document/report.h"
#include "report/objects/printers.h"
#include "report/objects/report_page.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// These are paper numbers, not positions in the list. PaperIndex() gives a position, so the tests
// go through Papers()[...].number to compare the two.
constexpr int A4 = 9, A5 = 11;

struct TPageFixture {
  TPageFixture() {
    printer.LoadDeviceZozo();
    page = new TqlxReportPage(&report);
    page->SetDefaults();
    page->SetPaperSize(A4);
    page->SetOrientation(poPortrait);
    page->SetLeftMargin(10);
    // 12.5 mm is 0.492 in, which the dialog shows as 0.49, so this margin would change if it were
    // read back from its shown text.
    page->SetTopMargin(12.5);
  }
  TqlxReport report;
  TqlxVirtualPrinter printer;
  TqlxReportPage *page;
};

TEST(PageSettingsModel, SizesShowInTheDesignersUnits) {
  // A4 is 210 x 297 mm: 210 / 25.4 gives 8.27 in, and 297 mm gives 29.70 cm. A whole number is
  // shown without decimals, any other with two. Pixels, characters and the unknown unit 17 all
  // fall back to centimetres.
  const struct {
    int units;
    const char *width, *height, *top, *unit;
  } cases[] = {{TqlxPageSettingsModel::muInches, "8.27", "11.69", "0.49", "in"},
               {TqlxPageSettingsModel::muCentimetres, "21", "29.70", "1.25", "cm"},
               {TqlxPageSettingsModel::muPixels, "21", "29.70", "1.25", "cm"},
               {TqlxPageSettingsModel::muChars, "21", "29.70", "1.25", "cm"},
               {17, "21", "29.70", "1.25", "cm"}};
  for (const auto &c : cases) {
    TPageFixture f;
    const TqlxPageSettingsModel model(*f.page, f.printer, c.units);
    EXPECT_EQ(model.Width, c.width) << c.units;
    EXPECT_EQ(model.Height, c.height) << c.units;
    EXPECT_EQ(model.TopMargin, c.top) << c.units;
    EXPECT_EQ(model.UnitText(), c.unit) << c.units;
    EXPECT_EQ(model.Papers()[model.PaperIndex()].number, A4);
  }
}

TEST(PageSettingsModel, PaperOrientationAndTypedSizes) {
  TPageFixture f;
  TqlxPageSettingsModel model(*f.page, f.printer, TqlxPageSettingsModel::muCentimetres);
  model.ChooseOrientation(true);
  EXPECT_EQ(model.Width, "29.70");
  EXPECT_EQ(model.Height, "21");

  // Assigning the field alone tells the model nothing; SizeTyped() must follow it to switch the
  // choice to the custom paper.
  model.Width = "25";
  model.SizeTyped();
  EXPECT_EQ(model.Papers()[model.PaperIndex()].number, CustomPaperSize);
  model.ChooseOrientation(false);
  EXPECT_EQ(model.Width, "25") << "a custom size keeps what was typed";

  // The position of A5 is searched by number. The result is -1 when the list lacks it, and the
  // assertion below then ends the test before the list is indexed.
  const int a5 = [&] {
    for (size_t i = 0; i < model.Papers().size(); ++i)
      if (model.Papers()[i].number == A5)
        return int(i);
    return -1;
  }();
  ASSERT_GE(a5, 0);
  EXPECT_EQ(model.Papers()[a5].name, "148 x 210 mm") << "the virtual printer names no paper";
  // Choosing a listed paper replaces the typed 25 with the paper's own size, upright because
  // portrait was chosen last. The printer changes at once, without waiting for Apply().
  model.ChoosePaper(a5);
  EXPECT_EQ(model.Width, "14.80");
  EXPECT_EQ(model.Height, "21");
  EXPECT_EQ(f.printer.PaperNumber(), A5) << "the printer follows the dialog";
}

TEST(PageSettingsModel, OkWritesThePageAndABadFieldChangesNothing) {
  TPageFixture f;
  TqlxPageSettingsModel model(*f.page, f.printer, TqlxPageSettingsModel::muInches);
  model.ChooseOrientation(true);
  model.LeftMargin = "1";
  // A comma is read as the decimal sign: 0,5 in is 12.7 mm.
  model.BottomMargin = "0,5";
  model.ApplyToAll = true;
  ASSERT_TRUE(model.InputError().isEmpty());
  model.Apply();
  EXPECT_EQ(f.page->Orientation(), poLandscape);
  EXPECT_EQ(f.page->PaperSize(), A4);
  // The width is the exact 297 mm. The shown 11.69 in would give only 296.926 mm.
  EXPECT_DOUBLE_EQ(f.page->PaperWidth(), 297);
  EXPECT_DOUBLE_EQ(f.page->PaperHeight(), 210);
  EXPECT_DOUBLE_EQ(f.page->LeftMargin(), 25.4);
  EXPECT_DOUBLE_EQ(f.page->BottomMargin(), 12.7);

  // This model opens on the page left in landscape by the first one. Apply() throws on the margin
  // with a unit in it, and the portrait choice must not reach the page either.
  TqlxPageSettingsModel bad(*f.page, f.printer, TqlxPageSettingsModel::muCentimetres);
  bad.ChooseOrientation(false);
  bad.RightMargin = "2cm";
  EXPECT_FALSE(bad.InputError().isEmpty());
  EXPECT_ANY_THROW(bad.Apply());
  EXPECT_EQ(f.page->Orientation(), poLandscape);
  EXPECT_DOUBLE_EQ(f.page->PaperWidth(), 297);
}

TEST(PageSettingsModel, SizesAndMarginsLeftAsShownKeepTheirExactLength) {
  for (int paper : {A4, CustomPaperSize}) {
    TPageFixture f;
    // The custom 200 mm is shown as 7.87 in, which would read back as 199.898 mm.
    if (paper == CustomPaperSize)
      f.page->SetSizeAndDimensions(CustomPaperSize, 200, 150);
    const double width = f.page->PaperWidth(), height = f.page->PaperHeight();
    TqlxPageSettingsModel model(*f.page, f.printer, TqlxPageSettingsModel::muInches);
    // Choosing the paper already chosen must not cost the page its exact size.
    model.ChoosePaper(model.PaperIndex());
    model.RightMargin = "1";
    ASSERT_TRUE(model.InputError().isEmpty());
    model.Apply();
    EXPECT_EQ(f.page->PaperSize(), paper);
    EXPECT_DOUBLE_EQ(f.page->PaperWidth(), width) << paper;
    EXPECT_DOUBLE_EQ(f.page->PaperHeight(), height) << paper;
    EXPECT_DOUBLE_EQ(f.page->LeftMargin(), 10) << paper;
    EXPECT_DOUBLE_EQ(f.page->TopMargin(), 12.5) << paper;
    EXPECT_DOUBLE_EQ(f.page->RightMargin(), 25.4) << "a typed margin is read as typed";
  }
}

TEST(PageSettingsModel, APaperWithoutRoomInsideItsMarginsIsRefused) {
  // Room must remain between the margins: 2 - 1 - 1 and 21 - 11 - 10 leave nothing and are
  // refused, while 2.5 - 1 - 1 leaves 0.5 cm and passes. Zero and negative sizes are refused too.
  const struct {
    const char *width, *height, *left, *right;
    bool refused;
  } cases[] = {{"0", "29.7", "1", "1", true},   {"21", "0", "1", "1", true},     {"-5", "29.7", "0", "0", true},
               {"2", "29.7", "1", "1", true},   {"21", "29.7", "11", "10", true}, {"2.5", "2", "1", "1", false},
               {"21", "29.7", "0", "0", false}};
  for (const auto &c : cases) {
    TPageFixture f;
    TqlxPageSettingsModel model(*f.page, f.printer, TqlxPageSettingsModel::muCentimetres);
    model.Width = c.width;
    model.Height = c.height;
    model.LeftMargin = c.left;
    model.RightMargin = c.right;
    model.TopMargin = model.BottomMargin = "0,5";
    EXPECT_EQ(!model.InputError().isEmpty(), c.refused)
        << c.width << " x " << c.height << ", margins " << c.left << " + " << c.right;
  }
}

TEST(PageSettingsModel, UnitsComeFromTheDesignerSettings) {
  // Declared before the report, so the folder is destroyed after it.
  qlx::test::ScratchDir scratch;
  TqlxReport report;
  report.SetIniFile(scratch.File("settings.ini"));
  EXPECT_EQ(TqlxPageSettingsModel::StoredUnits(report), 0);
  // StoredUnits() must read this same section and key; before the write it gave 0.
  report.OpenSettingsStore()->WriteInteger("Form4.TqlxDesignerForm", "Units", 1);
  EXPECT_EQ(TqlxPageSettingsModel::StoredUnits(report), 1);
}

} // namespace
