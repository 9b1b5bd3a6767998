// The RTF reader on rich-edit-style input: code pages, Unicode with its
// fallback, character and paragraph formats, bullets, tables, pictures,
// fields, and malformed input that loads what can be read.
#include "platform/richtext/rich_text.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

using qlx::richtext::TRichText;

namespace {

QTextCharFormat FormatAt(const TRichText &text, int position) {
  QTextCursor cursor(&text.Document());
  cursor.setPosition(position + 1);
  return cursor.charFormat();
}

const char *const RichEditSample =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}{\\f1\\fnil\\fcharset2 "
    "Symbol;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "\\viewkind4\\uc1\\pard\\qc\\lang1029\\b\\f0\\fs20 P\\'f8\\'edli\\'9a\\b0  \\cf1\\i \\u382?lu\\'9D"
    "ou\\u269?k\\'fd\\cf0\\i0\\par\r\n"
    "\\pard\\li720\\fi-360 k\\'f9\\'f2\\par\r\n"
    "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}\\fi-200\\li200 first\\par\r\n"
    "{\\pntext\\f1\\'B7\\tab}second\\par\r\n"
    "\\pard\\ul under\\ulnone  \\super 2\\nosupersub\\line next\\tab x\\par\r\n"
    "}\r\n";

} // namespace

TEST(RtfReader, ReadsRichEditTextWithItsCodePageUnicodeAndFormats) {
  TRichText text;
  ASSERT_TRUE(text.Load(RichEditSample).isEmpty());
  EXPECT_EQ(text.PlainText(), QString::fromUtf8("Příliš žluťoučký\r\nkůň\r\nfirst\r\nsecond\r\nunder 2\r\nnext\tx\r\n"));
  const QTextDocument &document = text.Document();
  QTextBlock block = document.begin();
  EXPECT_EQ(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(FormatAt(text, 0).fontWeight(), QFont::Bold);
  EXPECT_EQ(FormatAt(text, 0).fontFamilies().toStringList(), QStringList{"Arial"});
  EXPECT_EQ(FormatAt(text, 0).fontPointSize(), 10);
  EXPECT_NE(FormatAt(text, 8).fontWeight(), QFont::Bold);
  EXPECT_TRUE(FormatAt(text, 8).fontItalic());
  EXPECT_EQ(FormatAt(text, 8).foreground().color(), QColor(255, 0, 0));
  block = block.next();
  EXPECT_DOUBLE_EQ(block.blockFormat().leftMargin(), 48);
  EXPECT_DOUBLE_EQ(block.blockFormat().textIndent(), -24);
  block = block.next();
  ASSERT_TRUE(block.textList());
  EXPECT_EQ(block.textList()->format().style(), QTextListFormat::ListDisc);
  EXPECT_EQ(block.next().textList(), block.textList());
  block = block.next().next();
  EXPECT_FALSE(block.textList());
  EXPECT_TRUE(FormatAt(text, block.position()).fontUnderline());
  EXPECT_EQ(FormatAt(text, block.position() + 6).verticalAlignment(), QTextCharFormat::AlignSuperScript);
}

TEST(RtfReader, DoubleByteCodePagesPairTheirBytesEscapedOrNot) {
  struct Case {
    const char *name;
    QByteArray rtf;
    const char *text; // UTF-8
  };
  const Case cases[] = {
      // A second byte may come unescaped ("A") or as an escaped backslash.
      {"932", "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 Gothic;}}\\f0 "
              "\\'95\\\\\\'83A\\'93\\'fa\\'96\\'7b\\'8c\\'ea x\\par}",
       "表ア日本語 x\r\n"},
      {"936", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset134 SimSun;}}\\f1 \\'bc\\'f2\\'cc\\'e5\\f0  "
              "\\'e9}",
       "简体 é"},
      {"949", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset129 Gulim;}}\\f0 \\'c7\\'d1\\'b1\\'b9\\'be\\'ee}", "한국어"},
      {"950", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset136 MingLiU;}}\\f0 \\'c1c\\'c5\\'e9\\'a4\\'a4}", "繁體中"},
      // The \\u fallback of a double-byte page is two bytes long.
      {"unicode first", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 Gothic;}}\\f0\\uc2\\u26085\\'93\\'fa!}", "日!"},
      // A first byte whose second never comes cannot be read.
      {"cut short", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 Gothic;}}\\f0 a\\'93\\par b}", "a\uFFFD\r\nb"},
  };
  for (const Case &c : cases) {
    TRichText text;
    EXPECT_TRUE(text.Load(c.rtf).isEmpty()) << c.name;
    EXPECT_EQ(text.PlainText(), QString::fromUtf8(c.text)) << c.name;
  }
  TRichText named;
  named.Load("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}}"
             "\\f0 x}");
  EXPECT_EQ(FormatAt(named, 0).fontFamilies().toStringList(), QStringList{QString::fromUtf8("ＭＳ ゴシック")});
}

