// Bidirectional runs (ICU), segments of one face and script within a run, and
// their shaping (HarfBuzz) into clusters of positioned glyphs.
#include "platform/graphics/text_shaping.h"

#include "platform/graphics/font_face.h"
#include "platform/graphics/font_substitution.h"

#include <hb.h>
#include <unicode/ubidi.h>

#include <QChar>
#include <QString>
#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

bool IsMark(char32_t c) {
  switch (QChar::category(c)) {
  case QChar::Mark_NonSpacing:
  case QChar::Mark_SpacingCombining:
  case QChar::Mark_Enclosing:
    return true;
  default:
    return false;
  }
}

// Joiners and variation selectors belong with the character before them, like marks.
bool AttachesToPrevious(char32_t c) {
  return IsMark(c) || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool IsRightToLeftOrControl(char32_t c) {
  switch (QChar::direction(c)) {
  case QChar::DirR:
  case QChar::DirAL:
  case QChar::DirRLE:
  case QChar::DirRLO:
  case QChar::DirLRE:
  case QChar::DirLRO:
  case QChar::DirPDF:
  case QChar::DirRLI:
  case QChar::DirLRI:
  case QChar::DirFSI:
  case QChar::DirPDI:
    return true;
  default:
    return false;
  }
}

// Blocks of the scripts whose letters change shape with their neighbours.
bool InShapingBlock(char32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) ||  // Hebrew, Arabic, Syriac, Thaana, NKo and their supplements
         (c >= 0x0900 && c <= 0x0DFF) ||  // Indic scripts and Sinhala
         (c >= 0x0E00 && c <= 0x0FFF) ||  // Thai, Lao, Tibetan
         (c >= 0x1000 && c <= 0x109F) ||  // Myanmar
         (c >= 0x1780 && c <= 0x18AF) ||  // Khmer, Mongolian
         (c >= 0xFB1D && c <= 0xFDFF) ||  // Hebrew and Arabic presentation forms
         (c >= 0xFE70 && c <= 0xFEFF);
}

bool IsComplex(char32_t c) {
  // Nothing below the combining diacritics needs more than its own glyph.
  if (c < 0x0300)
    return false;
  return InShapingBlock(c) || IsRightToLeftOrControl(c) || AttachesToPrevious(c);
}

struct TCodePoint {
  int index = 0; // first UTF-16 unit
  int units = 1;
  char32_t value = 0;
  bool complex = false;
};

std::vector<TCodePoint> CodePoints(QStringView text) {
  std::vector<TCodePoint> points;
  points.reserve(std::size_t(text.size()));
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    TCodePoint point;
    point.index = int(i);
    point.value = text[i].unicode();
    if (QChar::isHighSurrogate(point.value) && i + 1 < n && text[i + 1].isLowSurrogate()) {
      point.value = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
      point.units = 2;
      ++i;
    }
    point.complex = IsComplex(point.value);
    // A mark shapes together with the character it sits on.
    if (point.complex && AttachesToPrevious(point.value) && !points.empty())
      points.back().complex = true;
    points.push_back(point);
  }
  return points;
}

// --- HarfBuzz fonts ------------------------------------------------------------

struct THbFontDeleter {
  void operator()(hb_font_t *font) const { hb_font_destroy(font); }
};

struct TShapingFont {
  std::unique_ptr<hb_font_t, THbFontDeleter> font; // null when the file cannot be read
  double unitsPerEm = 1;
};

std::unordered_map<QString, TShapingFont> &ShapingFonts() {
  static std::unordered_map<QString, TShapingFont> fonts;
  return fonts;
}

// Held while the fonts are looked up, added or freed. A font once made is
// never changed: HarfBuzz shapes with it on several threads at once.
std::mutex &ShapingFontsLock() {
  static std::mutex lock;
  return lock;
}

// The font file's face at one unit per font unit; nullptr when it cannot be read.
// The entry stays where it is until ClearShapingFaces.
const TShapingFont &ShapingFont(const TFontMatch &match) {
  QString key = match.file + '|' + QString::number(match.index);
  std::lock_guard lock(ShapingFontsLock());
  auto &fonts = ShapingFonts();
  auto it = fonts.find(key);
  if (it != fonts.end())
    return it->second;
  TShapingFont shaping;
  hb_blob_t *blob = hb_blob_create_from_file_or_fail(match.file.toLocal8Bit().constData());
  if (blob) {
    hb_face_t *face = hb_face_create(blob, unsigned(match.index));
    unsigned upem = hb_face_get_upem(face);
    hb_font_t *font = hb_font_create(face);
    hb_font_set_scale(font, int(upem), int(upem));
    hb_font_make_immutable(font);
    shaping.font.reset(font);
    shaping.unitsPerEm = std::max(1u, upem);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
  }
  return fonts.emplace(key, std::move(shaping)).first->second;
}

