// The HTML export driven as the prepared pages drive it; the pages are read
// back by an HTML5 parser: texts, links, pictures, pages and the navigator.
#include "export/html/html_export.h"

#include "platform/rtl/string_lists.h"
#include "report/data/report_options.h"
#include "report/document/custom_preview_pages.h"
#include "report/document/report.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"
#include "support/test_support.h"
#include "export/export_pages.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Parses an HTML file with html5lib and reports its title, the text of its
// cells, its links, pictures, frames and script elements.
const char *const ParseScript = R"PY(
import sys, json, html5lib
doc = html5lib.parse(open(sys.argv[1], 'rb').read(), namespaceHTMLElements=False)
title = doc.find('.//title')
print(json.dumps({
  'title': title.text if title is not None and title.text else '',
  'cells': [''.join(td.itertext()) for td in doc.iter('td') if ''.join(td.itertext()).strip()],
  'links': [a.get('href') for a in doc.iter('a') if a.get('href') is not None],
  'images': [i.get('src') for i in doc.iter('img')],
  'frames': [f.get('src') for f in doc.iter('frame')],
  'scripts': len(list(doc.iter('script'))),
  'bold': [''.join(b.itertext()) for b in doc.iter('b')],
  'tables': [[''.join(td.itertext()) for td in t.iter('td') if ''.join(td.itertext()).strip()]
             for t in doc.iter('table')],
}))
)PY";

QString PythonWithHtml5lib() {
  for (const QString &python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")})
    if (qlx::test::RunTool(python, {"-c", "import html5lib"}).exitCode == 0)
      return python;
  return {};
}

QStringList Strings(const QJsonValue &value) {
  QStringList list;
  for (const QJsonValue &item : value.toArray())
    list.append(item.toString());
  return list;
}

class HTMLExportTest : public ::testing::Test {
protected:
  HTMLExportTest() : filter(TqlxCustomExportFilter::Unregistered{}) {
    report.EngineOptions().SetNewSilentMode(simSilent);
    filter.SetReport(&report);
    filter.SetShowProgress(false);
    filter.SetFileName(dir.filePath("rep.html"));
  }
  void SetUp() override {
    python = PythonWithHtml5lib();
    if (python.isEmpty())
      GTEST_SKIP() << "html5lib (Debian's python3-html5lib) is not installed";
  }

  TqlxReportPage *NewPage() {
    pages.push_back(std::make_unique<TqlxReportPage>(nullptr));
    return pages.back().get();
  }
  template <class T> static T *Add(TqlxReportPage *page, double left, double top, double width, double height) {
    auto *object = new T(page); // the page owns it
    object->SetParent(page);
    object->SetBounds(left, top, width, height);
    return object;
  }
  static TqlxMemoView *AddText(TqlxReportPage *page, double top, const QString &text) {
    auto *memo = Add<TqlxMemoView>(page, 0, top, 200, 20);
    memo->SetText(text);
    return memo;
  }
  void Export() {
    ASSERT_TRUE(qlx::test::ExportPages(filter, pages));
    ASSERT_EQ(report.Errors().Count(), 0) << report.Errors().Text().toStdString();
  }
  QJsonObject Parse(const QString &fileName) {
    const auto result = qlx::test::RunTool(python, {"-c", ParseScript, fileName});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).object();
  }
  // Two pages: texts, tagged text, links and a picture on page 2.
  void SampleReport() {
    TqlxReportPage *first = NewPage();
    AddText(first, 0, "Total & <sum>");
    AddText(first, 20, "<script>alert(1)</script>");
    TqlxMemoView *tagged = AddText(first, 40, "<b>bold</b> <img src=x> <font color=\"#FF0000\">red</font>");
    tagged->SetAllowHTMLTags(true);
    AddText(first, 60, "evil")->SetURL("javascript:alert(1)");
    AddText(first, 80, "site")->SetURL("http://example.org/?a=1&b=\"2\"");
    AddText(first, 100, "to page 2")->SetURL("@2");
    TqlxReportPage *second = NewPage();
    AddText(second, 0, QString::fromUtf8("Zavr\xC5\xA1" "etak\r\nline 2"));
    Add<TqlxShapeView>(second, 0, 30, 40, 40)->SetShape(skEllipse);
  }

  QString python;
  QTemporaryDir dir;
  TqlxReport report;
  TqlxHTMLExport filter;
  std::vector<std::unique_ptr<TqlxReportPage>> pages;
};

