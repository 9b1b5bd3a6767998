// Rich text objects printed by qx-report: expressions expanded per record
// with the object's delimiters, and a long text stretched and split over
// pages.
#include "platform/richtext/rich_text.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

using qlx::test::RunTool;

// The "RichEdit" stream property as a template stores it.
QString PropData(const QByteArray &rtf) {
  QByteArray data = "\x08RichEdit\x0A";
  const quint32 length = quint32(rtf.size());
  data.append(reinterpret_cast<const char *>(&length), 4).append(rtf);
  return QString::fromLatin1(data.toHex().toUpper());
}

QString RichObject(const QString &name, const QString &attributes, const QByteArray &rtf) {
  return QString("<TqlxRichView Name=\"%1\" %2 PropData=\"%3\"/>").arg(name, attributes, PropData(rtf));
}

QString RichTemplate(const QString &page, const QString &band, const QString &objects) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><TqlxReport><TqlxReportPage Name=\"Page1\" PaperSize=\"256\" " +
         page + " LeftMargin=\"10\" RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\"><TqlxMasterData " +
         "Name=\"MasterData1\" Left=\"0\" Top=\"40\" Width=\"700\" " + band + ">" + objects +
         "</TqlxMasterData></TqlxReportPage></TqlxReport>";
}

struct TPrinted {
  int page;
  double top, height;
  QString text;
};

