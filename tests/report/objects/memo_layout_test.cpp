// Text objects on the page: the text rectangle, measuring, automatic width,
// splitting across pages with the paragraph flags, prepared-page attributes
// and drawing on a recording canvas.
#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_surface.h"
#include "report/data/data_set.h"
#include "report/objects/memo_view.h"
#include "report/text/text_layout_support.h"
#include "text_report_support.h"

#include <gtest/gtest.h>

using qlx::test::TTextReport;

namespace {

// The fixture gives the tests a text object of 100 by 40 pixels in a font whose characters measure
// 8 pixels. With side gaps of 2 that leaves 96 pixels, or 12 characters a line, and two lines of
// 18 pixels in height. The line breaks expected below follow from these numbers, so changing the
// bounds or the font here changes them all.
struct MemoLayout : testing::Test {
  MemoLayout() {
    memo = new TqlxMemoView(&report);
    memo->SetBounds(0, 0, 100, 40);
    memo->Font()->SetName("Arial");
    memo->Font()->SetSize(12);
  }
  // Makes a second object with the bounds and font memo has at the time of the call. WriteDiff
  // against it then reports just what a test changes afterwards, so it must be created before
  // those changes.
  TqlxMemoView *Reference() {
    auto *reference = new TqlxMemoView(&report);
    reference->SetBounds(memo->Left(), memo->Top(), memo->Width(), memo->Height());
    reference->SetFont(memo->Font());
    return reference;
  }

