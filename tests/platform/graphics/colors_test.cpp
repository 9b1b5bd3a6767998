// Colour values, names, hexadecimal text, system colours and HTML text.
#include "platform/graphics/colors.h"
#include "platform/rtl/exceptions.h"

#include <gtest/gtest.h>

// Checks the conversions of a TColor to and from names, hexadecimal text, RGB, QColor and HTML.
// Plain colours hold red in the lowest byte and blue in the third, the reverse of HTML order.
// Values with the high bit set are system colours, which ColorToRGB resolves through a fixed
// palette.
TEST(Colors, ToStringUsesTableNamesElseEightHexDigits) {
  struct Case {
    TColor color;
    const char *text;
  } cases[] = {
      {clRed, "clRed"},           {clBlue, "clBlue"},          {clMoneyGreen, "clMoneyGreen"},
      {clBtnFace, "clBtnFace"},   {clZozoBk, "clZozoBk"},      {clNone, "clNone"},
      {clDefault, "clDefault"},   {0x123456, "$00123456"},     {TColor(0xFF000063u), "$FF000063"},
      {0x00ABCDEF, "$00ABCDEF"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ColorToString(c.color), QString(c.text)) << c.text;
}

TEST(Colors, StringToColorReadsNamesAndIntegers) {
  // Names match in either case. Numbers may be decimal or hexadecimal with $ or 0x, and a negative
  // decimal is the signed form of a system colour: -16777201 is $FF00000F.
  struct Case {
    const char *text;
    TColor color;
  } cases[] = {
      {"clred", clRed}, {"CLWINDOWTEXT", clWindowText}, {"$00FF0000", clBlue}, {"255", clRed},
      {"0xFF00", clLime}, {"$FF00000F", clBtnFace},     {"-16777201", clBtnFace},
  };
  for (const Case &c : cases)
    EXPECT_EQ(StringToColor(c.text), c.color) << c.text;
  try {
    StringToColor("clNope");
    FAIL() << "an unknown name converted";
  } catch (const EConvertError &e) {
    EXPECT_EQ(e.Message(), QString("'clNope' is not a valid integer value"));
  }
}

TEST(Colors, TableHasThePlatformOrderAndEveryNameRoundTrips) {
  const auto &names = ColorNames();
  ASSERT_EQ(names.size(), 52u);
  EXPECT_STREQ(names.front().name, "clBlack");
  EXPECT_STREQ(names[19].name, "clMedGray");
  EXPECT_STREQ(names[20].name, "clActiveBorder");
  EXPECT_STREQ(names.back().name, "clWindowText");
  for (const TColorName &entry : names) {
    TColor value = 0;
    ASSERT_TRUE(IdentToColor(entry.name, value)) << entry.name;
    EXPECT_EQ(value, entry.value) << entry.name;
    // Two entries with the same value would fail here, since one value can give back only one
    // name.
    EXPECT_EQ(ColorToString(value), QString(entry.name));
  }
}

TEST(Colors, SystemColoursResolveThroughTheLightPalette) {
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0);
  EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFF);
  EXPECT_EQ(ColorToRGB(clWindowText), 0x000000);
  // Blue D7, green 78, red 00, which the HTML text below writes as #0078D7.
  EXPECT_EQ(ColorToRGB(clHighlight), 0xD77800);
  // Any value with the high bit set is a system colour by its low byte.
  EXPECT_EQ(ColorToRGB(TColor(0x80000005u)), 0xFFFFFF);
  // Low byte 0x63 resolves to black.
  EXPECT_EQ(ColorToRGB(TColor(0xFF000063u)), 0);
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  EXPECT_EQ(ColorToRGB(clNone), clNone);
  EXPECT_EQ(ColorToQColor(clBlue), QColor(0, 0, 255));
  // clNone survives ColorToRGB unchanged, but as a QColor it is fully transparent.
  EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
  EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56)), 0x563412);
}

TEST(Colors, HtmlTextIsUpperCaseRgbOfTheResolvedColour) {
  EXPECT_EQ(ColorToHtml(clRed), "#FF0000");
  EXPECT_EQ(ColorToHtml(0x123456), "#563412");
  EXPECT_EQ(ColorToHtml(0xABCDEF), "#EFCDAB");
  EXPECT_EQ(ColorToHtml(clHighlight), "#0078D7");
  EXPECT_EQ(ColorToHtml(clBtnFace), "#F0F0F0");
}
