// Layouts made by one renderer and taken over by another: what is taken is
// what the taker would lay out itself, and a layout made from anything else
// (settings, lines, measuring) is never taken.
#include "report/text/draw_text.h"
#include "report/text/fixed_text_metrics.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The text, records and flags of every wrapped line, and the raw text.
std::string DescribeLayout(const TqlxDrawText &renderer) {
  QString out = renderer.RawText() + "\n";
  // Tags() is indexed in step with Lines(), so k reads the text and the style records of the same
  // wrapped line. A difference in line text, line tag, style record or hyphen mark therefore shows
  // up when two of these strings are compared.
  for (int k = 0; k < renderer.Lines().Count(); ++k) {
    out += renderer.Lines().Get(k) + QString("|%1|").arg(renderer.Lines().GetTag(k));
    for (const TqlxHTMLTag &tag : renderer.Tags()[k].Items)
      out += QString("%1.%2.%3.%4 ").arg(tag.SourcePos).arg(tag.StyleBits).arg(tag.SameAsPrevious).arg(tag.NoWrap);
    out += renderer.Tags()[k].HyphenAdded ? "-\n" : "\n";
  }
  return out.toStdString();
}

// Everything a layout is made from; a case changes one part.
struct TKeptLayoutInputs {
  TKeptLayoutInputs() {
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(10);
    lines.Add(QStringLiteral("Customer <b>list</b> of the year, with a first line long enough to wrap twice"));
    lines.Add(QStringLiteral("Amsterdam Berlin Copenhagen Dublin Lisbon Madrid Paris Prague Rome Vienna"));
  }
  // Leaves out lines and continues, which are passed to LayoutText, LayoutTextToKeep and Fits as
  // arguments. Being const, it can prepare several renderers from one set of inputs, so maker,
  // taker and fresh start with equal settings.
  void SetUp(TqlxDrawText &renderer) const {
    renderer.SetUseDefaultCharset(useDefaultCharset);
    renderer.SetFont(font);
    renderer.SetLayoutOptions(wordWrap, tags, rotation, true, false, wordBreak, false);
    renderer.SetSpacing(0, charSpacing, 0);
    renderer.SetGeometry(rect, rect, 1, 1, 1);
  }
  TFont font;
  TqlxWideStrings lines;
  bool continues = false;
  bool wordWrap = true;
  bool tags = true;
  bool wordBreak = false;
  bool useDefaultCharset = false;
  int rotation = 0;
  double charSpacing = 0;
  // The width case turns the right edge from 150 into 151, and that single unit must already be
  // enough to refuse the layout.
  TRect rect = Rect(0, 0, 150, 300);
};

TEST(KeptLayout, TakenOverItIsTheLayoutTheTakerMakes) {
  TKeptLayoutInputs inputs;
  TqlxDrawText maker;
  inputs.SetUp(maker);
  std::unique_ptr<TqlxKeptLayout> kept = maker.LayoutTextToKeep(inputs.lines, inputs.continues);
  // The layout belongs to the returned object alone; the maker is left without wrapped lines.
  EXPECT_EQ(maker.Lines().Count(), 0);

  TqlxDrawText fresh;
  inputs.SetUp(fresh);
  fresh.LayoutText(inputs.lines, inputs.continues);
  // Two source lines giving at least four wrapped ones proves that wrapping took place, so the
  // comparisons below cover more than copied input.
  ASSERT_GT(fresh.Lines().Count(), 3);
  TqlxDrawText taker;
  inputs.SetUp(taker);
  // Fits is checked separately because the comparison of results would also pass if the taker
  // refused the layout and made its own. It looks at the taker's settings, so SetUp has to come
  // first.
  EXPECT_TRUE(kept->Fits(taker, inputs.lines, inputs.continues));
  EXPECT_EQ(kept->WrappedText(), fresh.WrappedText());
  // Only a plain pointer is lent here; kept remains the owner, which the second taker below
  // depends on.
  taker.LayoutText(inputs.lines, inputs.continues, kept.get());
  EXPECT_EQ(DescribeLayout(taker), DescribeLayout(fresh));
  // The width is compared separately since DescribeLayout does not include it.
  EXPECT_EQ(taker.TextWidth(), fresh.TextWidth());
  // The layout stays with its holder: another taker gets the same.
  TqlxDrawText second;
  inputs.SetUp(second);
  second.LayoutText(inputs.lines, inputs.continues, kept.get());
  EXPECT_EQ(DescribeLayout(second), DescribeLayout(fresh));
}