  TTextReport report;
  TqlxMemoView *memo = nullptr;
};

TEST_F(MemoLayout, TextRectangleLeavesGapsAndFrame) {
  memo->SetBounds(10, 20, 100, 40);
  // At scale 1 the gaps are 2 across and 1 down. Left is 10 + 2 and top 20 + 1; right is 110 - 2 +
  // 1 and bottom 60 - 1 + 1, one pixel past the last one inside.
  memo->PrepareCanvasRect(nullptr, 1, 1, 0, 0);
  EXPECT_EQ(memo->TextRect(), Rect(12, 21, 109, 60));
  memo->Frame()->SetTyp(TqlxFrameTypes{ftLeft, ftTop, ftRight, ftBottom});
  memo->Frame()->SetWidth(3);
  // Scale 2 and offset 5 turn the object into 25, 45, 225, 125, and the gaps into 4 and 2.
  memo->PrepareCanvasRect(nullptr, 2, 2, 5, 5);
  // Frame 6 device pixels: 2 (round 2.5 to even) left and top, 3 right and bottom.
  EXPECT_EQ(memo->TextRect(), Rect(25 + 2 + 4, 45 + 2 + 2, 225 - 3 - 4 + 1, 125 - 3 - 2 + 1));
  // These totals are in unscaled units: both gaps (4 across, 2 down) plus the frame of 3, which
  // takes 1 on one side and 1.5 on the other. The scale of the last PrepareCanvasRect does not
  // enter.
  EXPECT_DOUBLE_EQ(memo->TotalGapWidth(), 4 + 1 + 1.5);
  EXPECT_DOUBLE_EQ(memo->TotalGapHeight(), 2 + 1 + 1.5);
}

TEST_F(MemoLayout, MeasuresItsText) {
  // 8 pixels a character, lines of 16 + 2 pixels.
  memo->Memo()->SetText("aaaa bbbb cccc dddd eeee ffff");
  // Nine characters with a blank and four more would need 14, over the 12 that fit, so the lines
  // hold two words each: three lines of 18 and two gaps of 1.
  EXPECT_EQ(memo->CalcHeight(), 3 * 18 + 2);
  EXPECT_EQ(memo->CalcWidth(), 29 * 8 + 4) << "the width of one unwrapped line";
  memo->SetAutoWidth(true);
  EXPECT_EQ(memo->CalcHeight(), 18 + 2) << "automatic width lays the text out on one line";
}

TEST_F(MemoLayout, AutoWidthKeepsTheAlignedEdge) {
  memo->SetBounds(100, 0, 200, 40);
  memo->SetAutoWidth(true);
  memo->Memo()->SetText("abc");
  memo->SetHAlign(haRight);
  // Wrapping the text is what applies the automatic width here, so the new bounds can be read only
  // after this call.
  memo->WrappedText(true);
  EXPECT_EQ(memo->Width(), 3 * 8 + 4);
  EXPECT_EQ(memo->Left() + memo->Width(), 300);
  // The previous call shrank the object to 28 pixels, so the starting bounds are set again.
  // Centred, it must keep its middle at 200, which puts its left edge at 186.
  memo->SetBounds(100, 0, 200, 40);
  memo->SetHAlign(haCenter);
  memo->WrappedText(true);
  EXPECT_EQ(memo->Left() + memo->Width() / 2, 200);
  memo->SetIsDesigning(true);
  memo->SetBounds(100, 0, 200, 40);
  memo->WrappedText(true);
  EXPECT_EQ(memo->Width(), 200) << "not in the designer";
}

TEST_F(MemoLayout, SplitPiecesCarryTheParagraphFlags) {
  TqlxMemoView *reference = Reference();
  memo->Memo()->SetText("aaaa bbbb cccc dddd eeee ffff\nnext");
  // InitPart takes the whole text as pending, and each DrawPart then moves the next piece into
  // Memo and returns the height left over. It must be called again for a new text.
  memo->InitPart();
  // Two lines of 18 pixels fit the 40 of the object (text height 40).
  EXPECT_DOUBLE_EQ(memo->DrawPart(), 40 - 36);
  EXPECT_EQ(memo->Memo()->Text(), "aaaa bbbb cccc dddd\r\n");
  EXPECT_TRUE(memo->LastParaBreak());
  // The first piece ends inside a paragraph, so LastParaBreak is written. Writing also changes the
  // object: it carries LastParaBreak over into FirstParaBreak, which is how the next piece learns
  // that it starts in mid-paragraph. A piece should therefore be written once, before the next
  // DrawPart.
  EXPECT_EQ(memo->WriteDiff(reference), " u=\"aaaa bbbb cccc dddd\" LastParaBreak=\"1\"");

  memo->DrawPart();
  EXPECT_EQ(memo->Memo()->Text(), "eeee ffff\r\nnext\r\n");
  EXPECT_FALSE(memo->LastParaBreak());
  EXPECT_EQ(memo->WriteDiff(reference), " u=\"eeee ffff&#13;&#10;next\" FirstParaBreak=\"1\"");
  EXPECT_TRUE(memo->PendingText().isEmpty());
  EXPECT_FALSE(memo->FirstParaBreak()) << "the flags moved on";

  // When no line fits, DrawPart reports the full height of 10 as unused.
  memo->SetHeight(10);
  memo->Memo()->SetText("abc");
  memo->InitPart();
  EXPECT_DOUBLE_EQ(memo->DrawPart(), 10) << "not one line fits";
}

TEST_F(MemoLayout, SplitTextIsLaidOutOnce) {
  QString text;
  for (int i = 0; i < 40; ++i)
    text += QStringLiteral("line %1\n").arg(i);
  memo->Memo()->SetText(text);
  memo->InitPart();
  // The count starts after InitPart, so it covers the measuring done while the pieces are drawn.
  const int before = report.metrics->extentCalls;
  QString pieces;
  // Two lines fit a piece, so 20 rounds are enough for 40 lines; the limit of 40 keeps a text that
  // stays pending from looping for ever.
  for (int piece = 0; piece < 40 && (piece == 0 || memo->HasPendingText()); ++piece) {
    memo->DrawPart();
    EXPECT_EQ(memo->Memo()->Count(), 2) << piece;
    pieces += memo->Memo()->Text();
  }
  EXPECT_FALSE(memo->HasPendingText());
  // The memo returns its lines with "\r\n", so the source text is converted in place before the
  // comparison.
  EXPECT_EQ(pieces, text.replace("\n", "\r\n"));
  EXPECT_EQ(report.metrics->extentCalls - before, 40) << "each line measured once, not once a piece";
}

TEST_F(MemoLayout, SplitPiecesShowTheLinesOfTheWholeText) {
  const QString paragraphs = "aaaa bbbb cccc dddd eeee ffff gggg\nnext one here\n\nlast";
  const struct {
    const char *name;
    QString text;
    bool tags, wordBreak;
    double paragraphGap;
  } cases[] = {
      {"paragraphs", paragraphs, false, false, 0},
      // 10 characters to the first line of a paragraph, 12 to the others.
      {"a paragraph gap narrows only the first line of a paragraph",
       "aaaa bbbb cccc ddddddd eeee fffffff gggg\nnext one here", false, false, 16},
      {"hyphenation", QString::fromUtf8("аааа молоко молоко молоко молоко"), false, true, 0},
      {"formatting", "<b>aaaa <u>bbbb</u> cccc</b> <font color=red>dddd eeee</font> ffff", true, false, 0},
      {"subscript", "aa <sub>bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk</sub> ll", true, false, 0},
  };
  // The whole text is wrapped once in one go, then piece by piece, and the joined pieces must
  // match it. This catches a piece that loses an open tag, a hyphenation or its place in the
  // paragraph when it is laid out alone.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    memo->SetAllowHTMLTags(c.tags);
    memo->SetWordBreak(c.wordBreak);
    memo->SetParagraphGap(c.paragraphGap);
    // Each case has to begin at the start of a paragraph, whatever flag the pieces of the case
    // before it left behind.
    memo->SetFirstParaBreak(false);
    memo->Memo()->SetText(c.text);
    // This must be taken before DrawPart, which replaces the memo's text with the piece.
    const QString whole = memo->WrappedText(true);
    memo->InitPart();
    QString shown;
    for (int piece = 0; piece < 20 && (piece == 0 || memo->HasPendingText()); ++piece) {
      memo->DrawPart();
      shown += memo->WrappedText(true);
      // What writing the piece does: the next one starts where this one left off.
      memo->SetFirstParaBreak(memo->LastParaBreak());
    }
    EXPECT_EQ(shown, whole);
  }
}

