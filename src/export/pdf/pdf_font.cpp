/*
 * Writes a text font as consecutive PDF objects in two steps. Prepare chooses the face, loads the
 * font file if it is to be embedded, and returns the number of objects; SaveToStream then writes
 * that many, reading the face and file Prepare left behind. The document numbers its pages from
 * those counts, so the two must change together. East Asian character sets give a font, a
 * descendant font and a descriptor; other sets give a font and a descriptor, plus the font file
 * when embedded. Fonts of glyph ids branch off to their own pair of methods at the top of both.
 */
#include "export/pdf/pdf_font.h"

#include "export/pdf/pdf_charsets.h"
#include "export/pdf/pdf_file.h"
#include "export/pdf/pdf_output.h"
#include "platform/graphics/font_program.h"
#include "platform/rtl/exceptions.h"

#include <cmath>

namespace {

// What differs between the East Asian character sets when SaveToStream writes them; charset is the
// key CidForm searches by.
struct TCidForm {
  int charset;
  const char *cmap;
  // Printed as it stands; it need not equal charset, as the first row shows.
  int winCharSet;
  const char *ordering;
  int supplement;
  // A whole output line, key included, as is style below.
  const char *widths;
  int flags;
  const char *style;
};

// In the widths, "1 95 500" gives CIDs 1 to 95 a width of 500; CIDs not listed fall back to the
// /DW 1000 written beside them.
const TCidForm CidForms[] = {
    {128, "90msp-RKSJ-H", 80, "Japan1", 2, "/W [ 1 95 500 231 632 500 ]", 6,
     "/Style << /Panose <010502020400000000000000> >>"},
    {129, "KSCms-UHC-H", 129, "Korea1", 1, "/W [ 1 95 500 8094 8190 500 ]", 6,
     "/Style << /Panose <010502020400000000000000> >>"},
    {134, "GB-EUC-H", 134, "GB1", 2, "/W [ 1 95 500 814 939 500 7712 [ 500 ] 7716 [ 500 ] ]", 6,
     "/Style << /Panose <010502020400000000000000> >>"},
    {136, "ETenms-B5-H", 136, "CNS1", 0, "/W [1 95 500]", 7, "/Style << /Panose <010502020300000000000000> >>"},
};

// A null result makes SaveToStream write a simple TrueType font. Prepare decides the same question
// with IsPdfCidCharset, so a set known to only one of them would upset the object count.
const TCidForm *CidForm(int charset) {
  for (const TCidForm &form : CidForms)
    if (form.charset == charset)
      return &form;
  return nullptr;
}

// The face at a 1000-pixel em; "Arial" stands in for a face that cannot be had.
const TFontFace &MeasuringFace(const QString &name, TFontStyles style) {
  // At this size a distance in pixels is already in thousandths of the em, the unit PDF uses for
  // glyph widths. A failure here is swallowed so that the second try can run.
  try {
    return GetFontFace(name, -1000, style);
  } catch (const Exception &) {
  }
  try {
    return GetFontFace(QStringLiteral("Arial"), -1000, style);
  } catch (const Exception &) {
    throw Exception(QStringLiteral("Error on get font info"));
  }
}

} // namespace

// "Arial Black" in bold becomes "Arial#20Black,Bold"; the comma is not a delimiter and stays as it
// is.
QByteArray PdfFontName(const QString &name, TFontStyles style) {
  QString text = name;
  if (style.Contains(fsBold) || style.Contains(fsItalic)) {
    text += QLatin1Char(',');
    if (style.Contains(fsBold))
      text += QLatin1String("Bold");
    if (style.Contains(fsItalic))
      text += QLatin1String("Italic");
  }
  // A name holds printable ASCII other than the delimiters and "#"; every
  // other byte of its UTF-8 form is written as "#xx".
  static const QByteArray delimiters = "()<>[]{}/%#";
  QByteArray out;
  for (const char c : text.toUtf8()) {
    // char may be signed, which would make the bytes beyond ASCII negative and spoil their
    // hexadecimal form. With the cast "é" gives "#C3#A9", and the padding keeps small values at
    // two digits.
    const auto byte = static_cast<unsigned char>(c);
    if (byte > 0x20 && byte < 0x7F && !delimiters.contains(c))
      out += c;
    else
      out += '#' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
  }
  return out;
}