TEST_F(HTMLExportTest, OneDocumentShowsTextsAsTextAndLinksOnlySafeTargets) {
  report.ReportOptions()->SetName(QString::fromUtf8("Q&A <\xC3\xA9t\xC3\xA9>"));
  SampleReport();
  Export();
  const QJsonObject page = Parse(dir.filePath("rep.html"));
  EXPECT_EQ(page["title"].toString(), QString::fromUtf8("Q&A <\xC3\xA9t\xC3\xA9>"));
  const QStringList cells = {
      "Total & <sum>",
      "<script>alert(1)</script>",
      "bold <img src=x> red",
      "evil",
      "site",
      "to page 2",
      QString::fromUtf8("Zavr\xC5\xA1" "etakline 2"),
  };
  EXPECT_EQ(Strings(page["cells"]), cells);
  EXPECT_EQ(page["scripts"].toInt(), 0);
  EXPECT_EQ(Strings(page["bold"]), QStringList{"bold"});
  EXPECT_EQ(Strings(page["links"]), (QStringList{"http://example.org/?a=1&b=\"2\"", "#PageN2"}));
  const QStringList images = Strings(page["images"]);
  ASSERT_EQ(images.size(), 1);
  EXPECT_EQ(images[0], "rep.files/img0.jpg");
  EXPECT_TRUE(QFile::exists(dir.filePath(images[0])));
  EXPECT_TRUE(filter.WrittenFiles().contains(dir.filePath("rep.files/img0.jpg")));
  const std::string html = qlx::test::ReadFile(dir.filePath("rep.html"));
  EXPECT_NE(html.find("<a name=\"PageN2\"></a>"), std::string::npos);
  EXPECT_NE(html.find("font-family: \""), std::string::npos);
}

TEST_F(HTMLExportTest, MultipageWithNavigatorLinksToPagesThatExist) {
  filter.SetMultipage(true);
  filter.SetNavigator(true);
  filter.SetUseGif(true);
  SampleReport();
  Export();
  const QJsonObject frameset = Parse(dir.filePath("rep.html"));
  const QStringList frames = Strings(frameset["frames"]);
  ASSERT_EQ(frames, (QStringList{"rep.files/nav.html", "rep.files/1.html"}));
  for (const QString &frame : frames)
    EXPECT_TRUE(QFile::exists(dir.filePath(frame))) << frame.toStdString();
  const QJsonObject first = Parse(dir.filePath("rep.files/1.html"));
  EXPECT_EQ(Strings(first["links"]), (QStringList{"http://example.org/?a=1&b=\"2\"", "2.html"}));
  EXPECT_TRUE(QFile::exists(dir.filePath("rep.files/2.html")));
  const QJsonObject second = Parse(dir.filePath("rep.files/2.html"));
  EXPECT_EQ(Strings(second["images"]), QStringList{"img0.gif"});
  EXPECT_TRUE(QFile::exists(dir.filePath("rep.files/img0.gif")));
  const std::string nav = qlx::test::ReadFile(dir.filePath("rep.files/nav.html"));
  EXPECT_NE(nav.find("var qxPgCnt = 2;"), std::string::npos);
  EXPECT_EQ(filter.WrittenFiles().size(), 5); // two pages, a picture, the navigator and the frameset
}

// Three pages, each linking to another (1 to 3, 2 to 1, 3 to 2), exported in
// part: the pages written are numbered from 1, so a link goes to its page's
// place among them, and a link to a page left out is no link at all.
TEST_F(HTMLExportTest, LinksOfAPageRangeGoToThePagesWritten) {
  ASSERT_TRUE(report.LoadFromFile(qlx::test::FixturePath("export/page_links.qx3"), true));
  ASSERT_TRUE(report.Prepare(true)) << report.Errors().Text().toStdString();
  ASSERT_EQ(report.PreviewPages()->PageCount(), 3);
  filter.SetShowDialog(false);
  const struct {
    const char *range;
    bool multipage;
    std::vector<std::pair<QString, QStringList>> links; // per file written
  } cases[] = {
      {"2-3", true, {{"rep.files/1.html", {}}, {"rep.files/2.html", {"1.html"}}}},
      {"1,3", true, {{"rep.files/1.html", {"2.html"}}, {"rep.files/2.html", {}}}},
      {"", true, {{"rep.files/1.html", {"3.html"}}, {"rep.files/2.html", {"1.html"}}, {"rep.files/3.html", {"2.html"}}}},
      {"2-3", false, {{"rep.html", {"#PageN1"}}}},
      {"", false, {{"rep.html", {"#PageN3", "#PageN1", "#PageN2"}}}},
  };
  for (const auto &c : cases) {
    QDir(dir.filePath("rep.files")).removeRecursively();
    filter.SetMultipage(c.multipage);
    filter.PageRange = c.range;
    ASSERT_TRUE(report.PreviewPages()->ExportTo(&filter)) << report.Errors().Text().toStdString();
    EXPECT_EQ(QFile::exists(dir.filePath("rep.files/3.html")), c.multipage && c.links.size() == 3) << c.range;
    for (const auto &[file, links] : c.links)
      EXPECT_EQ(Strings(Parse(dir.filePath(file))["links"]).join(' ').toStdString(), links.join(' ').toStdString())
          << c.range << " " << file.toStdString();
  }
}

