// The Type0 fonts of text beyond a code page: the codes are the glyph ids of
// one font file (Identity-H with an identity CID-to-glyph map), the file is
// embedded as a subset holding the glyphs used at their own ids (a face with
// compact outlines as the subset's bare CFF program, whose glyph indexes are the
// CIDs), and a ToUnicode map gives every glyph its text so that the text
// extracts.
#include "export/pdf/pdf_font.h"

#include "export/pdf/pdf_file.h"
#include "export/pdf/pdf_output.h"

#include <hb-subset.h>

#include <algorithm>
#include <cmath>

namespace {

// Pads to at least four digits but never cuts, so 0x2A gives "002A" while a value above 0xFFFF
// would come out longer than the two-byte codes of the ToUnicode map.
QByteArray Hex4(quint32 value) { return QByteArray::number(value, 16).toUpper().rightJustified(4, '0'); }

// The font file cut down to the glyphs used, each at its own id; the whole
// file when it cannot be cut.
QByteArray SubsetFontFile(const QByteArray &program, const std::vector<quint32> &glyphs) {
  // The blob borrows the bytes of program without copying them, so program has to stay unchanged
  // until the face is destroyed.
  hb_blob_t *blob = hb_blob_create(program.constData(), unsigned(program.size()), HB_MEMORY_MODE_READONLY, nullptr,
                                   nullptr);
  // Face 0 is the one cut, so a font collection has to be reduced to the wanted face before it
  // gets here.
  hb_face_t *face = hb_face_create(blob, 0);
  // The face holds its own reference to the blob, so this one can be dropped at once.
  hb_blob_destroy(blob);
  QByteArray result = program;
  if (hb_subset_input_t *input = hb_subset_input_create_or_fail()) {
    hb_set_t *wanted = hb_subset_input_glyph_set(input);
    for (quint32 glyph : glyphs)
      hb_set_add(wanted, glyph);
    // The missing-glyph box keeps its outline only where text shows it.
    const bool missingGlyphShown = std::find(glyphs.begin(), glyphs.end(), 0u) != glyphs.end();
    // Text is written as glyph ids, so the ids must survive the cut. Without this flag, glyphs 5
    // and 900 would be renumbered to 1 and 2 and the page codes would point at the wrong outlines.
    unsigned flags = HB_SUBSET_FLAGS_RETAIN_GIDS;
    if (missingGlyphShown)
      flags |= HB_SUBSET_FLAGS_NOTDEF_OUTLINE;
    hb_subset_input_set_flags(input, flags);
    if (hb_face_t *subset = hb_subset_or_fail(face, input)) {
      hb_blob_t *data = hb_face_reference_blob(subset);
      unsigned length = 0;
      const char *bytes = hb_blob_get_data(data, &length);
      // The bytes belong to the blob and are copied before it is released. An empty subset leaves
      // the whole file in result.
      if (length > 0)
        result = QByteArray(bytes, qsizetype(length));
      hb_blob_destroy(data);
      hb_face_destroy(subset);
    }
    hb_subset_input_destroy(input);
  }
  hb_face_destroy(face);
  return result;
}

// A ToUnicode CMap of glyph ids to UTF-16 text, in blocks of at most 100
// entries.
QByteArray ToUnicodeMap(const std::vector<std::pair<quint32, QString>> &entries) {
  QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                   "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                   "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                   "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // 250 entries make blocks of 100, 100 and 50. No entries make no block, and the map is still
  // complete.
  for (std::size_t first = 0; first < entries.size(); first += 100) {
    const std::size_t last = std::min(entries.size(), first + 100);
    map += QByteArray::number(qsizetype(last - first)) + " beginbfchar\n";
    for (std::size_t i = first; i < last; ++i) {
      QByteArray text;
      // One glyph may stand for several UTF-16 units: glyph 0x2A with the text "fi" gives <002A>
      // <00660069>, and a character outside the BMP gives its two surrogates.
      for (QChar c : entries[i].second)
        text += Hex4(c.unicode());
      map += '<' + Hex4(entries[i].first) + "> <" + text + ">\n";
    }
    map += "endbfchar\n";
  }
  map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  return map;
}

// Writes a whole stream object, its "obj" line included, so the caller only calls BeginObject
// first. extraKeys has to start with a space because it follows the filter name directly.
void WriteStream(TqlxPDFFile &file, TqlxPDFOutput &out, int object, const QByteArray &content,
                 const QByteArray &extraKeys) {
  // Compression comes before encryption: a reader decrypts first and inflates afterwards, and
  // encrypted bytes would hardly shrink.
  QByteArray data = PdfDeflate(content, 1);
  if (file.Protected)
    data = EncryptPdfObject(data, file.DocumentKey(), object);
  out.WriteLn(QByteArray::number(object) + " 0 obj");
  // The length counts the bytes as written, after compression and encryption, and leaves out the
  // line end before "endstream".
  out.WriteLn("<< /Length " + QByteArray::number(data.size()) + " /Filter /FlateDecode" + extraKeys + " >>");
  out.WriteLn("stream");
  out.Write(data);
  out.WriteLn("");
  out.WriteLn("endstream");
  out.WriteLn("endobj");
}

} // namespace

