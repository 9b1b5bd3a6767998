// The RTF writer: tables of the fonts and colours the range uses, then the
// paragraphs and their runs.
#include "platform/richtext/rtf_writer.h"

#include "platform/richtext/rtf_charsets.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <cmath>
#include <vector>

namespace qlx::richtext {

namespace {

// Writes a range of a text document as RTF in two passes over the same blocks. CollectTables first
// gathers the fonts and colours into fonts_ and colors_, because the header that holds both tables
// comes before the text. Run then writes the header and, block by block, the paragraph format, the
// runs and the pictures into out_. Both passes number formats through FontIndex and ColorIndex,
// which append what they do not find, so a format that the first pass misses would get a number
// absent from the header.
constexpr int AnsiCodePage = 1252;

// The same family with two character sets makes two table entries, because the character set
// decides how the \'hh bytes of a run are decoded.
struct TFontKey {
  QString name;
  int charset = 0;
  bool operator==(const TFontKey &) const = default;
};

// There are 1440 twips and 96 pixels to the inch, hence 15 twips per pixel: a margin of 40 pixels
// becomes 600.
int Twips(double pixels) { return int(std::lround(pixels * 15)); }

class TRtfWriter {
public:
  // The range may be open or out of bounds here; Run brings it into the document before anything
  // uses it.
  TRtfWriter(const QTextDocument &document, int from, int to) : document_(document), from_(from), to_(to) {}
  QByteArray Run();

private:
  template <typename F> void ForEachFragment(F visit) const;
  TFontKey FontOf(const QTextCharFormat &format) const;
  int FontIndex(const TFontKey &key);
  int ColorIndex(const QColor &color);
  void CollectFormat(const QTextCharFormat &format);
  void CollectTables();
  void WriteParagraph(const QTextBlock &block);
  QByteArray RunOf(const QTextCharFormat &format);
  void WriteRunFormat(const QTextCharFormat &format);
  void WriteEmptyParagraphFormat(const QTextBlock &block);
  void WriteText(QStringView text, int codePage);
  void WritePicture(const QTextImageFormat &format);
  void Word(const char *word, int value) { out_ += word + QByteArray::number(value); }

  const QTextDocument &document_;
  int from_, to_;
  // The position in this vector is the N of \fN, so entries are appended and not reordered.
  std::vector<TFontKey> fonts_;
  // Entry i is written as colour i + 1, since number 0 is the automatic colour.
  std::vector<QColor> colors_;
  QByteArray out_;
  // The run last written in the current paragraph; empty when the paragraph has none yet.
  QByteArray lastRun_;
  // The run a reader has in effect: the last one written, or its own start
  // (the default font at 12 points) before the first.
  QByteArray carriedRun_ = "\\plain\\f0\\fs24";
  int symbolFont_ = -1;
};

// Cuts each fragment to the range, whose end is exclusive: a fragment at 10 of length 5 is visited
// as 12 to 15 for the range 12 to 20.
template <typename F> void TRtfWriter::ForEachFragment(F visit) const {
  for (QTextBlock block = document_.findBlock(from_); block.isValid() && block.position() <= to_;
       block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int start = std::max(fragment.position(), from_);
      const int end = std::min(fragment.position() + fragment.length(), to_);
      if (start < end)
        visit(block, fragment, start, end);
    }
  }
}

TFontKey TRtfWriter::FontOf(const QTextCharFormat &format) const {
  const QStringList families = format.fontFamilies().toStringList();
  // The fallback family matters for plain text: a format without a family must yield the same key
  // as the default font.
  TFontKey key{families.isEmpty() ? document_.defaultFont().family() : families.first(), 0};
  if (format.hasProperty(CharsetProperty))
    key.charset = format.intProperty(CharsetProperty);
  return key;
}

int TRtfWriter::FontIndex(const TFontKey &key) {
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i] == key)
      return int(i);
  fonts_.push_back(key);
  return int(fonts_.size() - 1);
}

// Compares rgb(), which leaves alpha out, so colours that differ only in transparency share an
// entry. The result counts from 1.
int TRtfWriter::ColorIndex(const QColor &color) {
  const QRgb rgb = color.rgb();
  for (size_t i = 0; i < colors_.size(); ++i)
    if (colors_[i].rgb() == rgb)
      return int(i + 1);
  colors_.push_back(color);
  return int(colors_.size());
}

