// The ruler's divisions, labels and marker as the widget draws them.
#include "designer/rulers/ruler_layout.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Labels measured as 7 pixels a character.
int SevenPerCharacter(const QString &text) { return 7 * int(text.size()); }

std::vector<int> MarkLengths(const TqlxRulerLayout &layout) {
  std::vector<int> lengths;
  for (const TqlxRulerMark &mark : layout.Marks)
    lengths.push_back(mark.Length);
  return lengths;
}

TEST(RulerLayout, AZoomedOutCentimetreRulerKeepsMajorMarksAndLabelsEveryFourthCentimetre) {
  TqlxRulerSettings ruler;
  ruler.Scale = 0.2;
  ruler.Width = 1000;
  ruler.Height = 20;
  const TqlxRulerLayout layout = LayoutRuler(ruler, SevenPerCharacter);
  // A step of 0.76 pixels: ten divisions span 7.6 pixels, below both limits of the smaller marks.
  for (int length : MarkLengths(layout))
    EXPECT_EQ(length, 6);
  ASSERT_GE(layout.Labels.size(), 3u);
  // The last label, "132", is wider than 1.5 centimetres of the ruler (11.3 pixels).
  EXPECT_EQ(layout.Labels[0], (TqlxRulerLabel{0, "0"}));
  EXPECT_EQ(layout.Labels[1], (TqlxRulerLabel{30, "4"}));
  EXPECT_EQ(layout.Labels[2], (TqlxRulerLabel{60, "8"}));
  // The major marks between two labels stay: 1, 2 and 3 cm.
  EXPECT_EQ(layout.Marks[0], (TqlxRulerMark{8, 6}));
  EXPECT_EQ(layout.Marks.size() + layout.Labels.size(), 133u);
}

TEST(RulerLayout, APixelRulerHasNoSmallMarksAndSpacesLabelsByTheirWidth) {
  struct Case {
    int labelWidth;
    int labelEvery;
  };
  for (const Case c : {Case{70, 100}, Case{71, 200}, Case{150, 200}, Case{151, 400}}) {
    TqlxRulerSettings ruler;
    ruler.Units = ruPixels;
    ruler.Width = 900;
    const TqlxRulerLayout layout = LayoutRuler(ruler, [&](const QString &) { return c.labelWidth; });
    for (const TqlxRulerLabel &label : layout.Labels)
      EXPECT_EQ(label.At % c.labelEvery, 0) << c.labelWidth;
    EXPECT_EQ(layout.Labels[1].Text, QString::number(c.labelEvery));
    // Medium marks every 50 pixels, major ones every 100 where no label stands, nothing between.
    for (const TqlxRulerMark &mark : layout.Marks)
      EXPECT_EQ(mark.Length, mark.At % 100 == 0 ? 6 : 4) << mark.At;
    EXPECT_EQ(layout.Marks.size() + layout.Labels.size(), 18u);
  }
}

TEST(RulerLayout, TheScaleStartsAtOffsetMinusStartAndTheMarkerFollowsThePosition) {
  TqlxRulerSettings ruler;
  ruler.Offset = 20;
  ruler.Start = 50;
  ruler.Width = 400;
  ruler.Position = 1.5;
  const TqlxRulerLayout layout = LayoutRuler(ruler, SevenPerCharacter);
  EXPECT_EQ(layout.PageStart, 20);
  EXPECT_EQ(layout.PageEnd, 400);
  // Nothing left of the page area: the first division drawn is 15 mm (pixel 56.7 - 30).
  ASSERT_FALSE(layout.Marks.empty());
  EXPECT_EQ(layout.Marks[0], (TqlxRulerMark{27, 4}));
  EXPECT_EQ(layout.Labels[0], (TqlxRulerLabel{46, "2"}));
  EXPECT_EQ(layout.Marker, 27);
  // A marker left of the page area is not drawn.
  ruler.Position = 0;
  EXPECT_FALSE(LayoutRuler(ruler, SevenPerCharacter).Marker.has_value());
  // A page area of its own length ends there.
  ruler.Size = 100;
  EXPECT_EQ(LayoutRuler(ruler, SevenPerCharacter).PageEnd, 120);
}

TEST(RulerLayout, ACharacterRulerStartsHalfACharacterIn) {
  TqlxRulerSettings ruler;
  ruler.Units = ruChars;
  ruler.Vertical = true;
  ruler.Height = 200;
  const TqlxRulerLayout layout = LayoutRuler(ruler, SevenPerCharacter);
  // Half of a 17-pixel character row, rounded to even; "11" is too wide for a label every character.
  EXPECT_EQ(layout.Labels[0], (TqlxRulerLabel{8, "0"}));
  EXPECT_EQ(layout.Labels[1], (TqlxRulerLabel{42, "2"}));
  EXPECT_DOUBLE_EQ(RulerPosition(ruChars, 34, true), 2);
  EXPECT_DOUBLE_EQ(RulerPosition(ruCM, 37.7953, false), 1);
}

TEST(RulerLayout, AScaleOfZeroOrBelowDrawsAsTheSmallestScaleInsteadOfNeverEnding) {
  TqlxRulerSettings smallest;
  smallest.Width = 600;
  smallest.Scale = MinRulerScale;
  const TqlxRulerLayout expected = LayoutRuler(smallest, SevenPerCharacter);
  for (double scale : {0.0, -2.0, std::nan("")}) {
    TqlxRulerSettings ruler = smallest;
    ruler.Scale = scale;
    const TqlxRulerLayout layout = LayoutRuler(ruler, SevenPerCharacter);
    EXPECT_EQ(layout.Labels, expected.Labels) << scale;
    EXPECT_EQ(layout.Marks, expected.Marks) << scale;
  }
}

} // namespace
