// Family substitution table and fontconfig matching with a cache.
#include "platform/graphics/font_substitution.h"

#include "platform/graphics/gui_application.h"
#include "platform/rtl/exceptions.h"

#include <QDir>
#include <QFontDatabase>
#include <QHash>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <mutex>

namespace {

struct TSubstitution {
  const char *windowsName;
  const char *family;
};

constexpr TSubstitution Substitutions[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Tahoma", "Tahoma"},
    // Wine's "MS Sans Serif" holds bitmaps of three sizes only, like the
    // original; text is measured at any size, so its scalable sibling stands in.
    {"MS Sans Serif", "Tahoma"},
};

std::once_flag fontconfigReady;

// Whether the font file's first face has outlines. Some of Wine's ".ttf"
// files hold bitmaps of a few sizes only ("MS Sans Serif", "Courier", ...):
// known to Qt by their name, they would win over the substitute and lay text
// out at their bitmap's size, neither bold nor scaled.
bool HasOutlines(const QString &file) {
  int faces = 0;
  FcPattern *face = FcFreeTypeQuery(reinterpret_cast<const FcChar8 *>(file.toUtf8().constData()), 0, nullptr, &faces);
  if (!face)
    return false;
  FcBool outline = FcFalse;
  FcPatternGetBool(face, FC_OUTLINE, 0, &outline);
  FcPatternDestroy(face);
  return outline == FcTrue;
}

// The scalable fonts in Wine's font folder, by path.
QStringList WineFontFiles() {
  QDir wine(WineFontsFolder());
  QStringList files;
  for (const QString &file : wine.entryList({"*.ttf", "*.TTF"}, QDir::Files, QDir::Name))
    if (HasOutlines(wine.filePath(file)))
      files << wine.filePath(file);
  return files;
}

// Initialises fontconfig once and adds Wine's scalable fonts as application fonts.
FcConfig *Fontconfig() {
  std::call_once(fontconfigReady, [] {
    FcInit();
    FcConfig *config = FcConfigGetCurrent();
    for (const QString &file : WineFontFiles())
      FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8 *>(file.toUtf8().constData()));
  });
  return FcConfigGetCurrent();
}

struct TPatternDeleter {
  void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using TPattern = std::unique_ptr<FcPattern, TPatternDeleter>;

QString PatternString(FcPattern *pattern, const char *object) {
  FcChar8 *value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
    return {};
  return QString::fromUtf8(reinterpret_cast<const char *>(value));
}

int PatternInteger(FcPattern *pattern, const char *object, int fallback) {
  int value = fallback;
  FcPatternGetInteger(pattern, object, 0, &value);
  return value;
}

bool PatternBool(FcPattern *pattern, const char *object) {
  FcBool value = FcFalse;
  FcPatternGetBool(pattern, object, 0, &value);
  return value == FcTrue;
}

TPattern FontconfigMatch(const QString &family, bool bold, bool italic) {
  FcConfig *config = Fontconfig();
  TPattern pattern(FcPatternCreate());
  QByteArray name = family.toUtf8();
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return TPattern(FcFontMatch(config, pattern.get(), &result));
}

TFontMatch Match(const QString &name, bool bold, bool italic) {
  TPattern match = FontconfigMatch(SubstituteFontFamily(name), bold, italic);
  // Text is measured at every size: a face of bitmaps only gives way to a scalable one.
  if (match && !PatternBool(match.get(), FC_OUTLINE))
    match = FontconfigMatch(QStringLiteral("sans-serif"), bold, italic);
  if (!match || PatternString(match.get(), FC_FILE).isEmpty())
    throw EInvalidGraphic(QStringLiteral("No installed font can stand in for \"%1\"").arg(name));
  TFontMatch found;
  found.family = PatternString(match.get(), FC_FAMILY);
  found.file = PatternString(match.get(), FC_FILE);
  found.index = PatternInteger(match.get(), FC_INDEX, 0);
  // fontconfig's own synthesis rules mark a face they embolden or slant.
  FcMatrix *matrix = nullptr;
  bool slanted = FcPatternGetMatrix(match.get(), FC_MATRIX, 0, &matrix) == FcResultMatch;
  found.bold = PatternInteger(match.get(), FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_DEMIBOLD &&
               !PatternBool(match.get(), FC_EMBOLDEN);
  found.italic = PatternInteger(match.get(), FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN && !slanted;
  return found;
}

// The first face of fontconfig's list for family that has codePoint and outlines.
QString FallbackFamily(const QString &family, char32_t codePoint, bool bold, bool italic) {
  FcConfig *config = Fontconfig();
  TPattern pattern(FcPatternCreate());
  QByteArray name = family.toUtf8();
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcCharSet *wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, codePoint);
  FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  FcFontSet *fonts = FcFontSort(config, pattern.get(), FcFalse, nullptr, &result);
  QString found;
  for (int i = 0; fonts && i < fonts->nfont && found.isEmpty(); ++i) {
    FcPattern *font = fonts->fonts[i];
    FcCharSet *charset = nullptr;
    if (PatternBool(font, FC_OUTLINE) && FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch &&
        FcCharSetHasChar(charset, codePoint))
      found = PatternString(font, FC_FAMILY);
  }
  if (fonts)
    FcFontSetDestroy(fonts);
  return found;
}

struct TMatchCache {
  std::mutex mutex;
  QHash<QString, TFontMatch> matches; // key: upper-case name, bold and italic flags
  QHash<QString, QString> fallbacks;  // key: upper-case family, flags and code point
};

TMatchCache &MatchCache() {
  static TMatchCache cache;
  return cache;
}

} // namespace

QString WineFontsFolder() { return QStringLiteral("/usr/share/wine/fonts"); }

QString SubstituteFontFamily(const QString &name) {
  QString trimmed = name.trimmed();
  for (const TSubstitution &entry : Substitutions)
    if (trimmed.compare(QLatin1String(entry.windowsName), Qt::CaseInsensitive) == 0)
      return QString::fromLatin1(entry.family);
  return trimmed;
}

QString QtFontFamily(const QString &name) {
  static std::mutex mutex;
  static bool registered = false;
  std::lock_guard lock(mutex);
  if (!registered && EnsureGuiApplication()) {
    registered = true;
    for (const QString &file : WineFontFiles())
      QFontDatabase::addApplicationFont(file);
  }
  return SubstituteFontFamily(name);
}

TFontMatch MatchFont(const QString &name, bool bold, bool italic) {
  TMatchCache &cache = MatchCache();
  QString key = name.toUpper() + (bold ? "|B" : "|-") + (italic ? "I" : "-");
  std::lock_guard lock(cache.mutex);
  auto it = cache.matches.find(key);
  if (it == cache.matches.end())
    it = cache.matches.insert(key, Match(name, bold, italic));
  return it.value();
}

QString FallbackFontFamily(const QString &family, char32_t codePoint, bool bold, bool italic) {
  TMatchCache &cache = MatchCache();
  QString key = family.toUpper() + (bold ? "|B" : "|-") + (italic ? "I|" : "-|") + QString::number(codePoint, 16);
  std::lock_guard lock(cache.mutex);
  auto it = cache.fallbacks.find(key);
  if (it == cache.fallbacks.end())
    it = cache.fallbacks.insert(key, FallbackFamily(family, codePoint, bold, italic));
  return it.value();
}

void ClearFontMatches() {
  TMatchCache &cache = MatchCache();
  std::lock_guard lock(cache.mutex);
  cache.matches.clear();
  cache.fallbacks.clear();
}