TqlxPDFFont::TqlxPDFFont(const TFontFace &face, int index) : index_(index) {
  const TFontMatch &match = face.Match();
  unicode_ = true;
  name_ = match.family;
  if (match.bold)
    style_.Include(fsBold);
  if (match.italic)
    style_.Include(fsItalic);
  file_ = match.file;
  fileIndex_ = match.index;
  metrics_ = ReadFontProgramMetrics(face);
  program_ = TrueTypeFontFile(match);
  // Compact outlines are looked for only when there is no TrueType program. If both come back
  // empty, compact_ is not set here and the font is written without an embedded file.
  if (program_.isEmpty()) {
    program_ = CompactOutlinesFontFile(match);
    compact_ = !program_.isEmpty();
  }
}

// File and face index identify the font, not the family name, so two faces of one collection stay
// separate fonts.
bool TqlxPDFFont::MatchesFace(const TFontFace &face) const {
  return unicode_ && file_ == face.Match().file && fileIndex_ == face.Match().index;
}

// Records a glyph for the subset, the widths and the ToUnicode map. The last advance wins, but the
// first non-empty text is kept: "" followed by "A" and then "B" leaves "A".
void TqlxPDFFont::UseGlyph(quint32 glyph, int advance, const QString &text) {
  TUsedGlyph &used = glyphs_[glyph];
  used.advance = advance;
  if (used.text.isEmpty())
    used.text = text;
}

// Cuts program_ in place and returns how many objects SaveType0 will write. It has to run after
// the last UseGlyph, since a glyph added later would be missing from the subset, and before
// SaveType0, whose numbering depends on whether program_ is empty.
int TqlxPDFFont::PrepareType0() {
  std::vector<quint32> glyphs;
  for (const auto &[glyph, used] : glyphs_)
    glyphs.push_back(glyph);
  if (!program_.isEmpty())
    program_ = SubsetFontFile(program_, glyphs);
  // The table is taken out after subsetting, because the subsetter needs the complete font file
  // around it.
  if (compact_)
    program_ = FontFileTable(program_, "CFF ");
  return program_.isEmpty() ? 4 : 5;
}