// A page with nothing to show still has its anchor in one document, at the
// place where its page would be: links to it and to the pages after it land
// where their pages are.
TEST_F(HTMLExportTest, EveryPageOfOneDocumentHasItsAnchorEvenAnEmptyOne) {
  AddText(NewPage(), 0, "one")->SetURL("@3");
  NewPage();
  AddText(NewPage(), 0, "three")->SetURL("@2");
  NewPage();
  Export();
  EXPECT_EQ(Strings(Parse(dir.filePath("rep.html"))["links"]), (QStringList{"#PageN3", "#PageN2"}));
  const std::string html = qlx::test::ReadFile(dir.filePath("rep.html"));
  std::vector<size_t> at;
  for (const char *part : {"PageN1", "one", "PageN2", "PageN3", "three", "PageN4"})
    at.push_back(html.find(std::string("<a name=\"") + part + "\"></a>") != std::string::npos
                     ? html.find(std::string("<a name=\"") + part + "\"></a>")
                     : html.find(std::string(">") + part + "</a>"));
  for (size_t i = 0; i < at.size(); ++i)
    EXPECT_NE(at[i], std::string::npos) << i;
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  EXPECT_EQ(html.find("PageN5"), std::string::npos);
}

TEST_F(HTMLExportTest, TheNavigatorStepsOnFromATypedPageNumber) {
  if (!qlx::test::HaveTool("node"))
    GTEST_SKIP() << "node is not installed";
  filter.SetMultipage(true);
  filter.SetNavigator(true);
  SampleReport();
  Export();
  // The navigator's script with the frames and form it works on stood in:
  // page 2 is shown, "1" typed into the page box, then Next pressed.
  const char *const script = R"JS(
const html = require('fs').readFileSync(process.argv[1], 'utf8');
const code = html.match(/<script[^>]*>([\s\S]*?)<\/script>/)[1];
const shown = [];
const form = { PgEdit: { value: '' }, bFirst: {}, bPrev: {}, bNext: {}, bLast: {} };
globalThis.document = { PgForm: form };
globalThis.parent = { qxCurPage: 2, mainFrame: { set location(url) { shown.push(url); } } };
eval(code);
DoPage(form.PgEdit.value = '1');
DoPage(parent.qxCurPage + 1);
console.log(JSON.stringify({ page: parent.qxCurPage, box: String(form.PgEdit.value), shown: shown }));
)JS";
  const auto result = qlx::test::RunTool("node", {"-e", script, dir.filePath("rep.files/nav.html")});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const QJsonObject state = QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).object();
  EXPECT_EQ(state["page"].toInt(), 2) << result.out;
  EXPECT_EQ(state["box"].toString(), "2") << result.out;
  EXPECT_EQ(Strings(state["shown"]), (QStringList{"1.html", "2.html"})) << result.out;
}

TEST_F(HTMLExportTest, RemovedEmptyRowsTakeThePageBreaksAlong) {
  filter.SetEmptyLines(false);
  for (int number = 1; number <= 3; ++number) {
    TqlxReportPage *page = NewPage();
    AddText(page, 0, "Header " + QString::number(number));
    for (int row = 1; row <= 3; ++row)
      AddText(page, 40 * row, "Row " + QString::number(row));
  }
  Export();
  QStringList firstCells;
  for (const QJsonValue &table : Parse(dir.filePath("rep.html"))["tables"].toArray())
    firstCells << Strings(table).value(0);
  EXPECT_EQ(firstCells, (QStringList{"Header 1", "Header 2", "Header 3"}));
}

