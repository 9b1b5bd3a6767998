// The RTF writer: what it writes reads back as the same document, a range
// is written alone, characters outside a run's code page survive as
// Unicode, and an empty paragraph keeps its own font size.
#include "platform/richtext/rich_text.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

using qlx::richtext::TRichText;

namespace {

// Every paragraph and run with the attributes the writer must keep.
std::string Describe(const TRichText &text) {
  QStringList lines;
  for (QTextBlock block = text.Document().begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat format = block.blockFormat();
    lines << QString("para align=%1 left=%2 first=%3 right=%4 before=%5 after=%6 list=%7")
                 .arg(int(format.alignment() & Qt::AlignHorizontal_Mask))
                 .arg(format.leftMargin())
                 .arg(format.textIndent())
                 .arg(format.rightMargin())
                 .arg(format.topMargin())
                 .arg(format.bottomMargin())
                 .arg(block.textList() ? int(block.textList()->format().style()) : 0);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat c = it.fragment().charFormat();
      lines << QString("  run '%1' %2 %3pt b=%4 i=%5 u=%6 s=%7 fg=%8 bg=%9 v=%10")
                   .arg(it.fragment().text(), c.fontFamilies().toStringList().join(','))
                   .arg(c.fontPointSize())
                   .arg(c.fontWeight() >= QFont::DemiBold)
                   .arg(c.fontItalic())
                   .arg(c.fontUnderline())
                   .arg(c.fontStrikeOut())
                   .arg(c.hasProperty(QTextFormat::ForegroundBrush) ? c.foreground().color().name() : "-")
                   .arg(c.hasProperty(QTextFormat::BackgroundBrush) ? c.background().color().name() : "-")
                   .arg(int(c.verticalAlignment()));
    }
  }
  return lines.join('\n').toStdString();
}

} // namespace

TEST(RtfWriter, WhatItWritesReadsBackAsTheSameDocument) {
  for (const char *fixture : {"richtext/richedit_cp1250.rtf", "richtext/lo_sample.rtf"}) {
    TRichText original, again;
    original.Load(QByteArray::fromStdString(qlx::test::ReadFile(qlx::test::FixturePath(fixture))));
    const QByteArray written = original.SaveRtf();
    ASSERT_TRUE(again.Load(written).isEmpty()) << fixture;
    EXPECT_EQ(Describe(again), Describe(original)) << fixture;
    EXPECT_EQ(again.SaveRtf(), written) << fixture;
  }
}

TEST(RtfWriter, ARangeIsWrittenAloneWithItsFormats) {
  TRichText text, part;
  text.Load(QByteArray::fromStdString(qlx::test::ReadFile(qlx::test::FixturePath("richtext/richedit_cp1250.rtf"))));
  const int second = text.Text().indexOf('\r') + 1;
  part.Load(text.SaveRtf(2, second + 2));
  EXPECT_EQ(part.PlainText(), QString::fromUtf8("íliš žluťoučký\r\nků"));
  const QStringList expected = QString::fromStdString(Describe(text)).replace("'Příliš", "'íliš").split('\n');
  EXPECT_EQ(QString::fromStdString(Describe(part)).split('\n').mid(0, 4), expected.mid(0, 4));
}

TEST(RtfWriter, CodePageCharactersAsBytesAndTheRestAsUnicode) {
  TRichText text;
  text.SetPlainText(QString::fromUtf8("é ř \\{}\t€ 日本"));
  const QByteArray rtf = text.SaveRtf();
  EXPECT_TRUE(rtf.contains("\\'E9 \\u345? \\\\\\{\\}\\tab \\'80 \\u26085?\\u26412?")) << rtf.toStdString();
  TRichText again;
  again.Load(rtf);
  EXPECT_EQ(again.PlainText(), text.PlainText());
}

TEST(RtfWriter, DoubleByteFontsGetTheirCharactersAsBytePairs) {
  TRichText text;
  const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72 Gothic;}}\\f0 "
                         "\\'95\\\\\\'83A\\u937?}";
  text.Load(rtf);
  ASSERT_EQ(text.PlainText(), QString::fromUtf8("表アΩ"));
  const QByteArray written = text.SaveRtf();
  EXPECT_TRUE(written.contains("\\'95\\'5C\\'83\\'41")) << written.toStdString();
  EXPECT_TRUE(written.contains("\\'82\\'6C\\'82\\'72 Gothic;")) << written.toStdString();
  TRichText again;
  again.Load(written);
  EXPECT_EQ(again.PlainText(), text.PlainText());
  EXPECT_EQ(Describe(again), Describe(text));
}