void TqlxPDFFont::SaveType0(TqlxPDFFile &file, TqlxPDFOutput &out, int firstObject) const {
  // A subset's name starts with a tag of six capitals of its own.
  QByteArray tag;
  // The index is written in base 26 with the lowest digit first: 0 gives AAAAAA and 27 gives
  // BBAAAA.
  for (int i = 0, n = index_; i < 6; ++i, n /= 26)
    tag += char('A' + n % 26);
  const QByteArray baseName = tag + '+' + PdfFontName(name_, style_);
  const int descendant = firstObject + 1, descriptor = firstObject + 2, fontFile = firstObject + 3;
  // Without a font file the map moves up into its number, so the object numbers stay consecutive
  // and match the count from PrepareType0.
  const int toUnicode = program_.isEmpty() ? firstObject + 3 : firstObject + 4;
  auto begin = [&](int object) {
    file.BeginObject(out, object);
    out.WriteLn(QByteArray::number(object) + " 0 obj");
  };

  begin(firstObject);
  out.WriteLn("<<");
  out.WriteLn("/Type /Font");
  out.WriteLn("/Subtype /Type0");
  out.WriteLn("/BaseFont /" + baseName);
  out.WriteLn("/Encoding /Identity-H");
  out.WriteLn("/DescendantFonts [" + PdfRef(descendant) + "]");
  out.WriteLn("/ToUnicode " + PdfRef(toUnicode));
  out.WriteLn(">>");
  out.WriteLn("endobj");

  begin(descendant);
  // The strings are encrypted for the number of the object they stand in, so this helper serves
  // the descendant font alone.
  auto string = [&](const QByteArray &text) {
    return "(" + EncryptPdfString(text, file.DocumentKey(), file.Protected, descendant) + ")";
  };
  // Each used glyph gets an array of its own, such as "36 [722] ", so the ids need not be
  // consecutive.
  QByteArray widths = "/W [";
  for (const auto &[glyph, used] : glyphs_)
    widths += QByteArray::number(glyph) + " [" + QByteArray::number(used.advance) + "] ";
  out.WriteLn("<<");
  out.WriteLn("/Type /Font");
  out.WriteLn(compact_ ? "/Subtype /CIDFontType0" : "/Subtype /CIDFontType2");
  out.WriteLn("/BaseFont /" + baseName);
  out.WriteLn("/CIDSystemInfo << /Registry " + string("Adobe") + " /Ordering " + string("Identity") +
              " /Supplement 0 >>");
  out.WriteLn("/FontDescriptor " + PdfRef(descriptor));
  // This key belongs to TrueType descendants only. With a bare CFF program the CIDs select the
  // glyphs directly.
  if (!compact_)
    out.WriteLn("/CIDToGIDMap /Identity");
  out.WriteLn("/DW " + QByteArray::number(metrics_.AvgWidth));
  out.WriteLn(widths + "]");
  out.WriteLn(">>");
  out.WriteLn("endobj");

  begin(descriptor);
  // Estimates the stem width from the weight: 400 gives 38 + 50 = 88, and 700 gives 116 + 50 =
  // 166.
  const int stemV = int(std::lround(std::pow(metrics_.Weight / 65.0, 2))) + 50;
  out.WriteLn("<<");
  out.WriteLn("/Type /FontDescriptor");
  out.WriteLn("/FontName /" + baseName);
  out.WriteLn("/Flags 4");
  out.WriteLn("/FontBBox [" + QByteArray::number(metrics_.BBoxLeft) + ' ' + QByteArray::number(metrics_.BBoxBottom) +
              ' ' + QByteArray::number(metrics_.BBoxRight) + ' ' + QByteArray::number(metrics_.BBoxTop) + " ]");
  out.WriteLn("/ItalicAngle " + QByteArray::number(metrics_.ItalicAngle, 'g', 6));
  out.WriteLn("/Ascent " + QByteArray::number(metrics_.Ascent));
  out.WriteLn("/Descent " + QByteArray::number(metrics_.Descent));
  out.WriteLn("/CapHeight " + QByteArray::number(metrics_.Height));
  out.WriteLn("/StemV " + QByteArray::number(stemV));
  if (!program_.isEmpty())
    out.WriteLn((compact_ ? "/FontFile3 " : "/FontFile2 ") + PdfRef(fontFile));
  out.WriteLn(">>");
  out.WriteLn("endobj");

  if (!program_.isEmpty()) {
    file.BeginObject(out, fontFile);
    // Length1 is the size of the font program before compression, unlike the Length that
    // WriteStream adds.
    WriteStream(file, out, fontFile, program_,
                compact_ ? QByteArray(" /Subtype /CIDFontType0C")
                         : " /Length1 " + QByteArray::number(program_.size()));
  }

  // Glyphs without text are left out of the map, though they keep their widths and outlines.
  std::vector<std::pair<quint32, QString>> texts;
  for (const auto &[glyph, used] : glyphs_)
    if (!used.text.isEmpty())
      texts.emplace_back(glyph, used.text);
  file.BeginObject(out, toUnicode);
  WriteStream(file, out, toUnicode, ToUnicodeMap(texts), {});
}