int TqlxPDFFont::Prepare(bool embedded) {
  if (unicode_)
    return PrepareType0();
  face_ = &MeasuringFace(name_, style_);
  // A CID font's glyphs are found by the collection's CIDs, which are not the
  // glyph indices of the font file; without a CID-to-glyph map an embedded file
  // would show wrong glyphs, so CID fonts are never embedded.
  const bool cid = IsPdfCidCharset(charset_);
  // The result can be empty even when embedding was asked for; the font is then written without a
  // file, as two objects.
  program_ = embedded && !cid ? TrueTypeFontFile(face_->Match()) : QByteArray();
  return cid ? 3 : program_.isEmpty() ? 2 : 3;
}

// Needs Prepare to have run, as face_ is null until then. The object variable always holds the
// number being written, and object + 1 refers ahead to the next one.
void TqlxPDFFont::SaveToStream(TqlxPDFFile &file, TqlxPDFOutput &out, int firstObject) const {
  if (unicode_) {
    SaveType0(file, out, firstObject);
    return;
  }
  const TFontFace &face = *face_;
  const QByteArray &program = program_;
  const TFontProgramMetrics metrics = ReadFontProgramMetrics(face);
  const QByteArray baseName = PdfFontName(name_, style_);
  const TCidForm *cid = CidForm(charset_);
  // Estimates the stem width from the weight: 400 gives 38 + 50 = 88, and 700 gives 116 + 50 =
  // 166.
  const int stemV = int(std::lround(std::pow(metrics.Weight / 65.0, 2))) + 50;
  const QByteArray bbox = "/FontBBox [" + QByteArray::number(metrics.BBoxLeft) + ' ' +
                          QByteArray::number(metrics.BBoxBottom) + ' ' + QByteArray::number(metrics.BBoxRight) + ' ' +
                          QByteArray::number(metrics.BBoxTop) + " ]";
  const QByteArray italicAngle = "/ItalicAngle " + QByteArray::number(metrics.ItalicAngle, 'g', 6);
  int object = firstObject;

  file.BeginObject(out, object);
  out.WriteLn(QByteArray::number(object) + " 0 obj");
  out.WriteLn("<<");
  out.WriteLn("/Type /Font");
  // The same name as in the page resources, which also use the index less one.
  out.WriteLn("/Name /F" + QByteArray::number(index_ - 1));
  out.WriteLn("/BaseFont /" + baseName);
  if (cid) {
    out.WriteLn("/Subtype /Type0");
    out.WriteLn("/DescendantFonts [" + PdfRef(object + 1) + "]");
    out.WriteLn(QByteArray("/Encoding /") + cid->cmap);
    out.WriteLn(">>");
    out.WriteLn("endobj");
    ++object;
    file.BeginObject(out, object);
    out.WriteLn(QByteArray::number(object) + " 0 obj");
    out.WriteLn("<<");
    out.WriteLn("/Type /Font");
    out.WriteLn("/Subtype");
    out.WriteLn("/CIDFontType2");
    out.WriteLn("/BaseFont /" + baseName);
    out.WriteLn("/WinCharSet " + QByteArray::number(cid->winCharSet));
    out.WriteLn("/FontDescriptor " + PdfRef(object + 1));
    out.WriteLn("/CIDSystemInfo");
    out.WriteLn("<<");
    // Strings of a protected document are encrypted with the key of their object.
    auto string = [&](const QByteArray &text) {
      return "(" + EncryptPdfString(text, file.DocumentKey(), file.Protected, object) + ")";
    };
    out.WriteLn("/Registry" + string("Adobe"));
    out.WriteLn("/Ordering" + string(cid->ordering));
    out.WriteLn("/Supplement " + QByteArray::number(cid->supplement));
    out.WriteLn(">>");
    out.WriteLn("/DW 1000");
    out.WriteLn(cid->widths);
    out.WriteLn(">>");
    out.WriteLn("endobj");
    // The string lambda sees object by reference, so it must not be used past this point: it would
    // encrypt with the descriptor's number instead of the descendant font's.
    ++object;
    file.BeginObject(out, object);
    out.WriteLn(QByteArray::number(object) + " 0 obj");
    out.WriteLn("<<");
    out.WriteLn("/Type /FontDescriptor");
    out.WriteLn("/FontName /" + baseName);
    out.WriteLn("/Flags " + QByteArray::number(cid->flags));
    out.WriteLn(bbox);
    out.WriteLn(cid->style);
    out.WriteLn("/Ascent " + QByteArray::number(metrics.Ascent));
    out.WriteLn("/Descent " + QByteArray::number(metrics.Descent));
    out.WriteLn("/CapHeight " + QByteArray::number(metrics.Height));
    out.WriteLn("/StemV " + QByteArray::number(stemV));
    out.WriteLn(italicAngle);
    out.WriteLn(">>");
    out.WriteLn("endobj");
    return;
  }

  out.WriteLn("/Subtype /TrueType");
  // A symbol font reads its bytes through its own symbol map: no encoding.
  if (charset_ == 0) {
    out.WriteLn("/Encoding /WinAnsiEncoding");
  } else if (charset_ != 2) {
    // Other character sets start from the Windows Latin encoding and list the codes at which they
    // depart from it.
    out.WriteLn("/Encoding <</Type /Encoding /BaseEncoding /WinAnsiEncoding");
    out.WriteLn(PdfDifferences(charset_));
    out.WriteLn(">>");
  }
  out.WriteLn("/FontDescriptor " + PdfRef(object + 1));
  out.WriteLn("/FirstChar " + QByteArray::number(metrics.FirstChar));
  out.WriteLn("/LastChar " + QByteArray::number(metrics.LastChar));
  // The array needs one width for each code from FirstChar to LastChar, both included: 32 to 255
  // would take 224 entries.
  QByteArray widths = "/Widths [";
  for (int width : CodePageAdvances(face, PDFCharsetToCodePage(charset_), metrics.FirstChar, metrics.LastChar))
    widths += QByteArray::number(width) + ' ';
  out.WriteLn(widths + "]");
  out.WriteLn(">>");
  out.WriteLn("endobj");
  ++object;
  file.BeginObject(out, object);
  out.WriteLn(QByteArray::number(object) + " 0 obj");
  out.WriteLn("<<");
  out.WriteLn("/Type /FontDescriptor");
  out.WriteLn("/FontName /" + baseName);
  // 4 marks a font with its own symbol set and 32 one with the standard Latin characters; a font
  // must have just one of the two.
  out.WriteLn(charset_ == 2 ? "/Flags 4" : "/Flags 32");
  out.WriteLn(bbox);
  out.WriteLn(italicAngle);
  out.WriteLn("/Ascent " + QByteArray::number(metrics.Ascent));
  out.WriteLn("/Descent " + QByteArray::number(metrics.Descent));
  out.WriteLn("/Leading " + QByteArray::number(metrics.InternalLeading));
  out.WriteLn("/CapHeight " + QByteArray::number(metrics.Height));
  out.WriteLn("/StemV " + QByteArray::number(stemV));
  out.WriteLn("/AvgWidth " + QByteArray::number(metrics.AvgWidth));
  out.WriteLn("/MaxWidth " + QByteArray::number(metrics.MaxWidth));
  out.WriteLn("/MissingWidth " + QByteArray::number(metrics.AvgWidth));
  // The reference is written under the same condition as the object it names, tested again below.
  if (!program.isEmpty())
    out.WriteLn("/FontFile2 " + PdfRef(object + 1));
  out.WriteLn(">>");
  out.WriteLn("endobj");
  if (program.isEmpty())
    return;

  ++object;
  // libdeflate's fastest level packs a font file about as small as zlib's level 3, in a third of the time.
  QByteArray data = PdfDeflate(program, 1);
  // Encryption comes after compression: encrypted bytes hardly compress, and readers decrypt
  // before they inflate. The key depends on the object number, so object must already have its
  // final value.
  if (file.Protected)
    data = EncryptPdfObject(data, file.DocumentKey(), object);
  file.BeginObject(out, object);
  out.WriteLn(QByteArray::number(object) + " 0 obj");
  // Length is the size as stored, after compression and encryption; Length1 is the size of the
  // font file once unpacked.
  out.WriteLn("<< /Length " + QByteArray::number(data.size()) + " /Filter /FlateDecode /Length1 " +
              QByteArray::number(program.size()) + " >>");
  out.WriteLn("stream");
  out.Write(data);
  // Ends the line before endstream; this line end is not part of Length.
  out.WriteLn("");
  out.WriteLn("endstream");
  out.WriteLn("endobj");
}
