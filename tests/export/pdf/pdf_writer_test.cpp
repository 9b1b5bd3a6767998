// The PDF writer checked by independent tools: structure, information,
// outlines, security, fonts and text.
#include "export/pdf/pdf_page.h"
#include "export/pdf/pdf_test_support.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/font_program.h"
#include "platform/graphics/text_shaping.h"
#include "report/document/custom_preview_pages.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/shape_view.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace qlx::test;

namespace {

bool WriterHas(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

std::string Info(const QString &path, const QString &password = {}) {
  QStringList arguments;
  if (!password.isEmpty())
    arguments << "-upw" << password;
  return RunTool("pdfinfo", arguments << path).out;
}

TEST(PdfWriter, DocumentStructureAndInformationAsSet) {
  QLX_NEED_PDF_TOOLS();
  ScratchDir dir;
  TqlxPDFFile file(false, {});
  file.Title = "Račun za ožujak";
  file.Author = "Ана";
  file.Subject = "Θέμα";
  file.Keywords = "one, two";
  file.Creator = "Creator app";
  file.Producer = "Producer lib";
  auto memo = MakeMemo("Hello", 10, 10);
  const std::string pdf = SavePdf(file, {{memo.get()}, {}}, dir.File("a.pdf"));
  EXPECT_EQ(QpdfProblems(dir.File("a.pdf")), "");
  const std::string info = Info(dir.File("a.pdf"));
  for (const char *line : {"Title:           Račun za ožujak", "Author:          Ана", "Subject:         Θέμα",
                           "Keywords:        one, two", "Creator:         Creator app",
                           "Producer:        Producer lib", "Pages:           2", "PDF version:     1.5",
                           "Page size:       595.5 x 842.25 pts"})
    EXPECT_TRUE(WriterHas(info, line)) << line << "\n" << info;
  // Readers find the information only under /Info.
  EXPECT_TRUE(WriterHas(pdf, "/Info 2 0 R"));
  // An unprotected document carries its identifier twice and no encryption.
  const QString id = file.DocumentID();
  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(id).hasMatch()) << id.toStdString();
  EXPECT_TRUE(WriterHas(pdf, "/ID [<" + id.toStdString() + "><" + id.toStdString() + ">]"));
  EXPECT_FALSE(WriterHas(pdf, "/Encrypt"));
  // Every cross-reference entry is 20 bytes, the first the free entry.
  const std::size_t xref = pdf.find("xref\r\n");
  ASSERT_NE(xref, std::string::npos);
  EXPECT_EQ(pdf.substr(pdf.find("\r\n", xref + 6) + 2, 20), "0000000000 65535 f\r\n");
}

TEST(PdfWriter, VectorObjects) {
  TqlxPDFFile file(false, {});
  TqlxPDFPage &page = *file.AddPage(nullptr);
  TqlxShapeView empty(nullptr), filled(nullptr);
  empty.SetBounds(0, 0, 40, 20);
  empty.SetColor(clNone);
  filled.SetBounds(0, 0, 40, 20);
  filled.SetColor(0x0000FF);
  page.AddObject(&empty);
  EXPECT_TRUE(page.Content().endsWith("re\r\nS\r\n")) << page.Content().toStdString();
  page.AddObject(&filled);
  EXPECT_TRUE(page.Content().endsWith("1.00 0.00 0.00 rg\r\n0.00 827.25 \r\n30.00 15.00 re\r\nB\r\n"))
      << page.Content().toStdString();

  // An arrow head longer than its line ends at the line's other end.
  TqlxLineView line(nullptr);
  line.SetBounds(0, 0, 8, 0);
  line.SetArrowEnd(true);
  line.SetArrowLength(100);
  line.SetArrowWidth(4);
  TqlxPDFPage &second = *file.AddPage(nullptr);
  second.AddObject(&line);
  EXPECT_TRUE(second.Content().contains("0.00 839.25 m\r\n6.00 842.25 l\r\n0.00 845.25 l"))
      << second.Content().toStdString();
}

// A line that is not diagonal is drawn straight along its longer side, as
// the preview draws it, whatever height or width it also has.
TEST(PdfWriter, StraightLineWithBothSizesRunsAlongItsLongerSide) {
  struct Case {
    double width, height;
    const char *path;
  } cases[] = {{150, 60, "7.50 834.75 m\r\n120.00 834.75 l\r\n"},
               {40, 90, "7.50 834.75 m\r\n7.50 767.25 l\r\n"},
               {60, 60, "7.50 834.75 m\r\n7.50 789.75 l\r\n"}};
  for (const Case &c : cases) {
    TqlxPDFFile file(false, {});
    TqlxPDFPage &page = *file.AddPage(nullptr);
    TqlxLineView line(nullptr);
    line.SetBounds(10, 10, c.width, c.height);
    page.AddObject(&line);
    EXPECT_TRUE(page.Content().contains(c.path)) << c.width << " x " << c.height << "\n"
                                                  << page.Content().toStdString();
  }
}

// A two-level outline: "Chapter" (page 0) with "Section" (page 1), then "Other" (page 2).
class TestOutline : public TqlxCustomOutline {
public:
  TestOutline() : TqlxCustomOutline(nullptr) {}
  struct Item {
    QString text;
    int page, top;
    std::vector<Item> children;
  };
  std::vector<Item> root{{"Chapter", 0, 100, {{"Section", 1, 0, {}}}}, {"Other", 2, 0, {}}};
  std::vector<Item *> path;
  std::vector<Item> &Level() { return path.empty() ? root : path.back()->children; }
  int ItemCount() override { return int(Level().size()); }
  void AddItem(const QString &, int) override {}
  void EnterItem(int index) override { path.push_back(&Level()[std::size_t(index)]); }
  void LevelRoot() override { path.clear(); }
  void LevelUp() override { path.pop_back(); }
  void ReadItem(int index, QString &text, int &page, int &top) override {
    const Item &item = Level()[std::size_t(index)];
    text = item.text, page = item.page, top = item.top;
  }
  void ShiftItemsFrom(TqlxXMLItem *, int) override {}
  TqlxXMLItem *LastItemMark() override { return nullptr; }
  TqlxOutlineMark NextItemMark() override { return {}; }
  void MoveItemsFrom(const TqlxOutlineMark &, int) override {}
};

TEST(PdfWriter, OutlineHoldsTheItemsOfExportedPagesOnly) {
  QLX_NEED_PDF_TOOLS();
  ScratchDir dir;
  TestOutline source;
  struct Case {
    bool outline;
    QString range;
    std::vector<std::string> titles;
    int count;
  } cases[] = {{true, "", {"Chapter", "Section", "Other"}, 3},
               {true, "1,3", {"Chapter", "Other"}, 2},
               {true, "2", {}, 0},
               {false, "", {}, 0}};
  for (const Case &c : cases) {
    TqlxPDFFile file(false, {});
    file.Outline = c.outline;
    file.OutlineSource = &source;
    file.PageRangeText = c.range;
    file.PageCount = 3;
    const int pages = c.range.isEmpty() ? 3 : int(c.range.count(',')) + 1;
    const std::string pdf = SavePdf(file, std::vector<std::vector<TqlxView *>>(std::size_t(pages)), dir.File("o.pdf"));
    EXPECT_EQ(QpdfProblems(dir.File("o.pdf")), "") << c.range.toStdString();
    const std::string json = RunTool("qpdf", {"--json", "--json-key=outlines", dir.File("o.pdf")}).out;
    for (const char *title : {"Chapter", "Section", "Other"}) {
      const bool expected = std::find(c.titles.begin(), c.titles.end(), title) != c.titles.end();
      EXPECT_EQ(WriterHas(json, std::string("\"title\": \"") + title + "\""), expected) << title << c.range.toStdString();
    }
    EXPECT_EQ(WriterHas(pdf, "/PageMode /UseOutlines"), c.count > 0);
    if (c.count > 0) {
      EXPECT_TRUE(WriterHas(pdf, "3 0 obj\r\n<<\r\n/Count " + std::to_string(c.count) + "\r\n")) << c.range.toStdString();
    }
  }
}

// The title and the 1-based document page of every outline item of a file,
// as qpdf reads them.
std::map<std::string, int> OutlineDestinations(const QString &path) {
  const std::string json = RunTool("qpdf", {"--json", "--json-key=outlines", path}).out;
  std::map<std::string, int> found;
  std::function<void(const QJsonArray &)> walk = [&](const QJsonArray &items) {
    for (const QJsonValue &item : items) {
      found[item["title"].toString().toStdString()] = item["destpageposfrom1"].toInt();
      walk(item["kids"].toArray());
    }
  };
  walk(QJsonDocument::fromJson(QByteArray::fromStdString(json))["outlines"].toArray());
  return found;
}

// The preview exports the pages of a range in the document's order, each once,
// whatever order the range names them in: an outline item leads to the page of
// its own item there.
TEST(PdfWriter, OutlineItemsLeadToTheirPagesWhateverTheRangeOrder) {
  QLX_NEED_PDF_TOOLS();
  ScratchDir dir;
  TestOutline source;
  const struct {
    QString range;
    std::map<std::string, int> destinations;
  } cases[] = {{"1,3", {{"Chapter", 1}, {"Other", 2}}},
               {"3,1", {{"Chapter", 1}, {"Other", 2}}},
               {"1,1,3", {{"Chapter", 1}, {"Other", 2}}},
               {"2-3,1", {{"Chapter", 1}, {"Section", 2}, {"Other", 3}}}};
  for (const auto &c : cases) {
    TqlxPDFFile file(false, {});
    file.Outline = true;
    file.OutlineSource = &source;
    file.PageRangeText = c.range;
    file.PageCount = 3;
    SavePdf(file, std::vector<std::vector<TqlxView *>>(c.destinations.size()), dir.File("o.pdf"));
    EXPECT_EQ(QpdfProblems(dir.File("o.pdf")), "") << c.range.toStdString();
    EXPECT_EQ(OutlineDestinations(dir.File("o.pdf")), c.destinations) << c.range.toStdString();
  }
}

TEST(PdfWriter, ProtectionWithPasswordsAndPermissions) {
  QLX_NEED_PDF_TOOLS();
  ScratchDir dir;
  struct Case {
    QString owner, user;
    TqlxPDFEncBits flags;
    int p;
    const char *print, *modify, *extract, *annotate;
  } cases[] = {
      {"owner", "user", AllPdfPermissions(), -4, "allowed", "allowed", "allowed", "allowed"},
      {"owner", "", {ePrint, eCopy}, -44, "allowed", "not allowed", "allowed", "not allowed"},
      {"", "€üser", {}, -64, "not allowed", "not allowed", "not allowed", "not allowed"},
  };
  for (const Case &c : cases) {
    TqlxPDFFile file(false, {});
    file.Protected = true;
    file.OwnerPassword = c.owner;
    file.UserPassword = c.user;
    file.Title = "Ključ Ж";
    file.SetProtectionFlags(c.flags);
    file.NewDocumentID();
    auto memo = MakeMemo("Secret text", 10, 10);
    const QString path = dir.File("s.pdf");
    const std::string pdf = SavePdf(file, {{memo.get()}}, path);
    EXPECT_TRUE(WriterHas(pdf, "/P " + std::to_string(c.p) + "\r\n"));
    const QString opener = c.user.isEmpty() ? QString() : c.user;
    const std::string encryption = RunTool("qpdf", {"--show-encryption", "--password=" + opener, path}).out;
    EXPECT_TRUE(WriterHas(encryption, "R = 3")) << encryption;
    EXPECT_TRUE(WriterHas(encryption, "P = " + std::to_string(c.p))) << encryption;
    EXPECT_TRUE(WriterHas(encryption, "print high resolution: " + std::string(c.print))) << encryption;
    EXPECT_TRUE(WriterHas(encryption, "modify other: " + std::string(c.modify))) << encryption;
    EXPECT_TRUE(WriterHas(encryption, "extract for any purpose: " + std::string(c.extract))) << encryption;
    EXPECT_TRUE(WriterHas(encryption, "modify annotations: " + std::string(c.annotate))) << encryption;
    // Both passwords open the file; the owner password (or the user's, when
    // there is no owner password) gives full rights.
    const QString owner = c.owner.isEmpty() ? c.user : c.owner;
    EXPECT_EQ(QpdfProblems(path, opener), "");
    EXPECT_TRUE(WriterHas(RunTool("qpdf", {"--show-encryption", "--password=" + owner, path}).out, "owner password"))
        << owner.toStdString();
    if (!c.user.isEmpty()) {
      EXPECT_NE(RunTool("qpdf", {"--check", "--password=wrong", path}).exitCode, 0);
    }
    // Decrypted, the file is sound and its texts kept their letters.
    ASSERT_EQ(RunTool("qpdf", {"--decrypt", "--password=" + owner, path, dir.File("d.pdf")}).exitCode, 0);
    EXPECT_EQ(QpdfProblems(dir.File("d.pdf")), "");
    EXPECT_TRUE(WriterHas(Info(dir.File("d.pdf")), "Title:           Ključ Ж")) << Info(dir.File("d.pdf"));
    EXPECT_TRUE(WriterHas(RunTool("pdftotext", {dir.File("d.pdf"), "-"}).out, "Secret text"));
  }
}

TEST(PdfSecurity, PasswordsArePaddedOrCutToThirtyTwoBytes) {
  const QByteArray padding = QByteArray::fromHex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A");
  EXPECT_EQ(PadPassword(""), padding);
  EXPECT_EQ(PadPassword("abc"), "abc" + padding.left(29));
  const QByteArray longer(40, 'x');
  EXPECT_EQ(PadPassword(longer), longer.left(32));
  // The handler reads passwords in its own encoding, not the system code page.
  EXPECT_EQ(PdfPasswordBytes("€•ü"), QByteArray("\xA0\x80\xFC"));
}

TEST(PdfWriter, FontsAreListedOnceAndEmbeddedWhenAsked) {
  QLX_NEED_PDF_TOOLS();
  ScratchDir dir;
  for (bool embedded : {false, true}) {
    TqlxPDFFile file(false, {});
    file.EmbeddedFonts = embedded;
    auto a = MakeMemo("Bold one", 10, 10), b = MakeMemo("Bold two", 10, 40), c = MakeMemo("Regular", 10, 70);
    a->Font()->SetStyle({fsBold});
    b->Font()->SetStyle({fsBold});
    auto italic = MakeMemo("Italic", 10, 100, 300, 20, "Times New Roman");
    italic->Font()->SetStyle({fsItalic});
    const std::string pdf = SavePdf(file, {{a.get(), b.get(), c.get()}, {italic.get()}}, dir.File("f.pdf"));
    EXPECT_EQ(QpdfProblems(dir.File("f.pdf")), "");
    const std::string fonts = RunTool("pdffonts", {dir.File("f.pdf")}).out;
    const QStringList rows = QString::fromStdString(fonts).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(rows.size(), 3) << fonts;
    for (const QString &row : rows)
      EXPECT_EQ(row.simplified().section(' ', -5, -5) == "yes", embedded) << row.toStdString();
    EXPECT_TRUE(WriterHas(fonts, "Arial,Bold")) << fonts;
    EXPECT_TRUE(WriterHas(fonts, "Times New Roman,Italic")) << fonts;
    EXPECT_EQ(WriterHas(pdf, "/FontFile2"), embedded);
    // The italic angle is written in degrees.
    EXPECT_TRUE(QString::fromStdString(pdf).contains(QRegularExpression("/ItalicAngle -1[0-9]")));
  }
}

// Font names holding the delimiters of PDF syntax, and an East Asian font
// whose entries are strings, in plain and protected files.
TEST(PdfWriter, FontEntriesReadBackWithAnyNameAndInProtectedFiles) {
  QLX_NEED_PDF_TOOLS();
  ScratchDir dir;
  const QString oddName = QString::fromUtf8("My/Font [1] {x} <a> %#(b) Ł");
  for (bool isProtected : {false, true}) {
    TqlxPDFFile file(false, {});
    if (isProtected) {
      file.Protected = true;
      file.OwnerPassword = "owner";
    }
    file.NewDocumentID();
    auto odd = MakeMemo("Odd", 10, 10, 300, 20, oddName);
    auto eastAsian = MakeMemo("Tokyo", 10, 40, 300, 20, "Arial", 128);
    const QString path = dir.File("n.pdf");
    SavePdf(file, {{odd.get(), eastAsian.get()}}, path);
    EXPECT_EQ(QpdfProblems(path), "") << isProtected;
    const std::string fonts = RunTool("pdffonts", {path}).out;
    EXPECT_TRUE(WriterHas(fonts, oddName.toStdString() + " ")) << fonts;
    EXPECT_TRUE(WriterHas(fonts, "TrueType ")) << fonts;
    EXPECT_TRUE(WriterHas(fonts, "CID TrueType")) << fonts;
    // The collection the East Asian font names reads back as written.
    ASSERT_EQ(RunTool("qpdf", {"--decrypt", "--qdf", "--object-streams=disable", path, dir.File("d.pdf")}).exitCode, 0);
    const std::string decrypted = ReadFile(dir.File("d.pdf"));
    EXPECT_TRUE(QString::fromStdString(decrypted).contains(QRegularExpression(R"(/Registry\s*\(Adobe\))")))
        << isProtected;
    EXPECT_TRUE(QString::fromStdString(decrypted).contains(QRegularExpression(R"(/Ordering\s*\(Japan1\))")))
        << isProtected;
  }
}

TEST(PdfWriter, TextOfEveryCharacterSetReadsBack) {
  QLX_NEED_PDF_TOOLS();
  ScratchDir dir;
  struct Case {
    QString text;
    int charset;
  } cases[] = {{"Plain western café", 0},       {"Čćžšđ Łódź Győr", 238},   {"Съешь же ещё", 204},
               {"Καλημέρα κόσμε", 161},          {"Default set naïve", 1},   {"Türkçe ğüşıöç", 162}};
  std::vector<std::unique_ptr<TqlxView>> memos;
  std::vector<TqlxView *> objects;
  double top = 10;
  for (const Case &c : cases) {
    memos.push_back(MakeMemo(c.text, 20, top, 400, 20, "Arial", c.charset));
    objects.push_back(memos.back().get());
    top += 30;
  }
  for (bool embedded : {false, true}) {
    TqlxPDFFile file(false, {});
    file.EmbeddedFonts = embedded;
    const std::string pdf = SavePdf(file, {objects}, dir.File("t.pdf"));
    EXPECT_EQ(QpdfProblems(dir.File("t.pdf")), "");
    const std::string text = RunTool("pdftotext", {"-layout", dir.File("t.pdf"), "-"}).out;
    for (const Case &c : cases)
      EXPECT_TRUE(WriterHas(text, c.text.toStdString())) << c.text.toStdString() << "\n" << text;
  }
}

// Text beyond the font's code page is written as glyphs of Type0 fonts with a
// subset embedded and a map back to the text.
TEST(PdfWriter, TextBeyondTheCodePageReadsBack) {
  QLX_NEED_PDF_TOOLS();
  ScratchDir dir;
  const QString text = QString::fromUtf8("Ђорђе, Łódź");
  const QString tea = QString::fromUtf8("Žuti čaj");
  for (bool isProtected : {false, true}) {
    TqlxPDFFile file(false, {});
    file.Compressed = false;
    if (isProtected) {
      file.Protected = true;
      file.OwnerPassword = "owner";
    }
    file.NewDocumentID();
    auto beyond = MakeMemo(text, 20, 10, 500, 20, "Arial", 1);
    auto western = MakeMemo(tea, 20, 40, 500, 20, "Arial", 0);
    auto fits = MakeMemo("Plain text", 20, 70, 500, 20, "Arial", 1);
    const QString path = dir.File("u.pdf");
    const std::string pdf = SavePdf(file, {{beyond.get(), western.get(), fits.get()}}, path);
    EXPECT_EQ(QpdfProblems(path), "") << isProtected;
    const std::string extracted = RunTool("pdftotext", {path, "-"}).out;
    EXPECT_TRUE(WriterHas(extracted, text.toStdString())) << extracted;
    EXPECT_TRUE(WriterHas(extracted, tea.toStdString())) << extracted;
    EXPECT_TRUE(WriterHas(extracted, "Plain text")) << extracted;
    const std::string fonts = RunTool("pdffonts", {path}).out;
    EXPECT_TRUE(WriterHas(fonts, "CID TrueType")) << fonts;
    EXPECT_TRUE(WriterHas(fonts, "Identity-H")) << fonts;
    // Text that fits its code page is still written in its bytes.
    if (!isProtected) {
      EXPECT_TRUE(WriterHas(pdf, "<506C61696E2074657874> Tj")) << "Plain text";
    }
  }
}

// The dark pixels of a document's first page drawn in grey at 150 dpi.
int DarkPixels(const QString &pdf) {
  RunTool("pdftoppm", {"-r", "150", "-gray", "-singlefile", pdf, pdf});
  const QImage page(pdf + ".pgm");
  int dark = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      dark += qGray(page.pixel(x, y)) < 128;
  return dark;
}

// A character no installed font has (here one no font can have) does not
// vanish: its font's missing-glyph box stands in its place, and the text reads
// back with the replacement character there.
TEST(PdfWriter, ACharacterNoFontHasShowsTheMissingGlyphBox) {
  QLX_NEED_PDF_TOOLS();
  ScratchDir dir;
  const struct {
    const char *name;
    QString text;
  } cases[] = {{"missing", QString::fromUtf8("Ђуро \u0378 end")}, {"without", QString::fromUtf8("Ђуро  end")}};
  int dark[2] = {};
  for (int i = 0; i < 2; ++i) {
    TqlxPDFFile file(false, {});
    file.Compressed = false;
    auto memo = MakeMemo(cases[i].text, 20, 10, 500, 20, "Arial", 1);
    const QString path = dir.File(QString::fromLatin1(cases[i].name) + ".pdf");
    SavePdf(file, {{memo.get()}}, path);
    EXPECT_EQ(QpdfProblems(path), "") << cases[i].name;
    dark[i] = DarkPixels(path);
    if (i == 0) {
      const std::string extracted = RunTool("pdftotext", {path, "-"}).out;
      EXPECT_TRUE(WriterHas(extracted, "Ђуро \xEF\xBF\xBD end")) << extracted;
    }
  }
  // The box's outline is drawn.
  EXPECT_GT(dark[0], dark[1] + 10) << dark[0] << " against " << dark[1];
}

// A font of a national character set is written in its code page's bytes,
// whose glyphs a reader finds by the names of the font's Differences: text in
// such a font, left unembedded, is drawn (by a reader substituting an
// installed font) and reads back. The single letters are those whose names a
// substituting reader may not find (each alone, so that a lost one draws nothing).
TEST(PdfWriter, NationalCharacterSetTextIsDrawnWithoutEmbeddedFonts) {
  QLX_NEED_PDF_TOOLS();
  if (!HaveTool("pdftoppm"))
    GTEST_SKIP() << "pdftoppm is not installed";
  ScratchDir dir;
  const struct {
    int charset;
    QString text;
  } cases[] = {{161, QString::fromUtf8("Ελληνικά")}, {204, QString::fromUtf8("Жёлтый")},
               {238, QString::fromUtf8("Łąćęńśźż")},   {162, QString::fromUtf8("ğışİŞ")},
               {186, QString::fromUtf8("ąčęėįšųūž")},  {161, QString::fromUtf8("Δ")},
               {161, QString::fromUtf8("Ω")},          {161, QString::fromUtf8("μ")},
               {161, QString::fromUtf8("ς")},          {186, QString::fromUtf8("Ģ")},
               {186, QString::fromUtf8("ķ")},          {186, QString::fromUtf8("Ļ")},
               {186, QString::fromUtf8("ņ")},          {186, QString::fromUtf8("Ŗ")},
               {238, QString::fromUtf8("Ţ")},          {238, QString::fromUtf8("ţ")}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto &c = cases[i];
    TqlxPDFFile file(false, {});
    auto memo = MakeMemo(c.text, 20, 10, 500, 20, "Arial", c.charset);
    const QString path = dir.File(QString::number(i) + ".pdf");
    SavePdf(file, {{memo.get()}}, path);
    EXPECT_EQ(QpdfProblems(path), "") << c.text.toStdString();
    EXPECT_TRUE(WriterHas(RunTool("pdftotext", {path, "-"}).out, c.text.toStdString())) << c.text.toStdString();
    // Every letter lies in the code page's upper half: blank unless they are found.
    EXPECT_GT(DarkPixels(path), 20 * c.text.size()) << c.text.toStdString();
  }
}

// A character that the text's face lacks and another installed face has (a
// star, a mathematical letter beyond the 16-bit range) is drawn in that face,
// as the canvas draws it, and reads back as itself.
TEST(PdfWriter, ACharacterItsFaceLacksIsDrawnInAFaceThatHasIt) {
  QLX_NEED_PDF_TOOLS();
  ScratchDir dir;
  const TFontFace &arial = GetFontFace("Arial", -16, {});
  for (const char32_t c : {U'\u2605', U'\U0001D400'}) {
    if (arial.Glyph(c) != 0 || FallbackFace(arial, c) == &arial)
      GTEST_SKIP() << "no installed face stands in for U+" << std::hex << unsigned(c);
    const QString character = QString::fromUcs4(&c, 1);
    TqlxPDFFile file(false, {});
    auto memo = MakeMemo("Mark " + character + " here", 20, 10, 500, 20, "Arial", 1);
    const QString path = dir.File(QString::number(unsigned(c), 16) + ".pdf");
    SavePdf(file, {{memo.get()}}, path);
    EXPECT_EQ(QpdfProblems(path), "");
    const std::string extracted = RunTool("pdftotext", {path, "-"}).out;
    EXPECT_TRUE(WriterHas(extracted, ("Mark " + character + " here").toStdString())) << extracted;
  }
}

// Text in a font of its own character set that the font's face cannot show
// (Arabic letters here, where Arial stands for a face without them) is drawn in
// the installed face the canvas draws it in, not as code page bytes of a font
// that has no glyphs for them.
TEST(PdfWriter, CharacterSetTextItsFaceLacksIsDrawnInAFaceThatHasIt) {
  QLX_NEED_PDF_TOOLS();
  const QString text = QString::fromUtf8("مرحبا");
  const TFontFace &arial = GetFontFace("Arial", -16, {});
  const char32_t letter = text.toUcs4().front();
  if (arial.Glyph(letter) != 0 || FallbackFace(arial, letter) == &arial)
    GTEST_SKIP() << "Arial's face has Arabic letters, or no installed face has them";
  ScratchDir dir;
  TqlxPDFFile file(false, {});
  auto memo = MakeMemo(text, 20, 10, 500, 20, "Arial", 178);
  const QString path = dir.File("a.pdf");
  const std::string pdf = SavePdf(file, {{memo.get()}}, path);
  EXPECT_EQ(QpdfProblems(path), "");
  const std::string fonts = RunTool("pdffonts", {path}).out;
  EXPECT_TRUE(WriterHas(fonts, "CID TrueType")) << fonts;
  EXPECT_TRUE(WriterHas(RunTool("pdftotext", {path, "-"}).out, text.toStdString()));
}

// Text beyond the code page in a face with compact (CFF) outlines names its
// glyphs by their ids in that face: the glyphs go into the file, so that a
// reader without the face draws them and not whatever its own font has there.
TEST(PdfWriter, GlyphsOfAFaceWithCompactOutlinesAreEmbedded) {
  QLX_NEED_PDF_TOOLS();
  if (!HaveTool("pdftoppm"))
    GTEST_SKIP() << "pdftoppm is not installed";
  const QString family = "Nimbus Sans";
  if (CompactOutlinesFontFile(GetFontFace(family, -16, {}).Match()).isEmpty())
    GTEST_SKIP() << family.toStdString() << " with compact outlines is not installed";
  ScratchDir dir;
  TqlxPDFFile file(false, {});
  const QString text = QString::fromUtf8("Ελληνικά Жёлтый");
  auto memo = MakeMemo(text, 20, 10, 500, 20, family, 1);
  const QString path = dir.File("c.pdf");
  SavePdf(file, {{memo.get()}}, path);
  EXPECT_EQ(QpdfProblems(path), "");
  const std::string fonts = RunTool("pdffonts", {path}).out;
  EXPECT_TRUE(QString::fromStdString(fonts).contains(QRegularExpression("Nimbus Sans +CID Type 0C +Identity-H +yes yes yes")))
      << fonts;
  // Poppler reads the font program without complaint and finds the text.
  const ToolResult drawn = RunTool("pdftoppm", {"-r", "50", "-singlefile", path, dir.File("c")});
  EXPECT_EQ(drawn.err, "");
  EXPECT_GT(DarkPixels(path), 100);
  EXPECT_TRUE(WriterHas(RunTool("pdftotext", {path, "-"}).out, text.toStdString()));
}

// Asked to embed its fonts, a document embeds a face with compact (CFF)
// outlines too, which a simple TrueType font cannot carry: its text of any
// character set is written as the face's glyphs, and reads back.
TEST(PdfWriter, EmbeddedFontsTakeFacesWithCompactOutlines) {
  QLX_NEED_PDF_TOOLS();
  const QString family = "Nimbus Sans";
  if (CompactOutlinesFontFile(GetFontFace(family, -16, {}).Match()).isEmpty())
    GTEST_SKIP() << family.toStdString() << " with compact outlines is not installed";
  struct TRow {
    QString text;
    int charset;
    TFontStyles style;
  } rows[] = {{"Plain Latin Grüße", 1, {}}, {"Жёлтый цвет", 204, {}}, {"Bold text", 0, {fsBold}}};
  for (bool embedded : {false, true}) {
    SCOPED_TRACE(embedded ? "embedded" : "not embedded");
    ScratchDir dir;
    TqlxPDFFile file(false, {});
    file.EmbeddedFonts = embedded;
    std::vector<std::unique_ptr<TqlxView>> memos;
    std::vector<TqlxView *> views;
    double top = 10;
    for (const TRow &row : rows) {
      memos.push_back(MakeMemo(row.text, 20, top, 500, 20, family, row.charset));
      memos.back()->Font()->SetStyle(row.style);
      views.push_back(memos.back().get());
      top += 30;
    }
    const QString path = dir.File("e.pdf");
    SavePdf(file, {views}, path);
    EXPECT_EQ(QpdfProblems(path), "");
    const std::string fonts = RunTool("pdffonts", {path}).out;
    const QStringList fontRows = QString::fromStdString(fonts).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fontRows.isEmpty()) << fonts;
    for (const QString &row : fontRows)
      EXPECT_EQ(row.simplified().section(' ', -5, -5) == "yes", embedded) << row.toStdString();
    const std::string text = RunTool("pdftotext", {path, "-"}).out;
    for (const TRow &row : rows)
      EXPECT_TRUE(WriterHas(text, row.text.toStdString())) << text;
  }
}

TEST(PdfWriter, SymbolFontsHaveNoEncodingAndTheSymbolicFlag) {
  TqlxPDFFile file(false, {});
  auto memo = MakeMemo("abc", 10, 10, 100, 20, "Symbol", 2);
  ScratchDir dir;
  const std::string pdf = SavePdf(file, {{memo.get()}}, dir.File("y.pdf"));
  EXPECT_TRUE(WriterHas(pdf, "/Flags 4\r\n"));
  EXPECT_FALSE(WriterHas(pdf, "/Encoding"));
}

} // namespace