// --- Runs and segments ---------------------------------------------------------

struct TRun {
  int first = 0; // code points [first, first + count)
  int count = 0;
  bool rightToLeft = false;
};

// The bidirectional runs of text in visual order, as ranges of code points.
std::vector<TRun> VisualRuns(QStringView text, const std::vector<TCodePoint> &points, bool rightToLeftReading) {
  const int n = int(text.size());
  std::vector<TRun> runs;
  UErrorCode error = U_ZERO_ERROR;
  UBiDi *bidi = ubidi_openSized(n, 0, &error);
  if (U_SUCCESS(error))
    ubidi_setPara(bidi, reinterpret_cast<const UChar *>(text.utf16()), n, rightToLeftReading ? 1 : 0, nullptr,
                  &error);
  int count = U_SUCCESS(error) ? ubidi_countRuns(bidi, &error) : 0;
  // Code point index of each UTF-16 unit.
  std::vector<int> pointOf(std::size_t(n) + 1, int(points.size()));
  for (std::size_t p = 0; p < points.size(); ++p)
    for (int u = 0; u < points[p].units; ++u)
      pointOf[std::size_t(points[p].index + u)] = int(p);
  for (int r = 0; U_SUCCESS(error) && r < count; ++r) {
    int32_t start = 0, length = 0;
    UBiDiDirection direction = ubidi_getVisualRun(bidi, r, &start, &length);
    if (length <= 0)
      continue;
    TRun run;
    run.first = pointOf[std::size_t(start)];
    run.count = pointOf[std::size_t(start + length - 1)] - run.first + 1;
    run.rightToLeft = direction == UBIDI_RTL;
    runs.push_back(run);
  }
  if (bidi)
    ubidi_close(bidi);
  if (U_FAILURE(error) || runs.empty())
    runs = {TRun{0, int(points.size()), rightToLeftReading}};
  return runs;
}

struct TSegment {
  int first = 0; // code points
  int count = 0;
  bool shaped = false;
  const TFontFace *face = nullptr;
  hb_script_t script = HB_SCRIPT_INVALID;
};

