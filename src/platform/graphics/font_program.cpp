/*
 * Turns a face's tables into metrics per thousand of the em and reads whole font files for
 * embedding. The metrics pass from the tables Qt hands out through bounds-checked big-endian
 * readers to one scaling step. Byte-code advances come from the face's own measuring, with the
 * average width filling the gaps. The file functions go back to the disk instead, cut a collection
 * down to one face and accept it by the outline table its directory lists. Nothing is kept between
 * calls, so asking again reads the file again.
 */
#include "platform/graphics/font_program.h"

#include "platform/rtl/code_pages.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>

namespace {

// A missing table arrives as an empty array, so it takes the same path as a truncated one and
// gives the fallback.
int ProgramU16(const QByteArray &table, int offset, int fallback = 0) {
  if (offset < 0 || offset + 2 > table.size())
    return fallback;
  return qFromBigEndian<quint16>(table.constData() + offset);
}

int S16(const QByteArray &table, int offset, int fallback = 0) {
  if (offset < 0 || offset + 2 > table.size())
    return fallback;
  return qFromBigEndian<qint16>(table.constData() + offset);
}

// Past the end the result is 0, which callers then see as a zero count, offset or length.
quint32 ProgramU32(const QByteArray &data, qsizetype offset) {
  if (offset < 0 || offset + 4 > data.size())
    return 0;
  return qFromBigEndian<quint32>(data.constData() + offset);
}

// True when the cmap table has a (3,0) symbol subtable.
bool HasSymbolCmap(const QByteArray &cmap) {
  const int count = ProgramU16(cmap, 2);
  // Encoding records of eight bytes follow a four-byte header, the platform number first and the
  // encoding number two bytes later.
  for (int i = 0; i < count; ++i)
    if (ProgramU16(cmap, 4 + 8 * i) == 3 && ProgramU16(cmap, 6 + 8 * i) == 0)
      return true;
  return false;
}

void AppendU32(QByteArray &out, quint32 value) {
  char bytes[4];
  qToBigEndian(value, bytes);
  out.append(bytes, 4);
}

// The face at directory offset of a collection as a font file of its own: the
// tables are copied after a new directory, each on a four-byte boundary.
QByteArray ExtractFace(const QByteArray &file, quint32 directory) {
  const int tableCount = ProgramU16(file, directory + 4);
  if (tableCount == 0 || qsizetype(directory) + 12 + 16 * tableCount > file.size())
    return {};
  QByteArray out;
  out.append(file.constData() + directory, 12); // sfnt version and search fields
  // Table data starts right after the new directory: with 10 tables at 12 + 160 = 172. This is
  // always a multiple of four, so padding the data alone keeps every table aligned in the file.
  quint32 offset = 12 + 16 * quint32(tableCount);
  QByteArray data;
  for (int i = 0; i < tableCount; ++i) {
    const qsizetype record = directory + 12 + 16 * i;
    const quint32 from = ProgramU32(file, record + 8), length = ProgramU32(file, record + 12);
    // The sum is taken in qsizetype because two large 32-bit values could wrap and pass the check.
    // One table out of range gives up the whole face.
    if (qsizetype(from) + qsizetype(length) > file.size())
      return {};
    out.append(file.constData() + record, 8); // tag and checksum
    // Offsets count from the start of the new file, so the copied record cannot keep its old one.
    // The length stays without the padding.
    AppendU32(out, offset + quint32(data.size()));
    AppendU32(out, length);
    data.append(file.constData() + from, length);
    while (data.size() % 4 != 0)
      data.append('\0');
  }
  return out + data;
}

// The offset of the table's record in the font file's directory, or -1.
qsizetype TableRecord(const QByteArray &font, const char *tag) {
  // Data too short for a directory counts as zero tables and ends in -1.
  const int tableCount = ProgramU16(font, 4);
  for (int i = 0; i < tableCount; ++i)
    if (font.mid(12 + 16 * i, 4) == QByteArray(tag, 4))
      return 12 + 16 * qsizetype(i);
  return -1;
}

bool HasTable(const QByteArray &font, const char *tag) { return TableRecord(font, tag) >= 0; }

// The face's font file, a face of a collection extracted into a file of its own;
// empty for an unreadable file.
QByteArray FaceFontFile(const TFontMatch &match) {
  QFile file(match.file);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  QByteArray data = file.readAll();
  if (data.startsWith("ttcf")) {
    const quint32 count = ProgramU32(data, 8);
    if (match.index < 0 || quint32(match.index) >= count)
      return {};
    // Face offsets start at byte 12, four bytes each: index 2 is read at byte 20.
    data = ExtractFace(data, ProgramU32(data, 12 + 4 * qsizetype(match.index)));
  }
  // Also catches the empty result of a failed extraction.
  return data.size() < 12 ? QByteArray() : data;
}

} // namespace