// The rich text objects of qx-report's dump, their content as plain text.
std::vector<TPrinted> PrintedRichText(const std::string &dump) {
  static const QRegularExpression line(R"re(^  \S+ \S+ (\S+) \S+ (\S+) "(\{\\\\rtf.*)"$)re");
  std::vector<TPrinted> printed;
  int page = 0;
  for (const QString &text : QString::fromStdString(dump).split('\n')) {
    if (text.startsWith("page "))
      ++page;
    const QRegularExpressionMatch match = line.match(text);
    if (!match.hasMatch())
      continue;
    QString rtf = match.captured(3);
    rtf.replace("\\n", "\n").replace("\\\"", "\"").replace("\\\\", "\\");
    qlx::richtext::TRichText content;
    content.Load(rtf.toLatin1());
    printed.push_back({page, match.captured(1).toDouble(), match.captured(2).toDouble(), content.PlainText()});
  }
  return printed;
}

std::vector<TPrinted> Print(const QString &templateText, qlx::test::ScratchDir &dir) {
  const QString file = dir.File("rich.qx3");
  qlx::test::WriteFile(file, templateText.toStdString());
  const qlx::test::ToolResult run = RunTool(qlx::test::ReportDriverPath(), {file, "--dump", "--errors"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return PrintedRichText(run.out);
}

// rtf in a stretching text of a stretched one-row band on a small page
// (100 by 120 mm), where a long text splits over pages.
std::vector<TPrinted> PrintOnSmallPages(const QByteArray &rtf, qlx::test::ScratchDir &dir) {
  return Print(RichTemplate("PaperWidth=\"100\" PaperHeight=\"120\"", "Height=\"30\" RowCount=\"1\" Stretched=\"True\"",
                            RichObject("Rich1", "Left=\"0\" Top=\"0\" Width=\"300\" Height=\"20\" "
                                                "StretchMode=\"smActualHeight\"",
                                       rtf)),
               dir);
}

} // namespace

TEST(RichPrint, ExpressionsAreExpandedPerRecordWithTheObjectsDelimiters) {
  struct TCase {
    const char *attributes;
    QByteArray rtf;
    QString first, second; // the text on the first and the second record
  };
  const TCase cases[] = {
      {"", "{\\rtf1 \\b [1+1]\\b0  of [Line#]}", "2 of 1", "2 of 2"},
      {"AllowExpressions=\"False\"", "{\\rtf1 [1+1] of [Line#]}", "[1+1] of [Line#]", "[1+1] of [Line#]"},
      {"ExpressionDelimiters=\"&lt;%,%&gt;\"", "{\\rtf1 <%1+1%> [1+1] <%Line#%>}", "2 [1+1] 1", "2 [1+1] 2"},
      {"", "{\\rtf1 ['[' + '1+1]']}", "[1+1]", "[1+1]"},
      {"ExpressionDelimiters=\",]\"", "{\\rtf1 [1+1]}", "[1+1]", "[1+1]"},
      {"", "{\\rtf1 a\\par b\\line c [2*3] d\\par\\pard [Line#]}", "a\r\nb\r\nc 6 d\r\n1", "a\r\nb\r\nc 6 d\r\n2"},
      {"", "{\\rtf1 a[] [1+1]}", "a[] 2", "a[] 2"},
  };
  QString objects;
  for (size_t i = 0; i < std::size(cases); ++i)
    objects += RichObject(QString("Rich%1").arg(i), QString("Left=\"0\" Top=\"%1\" Width=\"300\" Height=\"40\" %2")
                                                         .arg(i * 45)
                                                         .arg(cases[i].attributes),
                          cases[i].rtf);
  qlx::test::ScratchDir dir;
  const auto printed = Print(RichTemplate("PaperWidth=\"210\" PaperHeight=\"297\"", "Height=\"330\" RowCount=\"2\"", objects), dir);
  ASSERT_EQ(printed.size(), 2 * std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(printed[i].text, cases[i].first) << "case " << i;
    EXPECT_EQ(printed[std::size(cases) + i].text, cases[i].second) << "case " << i;
  }
}

TEST(RichPrint, ALongTextStretchesAndSplitsOverPages) {
  QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
  QString whole;
  for (int i = 1; i <= 40; ++i) {
    rtf += "\\pard\\fi300 Paragraph " + QByteArray::number(i) + " of the long text, long enough to wrap.\\par ";
    whole += QString("Paragraph %1 of the long text, long enough to wrap.").arg(i);
  }
  rtf += "}";
  qlx::test::ScratchDir dir;
  const auto printed = PrintOnSmallPages(rtf, dir);
  ASSERT_GE(printed.size(), 3u);
  QString joined;
  for (size_t i = 0; i < printed.size(); ++i) {
    EXPECT_EQ(printed[i].page, int(i) + 1) << "one piece a page";
    joined += printed[i].text;
  }
  EXPECT_EQ(joined.remove("\r\n"), whole);
}

// A line taller than a page is cut at the bottom of the page it starts on and
// the text after it goes on on the next page: no empty page, nothing lost.
TEST(RichPrint, ALineTallerThanAPageIsCutAndTheTextAfterItGoesOn) {
  const QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs800 I\\par\\fs20 first after\\par second after\\par}";
  qlx::test::ScratchDir dir;
  const auto printed = PrintOnSmallPages(rtf, dir);
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[0].page, 1);
  EXPECT_EQ(printed[0].text.trimmed(), "I");
  EXPECT_LE(printed[0].top + printed[0].height, 100 / 25.4 * 96 + 0.01) << "cut at the page's bottom";
  EXPECT_EQ(printed[1].page, 2);
  EXPECT_EQ(printed[1].text.trimmed(), "first after\r\nsecond after");
}

// Each piece's height is measured apart and rounded; however many pieces a
// text is printed in, its last piece ends with its last word.
TEST(RichPrint, TheLastPieceOfATextInManyPiecesEndsWhole) {
  QByteArray rtf = "{\\rtf1 \\b bold\\b0  tail";
  QString whole = "bold tail";
  for (int i = 0; i < 400; ++i) {
    rtf += " word" + QByteArray::number(i);
    whole += QString(" word%1").arg(i);
  }
  rtf += " END}";
  whole += " END";
  qlx::test::ScratchDir dir;
  const auto printed = PrintOnSmallPages(rtf, dir);
  ASSERT_GE(printed.size(), 3u);
  QString joined;
  for (const TPrinted &piece : printed)
    joined += piece.text;
  EXPECT_EQ(joined.simplified(), whole);
}