bool IsWeakScript(hb_script_t script) {
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// Splits a run into segments of one face and script; characters that need no
// shaping in a left-to-right run form segments of their own.
std::vector<TSegment> Segments(const TFontFace &face, const std::vector<TCodePoint> &points, const TRun &run) {
  const int end = run.first + run.count;
  std::vector<hb_script_t> scripts(std::size_t(run.count), HB_SCRIPT_INVALID);
  std::vector<const TFontFace *> faces(std::size_t(run.count), &face);
  std::vector<bool> shaped(std::size_t(run.count), false);
  hb_unicode_funcs_t *unicode = hb_unicode_funcs_get_default();
  const TFontFace *fallback = nullptr; // the last face that stood in for face
  for (int p = run.first; p < end; ++p) {
    const std::size_t k = std::size_t(p - run.first);
    const char32_t c = points[std::size_t(p)].value;
    shaped[k] = run.rightToLeft || points[std::size_t(p)].complex;
    if (!shaped[k])
      continue;
    scripts[k] = hb_unicode_script(unicode, c);
    // Marks, blanks and punctuation stay in the face of the letters before them,
    // so that a phrase a stand-in face shows is shaped in one piece.
    if (k > 0 && shaped[k - 1] && (IsWeakScript(scripts[k]) || AttachesToPrevious(c)) &&
        faces[k - 1]->Glyph(c) != 0)
      faces[k] = faces[k - 1];
    else if (face.Glyph(c) == 0)
      faces[k] = fallback && fallback->Glyph(c) != 0 ? fallback : (fallback = FallbackFace(face, c));
  }
  // Common and inherited characters take the script of the letters around them.
  hb_script_t last = HB_SCRIPT_INVALID;
  for (std::size_t k = 0; k < scripts.size(); ++k) {
    if (!shaped[k])
      continue;
    if (IsWeakScript(scripts[k]) && last != HB_SCRIPT_INVALID)
      scripts[k] = last;
    else if (!IsWeakScript(scripts[k]))
      last = scripts[k];
  }
  last = HB_SCRIPT_INVALID;
  for (std::size_t k = scripts.size(); k-- > 0;) {
    if (!shaped[k])
      continue;
    if (IsWeakScript(scripts[k]) && last != HB_SCRIPT_INVALID)
      scripts[k] = last;
    else if (!IsWeakScript(scripts[k]))
      last = scripts[k];
  }

  std::vector<TSegment> segments;
  for (int p = run.first; p < end; ++p) {
    const std::size_t k = std::size_t(p - run.first);
    if (!segments.empty()) {
      TSegment &current = segments.back();
      if (current.shaped == shaped[k] && current.face == faces[k] && current.script == scripts[k]) {
        ++current.count;
        continue;
      }
    }
    segments.push_back(TSegment{p, 1, shaped[k], faces[k], scripts[k]});
  }
  return segments;
}

// One cluster per code point with the face's own glyph and advance.
void AddPlainClusters(const TFontFace &face, const std::vector<TCodePoint> &points, int first, int count,
                      bool reversed, TShapedText &out) {
  for (int i = 0; i < count; ++i) {
    const TCodePoint &point = points[std::size_t(reversed ? first + count - 1 - i : first + i)];
    TShapedCluster cluster;
    cluster.start = point.index;
    cluster.length = point.units;
    cluster.advance = face.Advance(point.value);
    cluster.firstGlyph = int(out.glyphs.size());
    cluster.glyphCount = 1;
    out.glyphs.push_back(TShapedGlyph{&face, face.Glyph(point.value), 0, 0});
    out.clusters.push_back(cluster);
  }
}

void AddShapedClusters(QStringView text, const std::vector<TCodePoint> &points, const TSegment &segment,
                       bool rightToLeft, TShapedText &out) {
  const TFontFace &face = *segment.face;
  const TShapingFont &shaping = ShapingFont(face.Match());
  if (!shaping.font) {
    AddPlainClusters(face, points, segment.first, segment.count, rightToLeft, out);
    return;
  }
  const TCodePoint &firstPoint = points[std::size_t(segment.first)];
  const TCodePoint &lastPoint = points[std::size_t(segment.first + segment.count - 1)];
  const int start = firstPoint.index;
  const int end = lastPoint.index + lastPoint.units;

  hb_buffer_t *buffer = hb_buffer_create();
  // The whole text goes in as context, so that letters join across segment ends.
  hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), unsigned(start),
                      end - start);
  hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  if (segment.script != HB_SCRIPT_INVALID && !IsWeakScript(segment.script))
    hb_buffer_set_script(buffer, segment.script);
  hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES);
  hb_buffer_guess_segment_properties(buffer);
  // Like the faces' own advances: no kerning.
  const hb_feature_t noKerning{HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
  hb_shape(shaping.font.get(), buffer, &noKerning, 1);

  unsigned count = 0;
  const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, &count);
  const double scale = face.EmPixels() / shaping.unitsPerEm;
  const double bold = face.SyntheticBold() ? 1 : 0;

  // Cluster starts in logical order; the lowest stands for the segment's start.
  std::vector<int> starts;
  starts.reserve(count);
  for (unsigned g = 0; g < count; ++g)
    starts.push_back(int(infos[g].cluster));
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  if (starts.empty()) {
    TShapedCluster empty;
    empty.start = start;
    empty.length = end - start;
    empty.firstGlyph = int(out.glyphs.size());
    out.clusters.push_back(empty);
    hb_buffer_destroy(buffer);
    return;
  }
  starts.front() = start;
  auto rangeOf = [&](unsigned value) {
    return int(std::upper_bound(starts.begin(), starts.end(), int(value)) - starts.begin()) - 1;
  };

  int currentRange = -1;
  double pen = 0;
  for (unsigned g = 0; g < count; ++g) {
    int range = std::max(0, rangeOf(infos[g].cluster));
    if (range != currentRange) {
      if (currentRange >= 0)
        out.clusters.back().advance += bold;
      currentRange = range;
      TShapedCluster cluster;
      cluster.start = starts[std::size_t(range)];
      cluster.length = (std::size_t(range) + 1 < starts.size() ? starts[std::size_t(range) + 1] : end) - cluster.start;
      cluster.firstGlyph = int(out.glyphs.size());
      out.clusters.push_back(cluster);
      pen = 0;
    }
    TShapedCluster &cluster = out.clusters.back();
    out.glyphs.push_back(TShapedGlyph{&face, infos[g].codepoint, pen + positions[g].x_offset * scale,
                                      -positions[g].y_offset * scale});
    ++cluster.glyphCount;
    pen += positions[g].x_advance * scale;
    cluster.advance = pen;
  }
  out.clusters.back().advance += bold;
  hb_buffer_destroy(buffer);
}

} // namespace