TEST_F(MemoLayout, TextLaidOutAheadIsWhatItsRendererLaysOutUntilSomethingChanges) {
  // Layouts pass between renderers only where both measure with the font faces.
  report.renderer = std::make_unique<TqlxDrawText>();
  memo->SetAllowHTMLTags(true);
  memo->Memo()->SetText("aaaa <b>bbbb</b> cccc dddd eeee ffff gggg hhhh");
  // The same text in an object that was not laid out ahead.
  auto laidOutNow = [this] {
    // A new object is made at each call and copies the current width, font and text, so it shows
    // what a layout from scratch gives after every change.
    TqlxMemoView *reference = Reference();
    reference->SetAllowHTMLTags(true);
    reference->Memo()->SetText(memo->Memo()->Text());
    return reference->WrappedText(true);
  };
  TqlxDrawText ahead;
  memo->LayOutAhead(ahead);
  const QString wrapped = laidOutNow();
  // Without several line breaks, equal results would prove little about the layout.
  ASSERT_GT(wrapped.count("\r\n"), 2);
  EXPECT_EQ(memo->WrappedText(true), wrapped);
  // A second call must give the same text, whether or not the first one used up the layout
  // prepared ahead.
  EXPECT_EQ(memo->WrappedText(true), wrapped);
  // From here on a layout kept from before would give the old line breaks; width, text and font
  // are changed one after the other to show that it is dropped.
  memo->SetWidth(160);
  EXPECT_EQ(memo->WrappedText(true), laidOutNow()) << "wider";
  memo->Memo()->SetText("one two");
  EXPECT_EQ(memo->WrappedText(true), "one two\r\n") << "another text";
  memo->Font()->SetSize(30);
  EXPECT_EQ(memo->WrappedText(true), laidOutNow()) << "a larger font";
}