TEST(RtfReader, TablesFieldsAndPicturesDegrade) {
  TRichText text;
  const QStringList errors = text.Load(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
      "\\pard{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt shown}}"
      "{\\*\\shppict{\\pict\\wmetafile8\\picwgoal300\\pichgoal150 0100}}{\\nonshppict{\\pict\\wmetafile8 01}}"
      "{\\header skipped}{\\*\\unknown skipped}\\par}");
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  EXPECT_EQ(text.PlainText(), "a\tb\r\nshown\r\n");
  EXPECT_EQ(text.Text()[9], QChar(QChar::ObjectReplacementCharacter)) << "one picture, of the shape";
}

// Where the layout puts a character of the text, in pixels from the left edge.
double XOf(const TRichText &text, int position) {
  text.Fit(600, 1e9);
  const QTextBlock block = text.Document().findBlock(position);
  const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
  return (block.layout()->position().x() + line.cursorToX(position - block.position())) * 96 / text.Resolution();
}

// Tab stops as other readers place them: 720 twips apart unless \deftab says
// otherwise, a paragraph's own left, right, centred and decimal stops, and
// table cells at their column's left edge plus the cell gap. They stay as
// they are through saving, on the screen and on a printer's resolution.
TEST(RtfReader, TabStopsPlaceTextWhereTheParagraphSetsThemAndSurviveSaving) {
  struct TCase {
    QByteArray body;
    const char *word; // the text placed
    double left, right; // its expected start and end in pixels; < 0: not checked
  };
  const TCase cases[] = {
      {"a\\tab b", "b", 48, -1},
      {"\\deftab1440 a\\tab b\\tab c", "c", 192, -1},
      {"\\pard\\tx2880\\tx5000 A\\tab B\\tab C", "C", 5000 / 15.0, -1},
      {"\\pard\\tqr\\tx4320 R\\tab right", "right", -1, 288},
      {"\\pard\\tqc\\tx4320 C\\tab centre", "centre", -1, -1},
      {"\\pard\\tqdec\\tx4320 D\\tab 12.50", ".", 288, -1},
      {"\\pard\\tx1440 a\\tab b\\tab c", "c", 144, -1},
      {"\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4000\\pard\\intbl A1\\cell B1\\cell\\row", "B1", 2108 / 15.0, -1},
  };
  for (const TCase &c : cases) {
    TRichText text;
    const QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + c.body + "\\par}";
    ASSERT_TRUE(text.Load(rtf).isEmpty()) << rtf.constData();
    TRichText again;
    ASSERT_TRUE(again.Load(text.SaveRtf()).isEmpty());
    for (int resolution : {96, 300}) {
      for (TRichText *read : {&text, &again}) {
        read->SetResolution(resolution);
        const int at = read->Text().lastIndexOf(QString::fromLatin1(c.word));
        ASSERT_GE(at, 0) << c.word;
        const double start = XOf(*read, at), end = XOf(*read, at + int(qstrlen(c.word)));
        const std::string where = std::string(rtf.constData()) + (read == &again ? " saved" : " read") + " at " +
                                  std::to_string(resolution) + " dpi";
        if (c.left >= 0) {
          EXPECT_NEAR(start, c.left, 0.5) << where;
        }
        if (c.right >= 0) {
          EXPECT_NEAR(end, c.right, 0.5) << where;
        }
        if (c.left < 0 && c.right < 0) {
          EXPECT_NEAR((start + end) / 2, 288, 0.5) << where;
        }
      }
    }
  }
  // As in rich edit controls, a paragraph has at most 32 stops and a row 64
  // cells, however many a text names: each paragraph keeps a copy of them.
  QByteArray many = "{\\rtf1\\pard";
  for (int i = 1; i <= 1000; ++i)
    many += "\\tx" + QByteArray::number(i * 10);
  many += " a\\par b\\par\\trowd";
  for (int i = 1; i <= 1000; ++i)
    many += "\\cellx" + QByteArray::number(i * 10);
  many += "\\pard\\intbl c\\cell\\row}";
  TRichText text;
  ASSERT_TRUE(text.Load(many).isEmpty());
  const QList<int> expected{32, 32, 63};
  QList<int> counts;
  for (QTextBlock block = text.Document().begin(); block.isValid() && counts.size() < 3; block = block.next())
    counts << int(block.blockFormat().tabPositions().size());
  EXPECT_EQ(counts, expected);
}

