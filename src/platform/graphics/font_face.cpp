// TFontFace: loading a substituted face, the platform's text metrics from the
// font's tables, cached design advances, and the face cache.
#include "platform/graphics/font_face.h"

#include "platform/graphics/gui_application.h"
#include "platform/graphics/text_shaping.h"
#include "platform/rtl/exceptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// Big-endian fields of a font table; fallback when the table is too short.
int TableU16(const QByteArray &table, int offset, int fallback) {
  if (offset < 0 || offset + 2 > table.size())
    return fallback;
  return (quint8(table[offset]) << 8) | quint8(table[offset + 1]);
}

int TableS16(const QByteArray &table, int offset, int fallback) {
  if (offset < 0 || offset + 2 > table.size())
    return fallback;
  return qint16(quint16(TableU16(table, offset, 0)));
}

int RoundToInt(double value) { return int(std::nearbyint(value)); }

// What the faces share; everything in it is used under FaceLock().
struct TFaceCache {
  std::unordered_map<QString, std::unique_ptr<TFontFace>> faces;
  // One loaded copy of each font file; faces of other sizes are made from it.
  std::unordered_map<QString, QRawFont> files;
  bool postRoutineAdded = false;
};

TFaceCache &FaceCache() {
  static TFaceCache cache;
  return cache;
}

// Held while a face is made or looks a code point up: faces of one font file
// share the file's Qt font engine, which is not made for several threads.
std::mutex &FaceLock() {
  static std::mutex lock;
  return lock;
}

// Set inside a TKnownFacesOnly scope.
thread_local bool knownFacesOnly = false;

// Raised when the cached faces are freed, which empties every thread's recent faces.
std::atomic<std::uint64_t> faceGeneration{1};

// The faces a thread was handed last, checked first: layout asks for one font
// many times, and drawing a page switches between a few (sizes of one font at
// several scales, bold captions among plain rows).
struct TRecentFaces {
  struct TRecent {
    const TFontFace *face = nullptr;
    QString name;
    int height = 0;
    std::uint32_t style = 0;
  };
  std::array<TRecent, 8> recent;
  std::size_t next = 0;
  std::uint64_t generation = 0;
};

TRecentFaces &RecentFaces() {
  thread_local TRecentFaces recent;
  const std::uint64_t generation = faceGeneration.load(std::memory_order_acquire);
  if (recent.generation != generation) {
    recent.recent = {};
    recent.generation = generation;
  }
  return recent;
}

constexpr std::uint32_t FaceStyleBits = (1u << fsBold) | (1u << fsItalic);

QRawFont LoadFace(const TFontMatch &match, bool bold, bool italic) {
  if (!EnsureGuiApplication())
    throw EInvalidGraphic(QStringLiteral("Fonts cannot be loaded before the GUI application is created"));
  std::unordered_map<QString, QRawFont> &loaded = FaceCache().files;
  if (match.index != 0) {
    // QRawFont reads the first face of a collection only; let Qt pick the face.
    QFont font(match.family);
    font.setBold(bold);
    font.setItalic(italic);
    font.setPixelSize(64);
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(raw.unitsPerEm());
    return raw;
  }
  auto it = loaded.find(match.file);
  if (it == loaded.end()) {
    QFile file(match.file);
    if (!file.open(QIODevice::ReadOnly))
      throw EInvalidGraphic(QStringLiteral("Font file %1 cannot be read").arg(match.file));
    QRawFont raw(file.readAll(), 64, QFont::PreferNoHinting);
    // At one pixel per font unit the design advances come out exact.
    if (raw.isValid())
      raw.setPixelSize(raw.unitsPerEm());
    it = loaded.emplace(match.file, raw).first;
  }
  return it->second;
}

} // namespace

TFontFace::TFontFace(const QString &name, int height, TFontStyles style, bool uprightFile) {
  bool bold = style.Contains(fsBold);
  bool italic = style.Contains(fsItalic);
  if (bold)
    style_.Include(fsBold);
  if (italic)
    style_.Include(fsItalic);
  match_ = MatchFont(name, bold, italic && !uprightFile);
  syntheticBold_ = bold && !match_.bold;
  syntheticItalic_ = italic && !match_.italic;
  units_ = LoadFace(match_, bold, italic);
  if (!units_.isValid())
    throw EInvalidGraphic(QStringLiteral("Font file %1 cannot be loaded").arg(match_.file));
  raw_ = units_;
  ReadMetrics(std::clamp(height, -MaxFontPixels, MaxFontPixels));
  raw_.setPixelSize(emPixels_);
  unitScale_ = double(emPixels_) / std::max(1.0, units_.unitsPerEm());

  fallback_ = QFont(match_.family);
  fallback_.setPixelSize(emPixels_);
  fallback_.setBold(bold);
  fallback_.setItalic(italic);
  fallback_.setKerning(false);
  fallback_.setHintingPreference(QFont::PreferNoHinting);
}

