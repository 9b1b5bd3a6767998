// TqlxPDFPage: one page of a TqlxPDFFile. Report objects become drawing
// operators in points (0.75 per pixel, origin at the lower left corner): text
// objects as text (pdf_page_text.cpp), lines and plain shapes as vectors,
// everything else as a JPEG image with its frame drawn over it as vectors.
#pragma once

#include "export/pdf/pdf_output.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/types.h"

#include <QByteArray>
#include <QStringView>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TqlxComponent;
class TqlxCustomLineView;
class TqlxCustomMemoView;
class TqlxDrawText;
class TqlxPDFFile;
class TqlxPDFOutput;
class TqlxPDFPageWriter;
class TqlxReportPage;
class TqlxShapeView;
class TqlxView;

// A page's size and margins in points.
struct TqlxPDFPageSize {
  double width = 0;
  double height = 0;
  double marginLeft = 0;
  double marginTop = 0;
};
// Of a prepared page; page may be nullptr for an A4 page without margins.
TqlxPDFPageSize PdfPageSize(const TqlxReportPage *page);

class TqlxPDFPage {
public:
  // aside: the writer of a worker thread that writes the page (nullptr for
  // the exporting thread). Such a page raises TqlxPDFPageLeft where it needs
  // what only the exporting thread may do.
  TqlxPDFPage(TqlxPDFFile &file, const TqlxPDFPageSize &size, int index, TqlxPDFPageWriter *aside = nullptr);

  // The view of object that the export writes, or nullptr.
  static TqlxView *ExportedView(TqlxComponent *object, bool exportNotPrintable);

  // Appends the operators of one object to the page content.
  void AddObject(TqlxView *view);
  // A copy of the content so far (until the page is stored in the file's cache).
  QByteArray Content() const { return QByteArray::fromStdString(content_); }
  // Puts the finished content aside, compressed when the file is: in the
  // page, or in the file's cache file when it has one.
  void StoreContent();
  // The stored (compressed) content, put aside as StoreContent does.
  void KeepContent(QByteArray data);
  // The content written on another thread, stored as StoreContent stores it
  // (plainLength: its length before compression).
  void KeepStoredContent(QByteArray data, qsizetype plainLength);
  // The finished content, taken from the page (for a page written aside).
  std::string TakeContent() { return std::move(content_); }
  // Writes the page object and its content stream object.
  void SaveToStream(TqlxPDFOutput &out, int pageObject, int pagesObject);

  int Index() const { return index_; }
  double Width() const { return width_; }   // points
  double Height() const { return height_; } // points