TEST(RtfReader, MalformedInputLoadsWhatItCanAndSaysWhy) {
  struct Case {
    const char *name;
    QByteArray rtf;
    QString text;
  };
  const Case cases[] = {
      {"missing brace", "{\\rtf1 kept{\\b bold}", "keptbold"},
      {"extra brace", "{\\rtf1 kept}}", "kept"},
      {"binary beyond the end", "{\\rtf1 kept\\bin99999 ab}", "kept"},
      {"deep nesting", "{\\rtf1 a" + QByteArray(100000, '{') + "lost" + QByteArray(100000, '}') + "b}", "ab"},
      {"broken escape", "{\\rtf1 a\\'4", "a"},
  };
  for (const Case &c : cases) {
    TRichText text;
    const QStringList errors = text.Load(c.rtf);
    EXPECT_FALSE(errors.isEmpty()) << c.name;
    EXPECT_EQ(text.PlainText(), c.text) << c.name;
  }
}

TEST(RtfReader, TextThatIsNotRtfIsPlainTextInTheDefaultFont) {
  TRichText text;
  EXPECT_TRUE(text.Load("line {one}\r\n\\two").isEmpty());
  EXPECT_EQ(text.PlainText(), "line {one}\r\n\\two");
  EXPECT_EQ(text.Document().defaultFont().family(), TRichText::DefaultFontName);
  EXPECT_FALSE(FormatAt(text, 0).hasProperty(QTextFormat::FontFamilies));
}

// A paragraph is as high as the format of its paragraph mark, the format in
// effect at its "\\par", also when it holds no character.
TEST(RtfReader, AnEmptyParagraphTakesTheFormatOfItsParagraphMark) {
  const struct {
    const char *empty;
    const char *filled;
  } cases[] = {{"\\f0\\fs48\\par B\\par", "\\f0\\fs48 A\\par B\\par"},
               {"\\f0\\fs48 A\\par\\fs16\\par\\fs48 B\\par", "\\f0\\fs48 A\\par\\fs16 x\\par\\fs48 B\\par"}};
  for (const auto &c : cases) {
    TRichText empty, filled;
    empty.Load(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}") + c.empty + "}");
    filled.Load(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}") + c.filled + "}");
    EXPECT_DOUBLE_EQ(empty.ContentHeight(500), filled.ContentHeight(500)) << c.empty;
  }
}