void TRtfWriter::CollectFormat(const QTextCharFormat &format) {
  FontIndex(FontOf(format));
  if (format.hasProperty(QTextFormat::ForegroundBrush))
    ColorIndex(format.foreground().color());
  if (format.hasProperty(QTextFormat::BackgroundBrush))
    ColorIndex(format.background().color());
}

void TRtfWriter::CollectTables() {
  // The default font has to be the first entry: \deff0, the initial carriedRun_ and the markers of
  // numbered lists all name it as font 0.
  FontIndex(FontOf(QTextCharFormat()));
  bool bullets = false;
  ForEachFragment([&](const QTextBlock &block, const QTextFragment &fragment, int, int) {
    CollectFormat(fragment.charFormat());
    if (block.textList() && block.textList()->format().style() == QTextListFormat::ListDisc)
      bullets = true;
  });
  if (bullets)
    symbolFont_ = FontIndex(TFontKey{QStringLiteral("Symbol"), 2});
  // Last, so that the tables of a text without such paragraphs stay as they were.
  for (QTextBlock block = document_.findBlock(from_); block.isValid() && block.position() <= to_;
       block = block.next())
    if (block.length() == 1)
      CollectFormat(block.charFormat());
}

void TRtfWriter::WriteParagraph(const QTextBlock &block) {
  const QTextBlockFormat format = block.blockFormat();
  // Resets the reader's paragraph format, which is why zero indents, zero spacing and left
  // alignment need no word below.
  out_ += "\\pard";
  // Makes the first run of the paragraph state its whole format again; carriedRun_ keeps its
  // value, as the reader keeps its run.
  lastRun_.clear();
  if (QTextList *list = block.textList()) {
    const bool bullet = list->format().style() == QTextListFormat::ListDisc;
    if (bullet) {
      // The \pntext group holds the bullet as ordinary text for readers that do not know \pn; the
      // others take the bullet from the \pn group, which \* lets a reader skip.
      out_ += "{\\pntext\\f" + QByteArray::number(symbolFont_) + "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" +
              QByteArray::number(symbolFont_) + "\\pnindent0{\\pntxtb\\'B7}}";
    } else {
      QString marker = list->itemText(block);
      out_ += "{\\pntext\\f0 " + marker.toLatin1() + "\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{"
              "\\pntxta.}}";
    }
    // List items take the first-line indent from their own property, not from textIndent(); when
    // it is unset this writes \fi0.
    Word("\\fi", Twips(format.doubleProperty(BulletOffsetProperty)));
  } else if (format.textIndent() != 0) {
    Word("\\fi", Twips(format.textIndent()));
  }
  // The word for the kind of tab applies to the \tx after it, so it has to come first. Left tabs
  // need none.
  for (const QTextOption::Tab &tab : format.tabPositions()) {
    if (tab.type == QTextOption::RightTab)
      out_ += "\\tqr";
    else if (tab.type == QTextOption::CenterTab)
      out_ += "\\tqc";
    else if (tab.type == QTextOption::DelimiterTab)
      out_ += "\\tqdec";
    Word("\\tx", Twips(tab.position));
  }
  if (format.leftMargin() != 0)
    Word("\\li", Twips(format.leftMargin()));
  if (format.rightMargin() != 0)
    Word("\\ri", Twips(format.rightMargin()));
  if (format.topMargin() != 0)
    Word("\\sb", Twips(format.topMargin()));
  if (format.bottomMargin() != 0)
    Word("\\sa", Twips(format.bottomMargin()));
  switch (format.lineHeightType()) {
  case QTextBlockFormat::ProportionalHeight:
    // Line height is a percentage here and 240 stands for single spacing: 150 percent gives
    // \sl360.
    Word("\\sl", int(std::lround(format.lineHeight() * 240 / 100)));
    out_ += "\\slmult1";
    break;
  case QTextBlockFormat::MinimumHeight:
    Word("\\sl", Twips(format.lineHeight()));
    out_ += "\\slmult0";
    break;
  case QTextBlockFormat::FixedHeight:
    // The sign tells the two absolute kinds apart: positive is a minimum, negative an exact
    // height, so a fixed 20 pixels gives \sl-300.
    Word("\\sl", -Twips(format.lineHeight()));
    out_ += "\\slmult0";
    break;
  default:
    break;
  }
  const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
  if (align & Qt::AlignHCenter)
    out_ += "\\qc";
  else if (align & Qt::AlignRight)
    out_ += "\\qr";
  else if (align & Qt::AlignJustify)
    out_ += "\\qj";
}

