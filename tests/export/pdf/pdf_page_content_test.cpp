// The operators a page writes for single objects: text placement rules,
// character sets, images and what produces nothing at all.
#include "export/pdf/pdf_page.h"
#include "export/pdf/pdf_test_support.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/font_face.h"
#include "platform/graphics/picture.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/shape_view.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace qlx::test;

namespace {

QByteArray ContentOf(TqlxView &view, bool background = false) {
  TqlxPDFFile file(false, {});
  file.Background = background;
  TqlxPDFPage &page = *file.AddPage(nullptr);
  page.AddObject(&view);
  return page.Content();
}

TqlxMemoView &Memo(std::unique_ptr<TqlxView> &view) { return static_cast<TqlxMemoView &>(*view); }

TEST(PdfPageContent, TextPlacementRules) {
  auto text = MakeMemo("word", 10, 10);
  // A line of blanks writes no text block.
  Memo(text).Memo()->SetText("   ");
  EXPECT_FALSE(ContentOf(*text).contains("BT"));
  Memo(text).Memo()->SetText("word");

  // Right-aligned text with character spacing 2 moves right by 1.5 points.
  auto xOf = [&](TqlxHAlign align, double spacing) {
    Memo(text).SetHAlign(align);
    Memo(text).SetCharSpacing(spacing);
    const auto match = QRegularExpression("([\\d.]+) [\\d.]+ Td").match(QString::fromLatin1(ContentOf(*text)));
    return match.captured(1).toDouble();
  };
  const double right = xOf(haRight, 0), left = xOf(haLeft, 0);
  EXPECT_NEAR(xOf(haRight, 2) - right, 1.5 - 4 * 2 * 0.75, 0.011); // the wider text starts further left
  EXPECT_DOUBLE_EQ(xOf(haLeft, 2), left);
  Memo(text).SetCharSpacing(0);
  Memo(text).SetHAlign(haLeft);

  // Rotated text turns with a matrix; an underline is drawn only unrotated.
  Memo(text).Font()->SetStyle({fsUnderline});
  Memo(text).SetRotation(90);
  const QByteArray rotated = ContentOf(*text);
  EXPECT_TRUE(rotated.contains("0.00 1.00 -1.00 0.00 ")) << rotated.toStdString();
  EXPECT_FALSE(rotated.contains(" w\r\n"));
  Memo(text).SetRotation(0);
  const QByteArray underlined = ContentOf(*text);
  EXPECT_TRUE(underlined.contains(" Td\r\n"));
  EXPECT_TRUE(underlined.contains("0.80 w\r\n")) << underlined.toStdString();
}

// Joined Arabic letters take the same width whichever way the line is read, so
// a right-aligned or centred line starts at the same place either way.
TEST(PdfPageContent, ReadingDirectionKeepsWhereAnAlignedLineStarts) {
  const QString arabic =
      QString::fromUtf16(u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 12");
  auto text = MakeMemo(arabic, 10, 10, 300, 20, "DejaVu Sans");
  for (const TqlxHAlign align : {haRight, haCenter}) {
    Memo(text).SetHAlign(align);
    auto startOf = [&](bool rightToLeft) {
      Memo(text).SetRTLReading(rightToLeft);
      const QString content = QString::fromLatin1(ContentOf(*text));
      const auto match = QRegularExpression("([\\d.]+) [\\d.]+ T[dm]").match(content);
      EXPECT_TRUE(match.hasMatch()) << content.toStdString();
      return match.captured(1).toDouble();
    };
    EXPECT_NEAR(startOf(true), startOf(false), 0.011) << int(align);
  }
}

// A justified text is written flush to the side it is read from.
TEST(PdfPageContent, JustifiedTextIsWrittenFromTheSideItIsReadFrom) {
  auto text = MakeMemo(QString::fromUtf16(u"\u05E9\u05DC\u05D5\u05DD abc"), 10, 10, 300, 20, "DejaVu Sans");
  auto startOf = [&](TqlxHAlign align, bool rightToLeft) {
    Memo(text).SetHAlign(align);
    Memo(text).SetRTLReading(rightToLeft);
    const QString content = QString::fromLatin1(ContentOf(*text));
    return QRegularExpression("([\\d.]+) [\\d.]+ Td").match(content).captured(1).toDouble();
  };
  EXPECT_DOUBLE_EQ(startOf(haBlock, false), startOf(haLeft, false));
  EXPECT_DOUBLE_EQ(startOf(haBlock, true), startOf(haRight, true));
  EXPECT_GT(startOf(haRight, true), startOf(haLeft, true));
}

// The first line is indented by the paragraph gap only where it starts a
// paragraph: a piece that goes on with a paragraph was wrapped at the full
// width, and indented it would run past its box.
// A font given by its character cell has a negative Size; written as such,
// a reader mirrors the text off the page.
TEST(PdfPageContent, AFontGivenByItsCellIsWrittenAtItsEmsPoints) {
  auto text = MakeMemo("word", 10, 10);
  Memo(text).Font()->SetName("Arial");
  for (const int height : {20, -20, 0}) {
    Memo(text).Font()->SetHeight(height);
    const QByteArray content = ContentOf(*text);
    const auto match = QRegularExpression("/F\\d+ (-?\\d+) Tf").match(QString::fromLatin1(content));
    ASSERT_TRUE(match.hasMatch()) << content.toStdString();
    EXPECT_EQ(match.captured(1).toInt(), FontEmPoints(*Memo(text).Font())) << height;
    EXPECT_GT(match.captured(1).toInt(), 0) << height;
  }
}

TEST(PdfPageContent, OnlyAParagraphsFirstLineIsIndented) {
  auto text = MakeMemo("word", 10, 10);
  auto xOf = [&](double gap, bool continues) {
    Memo(text).SetParagraphGap(gap);
    Memo(text).SetFirstParaBreak(continues);
    const QByteArray content = ContentOf(*text);
    const auto match = QRegularExpression("([\\d.]+) [\\d.]+ Td").match(QString::fromLatin1(content));
    EXPECT_TRUE(match.hasMatch()) << content.toStdString();
    return match.captured(1).toDouble();
  };
  const double plain = xOf(0, false);
  struct TRow {
    double gap;
    bool continues;
    double indent; // points
  };
  for (const TRow &row : {TRow{40, false, 30}, TRow{40, true, 0}, TRow{0, true, 0}}) {
    SCOPED_TRACE(testing::Message() << "gap " << row.gap << ", continues " << row.continues);
    EXPECT_NEAR(xOf(row.gap, row.continues) - plain, row.indent, 0.011);
  }
}

// A tab advances as a blank does on the canvas: it is written as one, in the
// code page's bytes and among the glyphs of text beyond it alike.
TEST(PdfPageContent, TabsAreWrittenAsBlanks) {
  auto western = MakeMemo("a\tb", 10, 10);
  EXPECT_TRUE(ContentOf(*western).contains("<612062> Tj")) << ContentOf(*western).toStdString();
  // Three glyphs of four hexadecimal digits: the blank keeps its place.
  auto beyond = MakeMemo(QString::fromUtf8("Ж\tb"), 10, 10, 300, 20, "Arial", 0);
  const QByteArray content = ContentOf(*beyond);
  const auto glyphs = QRegularExpression("<([0-9A-F]+)> Tj").match(QString::fromLatin1(content));
  ASSERT_TRUE(glyphs.hasMatch()) << content.toStdString();
  EXPECT_EQ(glyphs.captured(1).size(), 12) << content.toStdString();
}

// A text is clipped to its box (grown by the frame) unless it is set not to be.
TEST(PdfPageContent, OnlyAClippedTextIsCutAtItsBox) {
  auto text = MakeMemo("Runs on past its box", 10, 10, 40, 20);
  text->Frame()->SetWidth(2);
  for (const bool clipped : {true, false}) {
    Memo(text).SetClipped(clipped);
    const QByteArray content = ContentOf(*text);
    // From 2 pixels left of and below the box, 2 + 40 + 2 wide and 2 + 20 + 2 high.
    EXPECT_EQ(content.contains("6.00 818.25 33.00 18.00 re\r\nW\r\nn\r\n"), clipped) << content.toStdString();
    EXPECT_EQ(content.contains("W\r\n"), clipped) << content.toStdString();
    EXPECT_TRUE(content.contains(" Tj\r\n")) << clipped;
  }
}

// A clipped text writes no line that lies wholly outside its box: what cannot
// be seen is not found or copied from the document either.
TEST(PdfPageContent, AClippedTextWritesOnlyTheLinesItShows) {
  auto text = MakeMemo("one\ntwo\nthree\nfour", 10, 10, 100, 20);
  struct TRow {
    bool clipped;
    TqlxVAlign align;
    const char *shown; // of one, two, three, four
  };
  // Lines of 15.3 pixels: the second starts inside the 20-pixel box, the third below it.
  for (const TRow &row : {TRow{true, vaTop, "1100"}, TRow{false, vaTop, "1111"}, TRow{true, vaBottom, "0011"},
                          TRow{false, vaBottom, "1111"}}) {
    SCOPED_TRACE(testing::Message() << "clipped " << row.clipped << ", alignment " << row.align);
    Memo(text).SetClipped(row.clipped);
    Memo(text).SetVAlign(row.align);
    const QByteArray content = ContentOf(*text);
    std::string shown;
    for (const char *hex : {"<6F6E65> Tj", "<74776F> Tj", "<7468726565> Tj", "<666F7572> Tj"})
      shown += content.contains(hex) ? '1' : '0';
    EXPECT_EQ(shown, row.shown) << content.toStdString();
  }
}

// A shadow takes its width off the object's box: the frame goes round what is
// left, as on the canvas, for text and for objects drawn as images.
TEST(PdfPageContent, AShadowedFrameGoesRoundTheBoxLeftBesideTheShadow) {
  auto text = MakeMemo("shadowed", 10, 10, 100, 20);
  auto ellipse = std::make_unique<TqlxShapeView>(nullptr);
  ellipse->SetBounds(10, 10, 100, 20);
  ellipse->SetShape(skEllipse);
  for (TqlxView *view : {text.get(), static_cast<TqlxView *>(ellipse.get())}) {
    view->Frame()->SetTyp(TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
    view->Frame()->SetDropShadow(true);
    view->Frame()->SetShadowWidth(4);
    const QByteArray content = ContentOf(*view);
    // Right: 10 + 100 - 4 pixels; bottom: 10 + 20 - 4 pixels below the top of an A4 page.
    EXPECT_TRUE(content.contains("79.50 834.75 l\r\n79.50 822.75 l\r\n7.50 822.75 l")) << content.toStdString();
  }
}

TEST(PdfPageContent, UnderlineAndStrikeOutAreLinesBelowAndThroughTheText) {
  auto text = MakeMemo("word", 10, 10);
  // The heights of the baseline and of each stroked line.
  auto heights = [&](TFontStyles style) {
    Memo(text).Font()->SetStyle(style);
    const QString content = QString::fromLatin1(ContentOf(*text));
    const double baseline = QRegularExpression("[\\d.]+ ([\\d.]+) Td").match(content).captured(1).toDouble();
    std::vector<double> strokes;
    auto it = QRegularExpression("[\\d.]+ ([\\d.]+) m\\r\\n[\\d.]+ [\\d.]+ l\\r\\nS").globalMatch(content);
    while (it.hasNext())
      strokes.push_back(it.next().captured(1).toDouble() - baseline);
    return strokes;
  };
  const double size = Memo(text).Font()->Size();
  const std::vector<double> underline = heights({fsUnderline}), strikeOut = heights({fsStrikeOut});
  ASSERT_EQ(underline.size(), 1u);
  EXPECT_NEAR(underline[0], -0.12 * size, 0.011);
  ASSERT_EQ(strikeOut.size(), 1u);
  EXPECT_GT(strikeOut[0], 0.2 * size);
  EXPECT_LT(strikeOut[0], 0.4 * size);
  EXPECT_EQ(heights({fsUnderline, fsStrikeOut}).size(), 2u);
  EXPECT_TRUE(heights({fsBold}).empty());
}

// A page works out a text font once for the texts after it in the same font:
// each text still writes what it writes on a page of its own.
TEST(PdfPageContent, TextsAfterOneAnotherWriteWhatEachWritesAlone) {
  const struct {
    const char *change;
    void (*apply)(TqlxMemoView &);
  } changes[] = {
      {"none", [](TqlxMemoView &) {}},
      {"size", [](TqlxMemoView &m) { m.Font()->SetSize(14); }},
      {"bold", [](TqlxMemoView &m) { m.Font()->SetStyle({fsBold}); }},
      {"underline", [](TqlxMemoView &m) { m.Font()->SetStyle({fsUnderline}); }},
      {"colour", [](TqlxMemoView &m) { m.Font()->SetColor(clRed); }},
      {"name", [](TqlxMemoView &m) { m.Font()->SetName("Courier New"); }},
      {"character set", [](TqlxMemoView &m) { m.Font()->SetCharset(204); }},
      {"pixels per inch", [](TqlxMemoView &m) { m.Font()->SetPixelsPerInch(120); }},
      {"line spacing", [](TqlxMemoView &m) { m.SetLineSpacing(7); }},
      {"highlight", [](TqlxMemoView &m) {
         m.Highlight()->SetActive(true);
         m.Highlight()->Font()->SetColor(clBlue);
       }},
  };
  for (const auto &change : changes) {
    SCOPED_TRACE(change.change);
    auto first = MakeMemo("first line\r\nand a second", 10, 10, 200, 40);
    auto second = MakeMemo("second text", 10, 60, 200, 40);
    Memo(second).SetHAlign(haRight);
    change.apply(Memo(second));
    TqlxPDFFile file(false, {}), pageEach(false, {});
    TqlxPDFPage &page = *file.AddPage(nullptr);
    QByteArray alone;
    for (TqlxView *view : {first.get(), second.get(), first.get()}) {
      page.AddObject(view);
      // The same file's fonts, so that the fonts have the same numbers.
      TqlxPDFPage &own = *pageEach.AddPage(nullptr);
      own.AddObject(view);
      alone += own.Content();
    }
    EXPECT_EQ(page.Content().toStdString(), alone.toStdString());
  }
}

// Numbers that come back on a page, after many others or beside values of
// the same kept slot, are written as on a page of their own.
TEST(PdfPageContent, RecurringNumbersAreWrittenAsAlone) {
  std::vector<std::unique_ptr<TqlxView>> texts;
  for (int i = 0; i < 300; ++i)
    texts.push_back(MakeMemo("cell", (i * 37) % 200 + (i % 7) * 0.004, (i * 13) % 150, 50 + i % 3, 20));
  TqlxPDFFile file(false, {}), pageEach(false, {});
  TqlxPDFPage &page = *file.AddPage(nullptr);
  std::string alone;
  for (int round = 0; round < 2; ++round)
    for (const auto &text : texts) {
      page.AddObject(text.get());
      TqlxPDFPage &own = *pageEach.AddPage(nullptr);
      own.AddObject(text.get());
      alone += own.Content().toStdString();
    }
  EXPECT_EQ(page.Content().toStdString(), alone);
}

TEST(PdfPageContent, TextBytesFollowTheFontsCharacterSet) {
  struct Case {
    QString text;
    int charset;
    QByteArray hex;
    bool rightToLeft = false;
  } cases[] = {{"Жук", 204, "<C6F3EA> Tj"},
               {"שלום", 177, "<EDE5ECF9> Tj", true}, // written in the order it is seen
               {"abc שלום", 177, "<61626320EDE5ECF9> Tj"}, // also in a line read left to right
               {"Čaj", 238, "<C8616A> Tj"},
               {"日本", 128, "<93FA967B> Tj"},
               {"Zoë", 1, "<5A6FEB> Tj"}};
  for (const Case &c : cases) {
    auto memo = MakeMemo(c.text, 10, 10, 300, 20, "Arial", c.charset);
    Memo(memo).SetRTLReading(c.rightToLeft);
    EXPECT_TRUE(ContentOf(*memo).contains(c.hex)) << c.text.toStdString();
  }
  // The Shift-JIS text names a Type0 font with that CMap; the Russian one a
  // font with the Cyrillic differences.
  ScratchDir dir;
  TqlxPDFFile file(false, {});
  file.EmbeddedFonts = true;
  auto japanese = MakeMemo("日本", 10, 10, 300, 20, "Arial", 128);
  auto russian = MakeMemo("Жук", 10, 40, 300, 20, "Arial", 204);
  const std::string pdf = SavePdf(file, {{japanese.get(), russian.get()}}, dir.File("c.pdf"));
  EXPECT_NE(pdf.find("/Subtype /Type0\r\n/DescendantFonts [5 0 R]\r\n/Encoding /90msp-RKSJ-H"), std::string::npos);
  EXPECT_NE(pdf.find("/CIDSystemInfo\r\n<<\r\n/Registry(Adobe)\r\n/Ordering(Japan1)"), std::string::npos);
  EXPECT_NE(pdf.find("/Differences [128 /afii10051 /afii10052 131 /afii10100"), std::string::npos);
  // Only the simple font is embedded: the CID font has no glyph map for its file.
  EXPECT_EQ(QString::fromStdString(pdf).count("/FontFile2"), 1);
  if (HaveTool("qpdf")) {
    EXPECT_EQ(QpdfProblems(dir.File("c.pdf")), "");
  }
}

// One byte per character cannot join Arabic letters or place marks, even where
// the font's code page has them: such lines are shaped glyphs of a font of their own.
TEST(PdfPageContent, LettersThatJoinOrCarryMarksAreShapedGlyphs) {
  struct Case {
    QString text;
    int charset;
    bool rightToLeft;
  } cases[] = {{"مرحبا", 178, true}, {"abc مرحبا", 178, false}, {"שָׁלוֹם", 177, true}, {"abc שָׁלוֹם", 177, false}};
  for (const Case &c : cases) {
    auto memo = MakeMemo(c.text, 10, 10, 300, 20, "DejaVu Sans", c.charset);
    Memo(memo).SetRTLReading(c.rightToLeft);
    const QByteArray content = ContentOf(*memo);
    EXPECT_GT(content.count(" Tf\r\n"), 1) << c.text.toStdString() << '\n' << content.toStdString();
  }
}

TEST(PdfPageContent, TextObjectsWithTagsOrHatchingAreImages) {
  struct Case {
    bool allowTags;
    QString text;
    TBrushStyle brush;
    bool fileTags;
    bool image;
  } cases[] = {{true, "<b>bold</b>", bsSolid, true, true},   {true, "<b>bold</b>", bsSolid, false, false},
               {false, "<b>bold</b>", bsSolid, true, false}, {true, "no tags", bsClear, true, false},
               {false, "hatched", bsCross, true, true}};
  for (const Case &c : cases) {
    auto memo = MakeMemo(c.text, 10, 10, 100, 20);
    Memo(memo).SetAllowHTMLTags(c.allowTags);
    Memo(memo).SetBrushStyle(c.brush);
    TqlxPDFFile file(false, {});
    file.HTMLTags = c.fileTags;
    TqlxPDFPage &page = *file.AddPage(nullptr);
    page.AddObject(memo.get());
    EXPECT_EQ(page.Content().contains("BI\r\n"), c.image) << c.text.toStdString();
    EXPECT_EQ(page.Content().contains("BT\r\n"), !c.image) << c.text.toStdString();
  }
}

// A hatched fill or a dashed or double outline is lost in the vector form: such
// shapes are drawn as pictures, as an ellipse always is.
TEST(PdfPageContent, ShapesWithHatchingOrStyledOutlinesAreImages) {
  struct Case {
    TqlxShapeKind kind;
    TBrushStyle brush;
    TqlxFrameStyle style;
    bool image;
  } cases[] = {{skRectangle, bsSolid, fsSolid, false}, {skRectangle, bsClear, fsSolid, false},
               {skDiagonal1, bsSolid, fsSolid, false}, {skRectangle, bsCross, fsSolid, true},
               {skRectangle, bsSolid, fsDouble, true}, {skRectangle, bsSolid, fsDash, true},
               {skDiagonal2, bsSolid, fsDot, true},    {skDiagonal1, bsSolid, fsDouble, true},
               {skEllipse, bsSolid, fsSolid, true}};
  for (const Case &c : cases) {
    TqlxShapeView shape(nullptr);
    shape.SetBounds(10, 10, 100, 60);
    shape.SetShape(c.kind);
    shape.SetBrushStyle(c.brush);
    shape.SetColor(clYellow);
    shape.Frame()->SetStyle(c.style);
    shape.Frame()->SetWidth(2);
    const QByteArray content = ContentOf(shape);
    EXPECT_EQ(content.contains("BI\r\n"), c.image) << int(c.kind) << " " << int(c.brush) << " " << int(c.style);
    EXPECT_EQ(content.contains(" re\r\nB") || content.contains(" l\r\nS"), !c.image) << content.toStdString();
  }
}

// The canvas leaves a transparent line or outline out, and a line 0 wide;
// a straight line still draws its arrows.
TEST(PdfPageContent, TransparentOrZeroWideLinesDrawNothing) {
  struct Case {
    bool diagonal;
    TColor color;
    double width;
    bool line, arrow;
  } lines[] = {{false, clNone, 1, false, false}, {true, clNone, 1, false, false}, {true, clBlack, 0, false, false},
               {false, clBlack, 0, false, true}, {false, clBlack, 1, true, true},  {true, clBlack, 1, true, true}};
  for (const Case &c : lines) {
    TqlxLineView line(nullptr);
    line.SetBounds(0, 0, 100, 20);
    line.SetDiagonal(c.diagonal);
    line.SetArrowStart(true);
    line.SetArrowSolid(true);
    line.Frame()->SetColor(c.color);
    line.Frame()->SetWidth(c.width);
    const QByteArray content = ContentOf(line);
    EXPECT_EQ(content.contains(" l\r\nS\r\n"), c.line) << c.diagonal << " " << c.width << content.toStdString();
    EXPECT_EQ(content.contains("\r\nb\r\n"), c.arrow) << c.diagonal << " " << c.width << content.toStdString();
    EXPECT_EQ(content.contains("1.00 1.00 1.00"), false) << content.toStdString();
  }
  struct ShapeCase {
    TqlxShapeKind kind;
    TColor fill;
    const char *content;
  } shapes[] = {{skRectangle, clRed, "1.00 0.00 0.00 rg\r\n0.00 827.25 \r\n75.00 15.00 re\r\nf\r\n"},
                {skRectangle, clNone, ""},
                {skDiagonal2, clRed, ""}};
  for (const ShapeCase &c : shapes) {
    TqlxShapeView shape(nullptr);
    shape.SetBounds(0, 0, 100, 20);
    shape.SetShape(c.kind);
    shape.SetColor(c.fill);
    shape.Frame()->SetColor(clNone);
    const QByteArray content = ContentOf(shape);
    EXPECT_TRUE(content.contains(c.content)) << content.toStdString();
    EXPECT_EQ(content.isEmpty(), *c.content == 0) << content.toStdString();
    EXPECT_FALSE(content.contains(" RG")) << content.toStdString();
  }
}

TEST(PdfPageContent, FramesOfSomeSidesAreSeparateStrokes) {
  auto memo = MakeMemo("", 0, 0, 100, 20);
  memo->Frame()->SetTyp(TqlxFrameTypes{ftTop, ftLeft});
  const QByteArray partial = ContentOf(*memo);
  EXPECT_TRUE(partial.contains("0.00 842.25 m\r\n75.00 842.25 l\r\nS\r\n0.00 842.25 m\r\n0.00 827.25 l\r\nS"))
      << partial.toStdString();
  memo->Frame()->SetTyp(TqlxFrameTypes{ftTop, ftLeft, ftRight, ftBottom});
  EXPECT_TRUE(ContentOf(*memo).contains("0.00 842.25 l\r\ns\r\n"));
  memo->Frame()->SetColor(clNone);
  EXPECT_FALSE(ContentOf(*memo).contains(" RG"));
}

// The canvas draws a frame or line of a negative width as its thinnest line; a
// negative width in the document is invalid and readers leave the stroke out.
TEST(PdfPageContent, ANegativeFrameWidthIsTheThinnestLine) {
  auto text = MakeMemo("framed", 10, 10, 100, 20);
  auto shape = std::make_unique<TqlxShapeView>(nullptr);
  shape->SetBounds(10, 10, 100, 20);
  auto line = std::make_unique<TqlxLineView>(nullptr);
  line->SetBounds(10, 10, 100, 0);
  for (TqlxView *view : {text.get(), static_cast<TqlxView *>(shape.get()), static_cast<TqlxView *>(line.get())}) {
    view->Frame()->SetTyp(TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
    view->Frame()->SetWidth(-2);
    const QString content = QString::fromLatin1(ContentOf(*view));
    const auto widths = QRegularExpression("(\\S+) w\r\n").globalMatch(content);
    ASSERT_TRUE(widths.hasNext()) << view->ClassName().toStdString() << content.toStdString();
    for (auto match = widths; match.hasNext();)
      EXPECT_EQ(match.next().captured(1).toDouble(), 0) << view->ClassName().toStdString();
  }
  // A clipped text keeps that line inside its clip: the box grows by a pixel.
  EXPECT_TRUE(ContentOf(*text).contains("76.50 16.50 re\r\nW")) << ContentOf(*text).toStdString();
}

TEST(PdfPageContent, ObjectsThatProduceNothing) {
  TqlxPictureView picture(nullptr);
  picture.SetName("_pagebackground");
  picture.SetBounds(0, 0, 100, 100);
  EXPECT_TRUE(ContentOf(picture).isEmpty());
  EXPECT_TRUE(ContentOf(picture, true).contains("BI"));
  picture.SetName("Picture1");
  picture.SetBounds(0, 0, 0, 100);
  EXPECT_TRUE(ContentOf(picture).isEmpty());
}

TEST(PdfPageContent, PicturesDrawnUpOrLeftFillTheAreaBetweenTheirCorners) {
  TBitmap black;
  black.SetSize(8, 8);
  black.Canvas()->Brush()->SetColor(clBlack);
  black.Canvas()->FillRect(TRect(0, 0, 8, 8));
  // The same area, 96 by 48 from (204, 104), given from each corner.
  const struct {
    double left, top, width, height;
  } corners[] = {{300, 152, -96, -48}, {300, 104, -96, 48}, {204, 152, 96, -48}};
  auto placementAndImage = [&](double left, double top, double width, double height) {
    TqlxPictureView picture(nullptr);
    picture.Picture()->SetGraphic(&black);
    picture.SetKeepAspectRatio(false);
    picture.SetBounds(left, top, width, height);
    const QByteArray content = ContentOf(picture);
    const qsizetype data = content.indexOf("ID\r\n") + 4, end = content.lastIndexOf("\r\nEI");
    return std::pair{content.left(data), QImage::fromData(content.mid(data, end - data), "JPEG")};
  };
  const auto [placement, image] = placementAndImage(204, 104, 96, 48);
  ASSERT_FALSE(image.isNull());
  for (const auto &c : corners) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    const auto [drawnPlacement, drawnImage] = placementAndImage(c.left, c.top, c.width, c.height);
    EXPECT_EQ(drawnPlacement.toStdString(), placement.toStdString());
    ASSERT_EQ(drawnImage.size(), image.size());
    EXPECT_LT(qGray(drawnImage.pixel(image.width() / 2, image.height() / 2)), 64);
  }
}

TEST(PdfPageContent, PicturesAreImagesAtTheirSize) {
  if (!HaveTool("pdfimages") || !HaveTool("qpdf"))
    GTEST_SKIP() << "pdfimages or qpdf is not installed";
  ScratchDir dir;
  TqlxPictureView picture(nullptr);
  picture.SetBounds(96, 96, 192, 96); // two inches by one
  picture.SetStretched(true);
  TBitmap bitmap;
  bitmap.SetSize(20, 10);
  picture.Picture()->SetGraphic(&bitmap);
  for (bool printOptimized : {false, true}) {
    TqlxPDFFile file(false, {});
    file.PrintOptimized = printOptimized;
    SavePdf(file, {{&picture}}, dir.File("i.pdf"));
    EXPECT_EQ(QpdfProblems(dir.File("i.pdf")), "");
    const std::string list = RunTool("pdfimages", {"-list", dir.File("i.pdf")}).out;
    // Drawn at one pixel per report pixel (three when print-optimized), and
    // one more row and column; shown two inches wide: 97 or 291 pixels per inch.
    const QString row = QString::fromStdString(list).split('\n').value(2).simplified();
    const int scale = printOptimized ? 3 : 1;
    EXPECT_EQ(row.section(' ', 3, 3).toInt(), 192 * scale + scale) << list;
    EXPECT_EQ(row.section(' ', 4, 4).toInt(), 96 * scale + scale) << list;
    EXPECT_EQ(row.section(' ', 2, 2), "image") << list;
    EXPECT_EQ(row.section(' ', 12, 12).toInt(), printOptimized ? 291 : 97) << list;
  }
}

TEST(PdfPageContent, LongReportsKeepTheirContentInACacheFileThatGoes) {
  ScratchDir dir;
  QString cacheName;
  {
    TqlxPDFFile file(true, dir.Path());
    cacheName = file.CacheFileName();
    EXPECT_TRUE(cacheName.startsWith(dir.Path() + "/qx")) << cacheName.toStdString();
    auto memo = MakeMemo("Cached", 10, 10);
    const std::string pdf = SavePdf(file, {{memo.get()}, {memo.get()}}, dir.File("k.pdf"));
    if (HaveTool("pdftotext")) {
      EXPECT_EQ(QString::fromStdString(RunTool("pdftotext", {dir.File("k.pdf"), "-"}).out).count("Cached"), 2);
    }
  }
  EXPECT_FALSE(QFile::exists(cacheName));

  // Uncompressed content ends with its last operator's line end only.
  TqlxPDFFile plain(false, {});
  plain.Compressed = false;
  auto memo = MakeMemo("Plain", 10, 10);
  const std::string pdf = SavePdf(plain, {{memo.get()}}, dir.File("u.pdf"));
  EXPECT_NE(pdf.find("Q\r\nendstream"), std::string::npos);
  EXPECT_EQ(pdf.find("\r\n\r\nendstream"), std::string::npos);
}

} // namespace