// A text of one line that needs no layout comes as that very line; any
// other as its wrapped lines with their line ends.
TEST_F(MemoLayout, WrappedLinesAreTheWrappedTextWithALoneLineUncopied) {
  const struct {
    const char *text;
    bool oneLine;
  } cases[] = {{"abc", true}, {"aaaa bbbb cccc dddd eeee ffff", false}, {"", false}, {"one\r\ntwo", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    memo->Memo()->SetText(c.text);
    const QString line = memo->Memo()->Get(0);
    // Starting from the opposite of the expected value makes the check fail if WrappedLines leaves
    // the variable unset.
    bool oneLine = !c.oneLine;
    const QString lines = memo->WrappedLines(oneLine);
    EXPECT_EQ(oneLine, c.oneLine);
    // The single line comes without a line end, so one is added before comparing with the wrapped
    // text.
    EXPECT_EQ(oneLine ? lines + "\r\n" : lines, memo->WrappedText(true));
    // QString shares its data between copies, so sharing with the memo's own line proves that no
    // new string was built.
    EXPECT_EQ(lines.isSharedWith(line), c.oneLine);
  }
}

TEST_F(MemoLayout, WriteDiffGoldenTexts) {
  TqlxMemoView *reference = Reference();
  memo->Memo()->Clear();
  // The text is written even when it is empty.
  EXPECT_EQ(memo->WriteDiff(reference), " u=\"\"");
  memo->Memo()->SetText("one\ntwo");
  EXPECT_EQ(memo->WriteDiff(reference), " u=\"one&#13;&#10;two\"");

  memo->SetGapX(3);
  // So small a difference from the gap of 1 counts as none: GapY is missing from the expected
  // text.
  memo->SetGapY(1.00001);
  memo->SetHAlign(haRight);
  memo->Highlight()->SetActive(true);
  memo->SetLineSpacing(4.5);
  memo->Memo()->SetText(QString::fromUtf8("Grüße <1> & \"2\""));
  memo->SetRotation(-90);
  memo->SetWordWrap(false);
  memo->SetVAlign(vaCenter);
  memo->SetUnderlines(true);
  memo->SetFirstParaBreak(true);
  // The attributes come in a fixed order, not in that of the calls above. Enumerations are written
  // as numbers, markup characters as decimal references and other characters as plain UTF-8. The
  // literal is split before the "e" because it would otherwise be read as another hexadecimal
  // digit of \x9F.
  EXPECT_EQ(memo->WriteDiff(reference),
            " GapX=\"3\" HAlign=\"1\" Highlight.Active=\"1\" LineSpacing=\"4.5\""
            " u=\"Gr\xC3\xBC\xC3\x9F" "e &#60;1&#62; &#38; &#34;2&#34;\""
            " Rotation=\"-90\" Underlines=\"1\" VAlign=\"2\" WordWrap=\"0\" FirstParaBreak=\"1\"");

  memo->SetLeft(5);
  memo->SetColor(clRed);
  const std::string text = memo->WriteDiff(reference);
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix.
  EXPECT_EQ(text.rfind(" l=\"5\"", 0), 0u) << text << ": the view's attributes come first";
  EXPECT_NE(text.find(" Color=\"255\""), std::string::npos) << text;
}

// Adds a canvas that records its drawing calls as text lines. The canvas takes ownership of the
// surface, so recorder is fetched before the move and stays valid only as long as the canvas keeps
// that surface.
struct MemoDrawing : MemoLayout {
  MemoDrawing() {
    auto surface = std::make_unique<TRecordingSurface>();
    recorder = surface.get();
    canvas.SetSurface(std::move(surface));
  }
  QStringList Draw() {
    // Clearing first limits the result to the calls of this one drawing.
    recorder->Clear();
    memo->Draw(&canvas, 1, 1, 0, 0);
    return recorder->Lines();
  }
  TCanvas canvas;
  TRecordingSurface *recorder = nullptr;
};

TEST_F(MemoDrawing, UnderlinesRuleEachLineInTheFrameColour) {
  memo->SetUnderlines(true);
  memo->Frame()->SetColor(clBlue);
  memo->Memo()->SetText("x");
  // The rules fill the height of the object, not just the one line of text: with GapY 1 and
  // LineSpacing 2 they start from 0 and fall at 18 and 36, while 54 would lie below the object.
  const QStringList lines = Draw();
  // y = (GapY - LineSpacing + 1) + step, step 18: 18 and 36.
  EXPECT_EQ(lines.filter("Line ").join('\n').toStdString(),
            "Line 0,18 -> 100,18 pen(clBlue 1 psSolid)\nLine 0,36 -> 100,36 pen(clBlue 1 psSolid)");
  EXPECT_EQ(lines.filter("Text").size(), 1);
}

TEST_F(MemoDrawing, HighlightFillsOnlyWhileDrawing) {
  memo->Highlight()->SetActive(true);
  memo->Highlight()->SetColor(clYellow);
  memo->Memo()->SetText("x");
  EXPECT_TRUE(Draw().first().startsWith("FillRect 0,0,100,40 brush(clYellow"));
  // The highlight colour reaches the fill, yet the object's own colour is unchanged after drawing.
  EXPECT_EQ(memo->Color(), clTransparent);
}

TEST_F(MemoDrawing, PageMacrosAndTheDesignersFieldText) {
  memo->Memo()->SetText("[TotalPages#] pages");
  memo->SetTotalPages(3);
  // Drawing writes the page count into the memo's text itself, so the marker is gone afterwards.
  Draw();
  EXPECT_EQ(memo->Memo()->Text(), "3 pages\r\n");

  auto *dataSet = new TqlxUserDataSet(&report);
  dataSet->SetUserName("Customers");
  memo->SetDataSet(dataSet);
  memo->SetDataField("Name");
  // In the designer the bound field is shown as a reference built from the data set's user name
  // and the field name, and it replaces the text.
  memo->SetIsDesigning(true);
  Draw();
  EXPECT_EQ(memo->Memo()->Text(), "[Customers.\"Name\"]\r\n");
}

} // namespace
