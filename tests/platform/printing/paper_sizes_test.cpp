// Standard paper numbers of spooler media and bin numbers of trays.
#include "platform/printing/device_mode.h"
#include "platform/printing/paper_sizes.h"

#include <gtest/gtest.h>

TEST(PaperSizes, TableHoldsSixtySixPapersWithoutFortyEightAndFortyNine) {
  EXPECT_EQ(StandardPapers().size(), 66u);
  EXPECT_EQ(FindStandardPaper(48), nullptr);
  EXPECT_EQ(FindStandardPaper(49), nullptr);
  EXPECT_EQ(FindStandardPaper(DMPAPER_USER), nullptr);
  ASSERT_NE(FindStandardPaper(68), nullptr);
  EXPECT_EQ(FindStandardPaper(68)->width, 3220);
}

TEST(PaperSizes, MediaTakeTheNumberOfTheStandardPaperOfTheirSize) {
  struct Case {
    const char *name;
    int width; // hundredths of a millimetre
    int length;
    int number;
  } cases[] = {
      {"na_letter_8.5x11in", 21590, 27940, 1},
      {"iso_a4_210x297mm", 21000, 29700, 9},
      // Sizes a driver rounds are still the standard paper.
      {"iso_a4_210x297mm_borderless", 20990, 29704, 9},
      {"custom_148.52x209.9mm_148.52x209.9mm", 14852, 20990, 11},
      {"na_legal_8.5x14in", 21590, 35560, 5},
      {"na_ledger_11x17in", 27940, 43180, 3},
      {"custom_17x11in_17x11in", 43180, 27940, 4},
      {"na_executive_7.25x10.5in", 18415, 26670, 7},
      {"na_number-10_4.125x9.5in", 10478, 24130, 20},
      {"iso_dl_110x220mm", 11000, 22000, 27},
      {"iso_c5_162x229mm", 16200, 22900, 28},
      {"iso_b5_176x250mm", 17600, 25000, 34},
      {"jis_b5_182x257mm", 18200, 25700, 13},
      // B4 has the size of the B4 envelope too; the name decides.
      {"iso_b4_250x353mm", 25000, 35300, 42},
      {"iso_a3_297x420mm", 29700, 42000, 8},
      {"iso_a2_420x594mm", 42000, 59400, 66},
      // No standard paper of these sizes.
      {"iso_a6_105x148mm", 10500, 14800, 0},
      {"jis_b4_257x364mm", 25700, 36400, 0},
      {"om_wide-a4_212x297mm", 21200, 29700, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(StandardPaperNumber(c.name, c.width, c.length), c.number) << c.name;
}

TEST(PaperSizes, DeviceMediaGetOwnNumbersAboveTheCustomSizeAndDuplicatesAreLeftOut) {
  std::vector<TMediaSize> media = {
      {"na_letter_8.5x11in", 21590, 27940},
      {"iso_a4_210x297mm", 21000, 29700},
      {"iso_a4_210x297mm_borderless", 21000, 29700}, // same medium without margins
      {"na_index-4x6_4x6in", 10160, 15240},
      {"iso_a6_105x148mm", 10500, 14800},
      {"om_office-a4_210x297mm", 21000, 29700}, // another name for A4's number
  };
  EXPECT_EQ(NumberMedia(media), (std::vector<int>{1, 9, 0, 257, 258, 0}));
}

TEST(PaperSizes, TraysTakeThePlatformsBinNumbersOrDeviceNumbers) {
  std::vector<QString> trays = {"auto", "main", "top", "manual", "tray-1", "tray-2", "Envelope", "large-capacity"};
  EXPECT_EQ(NumberTrays(trays), (std::vector<int>{DMBIN_AUTO, DMBIN_UPPER, DMBIN_USER, DMBIN_MANUAL, DMBIN_USER + 1,
                                                  DMBIN_USER + 2, DMBIN_ENVELOPE, DMBIN_LARGECAPACITY}));
}
