// Fonts, pens and brushes: sizes at a resolution, notifications, Assign and metadata.
#include "platform/graphics/graphics_objects.h"

#include <gtest/gtest.h>

#include <climits>

// Checks the value rules of TFont, TPen and TBrush: what a setter accepts, bounds or ignores, and
// which changes reach the change handler. A font keeps a height in pixels, and its size is worked
// out from that height and the current resolution, so the resolution has to be set before a size.
// Data structs carry the whole state between objects through Data, SetData and Assign. The last
// test reaches the same state through class metadata, by property name and Variant.
TEST(Font, DefaultsAndSizeHeightConversionAtAResolution) {
  TFont font;
  EXPECT_EQ(font.Name(), "MS Sans Serif");
  EXPECT_EQ(font.Height(), -11);
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_EQ(font.Charset(), DefaultFontCharset);

  // Height is minus size * ppi / 72, rounded: 10 at 96 gives 13.33, so -13, and reading back 13 *
  // 72 / 96 = 9.75 rounds to 10. A negative size gives a positive height.
  struct Case {
    int ppi;
    int size;
    int height;
  } cases[] = {{96, 10, -13}, {96, 8, -11}, {96, 9, -12}, {600, 10, -83}, {72, 10, -10}, {96, -12, 16}};
  for (const Case &c : cases) {
    font.SetPixelsPerInch(c.ppi);
    font.SetSize(c.size);
    EXPECT_EQ(font.Height(), c.height) << c.ppi << " " << c.size;
    EXPECT_EQ(font.Size(), c.size) << c.ppi << " " << c.size;
  }
  // Sizes and heights a template may hold beyond any font are kept to the largest one.
  const struct {
    int ppi, size, height, sizeAfter;
  } extremes[] = {{96, 1610612736, -TFont::MaxHeight, 12288},
                  {96, INT_MIN, TFont::MaxHeight, -12288},
                  {96, INT_MAX, -TFont::MaxHeight, 12288},
                  {1, INT_MAX, -TFont::MaxHeight, 1179648}};
  // The bound is on the height, so the size read back depends on the resolution: 16384 * 72 / 96 =
  // 12288, but 16384 * 72 / 1 = 1179648.
  for (const auto &c : extremes) {
    font.SetPixelsPerInch(c.ppi);
    font.SetSize(c.size);
    EXPECT_EQ(font.Height(), c.height) << c.size;
    EXPECT_EQ(font.Size(), c.sizeAfter) << c.size;
  }
  font.SetHeight(INT_MIN);
  EXPECT_EQ(font.Height(), -TFont::MaxHeight);
  // SetData must apply the same bound as SetHeight, or a whole struct could bring in a height the
  // setter refuses.
  TFontData data = font.Data();
  data.height = INT_MAX;
  font.SetData(data);
  EXPECT_EQ(font.Height(), TFont::MaxHeight);

  font.SetPixelsPerInch(96);
  font.SetHeight(-13);
  font.SetPixelsPerInch(600); // keeps the height
  EXPECT_EQ(font.Height(), -13);
  // 13 * 72 / 600 = 1.56, rounded to 2.
  EXPECT_EQ(font.Size(), 2);
}

TEST(Font, NotifiesRealChangesOnlyAndAssignCopiesAllButResolution) {
  TFont font;
  int changes = 0;
  font.SetOnChange([&](TGraphicsObject *sender) {
    EXPECT_EQ(sender, &font);
    ++changes;
  });
  font.SetName("Arial");
  font.SetName("Arial");
  font.SetName(""); // ignored
  // Bounded to 255, which still differs from the default and so counts as the second change; the
  // style is the third.
  font.SetCharset(300);
  font.SetStyle({fsBold, fsStrikeOut});
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(font.Name(), "Arial");
  EXPECT_EQ(font.Charset(), 255);

  TFont other;
  other.SetPixelsPerInch(600);
  other.SetColor(clRed);
  other.SetOrientation(900);
  changes = 0;
  // Several fields differ here, yet the handler runs once for the whole copy.
  font.Assign(&other);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(font.Data(), other.Data());
  EXPECT_EQ(font.PixelsPerInch(), 96);
}

TEST(PenAndBrush, DefaultsDashPatternsAndClearBrushColour) {
  TPen pen;
  EXPECT_EQ(pen.Data(), TPenData{});
  pen.SetWidth(-5);
  EXPECT_EQ(pen.Width(), 0);
  pen.SetWidth(INT_MAX);
  EXPECT_EQ(pen.Width(), TPen::MaxWidth) << "a huge width reaches no surface";
  TPenData wide;
  wide.width = 1 << 29;
  pen.SetData(wide);
  EXPECT_EQ(pen.Width(), TPen::MaxWidth);
  // Twenty entries are cut to 16, and a negative length becomes 0.
  std::vector<int> longPattern(20, 3);
  longPattern[0] = -4;
  pen.SetDashPattern(longPattern);
  EXPECT_EQ(pen.DashPattern().size(), 16u);
  EXPECT_EQ(pen.DashPattern()[0], 0);

  TBrush brush;
  brush.SetStyle(bsClear);
  brush.SetColor(clRed); // a clear brush given a colour becomes solid
  EXPECT_EQ(brush.Style(), bsSolid);
  TBrush copy;
  copy.Assign(&brush);
  EXPECT_EQ(copy.Data(), brush.Data());
}

TEST(GraphicsMetadata, PublishedPropertiesAsTemplatesAndScriptsSeeThem) {
  auto names = [](const TClassInfo &info) {
    QStringList list;
    for (const TPropInfo *p : info.Properties())
      list << p->Name();
    return list.join(',');
  };
  EXPECT_EQ(names(TFont::StaticClassInfo()), "Charset,Color,Height,Name,Pitch,Size,Style");
  EXPECT_EQ(names(TPen::StaticClassInfo()), "Color,Mode,Style,Width");
  EXPECT_EQ(names(TBrush::StaticClassInfo()), "Color,Style");

  TFont font;
  const TClassInfo &info = TFont::StaticClassInfo();
  // Size follows from Height and the resolution, so it is published but not stored.
  EXPECT_FALSE(info.FindProperty("Size")->IsStored(&font));
  EXPECT_EQ(info.FindProperty("Color")->TypeName(), "TColor");
  EXPECT_EQ(info.FindProperty("Style")->TypeName(), "TFontStyles");
  // A set property takes its value as a bit mask, one bit per enum ordinal.
  info.FindProperty("Style")->SetValue(&font, Variant(1 << fsItalic | 1 << fsUnderline));
  EXPECT_EQ(font.Style(), (TFontStyles{fsItalic, fsUnderline}));
  EXPECT_EQ(GetEnumInfo(fsBold).SetToString(font.Style().Mask()), "[fsItalic,fsUnderline]");

  TPen pen;
  TPen::StaticClassInfo().FindProperty("Style")->SetValue(&pen, Variant(int(psDashDot)));
  EXPECT_EQ(pen.Style(), psDashDot);
  TPen fresh;
  EXPECT_TRUE(TPen::StaticClassInfo().FindProperty("Width")->IsDefaultValue(&fresh));
}