// Builds the complete format from \plain on, so that it does not depend on the run before and two
// runs can be compared as bytes.
QByteArray TRtfWriter::RunOf(const QTextCharFormat &format) {
  QByteArray run = "\\plain";
  run += "\\f" + QByteArray::number(FontIndex(FontOf(format)));
  // An unset size reads as 0 and takes the default font's. \fs counts half points, so 10.5 points
  // become 21.
  const double points = format.fontPointSize() > 0 ? format.fontPointSize() : document_.defaultFont().pointSizeF();
  run += "\\fs" + QByteArray::number(int(std::lround(points * 2)));
  // RTF bold is on or off: DemiBold and heavier count as bold, lighter weights are written as
  // normal.
  if (format.fontWeight() >= QFont::DemiBold)
    run += "\\b";
  if (format.fontItalic())
    run += "\\i";
  if (format.fontUnderline())
    run += "\\ul";
  if (format.fontStrikeOut())
    run += "\\strike";
  if (format.hasProperty(QTextFormat::ForegroundBrush))
    run += "\\cf" + QByteArray::number(ColorIndex(format.foreground().color()));
  if (format.hasProperty(QTextFormat::BackgroundBrush))
    run += "\\highlight" + QByteArray::number(ColorIndex(format.background().color()));
  if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
    run += "\\super";
  else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
    run += "\\sub";
  return run;
}

void TRtfWriter::WriteRunFormat(const QTextCharFormat &format) {
  const QByteArray run = RunOf(format);
  if (run == lastRun_)
    return;
  // Other readers keep a raised run raised across \plain: it is ended first.
  if (lastRun_.contains("\\super") || lastRun_.contains("\\sub"))
    out_ += "\\nosupersub";
  lastRun_ = run;
  carriedRun_ = run;
  out_ += run;
  // Ends the last control word. Without the space, text starting with 7 after \fs24 would be read
  // as \fs247.
  out_ += ' ';
}

// An empty paragraph is laid out as high as the font of its mark, which a
// reader takes from the run in effect at its "\\par": its own is written when
// it is another. (The last paragraph has no "\\par" to carry it.)
void TRtfWriter::WriteEmptyParagraphFormat(const QTextBlock &block) {
  const QTextBlock next = block.next();
  if (block.length() != 1 || !next.isValid() || next.position() > to_)
    return;
  // Compared with carriedRun_ because WriteParagraph has just cleared lastRun_, which would make
  // every empty paragraph look changed.
  if (RunOf(block.charFormat()) != carriedRun_)
    WriteRunFormat(block.charFormat());
}

void TRtfWriter::WriteText(QStringView text, int codePage) {
  static const char hex[] = "0123456789ABCDEF";
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out_ += '\\';
      out_ += char(u);
    } else if (u == '\t') {
      out_ += "\\tab ";
    } else if (u == QChar::LineSeparator) {
      out_ += "\\line ";
    } else if (u == 0x00A0) {
      out_ += "\\~";
    } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter) {
      // Control characters and the placeholders of embedded objects have no text form; pictures
      // are written by WritePicture.
      continue;
    } else if (u < 0x80) {
      out_ += char(u);
    } else if (const int code = EncodeChar(c, codePage); code >= 0) {
      const auto escaped = [this](int byte) {
        out_ += "\\'";
        out_ += hex[byte >> 4];
        out_ += hex[byte & 15];
      };
      // Double-byte code pages give two escapes, lead byte first: 0x82A0 becomes \'82\'A0.
      if (code > 255)
        escaped(code >> 8);
      escaped(code & 255);
    } else {
      out_ += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
    }
  }
}