  // Report pixels to page points.
  double X(double x) const { return x * 0.75 + marginLeft_; }
  double Y(double y) const { return (height_ - marginTop_) - y * 0.75; }
  QByteArray ColorText(TColor color);

private:
  void AddLine(TqlxCustomLineView &line);
  void AddArrow(double tipX, double tipY, double otherX, double otherY, const TqlxCustomLineView &line);
  void AddShape(TqlxShapeView &shape);
  // left, top: the object's AbsLeft and AbsTop (found once by the caller:
  // finding them walks the object's parents).
  void AddFrame(TqlxView &view, double left, double top);
  void AddImage(TqlxView &view);
  void AddText(TqlxCustomMemoView &memo);
  void AddTextLines(TqlxCustomMemoView &memo, double left, double top, double boxWidth, double boxHeight);
  // What a text font gives the texts written in it: the operators selecting it
  // with its colour, its code page and measures (report units).
  struct TTextFont {
    TFontData data;
    int pixelsPerInch = 0;
    int size = 0;
    int codePage = 0;
    int fontIndex = 0;
    double fontHeight = 0;
    double ascent = 0;
    double descent = 0;
    // The face lacks the bold or italic the font asks for: the canvas
    // thickens or slants its glyphs, and so does the document.
    bool syntheticBold = false;
    bool syntheticItalic = false;
    // Fonts are embedded and the face's outlines are compact (CFF), which a
    // simple TrueType font cannot carry: every line is written as glyphs of
    // the face's Type0 font, which embeds them (fontIndex is then -1).
    bool glyphsOnly = false;
    std::string selection;
  };
  // Where a text line starts and which way it runs, in page points; its glyphs
  // thickened or slanted as their face is.
  struct TTextLine {
    double x = 0, y = 0;
    double cosT = 1, sinT = 0;
    TColor color = 0;
    double charSpacing = 0; // points
    bool bold = false;      // thickened as things stand
    bool slanted = false;
  };
  // The text matrix of line at along points from its start, slanted or upright.
  void PutTextMatrix(const TTextLine &line, double along, bool slanted);
  // Glyphs filled and outlined in the text colour (a pixel thicker) or filled only.
  void PutThickened(bool thickened, TColor color);
  // The text font of font, worked out once for the texts after it in the same font.
  const TTextFont &TextFont(const TFont &font);
  // The renderer that measures texts in the PDF fonts: the shared one, which
  // needs the text lock, or the worker's own.
  TqlxDrawText &MeasuringRenderer();
  // True when the line holds a character its font's face lacks and another
  // installed face has: the canvas draws it in that face, which the code page's
  // font of the face cannot show, so the line is written as glyphs.
  bool DrawnInAnotherFace(QStringView line, const TFont &font);
  // A line beyond its font's code page: the glyphs the canvas draws, in runs of
  // the Type0 font of each glyph's face; the text font is set again after.
  void AppendGlyphRuns(QStringView line, const TFont &font, bool rightToLeft, const TTextFont &textFont,
                       TTextLine &start);
  void Put(const QByteArray &line) { content_.append(line.constData(), std::size_t(line.size())).append("\r\n"); }
  // A constant operator line: one append of the operator and its line end.
  template <std::size_t N> void Put(const char (&line)[N]) {
    char text[N + 1];
    std::memcpy(text, line, N - 1);
    text[N - 1] = '\r';
    text[N] = '\n';
    content_.append(text, N + 1);
  }
  // WritePdfFloat through the texts of recent numbers.
  char *WriteNumber(char *out, double value);
  // The numbers, each followed by a blank, then the operator and a line end.
  void PutOp(std::initializer_list<double> numbers, std::string_view op);
  // The stroke width of a frame or line of so many pixels; a negative width,
  // drawn as the thinnest line on the page, is the thinnest line here too (a
  // negative width is no valid document).
  void PutLineWidth(double pixels);
  // The colour text, a blank, the operator and a line end.
  void PutColor(TColor color, const char *op);

  TqlxPDFFile &file_;
  TqlxPDFPageWriter *aside_;
  double width_;
  double height_;
  double marginLeft_;
  double marginTop_;
  int index_;
  bool stored_ = false;
  Int64 contentStart_ = 0;   // in the cache file
  Int64 contentLength_ = 0;  // stored bytes
  qsizetype plainLength_ = 0; // before compression
  QByteArray storedContent_; // without a cache file
  // Built as a standard string: appending to it costs a fraction of what
  // QByteArray's general append does, and a page appends thousands of pieces.
  std::string content_;
  struct TNumberText {
    std::uint64_t bits = 0; // of the value
    std::uint8_t length = 0; // 0: no value yet
    char text[PdfFloatMaxSize];
  };
  static constexpr int kNumberTextBits = 6;
  // What building the content needs and a finished page does not: made on
  // first use and freed when the content is stored, so that a document of
  // thousands of pages keeps little more than each page's size and place in
  // the cache until its save.
  struct TBuilding {
    TColor cachedColor = 0;
    QByteArray cachedColorText = "0 0 0";
    std::vector<int> extents; // measuring work array, kept between lines
    std::array<TNumberText, 1 << kNumberTextBits> numberTexts{};
    TTextFont textFont;
    bool textFontKnown = false;
  };
  TBuilding &Building();
  std::unique_ptr<TBuilding> building_;
};