TFontProgramMetrics ReadFontProgramMetrics(const TFontFace &face) {
  const QRawFont &raw = face.RawFont();
  const QByteArray os2 = raw.fontTable("OS/2");
  const QByteArray head = raw.fontTable("head");
  const QByteArray hhea = raw.fontTable("hhea");
  const QByteArray post = raw.fontTable("post");
  const double unitsPerEm = std::max(1, ProgramU16(head, 18, 1000));
  // With 2048 units per em, 1854 units become 905.
  auto scaled = [&](int units) { return int(std::lround(units * 1000.0 / unitsPerEm)); };

  TFontProgramMetrics m;
  int winAscent = ProgramU16(os2, 74), winDescent = ProgramU16(os2, 76);
  if (winAscent + winDescent == 0) {
    winAscent = std::max(0, S16(hhea, 4));
    // The hhea descent is negative below the baseline, while the Windows one is a positive
    // distance, hence the sign change.
    winDescent = std::max(0, -S16(hhea, 6));
  }
  m.Ascent = scaled(winAscent);
  m.Descent = -scaled(winDescent);
  m.BBoxLeft = scaled(S16(head, 36));
  m.BBoxBottom = scaled(S16(head, 38));
  m.BBoxRight = scaled(S16(head, 40));
  m.BBoxTop = scaled(S16(head, 42));
  // The angle is signed 16.16 fixed point: 0xFFF40000 gives -12.
  m.ItalicAngle = double(qint32(ProgramU32(post, 4))) / 65536.0;
  m.AvgWidth = scaled(S16(os2, 2));
  m.MaxWidth = scaled(ProgramU16(hhea, 10));
  m.Weight = ProgramU16(os2, 4, 400);
  m.Height = m.Ascent - m.Descent;
  m.InternalLeading = std::max(0, m.Height - 1000);
  m.Symbolic = HasSymbolCmap(raw.fontTable("cmap"));
  // Simple fonts are written for the 8-bit codes from the blank up.
  m.FirstChar = 32;
  m.LastChar = 255;
  m.TrueTypeOutlines = !raw.fontTable("glyf").isEmpty();
  if (face.SyntheticItalic() && m.ItalicAngle == 0)
    m.ItalicAngle = -12;
  return m;
}

std::vector<int> CodePageAdvances(const TFontFace &face, int codePage, int first, int last) {
  std::vector<int> widths;
  const double scale = 1000.0 / std::max(1, face.EmPixels());
  const int average = ReadFontProgramMetrics(face).AvgWidth;
  for (int code = first; code <= last; ++code) {
    const QString text = AnsiToWideCP(AnsiString(1, char(code)), codePage);
    // An empty conversion is treated like the replacement character, so both get the average
    // width.
    const char32_t c = text.isEmpty() ? 0xFFFD : text.at(0).unicode();
    // Advance is in pixels at the face's size: 10 pixels at an em of 20 give 500. A synthesised
    // bold's extra pixel is included, here 50.
    widths.push_back(c == 0xFFFD || (c >= 0x80 && c <= 0x9F) ? average : int(std::lround(face.Advance(c) * scale)));
  }
  return widths;
}

QByteArray TrueTypeFontFile(const TFontMatch &match) {
  const QByteArray data = FaceFontFile(match);
  return HasTable(data, "glyf") ? data : QByteArray();
}

QByteArray CompactOutlinesFontFile(const TFontMatch &match) {
  const QByteArray data = FaceFontFile(match);
  // Tags are compared over exactly four bytes, so the blank in "CFF " is needed.
  return HasTable(data, "CFF ") && !HasTable(data, "glyf") ? data : QByteArray();
}

QByteArray FontFileTable(const QByteArray &font, const char *tag) {
  // The directory is read at offset 0, so font must be a single face's file, not a collection.
  const qsizetype record = TableRecord(font, tag);
  if (record < 0)
    return {};
  const quint32 from = ProgramU32(font, record + 8), length = ProgramU32(font, record + 12);
  if (qsizetype(from) + qsizetype(length) > font.size())
    return {};
  return font.mid(from, length);
}