TEST_F(HTMLExportTest, PicturesBesideTheFileOrWithAbsoluteLinks) {
  struct Case {
    bool sameFolder, absLinks;
    QString fileName, link, file;
  };
  // A file named relative to the working folder still gets links that lead
  // to its pictures from wherever the page is opened.
  const QString relative = QDir::current().relativeFilePath(dir.filePath("rep.html"));
  ASSERT_TRUE(QDir::isRelativePath(relative));
  const Case cases[] = {
      {true, false, dir.filePath("rep.html"), "rep.img0.jpg", "rep.img0.jpg"},
      {false, true, dir.filePath("rep.html"), "file://" + dir.path() + "/rep.files/img0.jpg", "rep.files/img0.jpg"},
      {false, true, relative, "file://" + dir.path() + "/rep.files/img0.jpg", "rep.files/img0.jpg"},
  };
  for (const Case &c : cases) {
    pages.clear();
    filter.SetFileName(c.fileName);
    filter.SetPicsInSameFolder(c.sameFolder);
    filter.SetAbsLinks(c.absLinks);
    Add<TqlxShapeView>(NewPage(), 0, 0, 40, 40)->SetShape(skEllipse);
    Export();
    EXPECT_EQ(Strings(Parse(dir.filePath("rep.html"))["images"]), QStringList{c.link});
    EXPECT_TRUE(QFile::exists(dir.filePath(c.file)));
  }
}

// Pages of other backgrounds in a multi-page export: each page shows its own.
TEST_F(HTMLExportTest, EachPageOfAMultipageExportHasItsOwnBackground) {
  filter.SetMultipage(true);
  filter.SetBackground(true);
  filter.SetUseJpeg(false); // bitmaps keep their colours exactly
  for (TColor color : {clRed, clLime}) {
    TqlxReportPage *page = NewPage();
    auto *background = Add<TqlxMemoView>(page, 0, 0, 100, 100);
    background->SetName("_pagebackground");
    background->SetColor(color);
    AddText(page, 10, "text");
  }
  Export();
  const struct {
    const char *page, *picture;
    QRgb color;
  } cases[] = {{"rep.files/1.html", "rep.files/backgrnd1.bmp", qRgb(255, 0, 0)},
               {"rep.files/2.html", "rep.files/backgrnd2.bmp", qRgb(0, 255, 0)}};
  for (const auto &c : cases) {
    const std::string text = qlx::test::ReadFile(dir.filePath(c.page));
    EXPECT_NE(text.find(std::string("<body background=\"") + (c.picture + 10) + "\""), std::string::npos) << text;
    const QImage image(dir.filePath(c.picture));
    ASSERT_FALSE(image.isNull()) << c.picture;
    EXPECT_EQ(image.pixel(5, 5), c.color) << c.picture;
  }
}

// A text over a picture's lower right corner cuts it: the picture goes into
// the cells above the text, shrunk there with its proportions, so the table
// keeps the rows and columns of the page.
TEST_F(HTMLExportTest, APictureCutByATextOverItFitsItsCells) {
  TqlxReportPage *page = NewPage();
  AddText(page, 0, "caption");
  Add<TqlxShapeView>(page, 0, 20, 60, 60)->SetShape(skEllipse);
  Add<TqlxMemoView>(page, 30, 60, 100, 40)->SetText("stamp");
  Export();
  EXPECT_EQ(Strings(Parse(dir.filePath("rep.html"))["images"]), QStringList{"rep.files/img0.jpg"});
  // Cells of 60 by 39 pixels (40 / 1.03) hold the 61-pixel picture.
  const std::string text = qlx::test::ReadFile(dir.filePath("rep.html"));
  EXPECT_NE(text.find("<img src=\"rep.files/img0.jpg\" width=\"39\" height=\"39\" alt=\"\">"), std::string::npos)
      << text;
}

// A turned text is a picture whatever the pictures' setting, so the folder
// it goes into is there also when no other picture is exported.
TEST_F(HTMLExportTest, ATurnedTextIsAPictureAlsoWithoutPictures) {
  filter.SetExportPictures(false);
  TqlxReportPage *page = NewPage();
  AddText(page, 0, "Turned")->SetRotation(90);
  Add<TqlxShapeView>(page, 0, 30, 40, 40)->SetShape(skEllipse);
  Export();
  EXPECT_EQ(Strings(Parse(dir.filePath("rep.html"))["images"]), QStringList{"rep.files/img0.jpg"});
  EXPECT_TRUE(QFile::exists(dir.filePath("rep.files/img0.jpg")));
  EXPECT_FALSE(QFile::exists(dir.filePath("rep.files/img1.jpg")));
}

// A file in the place of the pictures' folder stops the export at its start
// with one error, instead of one for every picture and page after the pages
// were laid out, and nothing is written.
TEST_F(HTMLExportTest, AFileInThePlaceOfThePicturesFolderStopsTheExport) {
  QFile blocker(dir.filePath("rep.files"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  SampleReport();
  for (const bool multipage : {false, true}) {
    report.Errors().Clear();
    filter.SetMultipage(multipage);
    EXPECT_FALSE(qlx::test::ExportPages(filter, pages)) << multipage;
    EXPECT_EQ(report.Errors().Text().trimmed(), "Cannot create folder \"" + dir.filePath("rep.files") + "\". Is a file");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"rep.files"});
  }
}