const TFontFace *FallbackFace(const TFontFace &face, char32_t c) {
  if (c < 0x20 || QChar::isSpace(c))
    return &face;
  const bool bold = face.Style().Contains(fsBold), italic = face.Style().Contains(fsItalic);
  QString family = FallbackFontFamily(face.Match().family, c, bold, italic);
  try {
    if (!family.isEmpty() && family != face.Match().family) {
      const TFontFace &fallback = GetFontFace(family, -face.EmPixels(), face.Style());
      if (fallback.Glyph(c) != 0)
        return &fallback;
    }
    // A family whose italic font lacks the character may have it upright
    // (Arabic letters often are): that font, slanted, keeps the letters joined.
    if (italic && !face.SyntheticItalic()) {
      family = FallbackFontFamily(face.Match().family, c, bold, false);
      if (!family.isEmpty()) {
        const TFontFace &slanted = GetSlantedUprightFace(family, -face.EmPixels(), face.Style());
        if (slanted.Glyph(c) != 0)
          return &slanted;
      }
    }
  } catch (const std::exception &) {
  }
  return &face;
}

bool NeedsShaping(QStringView text) {
  for (qsizetype i = 0, n = text.size(); i < n; ++i) {
    char32_t c = text[i].unicode();
    if (c < 0x0300)
      continue;
    if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
      ++i;
    }
    if (IsComplex(c))
      return true;
  }
  return false;
}

TShapedText ShapeText(const TFontFace &face, QStringView text, bool rightToLeftReading) {
  TShapedText out;
  std::vector<TCodePoint> points = CodePoints(text);
  out.clusters.reserve(points.size());
  out.glyphs.reserve(points.size());
  bool complex = std::any_of(points.begin(), points.end(), [](const TCodePoint &p) { return p.complex; });
  if (!complex && !rightToLeftReading) {
    AddPlainClusters(face, points, 0, int(points.size()), false, out);
    return out;
  }
  for (const TRun &run : VisualRuns(text, points, rightToLeftReading)) {
    std::vector<TSegment> segments = Segments(face, points, run);
    if (run.rightToLeft)
      std::reverse(segments.begin(), segments.end());
    for (const TSegment &segment : segments) {
      if (segment.shaped)
        AddShapedClusters(text, points, segment, run.rightToLeft, out);
      else
        AddPlainClusters(*segment.face, points, segment.first, segment.count, false, out);
    }
  }
  return out;
}

std::vector<TVisualPiece> VisualPieces(QStringView text, const std::vector<int> &cuts, bool rightToLeftReading) {
  const int n = int(text.size());
  std::vector<TVisualPiece> pieces;
  if (n == 0)
    return pieces;
  std::vector<UBiDiLevel> levels(std::size_t(n), rightToLeftReading ? 1 : 0);
  UErrorCode error = U_ZERO_ERROR;
  UBiDi *bidi = ubidi_openSized(n, 0, &error);
  if (U_SUCCESS(error))
    ubidi_setPara(bidi, reinterpret_cast<const UChar *>(text.utf16()), n, rightToLeftReading ? 1 : 0, nullptr,
                  &error);
  const UBiDiLevel *resolved = U_SUCCESS(error) ? ubidi_getLevels(bidi, &error) : nullptr;
  if (resolved && U_SUCCESS(error))
    std::copy_n(resolved, n, levels.begin());
  if (bidi)
    ubidi_close(bidi);

  std::vector<bool> cutAt(std::size_t(n) + 1, false);
  for (int cut : cuts)
    if (cut > 0 && cut < n)
      cutAt[std::size_t(cut)] = true;
  std::vector<UBiDiLevel> pieceLevels;
  for (int i = 0; i < n; ++i) {
    if (i == 0 || cutAt[std::size_t(i)] || levels[std::size_t(i)] != levels[std::size_t(i - 1)]) {
      pieces.push_back(TVisualPiece{i, 0, (levels[std::size_t(i)] & 1) != 0});
      pieceLevels.push_back(levels[std::size_t(i)]);
    }
    ++pieces.back().length;
  }
  std::vector<int32_t> order(pieces.size());
  ubidi_reorderVisual(pieceLevels.data(), int32_t(pieces.size()), order.data());
  std::vector<TVisualPiece> visual;
  visual.reserve(pieces.size());
  for (int32_t logical : order)
    visual.push_back(pieces[std::size_t(logical)]);
  return visual;
}

void ClearShapingFaces() {
  std::lock_guard lock(ShapingFontsLock());
  ShapingFonts().clear();
}
