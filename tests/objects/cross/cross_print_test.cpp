// Page output of a script-fed cross-tab printed by qx-report: which captions
// and cells land on which page (across then down, down then across, repeated
// headers, an endless page), the prepared file's pages and texts, and the
// exported PDF as qpdf and pdftotext read it.
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <map>

namespace {

using qlx::test::RunTool;

// The cross-tab every test starts from: a script fills it with rows and
// columns counted by "i mod" constants the tests replace.
// The fixture's template, its values spread over the given number of columns
// (18 in the file).
QString ScriptCrossText(int columns = 18) {
  QString text = QString::fromStdString(qlx::test::ReadFile(qlx::test::FixturePath("objects/cross/script_cross.qx3")));
  text.replace("i mod 18", "i mod " + QString::number(columns));
  return text;
}

struct TPrintCase {
  const char *name;
  const char *crossAttributes;
  const char *pageAttributes;
  int rows; // distinct row keys the script makes
  // Per page: texts that must and must not be on it.
  std::vector<std::pair<QStringList, QStringList>> pages;
};

class CrossPrint : public testing::TestWithParam<TPrintCase> {
protected:
  // The fixture with the case's attributes and row count.
  QString Template(const TPrintCase &c) {
    QString text = ScriptCrossText();
    text.replace("<TqlxCrossView Name=\"Cross1\"", QString("<TqlxCrossView Name=\"Cross1\" ") + c.crossAttributes);
    text.replace("<TqlxReportPage Name=\"Page1\"", QString("<TqlxReportPage Name=\"Page1\" ") + c.pageAttributes);
    text.replace("i mod 4", "i mod " + QString::number(c.rows));
    const QString file = dir.File("cross.qx3");
    qlx::test::WriteFile(file, text.toStdString());
    return file;
  }
  qlx::test::ScratchDir dir;
};

TEST_P(CrossPrint, CaptionsAndCellsLandOnTheirPages) {
  const TPrintCase &c = GetParam();
  const QString file = Template(c), prepared = dir.File("out.qp3"), pdf = dir.File("out.pdf");
  const qlx::test::ToolResult run = RunTool(qlx::test::ReportDriverPath(), {file, "--prepared", prepared, "--export", "pdf", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  if (qlx::test::HaveTool("xmllint")) {
    const qlx::test::ToolResult pages =
        RunTool("xmllint", {"--xpath", "count(/preparedreport/previewpages/*)", prepared});
    EXPECT_EQ(QString::fromStdString(pages.out).trimmed(), QString::number(c.pages.size()));
    // The grand total of 1 + 2 + ... + 36 is printed once, in the last crossing.
    const qlx::test::ToolResult total = RunTool("xmllint", {"--xpath", "count(//*[@u='666'])", prepared});
    EXPECT_EQ(QString::fromStdString(total.out).trimmed(), "1");
  }
  if (!qlx::test::HaveTool("qpdf") || !qlx::test::HaveTool("pdftotext"))
    GTEST_SKIP() << "qpdf or pdftotext is not installed";
  EXPECT_EQ(RunTool("qpdf", {"--check", pdf}).exitCode, 0);
  const QStringList pages =
      QString::fromStdString(RunTool("pdftotext", {"-layout", pdf, "-"}).out).split('\f', Qt::SkipEmptyParts);
  ASSERT_GE(pages.size(), int(c.pages.size()));
  for (size_t p = 0; p < c.pages.size(); ++p) {
    for (const QString &text : c.pages[p].first)
      EXPECT_TRUE(pages[int(p)].contains(text)) << "page " << p + 1 << " lacks " << text.toStdString();
    for (const QString &text : c.pages[p].second)
      EXPECT_FALSE(pages[int(p)].contains(text)) << "page " << p + 1 << " shows " << text.toStdString();
  }
}

// 36 values into 18 columns of about 41 units on a page 454 units wide.
INSTANTIATE_TEST_SUITE_P(
    Slices, CrossPrint,
    testing::Values(
        TPrintCase{"AcrossThenDown",
                   "",
                   "",
                   4,
                   {{{"Col00", "Col07", "Row 3", "Grand Total"}, {"Col08"}},
                    {{"Col08", "Col16", "Row 3"}, {"Col07", "Col17"}},
                    {{"Col17", "Grand Total", "666"}, {"Col16"}}}},
        // Without the row header, the second page has room for one column more.
        TPrintCase{
            "HeadersNotRepeated",
            "RepeatHeaders=\"False\"",
            "",
            4,
            {{{"Col00", "Row 3"}, {}}, {{"Col08", "Col17"}, {"Row 3"}}, {{"Grand Total", "666"}, {"Row 3", "Col17"}}}},
        TPrintCase{"EndlessWidth", "", "EndlessWidth=\"True\"", 4, {{{"Col00", "Col17", "Row 3", "666"}, {}}}},
        // 20 rows need two row slices: across then down fills three pages of
        // the first rows before the last rows come.
        TPrintCase{"ManyRowsAcrossThenDown",
                   "",
                   "",
                   20,
                   {{{"Col00", "Row 0"}, {"Row 9"}},
                    {{"Col08", "Row 0"}, {"Col00"}},
                    {{"Col17"}, {"Row 9"}},
                    {{"Col00", "Row 9"}, {}},
                    {{"Col08", "Row 9"}, {}},
                    {{"Col17", "Row 9", "666"}, {}}}},
        TPrintCase{"ManyRowsDownThenAcross",
                   "DownThenAcross=\"True\"",
                   "",
                   20,
                   {{{"Col00", "Row 0"}, {"Row 9"}},
                    {{"Col00", "Row 9"}, {"Col08"}},
                    {{"Col08", "Row 0"}, {"Row 9"}},
                    {{"Col08", "Row 9"}, {}},
                    {{"Col17", "Row 0"}, {}},
                    {{"Col17", "Row 9", "666"}, {}}}}),
    [](const testing::TestParamInfo<TPrintCase> &info) { return std::string(info.param.name); });

} // namespace

namespace {

struct TDumpedMemo {
  double left, top, width;
};

// The memos of the dump whose text is text, in page order.
std::vector<TDumpedMemo> Dumped(const std::string &dump, const QString &text) {
  std::vector<TDumpedMemo> found;
  const QRegularExpression line("^\\s+\\S+ ([\\d.]+) ([\\d.]+) ([\\d.]+) [\\d.]+ \"" +
                                QRegularExpression::escape(text) + "\\\\n\"$");
  for (const QString &l : QString::fromStdString(dump).split('\n'))
    if (const QRegularExpressionMatch m = line.match(l); m.hasMatch())
      found.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()});
  return found;
}

TEST(CrossPrintNext, TheNextCrossTabStartsLevelAndBesideTheFirst) {
  qlx::test::ScratchDir dir;
  QString text = ScriptCrossText();
  text.replace("<TqlxCrossView Name=\"Cross1\"",
               "<TqlxCrossView Name=\"Cross1\" NextCross=\"Cross2\" NextCrossGap=\"8\"");
  text.replace("OnBeforePrint=\"Cross1OnBeforePrint\"/>",
               "OnBeforePrint=\"Cross1OnBeforePrint\"/><TqlxCrossView Name=\"Cross2\" Left=\"0\" Top=\"0\" "
               "Width=\"10\" Height=\"60\" OnBeforePrint=\"Cross1OnBeforePrint\"/>");
  text.replace("<TqlxReportPage Name=\"Page1\"", "<TqlxReportPage Name=\"Page1\" EndlessWidth=\"True\"");
  const QString file = dir.File("next.qx3");
  qlx::test::WriteFile(file, text.toStdString());
  const qlx::test::ToolResult run = RunTool(qlx::test::ReportDriverPath(), {file, "--dump"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  ASSERT_EQ(run.out.find("page 2"), std::string::npos) << "an endless page holds both";
  const std::vector<TDumpedMemo> firstColumns = Dumped(run.out, "Col00"), totals = Dumped(run.out, "Grand Total");
  ASSERT_EQ(firstColumns.size(), 2u);
  // Per cross-tab: the total column's caption, then the total row's.
  ASSERT_EQ(totals.size(), 4u);
  EXPECT_EQ(firstColumns[1].top, firstColumns[0].top);
  const double firstRight = totals[0].left + totals[0].width;
  EXPECT_EQ(totals[3].left, firstRight + 8); // the second row header
}

// Two cross-tabs side by side: what follows them stands below the longer one,
// whichever of the two it is.
TEST(CrossPrintNext, WhatFollowsStandsBelowTheLongerOfTheTwo) {
  qlx::test::ScratchDir dir;
  for (const auto &[firstRows, secondRows] : {std::pair{4, 1}, std::pair{1, 6}}) {
    SCOPED_TRACE(std::to_string(firstRows) + " and " + std::to_string(secondRows) + " rows");
    QString text = ScriptCrossText(3);
    text.replace("i mod 4", "i mod " + QString::number(firstRows));
    text.replace("<TqlxCrossView Name=\"Cross1\"",
                 "<TqlxCrossView Name=\"Cross1\" NextCross=\"Cross2\" NextCrossGap=\"8\"");
    text.replace("OnBeforePrint=\"Cross1OnBeforePrint\"/>",
                 "OnBeforePrint=\"Cross1OnBeforePrint\"/><TqlxCrossView Name=\"Cross2\" Left=\"0\" Top=\"0\" "
                 "Width=\"10\" Height=\"60\" OnBeforePrint=\"Cross2OnBeforePrint\"/>");
    text.replace("&#13;&#10;begin&#13;&#10;end.",
                 QString("&#13;&#10;procedure Cross2OnBeforePrint(Sender: TqlxComponent);&#13;&#10;var k: Integer;"
                         "&#13;&#10;begin&#13;&#10;  for k := 1 to %1 do&#13;&#10;    TqlxCrossView(Sender).AddValue("
                         "[&#39;Z&#39; + IntToStr(k)], [&#39;K&#39;], [5]);&#13;&#10;end;&#13;&#10;begin&#13;&#10;end.")
                     .arg(secondRows));
    text.replace("</TqlxReportTitle>",
                 "</TqlxReportTitle><TqlxReportSummary Name=\"Summary\" Height=\"20\" Left=\"0\" Top=\"200\" "
                 "Width=\"453.54\"><TqlxMemoView Name=\"Sum\" Left=\"0\" Top=\"0\" Width=\"200\" "
                 "Height=\"20\" Text=\"SUMMARY\"/></TqlxReportSummary>");
    text.replace("<TqlxReportPage Name=\"Page1\"", "<TqlxReportPage Name=\"Page1\" EndlessWidth=\"True\"");
    const QString file = dir.File("beside.qx3");
    qlx::test::WriteFile(file, text.toStdString());
    const qlx::test::ToolResult run = RunTool(qlx::test::ReportDriverPath(), {file, "--dump"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.out.find("page 2"), std::string::npos) << "an endless page holds both";
    const QRegularExpression object("^\\s+m\\d+ [\\d.]+ ([\\d.]+) [\\d.]+ ([\\d.]+) \"(.*)\"$");
    double bottom = 0, summary = -1;
    for (const QString &line : QString::fromStdString(run.out).split('\n'))
      if (const QRegularExpressionMatch m = object.match(line); m.hasMatch()) {
        if (m.captured(3).startsWith("SUMMARY"))
          summary = m.captured(1).toDouble();
        else
          bottom = std::max(bottom, m.captured(1).toDouble() + m.captured(2).toDouble());
      }
    EXPECT_EQ(summary, bottom);
  }
}

} // namespace

namespace {

// The page (from 1) on which the dump first shows text; 0 for none.
int FirstPageOf(const std::string &dump, const QString &text) {
  int page = 0;
  for (const QString &line : QString::fromStdString(dump).split('\n')) {
    if (line.startsWith("page "))
      ++page;
    else if (line.endsWith("\"" + text + "\\n\""))
      return page;
  }
  return 0;
}

// The fixture with a page header holding header (its objects) as high as height.
QString WithPageHeader(int height, const QString &header = {}) {
  QString text = ScriptCrossText();
  text.replace("BottomMargin=\"0\">", QString("BottomMargin=\"0\"><TqlxPageHeader Name=\"PageHeader1\" Height=\"%1\" "
                                              "Left=\"0\" Top=\"0\" Width=\"453.54\">%2</TqlxPageHeader>")
                                          .arg(height)
                                          .arg(header));
  return text;
}

// qx-report's dump of the template text.
qlx::test::ToolResult Dump(qlx::test::ScratchDir &dir, const QString &text) {
  const QString file = dir.File("cross.qx3");
  qlx::test::WriteFile(file, text.toStdString());
  return RunTool(qlx::test::ReportDriverPath(), {file, "--dump"});
}

TEST(CrossPrintKeepTogether, StartsOnANewPageWhenTheRowHeaderDoesNotFit) {
  qlx::test::ScratchDir dir;
  for (const bool keep : {false, true}) {
    // A page header leaves 88 units below it; the row header needs 110.
    QString text = WithPageHeader(290);
    text.replace("TqlxReportTitle", "TqlxReportSummary");
    if (keep)
      text.replace("<TqlxCrossView Name=\"Cross1\"", "<TqlxCrossView Name=\"Cross1\" KeepTogether=\"True\"");
    const qlx::test::ToolResult run = Dump(dir, text);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(FirstPageOf(run.out, "Col00"), keep ? 2 : 1) << keep;
    EXPECT_GT(FirstPageOf(run.out, "666"), 1) << keep;
  }
}

} // namespace

namespace {

TEST(CrossPrintJoin, EqualCellsJoinButNeverIntoATotal) {
  qlx::test::ScratchDir dir;
  QString text = ScriptCrossText();
  // One row of 5s: A/x, then A's subtotal, then B/x and B/y, then B's subtotal.
  const char *add = "TqlxCrossView(Sender).AddValue([&#39;r&#39;], [&#39;%1&#39;, &#39;%2&#39;], [5]); ";
  text.replace("for i := 1 to 36 do",
               QString(add).arg("A", "x") + QString(add).arg("B", "x") + QString(add).arg("B", "y") + "if False then");
  text.replace("<TqlxCrossView Name=\"Cross1\"",
               "<TqlxCrossView Name=\"Cross1\" ColumnLevels=\"2\" JoinEqualCells=\"True\"");
  const QString file = dir.File("join.qx3");
  qlx::test::WriteFile(file, text.toStdString());
  const qlx::test::ToolResult run = RunTool(qlx::test::ReportDriverPath(), {file, "--dump"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<TDumpedMemo> fives = Dumped(run.out, "5");
  // Row r: A/x, A's subtotal, B/x and B/y joined; the total row never joins: 4 more.
  ASSERT_EQ(fives.size(), 7u);
  EXPECT_EQ(fives[2].width, 2 * fives[0].width);
  EXPECT_EQ(fives[2].left, fives[1].left + fives[1].width); // B/x stands after A's subtotal
}

TEST(CrossPrintJoin, CellsOfOneLevelInColumnsDoNotJoinOverTheCellsBetweenThem) {
  qlx::test::ScratchDir dir;
  QString text = ScriptCrossText();
  // Two cell levels side by side in each column: A's 5 and 1, then B's 5 and 2.
  const char *add = "TqlxCrossView(Sender).AddValue([&#39;r&#39;], [&#39;%1&#39;], [5, %2]); ";
  text.replace("for i := 1 to 36 do", QString(add).arg("A", "1") + QString(add).arg("B", "2") + "if False then");
  text.replace("<TqlxCrossView Name=\"Cross1\"",
               "<TqlxCrossView Name=\"Cross1\" CellLevels=\"2\" PlainCells=\"True\" JoinEqualCells=\"True\"");
  const QString file = dir.File("join_levels.qx3");
  qlx::test::WriteFile(file, text.toStdString());
  const qlx::test::ToolResult run = RunTool(qlx::test::ReportDriverPath(), {file, "--dump"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Row r and the total row: A's 5 and B's 5 each keep their own cell, with A's 1 between them.
  const std::vector<TDumpedMemo> fives = Dumped(run.out, "5"), ones = Dumped(run.out, "1");
  ASSERT_EQ(fives.size(), 4u);
  ASSERT_FALSE(ones.empty());
  EXPECT_EQ(fives[0].left + fives[0].width, ones[0].left);
  EXPECT_EQ(fives[1].width, fives[0].width);
}

} // namespace

namespace {

TEST(CrossPrintWide, AColumnWiderThanThePageHasASliceOfItsOwn) {
  qlx::test::ScratchDir dir;
  QString text = ScriptCrossText(3);
  text.replace("'Col' + Format",
               "'A caption far too long for one line of this narrow page, whatever it holds' + Format");
  text.replace("<TqlxCrossView Name=\"Cross1\"", "<TqlxCrossView Name=\"Cross1\" MaxWidth=\"2000\"");
  const QString file = dir.File("wide.qx3");
  qlx::test::WriteFile(file, text.toStdString());
  const qlx::test::ToolResult run = RunTool(qlx::test::ReportDriverPath(), {file, "--dump"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Three over-wide columns, one page each, then the grand total column: no page without cells.
  QStringList pages = QString::fromStdString(run.out).split(QRegularExpression("\\npage \\d+ "));
  ASSERT_EQ(pages.size(), 4);
  for (int p = 0; p < 3; ++p) {
    EXPECT_EQ(pages[p].count("A caption far too long"), 1) << p;
    EXPECT_TRUE(pages[p].contains(QString("\"%1\\n\"").arg(p == 0 ? 234 : p == 1 ? 210 : 222))) << p;
  }
  EXPECT_TRUE(pages[3].contains("\"666\\n\""));
}

} // namespace

namespace {

TEST(CrossPrintJoin, AMemoTheScriptHoldsLivesUntilItsRowIsShown) {
  qlx::test::ScratchDir dir;
  QString text = ScriptCrossText();
  // OnPrintCell reads the memo of the previous cell of the same row, which
  // may have been joined into the one before it.
  text.replace("ScriptText.Text=\"procedure Cross1OnBeforePrint",
               "ScriptText.Text=\"var Kept: TqlxMemoView; KeptRow: Integer; Seen: Extended;&#13;&#10;"
               "procedure Cross1OnBeforePrint");
  text.replace(
      "&#13;&#10;&#13;&#10;begin&#13;&#10;end.",
      "&#13;&#10;procedure Cross1OnPrintCell(Memo: TqlxMemoView; RowIndex, ColumnIndex, CellIndex: Integer; "
      "RowValues, ColumnValues, Value: Variant);&#13;&#10;begin&#13;&#10;  if KeptRow = RowIndex then&#13;&#10;"
      "    if Kept &lt;&gt; nil then Seen := Seen + Kept.Width;&#13;&#10;  Kept := Memo;&#13;&#10;"
      "  KeptRow := RowIndex;&#13;&#10;end;&#13;&#10;&#13;&#10;begin&#13;&#10;end.");
  text.replace("i mod 4", "i mod 20");
  text.replace("<TqlxCrossView Name=\"Cross1\"",
               "<TqlxCrossView Name=\"Cross1\" JoinEqualCells=\"True\" OnPrintCell=\"Cross1OnPrintCell\"");
  const QString file = dir.File("held.qx3");
  qlx::test::WriteFile(file, text.toStdString());
  const qlx::test::ToolResult run = RunTool(qlx::test::ReportDriverPath(), {file, "--dump", "--errors"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("Stale"), std::string::npos) << run.err;
}

} // namespace

namespace {

// A cross-tab in a report title printed before the page header: the title's
// first page has no header, the pages after it do, and no slice may run over
// the header or past the page's bottom.
TEST(CrossPrintTitle, SlicesStayBelowThePageHeadersOfLaterPages) {
  qlx::test::ScratchDir dir;
  for (const bool downThenAcross : {false, true}) {
    QString text = WithPageHeader(
        40, "<TqlxMemoView Name=\"Header\" Left=\"0\" Top=\"0\" Width=\"200\" Height=\"20\" Text=\"PAGE HEADER\"/>");
    text.replace("i mod 4", "i mod 30");
    if (downThenAcross)
      text.replace("<TqlxCrossView Name=\"Cross1\"", "<TqlxCrossView Name=\"Cross1\" DownThenAcross=\"True\"");
    const qlx::test::ToolResult run = Dump(dir, text);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // "  name left top width height "text"" lines under "page N WxH" lines.
    const QRegularExpression object("^\\s+(\\S+) [\\d.]+ ([\\d.]+) [\\d.]+ ([\\d.]+) \"(.*)\"$");
    int page = 0, pagesWithHeader = 0;
    bool hasHeader = false;
    for (const QString &line : QString::fromStdString(run.out).split('\n')) {
      if (line.startsWith("page ")) {
        ++page;
        hasHeader = false;
        continue;
      }
      const QRegularExpressionMatch m = object.match(line);
      if (!m.hasMatch())
        continue;
      const double top = m.captured(2).toDouble(), bottom = top + m.captured(3).toDouble();
      if (m.captured(4).startsWith("PAGE HEADER")) {
        hasHeader = true;
        ++pagesWithHeader;
      } else if (hasHeader && m.captured(1) != "b1") {
        EXPECT_GE(top, 40) << "page " << page << ": " << line.toStdString() << " " << downThenAcross;
      }
      EXPECT_LE(bottom, 378) << "page " << page << ": " << line.toStdString() << " " << downThenAcross;
    }
    EXPECT_EQ(page, 9) << downThenAcross;
    EXPECT_EQ(pagesWithHeader, 8) << downThenAcross;
  }
}

// What follows a table that went on to further pages stands right below its
// last rows on the page where the report goes on: the pages of the other
// slices start lower (below a page header the first page lacks), and the
// page header already stands at the top of a later page.
TEST(CrossPrintTitle, WhatFollowsLeavesNoGapBelowTheLastRows) {
  qlx::test::ScratchDir dir;
  // The page header prints after the title on its first page, or not there at all.
  for (const char *firstPage : {"", " PrintOnFirstPage=\"False\""})
    for (const bool downThenAcross : {false, true})
      for (const int rows : {4, 30}) {
        SCOPED_TRACE(std::string(firstPage) + " " + std::to_string(rows) +
                     (downThenAcross ? " down then across" : " across then down"));
        QString text = WithPageHeader(40, "<TqlxMemoView Name=\"Header\" Left=\"0\" Top=\"0\" Width=\"200\" "
                                          "Height=\"40\" Text=\"PAGE HEADER\"/>");
        text.replace("<TqlxPageHeader Name=\"PageHeader1\"", QString("<TqlxPageHeader Name=\"PageHeader1\"") + firstPage);
        text.replace("i mod 4", "i mod " + QString::number(rows));
        if (downThenAcross)
          text.replace("<TqlxCrossView Name=\"Cross1\"", "<TqlxCrossView Name=\"Cross1\" DownThenAcross=\"True\"");
        text.replace("</TqlxReportTitle>", "</TqlxReportTitle><TqlxReportSummary Name=\"Summary\" Height=\"20\" "
                                           "Left=\"0\" Top=\"200\" Width=\"453.54\"><TqlxMemoView Name=\"Sum\" "
                                           "Left=\"0\" Top=\"0\" Width=\"200\" Height=\"20\" Text=\"SUMMARY\"/>"
                                           "</TqlxReportSummary>");
        const qlx::test::ToolResult run = Dump(dir, text);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QRegularExpression object("^\\s+(m\\d+) [\\d.]+ ([\\d.]+) [\\d.]+ ([\\d.]+) \"(.*)\"$");
        // Per page the spans from top to bottom of its texts; the summary's top.
        std::vector<std::vector<std::pair<double, double>>> pages;
        int summaryPage = -1;
        double summaryTop = 0;
        for (const QString &line : QString::fromStdString(run.out).split('\n')) {
          if (line.startsWith("page ")) {
            pages.emplace_back();
          } else if (const QRegularExpressionMatch m = object.match(line); m.hasMatch() && !pages.empty()) {
            const double top = m.captured(2).toDouble();
            if (m.captured(4).startsWith("SUMMARY")) {
              summaryPage = int(pages.size()) - 1;
              summaryTop = top;
            } else {
              pages.back().push_back({top, top + m.captured(3).toDouble()});
            }
          }
        }
        ASSERT_GE(summaryPage, 0);
        // Down the page to the summary, every height is covered by something printed.
        std::vector<std::pair<double, double>> spans = pages[size_t(summaryPage)];
        std::sort(spans.begin(), spans.end());
        double covered = spans.empty() ? 0 : spans.front().first;
        for (const auto &[top, bottom] : spans) {
          EXPECT_LE(top, covered) << "a gap above " << top << " on page " << summaryPage + 1;
          covered = std::max(covered, bottom);
        }
        EXPECT_EQ(summaryTop, covered) << "page " << summaryPage + 1;
      }
}

} // namespace

namespace {

struct TDumpedObject {
  QString name, text;
  double top, bottom;
};

// The objects of each page of a dump, bands left out.
std::vector<std::vector<TDumpedObject>> DumpedPages(const std::string &dump) {
  std::vector<std::vector<TDumpedObject>> pages;
  const QRegularExpression object("^\\s+(m\\d+) [\\d.]+ ([\\d.]+) [\\d.]+ ([\\d.]+) \"(.*)\"$");
  for (const QString &line : QString::fromStdString(dump).split('\n')) {
    if (line.startsWith("page "))
      pages.emplace_back();
    else if (const QRegularExpressionMatch m = object.match(line); m.hasMatch() && !pages.empty())
      pages.back().push_back({m.captured(1), m.captured(4), m.captured(2).toDouble(),
                              m.captured(2).toDouble() + m.captured(3).toDouble()});
  }
  return pages;
}

// A title band with a text above its cross-tab, one beside it and one below
// it: the cross-tab grows from its own place, below the text above when that
// text grows too; the texts above and beside stay at their places where the
// band starts (beside is level with the cross-tab while nothing above grows),
// and the text below follows the last row, also when the rows take several
// pages.
TEST(CrossPrintInBand, TextAboveStaysAboveAndTextBelowFollowsTheOutput) {
  qlx::test::ScratchDir dir;
  struct TCase {
    int rows;
    const char *above; // the text above, in a memo that grows with it
  };
  for (const TCase c : {TCase{4, "ABOVE"}, TCase{30, "ABOVE"}, TCase{4, "ABOVE&#13;&#10;2&#13;&#10;3&#13;&#10;4"},
                        TCase{30, "ABOVE&#13;&#10;2&#13;&#10;3"}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " " + c.above);
    QString text = ScriptCrossText(3);
    text.replace("i mod 4", "i mod " + QString::number(c.rows));
    text.replace("Height=\"60\" Left=\"0\" Top=\"20\"", "Height=\"130\" Left=\"0\" Top=\"20\"");
    text.replace("Left=\"10\" Top=\"0\" Width=\"100\" Height=\"60\"",
                 "Left=\"10\" Top=\"30\" Width=\"100\" Height=\"60\"");
    text.replace("</TqlxReportTitle>",
                 QString("<TqlxMemoView Name=\"Above\" Left=\"10\" Top=\"0\" Width=\"200\" Height=\"20\" "
                         "StretchMode=\"smActualHeight\" Text=\"%1\"/>"
                         "<TqlxMemoView Name=\"Beside\" Left=\"400\" Top=\"30\" Width=\"50\" Height=\"20\" "
                         "Text=\"BESIDE\"/>"
                         "<TqlxMemoView Name=\"Below\" Left=\"10\" Top=\"100\" Width=\"200\" Height=\"20\" "
                         "Text=\"BELOW\"/></TqlxReportTitle>")
                     .arg(c.above));
    const qlx::test::ToolResult run = Dump(dir, text);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::vector<TDumpedObject>> pages = DumpedPages(run.out);
    ASSERT_EQ(pages.size(), c.rows == 4 ? 1u : 3u);
    auto find = [](const std::vector<TDumpedObject> &page, const QString &start) {
      const auto found =
          std::find_if(page.begin(), page.end(), [&](const TDumpedObject &o) { return o.text.startsWith(start); });
      return found == page.end() ? nullptr : &*found;
    };
    const TDumpedObject *above = find(pages.front(), "ABOVE"), *beside = find(pages.front(), "BESIDE"),
                        *below = find(pages.back(), "BELOW");
    ASSERT_TRUE(above && beside && below);
    EXPECT_EQ(above->top, 0);
    double crossTop = 1e9, crossBottom = 0;
    for (const TDumpedObject &o : pages.front())
      if (&o != above && &o != beside)
        crossTop = std::min(crossTop, o.top);
    for (const TDumpedObject &o : pages.back())
      if (&o != below)
        crossBottom = std::max(crossBottom, o.bottom);
    // The band's 10 units between the text above and the cross-tab, and
    // between the cross-tab's design area and the text below.
    EXPECT_EQ(crossTop, above->bottom + 10);
    EXPECT_EQ(beside->top, 30);
    EXPECT_EQ(below->top, crossBottom + 10);
  }
}

} // namespace

namespace {

// Texts in one cell collect as lines, which cannot be totalled: the build
// fails with an error that names the cross-tab.
TEST(CrossPrintErrors, TextsThatCannotBeTotalledNameTheCrossTab) {
  qlx::test::ScratchDir dir;
  QString text = ScriptCrossText(3);
  text.replace("[i]);", "[IntToStr(i)]);");
  const qlx::test::ToolResult run = Dump(dir, text);
  EXPECT_EQ(run.exitCode, 6);
  EXPECT_NE(run.err.find("Cross1: its cells cannot be totalled: Could not convert"), std::string::npos) << run.err;
}

} // namespace

namespace {

// A text above a cross-tab in its band moves on with the table when the
// table starts on a new page: by the cross-tab's KeepTogether (the band after
// a tall title), by the band's own KeepTogether (rows of a data band, the
// table of the second row running over the page's end), or by both. On the
// page where the table starts, the text stands above it at the distance the
// band gives it.
TEST(CrossPrintKeepTogether, TheTextAboveMovesOnWithTheTable) {
  qlx::test::ScratchDir dir;
  struct TCase {
    const char *name, *band, *bandAttributes, *crossAttributes;
    int tables, movedPage; // cross-tabs printed; the page the last table starts on
  };
  for (const TCase c : {TCase{"cross", "TqlxReportSummary", "", "KeepTogether=\"True\"", 1, 2},
                        TCase{"band", "TqlxMasterData", "RowCount=\"3\" KeepTogether=\"True\"", "", 3, 3},
                        TCase{"both", "TqlxMasterData", "RowCount=\"3\" KeepTogether=\"True\"",
                              "KeepTogether=\"True\"", 3, 3}}) {
    SCOPED_TRACE(c.name);
    QString text = ScriptCrossText(3);
    text.replace("i mod 4", "i mod 5");
    text.replace("<TqlxReportTitle Name=\"ReportTitle1\" Height=\"60\" Left=\"0\" Top=\"20\"",
                 QString("<%1 Name=\"Band1\" %2 Height=\"100\" Left=\"0\" Top=\"320\"").arg(c.band, c.bandAttributes));
    text.replace("</TqlxReportTitle>", QString("</%1>").arg(c.band));
    text.replace("<TqlxCrossView Name=\"Cross1\" Left=\"10\" Top=\"0\"",
                 QString("<TqlxMemoView Name=\"Above\" Left=\"10\" Top=\"0\" Width=\"200\" Height=\"20\" "
                         "Text=\"ABOVE [Line]\"/><TqlxCrossView Name=\"Cross1\" %1 Left=\"10\" Top=\"30\"")
                     .arg(c.crossAttributes));
    text.replace("BottomMargin=\"0\">", "BottomMargin=\"0\"><TqlxReportTitle Name=\"Title\" Height=\"300\" Left=\"0\" "
                                        "Top=\"0\" Width=\"453.54\"/>");
    if (QString(c.band) == "TqlxMasterData")
      text.replace("Height=\"300\" Left=\"0\" Top=\"0\" Width=\"453.54\"/>",
                   "Height=\"10\" Left=\"0\" Top=\"0\" Width=\"453.54\"/>");
    const qlx::test::ToolResult run = Dump(dir, text);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Where the texts above and the first column captions stand.
    struct TPlace {
      int page;
      double left, top;
    };
    std::vector<TPlace> above, captions;
    const QRegularExpression object("^\\s+\\S+ ([\\d.]+) ([\\d.]+) [\\d.]+ [\\d.]+ \"(.*)\"$");
    int page = 0;
    for (const QString &line : QString::fromStdString(run.out).split('\n')) {
      if (line.startsWith("page "))
        ++page;
      else if (const QRegularExpressionMatch m = object.match(line); m.hasMatch() && m.captured(3).startsWith("ABOVE"))
        above.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble()});
      else if (m.hasMatch() && m.captured(3) == "Col00\\n")
        captions.push_back({page, m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    ASSERT_EQ(above.size(), size_t(c.tables));
    EXPECT_EQ(above.back().page, c.movedPage);
    for (const TPlace &a : above) {
      // The cross-tab 30 below the text's top, its column title row of 22, then the captions.
      const bool tableBelow = std::any_of(captions.begin(), captions.end(), [&](const TPlace &caption) {
        return caption.page == a.page && caption.top == a.top + 30 + 22;
      });
      EXPECT_TRUE(tableBelow) << "page " << a.page << " at " << a.top;
    }
    for (const TPlace &caption : captions)
      EXPECT_EQ(caption.left, 10 + 81) << "page " << caption.page << " at " << caption.top;
  }
}

} // namespace

namespace {

// A cross-tab below a tall title: while the page has room for the column
// header and a row, the table starts there; with less room it starts on the
// next page, instead of printing its header (and a first row) past the
// page's printable height.
TEST(CrossPrintStart, TheColumnHeaderNeverStandsWithoutARowUnderIt) {
  qlx::test::ScratchDir dir;
  for (const int title : {300, 330}) {
    SCOPED_TRACE(title);
    QString text = ScriptCrossText(3);
    text.replace("TqlxReportTitle", "TqlxReportSummary");
    text.replace("BottomMargin=\"0\">", QString("BottomMargin=\"0\"><TqlxReportTitle Name=\"Title\" Height=\"%1\" "
                                                "Left=\"0\" Top=\"0\" Width=\"453.54\"/>")
                                            .arg(title));
    const qlx::test::ToolResult run = Dump(dir, text);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const int first = title == 300 ? 1 : 2;
    EXPECT_EQ(FirstPageOf(run.out, "Col00"), first);
    EXPECT_EQ(FirstPageOf(run.out, "Row 0"), first);
    for (const std::vector<TDumpedObject> &page : DumpedPages(run.out))
      for (const TDumpedObject &object : page)
        EXPECT_LE(object.bottom, 378) << object.text.toStdString() << " at " << object.top;
  }
}

} // namespace

namespace {

// A text below a cross-tab in its band, and the rows of a data band after
// it, follow the table's last rows, across then down (on the first column
// slice's page) and down then across (on the table's last page): nothing is
// printed over the table.
TEST(CrossPrintInBand, WhatFollowsTheTableStandsBelowItsLastRowsInEitherOrder) {
  qlx::test::ScratchDir dir;
  for (const bool downThenAcross : {false, true})
    for (const int rows : {4, 30}) {
      SCOPED_TRACE(std::to_string(rows) + (downThenAcross ? " down then across" : " across then down"));
      QString text = ScriptCrossText();
      text.replace("i mod 4", "i mod " + QString::number(rows));
      text.replace("Height=\"60\" Left=\"0\" Top=\"20\"", "Height=\"90\" Left=\"0\" Top=\"20\"");
      if (downThenAcross)
        text.replace("<TqlxCrossView Name=\"Cross1\"", "<TqlxCrossView Name=\"Cross1\" DownThenAcross=\"True\"");
      text.replace("</TqlxReportTitle>",
                   "<TqlxMemoView Name=\"Below\" Left=\"10\" Top=\"70\" Width=\"200\" Height=\"20\" Text=\"BELOW\"/>"
                   "</TqlxReportTitle><TqlxMasterData Name=\"Next\" RowCount=\"2\" Height=\"20\" Left=\"0\" "
                   "Top=\"200\" Width=\"453.54\"><TqlxMemoView Name=\"NextText\" Left=\"10\" Top=\"0\" Width=\"200\" "
                   "Height=\"20\" Text=\"NEXT\"/></TqlxMasterData>");
      const qlx::test::ToolResult run = Dump(dir, text);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      const std::vector<std::vector<TDumpedObject>> pages = DumpedPages(run.out);
      size_t belowPage = pages.size(), totalPage = pages.size();
      for (size_t p = 0; p < pages.size(); ++p)
        for (const TDumpedObject &o : pages[p]) {
          belowPage = o.text.startsWith("BELOW") ? p : belowPage;
          totalPage = o.text == "666\\n" ? p : totalPage;
        }
      ASSERT_LT(belowPage, pages.size());
      ASSERT_LT(totalPage, pages.size());
      if (downThenAcross) {
        EXPECT_EQ(belowPage, totalPage);
      }
      double tableBottom = 0, below = 0;
      for (const TDumpedObject &o : pages[belowPage]) {
        if (o.text.startsWith("BELOW"))
          below = o.top;
        else if (!o.text.startsWith("NEXT"))
          tableBottom = std::max(tableBottom, o.bottom);
      }
      EXPECT_EQ(below, tableBottom + 10);
      for (const TDumpedObject &o : pages[belowPage]) {
        if (o.text.startsWith("NEXT")) {
          EXPECT_GE(o.top, below + 20) << "page " << belowPage + 1;
        }
      }
    }
}

} // namespace

namespace {

// Masters kept together with their details, a detail holding a cross-tab: a
// table that does not fit the rest of the page, but fits a page, moves on
// whole with its master row instead of being cut and continued below it.
TEST(CrossPrintKeepTogether, ATableInAKeptBlockMovesOnWholeWithTheBlock) {
  qlx::test::ScratchDir dir;
  QString text = ScriptCrossText(3);
  text.replace("i mod 4", "i mod 5");
  text.replace("<TqlxReportTitle Name=\"ReportTitle1\" Height=\"60\" Left=\"0\" Top=\"20\"",
               "<TqlxMasterData Name=\"Master\" RowCount=\"3\" KeepTogether=\"True\" Height=\"20\" Left=\"0\" "
               "Top=\"0\" Width=\"453.54\"><TqlxMemoView Name=\"MasterText\" Left=\"0\" Top=\"0\" Width=\"200\" "
               "Height=\"20\" Text=\"MASTER\"/></TqlxMasterData>"
               "<TqlxDetailData Name=\"Detail\" RowCount=\"1\" Height=\"100\" Left=\"0\" Top=\"40\"");
  text.replace("</TqlxReportTitle>", "</TqlxDetailData>");
  text.replace("<TqlxCrossView Name=\"Cross1\" Left=\"10\" Top=\"0\"",
               "<TqlxMemoView Name=\"Above\" Left=\"10\" Top=\"0\" Width=\"200\" Height=\"20\" Text=\"ABOVE\"/>"
               "<TqlxCrossView Name=\"Cross1\" Left=\"10\" Top=\"30\"");
  const qlx::test::ToolResult run = Dump(dir, text);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::vector<TDumpedObject>> pages = DumpedPages(run.out);
  ASSERT_EQ(pages.size(), 3u);
  for (size_t p = 0; p < pages.size(); ++p) {
    // Per page one master, its text above, one column header and the table's last row.
    std::map<QString, std::vector<double>> tops;
    for (const TDumpedObject &o : pages[p])
      tops[o.text].push_back(o.top);
    for (const char *each : {"MASTER\\n", "ABOVE\\n", "Col00\\n", "Grand Total\\n"})
      EXPECT_EQ(tops[each].size(), size_t(each[0] == 'G' ? 2 : 1)) << "page " << p + 1 << " " << each;
    if (tops["MASTER\\n"].size() == 1 && tops["ABOVE\\n"].size() == 1) {
      EXPECT_EQ(tops["ABOVE\\n"][0], tops["MASTER\\n"][0] + 20) << "page " << p + 1;
    }
  }
}

} // namespace

namespace {

// A cross-tab in the page footer: no new page follows the footer, so the
// rows go on below one column header on its page, ending at the page's
// bottom, instead of the header printing again partway down as if a page
// had begun.
TEST(CrossPrintPageFooter, TheRowsFollowOneColumnHeaderOnItsPage) {
  qlx::test::ScratchDir dir;
  QString text = ScriptCrossText(3);
  text.replace("TqlxReportTitle Name=\"ReportTitle1\"", "TqlxPageFooter Name=\"PageFooter1\"");
  text.replace("</TqlxReportTitle>", "</TqlxPageFooter>");
  const qlx::test::ToolResult run = Dump(dir, text);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::vector<TDumpedObject>> pages = DumpedPages(run.out);
  ASSERT_EQ(pages.size(), 1u);
  std::map<QString, std::vector<TDumpedObject>> byText;
  for (const TDumpedObject &o : pages[0])
    byText[o.text].push_back(o);
  ASSERT_EQ(byText["Col00\\n"].size(), 1u);
  ASSERT_EQ(byText["Row 0\\n"].size(), 1u);
  ASSERT_EQ(byText["666\\n"].size(), 1u);
  EXPECT_EQ(byText["Row 0\\n"][0].top, byText["Col00\\n"][0].bottom);
  EXPECT_NEAR(byText["666\\n"][0].bottom, 378, 0.1);
}

// A cross-tab in the page footer wider than the page: its column slices,
// which would each go onto a page of their own, stand one below the other on
// the footer's page, in either order, each under its own column header.
TEST(CrossPrintPageFooter, AWideTableStacksItsColumnSlicesOnItsPage) {
  qlx::test::ScratchDir dir;
  for (const bool downThenAcross : {false, true}) {
    SCOPED_TRACE(downThenAcross ? "down then across" : "across then down");
    QString text = ScriptCrossText();
    text.replace("i mod 4", "i mod 2");
    text.replace("TqlxReportTitle Name=\"ReportTitle1\"", "TqlxPageFooter Name=\"PageFooter1\"");
    text.replace("</TqlxReportTitle>", "</TqlxPageFooter>");
    if (downThenAcross)
      text.replace("<TqlxCrossView Name=\"Cross1\"", "<TqlxCrossView Name=\"Cross1\" DownThenAcross=\"True\"");
    const qlx::test::ToolResult run = Dump(dir, text);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::vector<TDumpedObject>> pages = DumpedPages(run.out);
    ASSERT_EQ(pages.size(), 1u);
    std::map<QString, std::vector<TDumpedObject>> byText;
    for (const TDumpedObject &o : pages[0])
      byText[o.text].push_back(o);
    for (int column = 0; column < 18; ++column)
      EXPECT_EQ(byText[QString("Col%1\\n").arg(column, 2, 10, QChar('0'))].size(), 1u) << column;
    ASSERT_EQ(byText["Row 0\\n"].size(), 3u); // the row header of each slice
    ASSERT_EQ(byText["666\\n"].size(), 1u);
    // Col00, Col08 and Col17 start the slices, each below the one before.
    const double tops[] = {byText["Col00\\n"][0].top, byText["Col08\\n"][0].top, byText["Col17\\n"][0].top};
    EXPECT_LT(tops[0], tops[1]);
    EXPECT_LT(tops[1], tops[2]);
    EXPECT_LE(byText["666\\n"][0].bottom, 378);
  }
}

// A cross-tab in a data band under a header that prints again on each page
// (the band's own, or its master's), the table starting low on its first
// page: the later pages hold as many rows as fit below the header printed
// there, neither as few as the first page held nor more than fit.
TEST(CrossPrintReprintedHeader, LaterPagesFillBelowTheHeaderPrintedAgain) {
  qlx::test::ScratchDir dir;
  struct TCase {
    const char *name, *between, *band; // what stands between the header and the table's band; that band
  };
  for (const TCase c :
       {TCase{"own header", "", "TqlxMasterData"},
        TCase{"master's header",
              "<TqlxMasterData Name=\"Master\" RowCount=\"1\" Height=\"20\" Left=\"0\" Top=\"180\" Width=\"453.54\"/>",
              "TqlxDetailData"}}) {
    SCOPED_TRACE(c.name);
    QString text = ScriptCrossText(3);
    text.replace("i mod 4", "i mod 30");
    text.replace("BottomMargin=\"0\">",
                 QString("BottomMargin=\"0\"><TqlxReportTitle Name=\"Title\" Height=\"110\" Left=\"0\" Top=\"0\" "
                         "Width=\"453.54\"/><TqlxHeader Name=\"Header1\" ReprintOnNewPage=\"True\" Height=\"40\" "
                         "Left=\"0\" Top=\"130\" Width=\"453.54\"><TqlxMemoView Name=\"HeaderText\" Left=\"0\" "
                         "Top=\"0\" Width=\"200\" Height=\"20\" Text=\"HEADER\"/></TqlxHeader>%1")
                     .arg(c.between));
    text.replace("TqlxReportTitle Name=\"ReportTitle1\" Height=\"60\" Left=\"0\" Top=\"20\"",
                 QString("%1 Name=\"Data1\" RowCount=\"1\" Height=\"60\" Left=\"0\" Top=\"220\"").arg(c.band));
    text.replace("</TqlxReportTitle>", QString("</%1>").arg(c.band));
    const qlx::test::ToolResult run = Dump(dir, text);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::vector<TDumpedObject>> pages = DumpedPages(run.out);
    ASSERT_EQ(pages.size(), 3u);
    for (size_t p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      double headerBottom = -1, rowsTop = 1e9, rowsBottom = 0;
      for (const TDumpedObject &o : pages[p]) {
        if (o.text.startsWith("HEADER"))
          headerBottom = o.bottom;
        else if (o.text.startsWith("Row ")) {
          rowsTop = std::min(rowsTop, o.top);
          rowsBottom = std::max(rowsBottom, o.bottom);
        }
      }
      ASSERT_GE(headerBottom, 0);
      EXPECT_GT(rowsTop, headerBottom);
      EXPECT_LE(rowsBottom, 378);
      // Every page but the last is full: no room is left for one more row of 22.
      if (p + 1 < pages.size()) {
        EXPECT_GT(rowsBottom + 22, 378);
      }
    }
  }
}

} // namespace

namespace {

// A highlight on the cell memos sees each printed cell's value: the negative
// cells of the prepared pages, and only they, print highlighted.
TEST(CrossPrintHighlight, TheCellsWhoseValueMeetsTheConditionAreHighlighted) {
  qlx::test::ScratchDir dir;
  QString text = ScriptCrossText();
  QString conditions;
  for (int memo = 0; memo < 4; ++memo) // the cells and the totals' cells
    conditions += QString("&#13;&#10;  Cross1Cell%1.Highlight.Condition := &#39;Value &lt; 0&#39;;").arg(memo);
  text.replace("[i]);", "[i - 20]);" + conditions);
  const QString file = dir.File("highlight.qx3"), prepared = dir.File("highlight.qp3");
  qlx::test::WriteFile(file, text.toStdString());
  const qlx::test::ToolResult run = RunTool(qlx::test::ReportDriverPath(), {file, "--prepared", prepared});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QString pages = QString::fromStdString(qlx::test::ReadFile(prepared));
  int negative = 0, positive = 0;
  const QRegularExpression object("<m\\d+ ([^>]*)/>");
  for (QRegularExpressionMatchIterator it = object.globalMatch(pages); it.hasNext();) {
    const QString attributes = it.next().captured(1);
    const QRegularExpressionMatch value = QRegularExpression("u=\"(-?\\d+)\"").match(attributes);
    if (!value.hasMatch())
      continue;
    const bool below = value.captured(1).toInt() < 0;
    (below ? negative : positive)++;
    EXPECT_EQ(attributes.contains("Highlight.Active=\"1\""), below) << attributes.toStdString();
  }
  EXPECT_GT(negative, 10);
  EXPECT_GT(positive, 3);
}

} // namespace

namespace {

// The cross-tab is measured in the fonts of its own memos; a page of another
// font must not print its headers and cells in that font (they would run over
// one another), neither in the prepared pages nor when they are read back.
TEST(CrossPrintFont, HeadersAndCellsKeepTheirFontOnAPageOfAnotherFont) {
  if (!qlx::test::HaveTool("pdffonts"))
    GTEST_SKIP() << "pdffonts is not installed";
  qlx::test::ScratchDir dir;
  QString text = ScriptCrossText();
  text.replace("<TqlxReportPage Name=\"Page1\"",
               "<TqlxReportPage Name=\"Page1\" Font.Name=\"Courier New\" Font.Height=\"-24\"");
  const QString file = dir.File("font.qx3"), prepared = dir.File("font.qp3"), pdf = dir.File("font.pdf"),
                again = dir.File("again.pdf");
  qlx::test::WriteFile(file, text.toStdString());
  const qlx::test::ToolResult run =
      RunTool(qlx::test::ReportDriverPath(), {file, "--prepared", prepared, "--export", "pdf", pdf});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const qlx::test::ToolResult reload =
      RunTool(qlx::test::ReportDriverPath(), {"--load-prepared", prepared, "--export", "pdf", again});
  ASSERT_EQ(reload.exitCode, 0) << reload.err;
  for (const QString &output : {pdf, again}) {
    const QString fonts = QString::fromStdString(RunTool("pdffonts", {output}).out);
    EXPECT_TRUE(fonts.contains("Arial")) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains("Courier")) << fonts.toStdString();
  }
}

} // namespace

namespace {

// The number format of a level's cell memo formats its totals too: every
// cell leaves the table as the number its text shows, in the XML
// spreadsheet whose numbers follow each object's display format.
TEST(CrossPrintFormat, TotalCellsCarryTheFormatTheirTextHas) {
  qlx::test::ScratchDir dir;
  for (const char *levels : {"", "RowLevels=\"2\" ColumnLevels=\"2\""}) {
    SCOPED_TRACE(levels);
    QString text = ScriptCrossText(3);
    text.replace("<TqlxCrossView Name=\"Cross1\"", QString("<TqlxCrossView Name=\"Cross1\" ") + levels);
    text.replace("['Row ' + IntToStr(i mod 4)]", "['Row ' + IntToStr(i mod 4), 'Part ' + IntToStr(i mod 2)]");
    text.replace("['Col' + Format('%.2d', [i mod 3])]", "['Col' + Format('%.2d', [i mod 3]), i mod 2]");
    text.replace("[i]);", "[i / 2]);&#13;&#10;  Cross1Cell0.DisplayFormat.Kind := fkNumeric;"
                          "&#13;&#10;  Cross1Cell0.DisplayFormat.FormatStr := &#39;%2.2n&#39;;");
    const QString file = dir.File("format.qx3"), sheet = dir.File("format.xml");
    qlx::test::WriteFile(file, text.toStdString());
    const qlx::test::ToolResult run = RunTool(qlx::test::ReportDriverPath(), {file, "--export", "xml", sheet});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QString document = QString::fromStdString(qlx::test::ReadFile(sheet));
    int numbers = 0;
    const QRegularExpression data("<Data ss:Type=\"(\\w+)\">([^<]*)</Data>");
    for (QRegularExpressionMatchIterator it = data.globalMatch(document); it.hasNext();) {
      const QRegularExpressionMatch cell = it.next();
      if (!cell.captured(2).contains('.'))
        continue; // captions and empty cells
      ++numbers;
      EXPECT_EQ(cell.captured(1).toStdString(), "Number") << cell.captured(2).toStdString();
    }
    // 1 + 2 + ... + 36 halved, in the grand total.
    EXPECT_TRUE(document.contains(">333.00</Data>"));
    EXPECT_GT(numbers, 12);
  }
}

} // namespace