void TRtfWriter::WritePicture(const QTextImageFormat &format) {
  QByteArray bytes = format.property(PictureBytesProperty).toByteArray();
  QString kind = format.stringProperty(PictureKindProperty);
  // Looked up even when the original bytes are kept, since its pixel size is wanted for \picw and
  // \pich.
  const QImage image = document_.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
  if (bytes.isEmpty() && !image.isNull()) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    kind = QStringLiteral("png");
  }
  if (kind == QLatin1String("other")) {
    // Not shown here, but kept for readers that show it.
    const QByteArray words = format.property(PictureWordsProperty).toByteArray();
    if (words.isEmpty() || bytes.isEmpty())
      return;
    // The stored control words describe these bytes, so they go back together; only the display
    // size is taken from the format.
    out_ += "{\\pict" + words;
    Word("\\picwgoal", Twips(format.width()));
    Word("\\pichgoal", Twips(format.height()));
    out_ += "\r\n" + bytes.toHex() + '}';
    return;
  }
  const char *blip = kind == QLatin1String("png")    ? "\\pngblip"
                     : kind == QLatin1String("jpeg") ? "\\jpegblip"
                     : kind == QLatin1String("wmf")  ? "\\wmetafile8"
                     : kind == QLatin1String("emf")  ? "\\emfblip"
                                                     : nullptr;
  if (!blip || bytes.isEmpty())
    return;
  out_ += "{\\pict";
  out_ += blip;
  // Without a decoded image the size is given in hundredths of a millimetre: 96 pixels are one
  // inch, thus 2540.
  Word("\\picw", image.isNull() ? int(std::lround(format.width() * 2540 / 96)) : image.width());
  Word("\\pich", image.isNull() ? int(std::lround(format.height() * 2540 / 96)) : image.height());
  Word("\\picwgoal", Twips(format.width()));
  Word("\\pichgoal", Twips(format.height()));
  out_ += "\r\n";
  out_ += bytes.toHex();
  out_ += '}';
}

QByteArray TRtfWriter::Run() {
  // characterCount() includes the final paragraph separator, so the last usable position is one
  // less.
  if (to_ < 0 || to_ > document_.characterCount() - 1)
    to_ = document_.characterCount() - 1;
  // Needs the corrected to_ as its upper bound. A from_ beyond it gives an empty range.
  from_ = std::clamp(from_, 0, to_);
  CollectTables();
  out_ = "{\\rtf1\\ansi\\ansicpg" + QByteArray::number(AnsiCodePage) + "\\deff0\\deflang1033";
  if (const double tabStop = document_.defaultTextOption().tabStopDistance(); tabStop != DefaultTabStopPixels)
    Word("\\deftab", Twips(tabStop));
  out_ += "{\\fonttbl";
  for (size_t i = 0; i < fonts_.size(); ++i) {
    out_ += "{\\f" + QByteArray::number(int(i)) + "\\fnil\\fcharset" + QByteArray::number(fonts_[i].charset) + ' ';
    // The name is encoded in the code page of its own character set, as readers decode it.
    WriteText(fonts_[i].name, CharsetCodePage(fonts_[i].charset, AnsiCodePage));
    out_ += ";}";
  }
  out_ += "}\r\n";
  if (!colors_.empty()) {
    // The lone semicolon leaves entry 0 undefined, which is the automatic colour; colors_ starts
    // at number 1.
    out_ += "{\\colortbl ;";
    for (const QColor &color : colors_)
      out_ += "\\red" + QByteArray::number(color.red()) + "\\green" + QByteArray::number(color.green()) + "\\blue" +
              QByteArray::number(color.blue()) + ';';
    out_ += "}\r\n";
  }
  out_ += "\\viewkind4\\uc1";
  bool first = true;
  for (QTextBlock block = document_.findBlock(from_); block.isValid() && block.position() <= to_;
       block = block.next()) {
    // The break goes between paragraphs, not after the last one, so reading the text back adds no
    // empty paragraph.
    if (!first)
      out_ += "\\par\r\n";
    first = false;
    WriteParagraph(block);
    WriteEmptyParagraphFormat(block);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const int start = std::max(fragment.position(), from_);
      const int end = std::min(fragment.position() + fragment.length(), to_);
      if (start >= end)
        continue;
      const QTextCharFormat format = fragment.charFormat();
      if (format.isImageFormat()) {
        WritePicture(format.toImageFormat());
        continue;
      }
      WriteRunFormat(format);
      const QString text = fragment.text();
      // The code page must belong to the font that WriteRunFormat has just named, or the \'hh
      // bytes would decode to other characters.
      WriteText(QStringView(text).mid(start - fragment.position(), end - start),
                CharsetCodePage(FontOf(format).charset, AnsiCodePage));
    }
  }
  out_ += "}\r\n";
  return out_;
}

} // namespace

// A writer serves one call, because its tables and run state build up while it works.
QByteArray WriteRtf(const QTextDocument &document, int from, int to) {
  TRtfWriter writer(document, from, to);
  return writer.Run();
}

} // namespace qlx::richtext
