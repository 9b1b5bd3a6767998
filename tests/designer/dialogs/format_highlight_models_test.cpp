// The display-format and highlight dialogs' models: presets from the string
// store (a missing key skipped, an odd text kept), the matching preset, the
// separator only for numbers, the inline formatting tag, and a highlight
// stored only on OK with the object's own font.
#include "designer/dialogs/format_editor_model.h"
#include "designer/dialogs/highlight_editor_model.h"

#include "report/objects/memo_view.h"
#include "report/resources/resources.h"

#include <gtest/gtest.h>

namespace {

// Checks the models of the display-format and highlight dialogs. Both are built from an object,
// edited through public fields and choice methods, and write back when Store is called. The format
// tests follow a format from its category and matching preset to the stored result, and to the tag
// FormattingTag builds from it. The highlight test shows which parts of the font come from the
// dialog and which from the memo.
TEST(FormatEditorModel, OpensOnTheFormatsCategoryAndPreset) {
  struct Case {
    TqlxFormatKind kind;
    const char *formatStr;
    int presets;
    int selected;
    const char *sample;
  };
  // Selected counts from 0, and -1 means that no preset has this format text. "%5.1f" is such a
  // custom format: it keeps its category and the four presets, with none of them marked.
  const Case cases[] = {
      {fkNumeric, "%2.2n", 4, 2, "1,234.50"},
      {fkDateTime, "hh:mm", 7, 3, "02:14"},
      {fkBoolean, "No,Yes", 4, 1, "No,Yes"},
      {fkNumeric, "%5.1f", 4, -1, nullptr},
      {fkText, "", 0, -1, nullptr},
  };
  for (const Case &c : cases) {
    TqlxFormat format;
    format.SetKind(c.kind);
    format.SetFormatStr(c.formatStr);
    format.SetDecimalSeparator(",");
    TqlxFormatEditorModel model(format);
    EXPECT_EQ(model.Category(), c.kind) << c.formatStr;
    ASSERT_EQ(int(model.Presets().size()), c.presets) << c.formatStr;
    EXPECT_EQ(model.SelectedPreset(), c.selected) << c.formatStr;
    // Rows without a match have no sample; the test keeps -1 from being used as an index.
    if (c.sample) {
      EXPECT_EQ(model.Presets()[size_t(c.selected)].Sample, c.sample);
    }
    // Every row sets a decimal separator, so the control depends on the kind alone and not on
    // whether a separator is present.
    EXPECT_EQ(model.SeparatorEnabled(), c.kind == fkNumeric) << c.formatStr;
  }
  EXPECT_EQ(TqlxFormatEditorModel::Categories(),
            QStringList({"Text (no formatting)", "Number", "Date/Time", "Boolean"}));
}

TEST(FormatEditorModel, APresetIsSkippedOnlyWhenTheStoreLacksItsKey) {
  // A language's text that happens to contain "fk" is a preset like any other.
  TqlxResources language;
  // Each text has two parts split by a semicolon. They are alike here, so the checks below do not
  // depend on which part is which.
  language.Add("fkBoolean1", "0,1;0,1");
  language.Add("fkBoolean2", "fk,ok;fk,ok");
  language.Add("fkBoolean4", "N,Y;N,Y");
  const std::vector<TqlxFormatPreset> presets = TqlxFormatEditorModel::PresetsOf(fkBoolean, language);
  ASSERT_EQ(presets.size(), 3u);
  EXPECT_EQ(presets[1].Sample, "fk,ok");
  // fkBoolean3 is missing: the fourth follows the second.
  EXPECT_EQ(presets[2].FormatStr, "N,Y");
}

TEST(FormatEditorModel, ChoosingAndStoring) {
  TqlxFormat format;
  format.SetKind(fkNumeric);
  format.SetDecimalSeparator(",");
  TqlxFormatEditorModel model(format);
  // Switching the category brings in the date presets, and index 1 is then chosen from that list.
  model.SetCategory(fkDateTime);
  EXPECT_FALSE(model.SeparatorEnabled());
  model.ChoosePreset(1);
  EXPECT_EQ(model.FormatStr, "dd mmm yyyy");
  model.Separator.clear();
  TqlxFormat stored;
  model.Store(stored);
  EXPECT_EQ(stored.Kind(), fkDateTime);
  EXPECT_EQ(stored.FormatStr(), "dd mmm yyyy");
  EXPECT_EQ(stored.DecimalSeparator(), "");
  // A separator is a single character: of ";x" only the first is stored. It is stored for a date
  // format too, although its control is disabled there.
  model.Separator = ";x";
  model.Store(stored);
  EXPECT_EQ(stored.DecimalSeparator(), ";");
}

TEST(FormatEditorModel, FormattingTags) {
  struct Case {
    TqlxFormatKind kind;
    const char *formatStr, *separator, *locale, *tag;
  };
  // A tag is a space, "#", a letter for the kind and the format text; plain text gets none. For
  // numbers the format's separator goes in, or the locale's when that is empty: "%2.2f" becomes
  // "%2,2f" in the first two rows. In the third, the comma after the first # turns into the
  // locale's point. Dates keep their points.
  const Case cases[] = {
      {fkNumeric, "%2.2f", ",", ".", " #n%2,2f"},
      {fkNumeric, "%2.2f", "", ",", " #n%2,2f"},
      {fkNumeric, "#,##0.00", "", ".", " #n#.##0.00"},
      {fkDateTime, "dd.mm.yyyy", ",", ".", " #ddd.mm.yyyy"},
      {fkBoolean, "No,Yes", ",", ".", " #bNo,Yes"},
      {fkText, "x", ",", ".", ""},
  };
  for (const Case &c : cases) {
    TqlxFormat format;
    format.SetKind(c.kind);
    format.SetFormatStr(c.formatStr);
    format.SetDecimalSeparator(c.separator);
    EXPECT_EQ(FormattingTag(format, c.locale), c.tag) << c.formatStr;
  }
}

TEST(HighlightEditorModel, LoadsTheHighlightAndStoresTheObjectsFontWithTheChosenLook) {
  TqlxMemoView memo(nullptr);
  // The memo and its highlight get different font names, so the stored name tells which of the two
  // it came from.
  memo.Font()->SetName("Courier New");
  memo.Font()->SetSize(14);
  TqlxHighlight &highlight = *memo.Highlight();
  highlight.Font()->SetName("Times New Roman");
  highlight.Font()->SetStyle({fsItalic});
  highlight.SetCondition("Value > 0");
  TqlxHighlightEditorModel model(memo);
  EXPECT_EQ(model.Condition, "Value > 0");
  EXPECT_TRUE(model.Italic);
  EXPECT_FALSE(model.Bold);
  EXPECT_EQ(model.FontColor, clRed);
  EXPECT_TRUE(model.Transparent());
  EXPECT_FALSE(model.BackgroundButtonEnabled());

  model.Bold = true;
  model.FontColor = clBlue;
  // Leaves the transparent state and enables the background button, so the Background set next is
  // what Store writes.
  model.ChooseOther();
  EXPECT_TRUE(model.BackgroundButtonEnabled());
  model.Background = clYellow;
  model.Condition = "Value < 0";
  // Nothing changes before OK stores it.
  EXPECT_EQ(highlight.Condition(), "Value > 0");
  model.Store(memo);
  EXPECT_EQ(highlight.Condition(), "Value < 0");
  // The whole font is the object's: the name chosen earlier is not kept.
  EXPECT_EQ(highlight.Font()->Name(), "Courier New");
  EXPECT_EQ(highlight.Font()->Size(), 14);
  // Italic was read from the highlight when the model opened and Bold was added in it. Style and
  // colour come from the dialog, name and size from the memo.
  EXPECT_EQ(highlight.Font()->Style(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(highlight.Font()->Color(), clBlue);
  EXPECT_EQ(highlight.Color(), clYellow);

  // A new model has to recognise the stored yellow as a real background. Choosing transparent then
  // replaces it on Store.
  TqlxHighlightEditorModel again(memo);
  EXPECT_FALSE(again.Transparent());
  again.ChooseTransparent();
  again.Store(memo);
  EXPECT_EQ(highlight.Color(), clTransparent);
}

} // namespace