TEST(KeptLayout, ALayoutMadeFromOtherInputsIsNotTaken) {
  const struct {
    const char *change;
    std::function<void(TKeptLayoutInputs &)> apply;
  } cases[] = {
      {"font size", [](TKeptLayoutInputs &in) { in.font.SetSize(11); }},
      {"font name", [](TKeptLayoutInputs &in) { in.font.SetName(QStringLiteral("Courier New")); }},
      {"bold", [](TKeptLayoutInputs &in) { in.font.SetStyle({fsBold}); }},
      {"width", [](TKeptLayoutInputs &in) { in.rect.Right += 1; }},
      {"a line's text", [](TKeptLayoutInputs &in) { in.lines.Put(1, "Amsterdam"); }},
      {"one more line", [](TKeptLayoutInputs &in) { in.lines.Add("Oslo"); }},
      {"continued paragraph", [](TKeptLayoutInputs &in) { in.continues = true; }},
      {"no word wrap", [](TKeptLayoutInputs &in) { in.wordWrap = false; }},
      {"no tags", [](TKeptLayoutInputs &in) { in.tags = false; }},
      {"word break", [](TKeptLayoutInputs &in) { in.wordBreak = true; }},
      {"character spacing", [](TKeptLayoutInputs &in) { in.charSpacing = 0.5; }},
      {"rotation", [](TKeptLayoutInputs &in) { in.rotation = 90; }},
  };
  TKeptLayoutInputs original;
  TqlxDrawText maker;
  original.SetUp(maker);
  std::unique_ptr<TqlxKeptLayout> kept = maker.LayoutTextToKeep(original.lines, original.continues);
  for (const auto &c : cases) {
    // Each case starts from new default inputs, so changes do not add up and a refusal can be
    // traced to the one named in c.change.
    TKeptLayoutInputs changed;
    c.apply(changed);
    TqlxDrawText taker, fresh;
    changed.SetUp(taker);
    changed.SetUp(fresh);
    EXPECT_FALSE(kept->Fits(taker, changed.lines, changed.continues)) << c.change;
    // The unfit layout is handed over all the same: LayoutText has to refuse it by itself and end
    // with the same lines as fresh, which was offered nothing.
    taker.LayoutText(changed.lines, changed.continues, kept.get());
    fresh.LayoutText(changed.lines, changed.continues);
    EXPECT_EQ(DescribeLayout(taker), DescribeLayout(fresh)) << c.change;
  }
}

TEST(KeptLayout, OnlyLayoutsMeasuredByTheFontFacesPassBetweenRenderers) {
  TKeptLayoutInputs inputs;
  TqlxDrawText faces;
  TqlxDrawText fixed(std::make_unique<TFixedTextMetrics>());
  inputs.SetUp(faces);
  inputs.SetUp(fixed);
  EXPECT_FALSE(faces.LayoutTextToKeep(inputs.lines)->Fits(fixed, inputs.lines, false));
  // Both renderers are set up again before the opposite direction is tried, so the way of
  // measuring stays the only difference between them.
  inputs.SetUp(faces);
  inputs.SetUp(fixed);
  EXPECT_FALSE(fixed.LayoutTextToKeep(inputs.lines)->Fits(faces, inputs.lines, false));
  // Two providers of one class may still measure differently.
  TqlxDrawText otherFixed(std::make_unique<TFixedTextMetrics>());
  inputs.SetUp(fixed);
  inputs.SetUp(otherFixed);
  EXPECT_FALSE(fixed.LayoutTextToKeep(inputs.lines)->Fits(otherFixed, inputs.lines, false));
}

} // namespace
