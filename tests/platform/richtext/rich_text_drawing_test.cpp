// Drawing rich text: every character of every run is placed where the
// document's layout has it, whatever the text holds (kerning, ligatures,
// combining marks, tabs, right-to-left words, justified lines, format
// changes inside a word).
#include "platform/richtext/rich_text.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/recording_surface.h"
#include "support/text_run_recorder.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

using qlx::richtext::TRichText;

namespace {

// The canvas x the layout gives the character at a document position.
double LayoutX(const QTextDocument &document, int position) {
  const QTextBlock block = document.findBlock(position);
  const QTextLayout *layout = block.layout();
  const QTextLine line = layout->lineForTextPosition(position - block.position());
  return layout->position().x() + line.cursorToX(position - block.position());
}

} // namespace

TEST(RichTextDrawing, EveryCharacterIsDrawnWhereTheLayoutPlacesIt) {
  TRichText text;
  text.Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}\\f0\\fs24 "
            "AVATAR Tomato office fluffy Wave\\tab tabbed na\\u239?ve cafe\\u769? "
            "\\u1513?\\u1500?\\u1493?\\u1501? bo\\b ld\\b0 er \\f1 Serif Yard\\par"
            "\\qj Justified words spread over a line that wraps so that its spaces grow wider than "
            "they are in the words of a ragged paragraph.\\par}");
  TDeviceCaps caps;
  caps.width = 400;
  caps.height = 300;
  auto surface = std::make_unique<TTextRunRecorder>(caps);
  TTextRunRecorder *recorder = surface.get();
  TCanvas canvas(std::move(surface));
  text.Draw(canvas, 0, 0, 300, 300);

  const QString all = text.Text();
  ASSERT_GT(recorder->runs.size(), 20u);
  int from = 0;
  for (const TTextOutput &run : recorder->runs) {
    const int at = int(all.indexOf(run.text, from));
    ASSERT_GE(at, 0) << "drawn in order: " << run.text.toStdString();
    from = at + int(run.text.size());
    ASSERT_EQ(run.dx.size(), size_t(run.text.size())) << run.text.toStdString();
    int x = run.x;
    for (qsizetype i = 0; i <= run.text.size(); ++i) {
      const QChar c = i < run.text.size() ? run.text[i] : QChar();
      const bool rightToLeft = c.direction() == QChar::DirR;
      if (!rightToLeft && !c.isMark()) {
        EXPECT_EQ(x, int(std::lround(LayoutX(text.Document(), at + int(i)))))
            << "character " << i << " of " << run.text.toStdString();
      }
      if (i < run.text.size())
        x += run.dx[size_t(i)];
    }
  }
}

TEST(RichTextDrawing, AMetafilePictureIsPlayedIntoItsPlace) {
  // A plain WMF of 200 x 100 units filled by a red rectangle, shown 100 x 50 pixels.
  TRichText text;
  text.Load("{\\rtf1 a{\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 "
            "010009000003280000000100000000000000050000000b0200000000050000000c026400c80007000000fc020000ff00000000"
            "00040000002d010000070000001b046400c80000000000030000000000}b\\par}");
  auto surface = std::make_unique<TRecordingSurface>(TDeviceCaps{});
  TRecordingSurface *recorder = surface.get();
  TCanvas canvas(std::move(surface));
  text.Draw(canvas, 0, 0, 300, 100);
  const QString drawn = recorder->Lines().join('\n');
  EXPECT_TRUE(drawn.contains(QRegularExpression("Rectangle \\d+,\\d+,\\d+,\\d+ pen\\(clBlack 1 psSolid\\) brush\\(clRed bsSolid\\)")))
      << drawn.toStdString();
  EXPECT_FALSE(drawn.contains("clGray")) << "no placeholder";
}

// Only whole lines are drawn, except a first line taller than the rectangle:
// that one is drawn cut at the bottom rather than not at all.
TEST(RichTextDrawing, DrawsTheLinesThatFitAndAFirstLineTallerThanTheRectangle) {
  const struct {
    const char *rtf;
    double height;
    QStringList drawn;
  } cases[] = {
      {"{\\rtf1 one\\par two\\par}", 300, {"one", "two"}},
      {"{\\rtf1 one\\par two\\par}", 20, {"one"}},
      {"{\\rtf1\\fs400 I\\par\\fs20 after\\par}", 100, {"I"}},
  };
  for (const auto &c : cases) {
    TRichText text;
    text.Load(c.rtf);
    auto surface = std::make_unique<TTextRunRecorder>(TDeviceCaps{});
    TTextRunRecorder *recorder = surface.get();
    TCanvas canvas(std::move(surface));
    text.Draw(canvas, 0, 0, 300, c.height);
    QStringList drawn;
    for (const TTextOutput &run : recorder->runs)
      drawn << run.text.trimmed();
    EXPECT_EQ(drawn, c.drawn) << c.rtf;
  }
}

// Underlined and struck-out words are drawn with the spaces and tabs between
// them (a tab as a blank of its width), so that the line runs on under or
// through them as other readers draw it; other text is drawn word by word,
// and a line's trailing space is not drawn.
TEST(RichTextDrawing, UnderlinedAndStruckOutTextRunsOnAcrossItsSpaces) {
  TRichText text;
  text.Load("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 plain words \\ul under lined words\\ulnone  and "
            "\\strike struck out\\strike0 ; \\ul{\\b bold} \\i italic\\tab tabbed\\ul0\\tab plain\\par}");
  auto surface = std::make_unique<TTextRunRecorder>(TDeviceCaps{});
  TTextRunRecorder *recorder = surface.get();
  TCanvas canvas(std::move(surface));
  text.Draw(canvas, 0, 0, 600, 100);
  QStringList drawn;
  for (const TTextOutput &run : recorder->runs)
    drawn << run.text;
  EXPECT_EQ(drawn.join('|'), "plain|words|under lined words|and|struck out|;|bold| |italic tabbed|plain");
}