// An empty paragraph is as high as its own font: its size is written when it
// differs from the one a reader carries into it, and only then, so a text whose
// empty paragraphs take the size before them is written as it always was.
TEST(RtfWriter, AnEmptyParagraphKeepsItsOwnFontSize) {
  const QByteArray head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\fnil Arial;}}";
  const struct {
    const char *body;
    std::vector<double> sizes; // each paragraph's size: its text's, or an empty one's own
    int empty;                 // the empty paragraph
    bool sizeWritten;          // whether the empty paragraph has a run of its own
  } cases[] = {
      {"\\pard\\plain\\f1\\fs20 one\\par\\pard\\plain\\f1\\fs72\\par\\pard\\plain\\f1\\fs20 two}", {10, 36, 10}, 1, true},
      {"\\pard\\plain\\f1\\fs48\\par\\pard\\plain\\f1\\fs20 two}", {24, 10}, 0, true},
      {"\\pard\\plain\\f1\\fs20 one\\par\\pard\\par\\pard two}", {10, 10, 10}, 1, false},
      {"\\pard\\par\\pard\\plain\\f1\\fs20 two}", {12, 10}, 0, false},
  };

  for (const auto &c : cases) {
    TRichText text, again;
    ASSERT_TRUE(text.Load(head + c.body).isEmpty()) << c.body;
    const QByteArray written = text.SaveRtf();
    ASSERT_TRUE(again.Load(written).isEmpty()) << written.toStdString();
    std::vector<double> sizes;
    for (QTextBlock block = again.Document().begin(); block.isValid(); block = block.next())
      sizes.push_back(block.length() > 1 ? block.begin().fragment().charFormat().fontPointSize()
                                         : block.charFormat().fontPointSize());
    EXPECT_EQ(sizes, c.sizes) << c.body << "\n" << written.toStdString();
    const QList<QByteArray> paragraphs = written.mid(written.indexOf("\\viewkind4")).split('\n');
    ASSERT_GT(paragraphs.size(), c.empty) << written.toStdString();
    EXPECT_EQ(paragraphs[c.empty].contains("\\plain"), c.sizeWritten) << written.toStdString();
    EXPECT_EQ(again.SaveRtf(), written) << c.body;
  }
}

// A picture of a kind that is not shown (a device-independent or a device
// bitmap) is written back as it came, with what a reader needs to show it,
// so that saving an edited text does not lose it.
TEST(RtfWriter, APictureThatIsNotShownIsWrittenBackAsItCame) {
  const struct {
    QByteArray picture;
    std::vector<QByteArray> written; // what the written picture group holds
  } cases[] = {
      {"{\\pict\\dibitmap0\\picw2\\pich1\\picwgoal300\\pichgoal150 "
       "280000000200000001000000010018000000000008000000000000000000000000000000000000000000ff00ff000000}",
       {"\\dibitmap0", "\\picw2\\pich1", "\\picwgoal300\\pichgoal150",
        "280000000200000001000000010018000000000008000000000000000000000000000000000000000000ff00ff000000"}},
      {"{\\pict\\wbitmap0\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes2\\picw8\\pich2 ff00ff00}",
       {"\\wbitmap0", "\\wbmbitspixel1", "\\wbmplanes1", "\\wbmwidthbytes2", "\\picw8\\pich2", "ff00ff00"}},
  };
  for (const auto &c : cases) {
    TRichText text, again;
    ASSERT_TRUE(text.Load("{\\rtf1 before " + c.picture + " after\\par}").isEmpty()) << c.picture.constData();
    ASSERT_EQ(text.Text().count(QChar(QChar::ObjectReplacementCharacter)), 1);
    const QByteArray written = text.SaveRtf();
    const qsizetype start = written.indexOf("{\\pict");
    ASSERT_GE(start, 0) << written.toStdString();
    const QByteArray group = written.mid(start, written.indexOf('}', start) + 1 - start);
    for (const QByteArray &part : c.written)
      EXPECT_TRUE(group.contains(part)) << part.constData() << " in " << group.constData();
    ASSERT_TRUE(again.Load(written).isEmpty());
    EXPECT_EQ(again.Text(), text.Text());
    EXPECT_EQ(again.SaveRtf(), written);
  }
}

// A font name with letters outside its code page is written with Unicode
// escapes and read back whole, as are letters of the page itself.
TEST(RtfWriter, FontNamesOutsideTheirCodePageReadBackWhole) {
  for (const QString &name : {QString::fromUtf8("微软雅黑"), QString::fromUtf8("Łódź Sans"), QString("Arial")}) {
    TRichText text;
    text.SetPlainText("x");
    QTextCursor cursor(&text.Document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFontFamilies(QStringList{name});
    cursor.mergeCharFormat(format);
    TRichText again;
    ASSERT_TRUE(again.Load(text.SaveRtf()).isEmpty());
    QTextCursor read(&again.Document());
    read.setPosition(1);
    EXPECT_EQ(read.charFormat().fontFamilies().toStringList(), QStringList{name}) << text.SaveRtf().toStdString();
  }
}