// The pictures' folder is made with the first picture: an export of texts
// alone leaves no empty folder beside its file.
TEST_F(HTMLExportTest, TextsAloneLeaveNoPicturesFolder) {
  AddText(NewPage(), 0, "Only text");
  Export();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"rep.html"});
}

TEST_F(HTMLExportTest, StylesDeclareFontsFramesAndEmptyCells) {
  TqlxReportPage *page = NewPage();
  TqlxMemoView *styled = AddText(page, 0, "styled");
  styled->Font()->SetStyle({fsBold, fsUnderline, fsStrikeOut});
  styled->Font()->SetName("Evil\"</style><script>x()</script>");
  styled->Frame()->SetTyp({ftLeft, ftBottom});
  styled->Frame()->SetWidth(2);
  AddText(page, 20, "  ");
  Export();
  const std::string html = qlx::test::ReadFile(dir.filePath("rep.html"));
  EXPECT_NE(html.find(" font-weight: bold; font-style: normal; text-decoration: underline line-through;"),
            std::string::npos);
  EXPECT_NE(html.find(" border-left-width: 2px; border-right-width: 0px; border-top-width: 0px; "
                      "border-bottom-width: 2px;"),
            std::string::npos);
  EXPECT_NE(html.find(" style=\"font-size:1px\">&nbsp;</td>"), std::string::npos);
  const QJsonObject parsed = Parse(dir.filePath("rep.html"));
  EXPECT_EQ(parsed["scripts"].toInt(), 0);
  EXPECT_EQ(Strings(parsed["cells"]), QStringList{"styled"});
}

// A font's height is its em when negative and its character cell when
// positive (the em is then smaller, by the face's leading): either way the
// page declares a positive pixel size near the height.
TEST_F(HTMLExportTest, FontSizesArePositivePixelsForEitherKindOfHeight) {
  const struct {
    int height, fewest, most;
  } cases[] = {{-20, 20, 20}, {-13, 13, 13}, {20, 15, 20}, {40, 30, 40}};
  for (const auto &c : cases) {
    pages.clear();
    TqlxMemoView *text = AddText(NewPage(), 0, "sized");
    text->Font()->SetName("Arial");
    text->Font()->SetHeight(c.height);
    Export();
    const std::string html = qlx::test::ReadFile(dir.filePath("rep.html"));
    const std::size_t at = html.find(" font-size: ");
    ASSERT_NE(at, std::string::npos);
    const int pixels = std::atoi(html.c_str() + at + 12);
    EXPECT_EQ(html.substr(html.find_first_not_of("-0123456789", at + 12), 3), "px;") << c.height;
    EXPECT_GE(pixels, c.fewest) << c.height;
    EXPECT_LE(pixels, c.most) << c.height;
  }
}

// The preview draws a frame or line thinner than a pixel as one pixel; a
// border of 0px would leave it out of the page.
TEST_F(HTMLExportTest, ThinFramesAndLinesKeepAPixel) {
  const struct {
    double width;
    const char *declared;
  } cases[] = {{0.1, "1px"}, {0.5, "1px"}, {1, "1px"}, {3, "3px"}};
  for (const auto &c : cases) {
    pages.clear();
    TqlxReportPage *page = NewPage();
    TqlxMemoView *framed = AddText(page, 0, "framed");
    framed->Frame()->SetTyp({ftLeft, ftBottom});
    framed->Frame()->SetWidth(c.width);
    Add<TqlxLineView>(page, 0, 40, 200, 0)->Frame()->SetWidth(c.width);
    Export();
    const std::string html = qlx::test::ReadFile(dir.filePath("rep.html"));
    const std::string width = c.declared;
    EXPECT_NE(html.find(" border-left-width: " + width + "; border-right-width: 0px; border-top-width: 0px; "
                        "border-bottom-width: " + width + ";"),
              std::string::npos)
        << c.width;
    EXPECT_NE(html.find(" border-left-width: 0px; border-right-width: 0px; border-top-width: " + width +
                        "; border-bottom-width: 0px;"),
              std::string::npos)
        << c.width;
  }
}

TEST(HTMLExport, GifAndJpegExcludeEachOther) {
  TqlxHTMLExport filter(TqlxCustomExportFilter::Unregistered{});
  EXPECT_TRUE(filter.UseJpeg());
  filter.SetUseGif(true);
  EXPECT_FALSE(filter.UseJpeg());
  filter.SetUseJpeg(true);
  EXPECT_FALSE(filter.UseGif());
}

} // namespace