void TFontFace::ReadMetrics(int height) {
  QByteArray os2 = units_.fontTable("OS/2");
  QByteArray hhea = units_.fontTable("hhea");
  QByteArray post = units_.fontTable("post");
  int unitsPerEm = std::max(1, int(units_.unitsPerEm()));
  int hheaAscent = TableS16(hhea, 4, unitsPerEm * 4 / 5);
  int hheaDescent = TableS16(hhea, 6, -unitsPerEm / 5);
  int winAscent = TableU16(os2, 74, 0);
  int winDescent = TableU16(os2, 76, 0);
  if (winAscent + winDescent == 0) {
    winAscent = std::max(0, hheaAscent);
    winDescent = std::max(0, -hheaDescent);
  }
  int cellUnits = std::max(1, winAscent + winDescent);

  if (height == 0)
    height = 16;
  if (height < 0)
    emPixels_ = -height;
  else
    emPixels_ = std::max(1, RoundToInt(double(unitsPerEm) * height / cellUnits));

  double scale = double(emPixels_) / unitsPerEm;
  metrics_.Ascent = RoundToInt(winAscent * scale);
  metrics_.Descent = RoundToInt(winDescent * scale);
  metrics_.Height = metrics_.Ascent + metrics_.Descent;
  metrics_.InternalLeading = std::max(0, metrics_.Height - emPixels_);
  int lineGap = TableS16(hhea, 8, 0);
  metrics_.ExternalLeading =
      std::max(0, RoundToInt(scale * (hheaAscent - hheaDescent + lineGap - winAscent - winDescent)));
  metrics_.AveCharWidth = RoundToInt(TableS16(os2, 2, unitsPerEm / 2) * scale);

  underlinePosition_ = -TableS16(post, 8, -unitsPerEm / 10) * scale;
  lineThickness_ = std::max(1.0, std::round(TableS16(post, 10, unitsPerEm / 20) * scale));
  strikeOutPosition_ = -TableS16(os2, 28, unitsPerEm / 4) * scale;
}

const QRawFont &TFontFace::DeviceFont() const {
  std::call_once(deviceFontMade_, [this] {
    std::lock_guard lock(FaceLock());
    deviceFont_ = raw_;
    // A face read from memory has no file: Qt's PDF engine then draws every
    // glyph as a filled outline. The same face loaded by name carries its file.
    QFont font(match_.family);
    font.setBold(match_.bold);
    font.setItalic(match_.italic);
    font.setPixelSize(emPixels_);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont byName = QRawFont::fromFont(font);
    // The glyph indexes were shaped for raw_: only the very same font file will do.
    if (byName.isValid() && byName.fontTable("head") == raw_.fontTable("head") &&
        byName.fontTable("maxp") == raw_.fontTable("maxp")) {
      deviceFont_ = byName;
    }
  });
  return *deviceFont_;
}

TFontFace::TGlyphInfo TFontFace::Lookup(char32_t codePoint) const {
  TGlyphInfo info;
  QString text = QString::fromUcs4(&codePoint, 1);
  QList<quint32> glyphs = units_.glyphIndexesForString(text);
  if (glyphs.size() == 1 && glyphs[0] != 0) {
    info.glyph = glyphs[0];
    QList<QPointF> advances = units_.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    info.advance = advances.isEmpty() ? 0 : advances[0].x() * unitScale_;
  } else {
    info.advance = QFontMetricsF(fallback_).horizontalAdvance(text);
  }
  if (syntheticBold_)
    info.advance += 1;
  return info;
}

TFontFace::TGlyphInfo TFontFace::LatinInfo(char32_t codePoint) const {
  if (knownFacesOnly) {
    if (!latinKnown_[codePoint].load(std::memory_order_acquire))
      throw EFaceNotKnown();
    return latin_[codePoint];
  }
  std::lock_guard lock(FaceLock());
  if (!latinKnown_[codePoint].load(std::memory_order_relaxed)) {
    latin_[codePoint] = Lookup(codePoint);
    latinKnown_[codePoint].store(true, std::memory_order_release);
  }
  return latin_[codePoint];
}

TFontFace::TGlyphInfo TFontFace::OtherInfo(char32_t codePoint) const {
  {
    std::lock_guard lock(othersLock_);
    if (auto it = others_.constFind(codePoint); it != others_.cend())
      return it.value();
  }
  if (knownFacesOnly)
    throw EFaceNotKnown();
  TGlyphInfo info;
  {
    std::lock_guard lock(FaceLock());
    info = Lookup(codePoint);
  }
  std::lock_guard lock(othersLock_);
  // A thread that looked the same code point up meanwhile found the same.
  others_.insert(codePoint, info);
  return info;
}

template <typename F> void TFontFace::Walk(QStringView text, F visit) const {
  double sum = 0;
  if (NeedsShaping(text)) {
    // Cells of shaped clusters in logical order; the cluster's later units
    // repeat its sum.
    TShapedText shaped = ShapeText(*this, text, false);
    std::vector<const TShapedCluster *> logical;
    logical.reserve(shaped.clusters.size());
    for (const TShapedCluster &cluster : shaped.clusters)
      logical.push_back(&cluster);
    std::sort(logical.begin(), logical.end(), [](auto *a, auto *b) { return a->start < b->start; });
    for (const TShapedCluster *cluster : logical) {
      sum += cluster->advance;
      for (int k = 0; k < cluster->length; ++k)
        visit(qsizetype(cluster->start + k), sum);
    }
    return;
  }
  qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    char16_t unit = text[i].unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
      sum += Advance(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
      visit(i, sum);
      visit(++i, sum);
    } else {
      sum += Advance(unit);
      visit(i, sum);
    }
  }
}

int TFontFace::TextWidth(QStringView text) const {
  double total = 0;
  Walk(text, [&](qsizetype, double sum) { total = sum; });
  return RoundToInt(total);
}

void TFontFace::Extents(QStringView text, int *cumulative) const {
  Walk(text, [&](qsizetype i, double sum) { cumulative[i] = RoundToInt(sum); });
}

void TFontFace::Advances(QStringView text, int *advances) const {
  int previous = 0;
  Walk(text, [&](qsizetype i, double sum) {
    int extent = RoundToInt(sum);
    advances[i] = extent - previous;
    previous = extent;
  });
}

// --- The face cache ----------------------------------------------------------

EFaceNotKnown::EFaceNotKnown() : Exception(QStringLiteral("The font is not loaded on this thread")) {}

TKnownFacesOnly::TKnownFacesOnly() : previous_(knownFacesOnly) { knownFacesOnly = true; }

TKnownFacesOnly::~TKnownFacesOnly() { knownFacesOnly = previous_; }

namespace {

const TFontFace &CachedFace(const QString &key, const QString &name, int height, TFontStyles style,
                            bool uprightFile) {
  std::lock_guard lock(FaceLock());
  TFaceCache &cache = FaceCache();
  auto it = cache.faces.find(key);
  if (it == cache.faces.end()) {
    if (knownFacesOnly)
      throw EFaceNotKnown();
    auto made = std::make_unique<TFontFace>(name, height, style, uprightFile);
    it = cache.faces.emplace(key, std::move(made)).first;
    if (!cache.postRoutineAdded) {
      // Faces hold Qt font engines, which must go before the application does.
      qAddPostRoutine(ClearFontFaces);
      cache.postRoutineAdded = true;
    }
  }
  return *it->second;
}

} // namespace

const TFontFace &GetFontFace(const QString &name, int height, TFontStyles style) {
  TRecentFaces &recent = RecentFaces();
  std::uint32_t styleBits = style.Mask() & FaceStyleBits;
  for (const TRecentFaces::TRecent &entry : recent.recent)
    if (entry.face && entry.height == height && entry.style == styleBits && entry.name == name)
      return *entry.face;
  QString key = QStringLiteral("%1|%2|%3").arg(name.toUpper()).arg(height).arg(styleBits);
  const TFontFace *face = &CachedFace(key, name, height, style, false);
  recent.recent[recent.next] = {face, name, height, styleBits};
  recent.next = (recent.next + 1) % recent.recent.size();
  return *face;
}

const TFontFace &GetSlantedUprightFace(const QString &name, int height, TFontStyles style) {
  std::uint32_t styleBits = style.Mask() & FaceStyleBits;
  QString key = QStringLiteral("%1|%2|%3|upright").arg(name.toUpper()).arg(height).arg(styleBits);
  return CachedFace(key, name, height, style, true);
}

void ClearFontFaces() {
  std::lock_guard lock(FaceLock());
  TFaceCache &cache = FaceCache();
  faceGeneration.fetch_add(1, std::memory_order_acq_rel);
  cache.faces.clear();
  cache.files.clear();
  ClearShapingFaces();
  cache.postRoutineAdded = false;
}

int FontEmPixels(const TFont &font) {
  if (font.Height() < 0)
    return -font.Height();
  try {
    return GetFontFace(font.Data()).EmPixels();
  } catch (const EInvalidGraphic &) {
    return font.Height() == 0 ? 16 : font.Height();
  }
}

int FontEmPoints(const TFont &font) {
  if (font.Height() < 0)
    return font.Size();
  return std::max(1, int(std::lround(FontEmPixels(font) * 72.0 / font.PixelsPerInch())));
}
