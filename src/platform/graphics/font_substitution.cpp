// Family substitution table and fontconfig matching with a cache.
#include "platform/graphics/font_substitution.h"

#include "platform/rtl/exceptions.h"

#include <QDir>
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
    {"MS Sans Serif", "MS Sans Serif"},
};

std::once_flag fontconfigReady;

// Initialises fontconfig once and adds Wine's scalable fonts as application fonts.
FcConfig *Fontconfig() {
  std::call_once(fontconfigReady, [] {
    FcInit();
    FcConfig *config = FcConfigGetCurrent();
    QDir wine(WineFontsFolder());
    for (const QString &file : wine.entryList({"*.ttf", "*.TTF"}, QDir::Files, QDir::Name))
      FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8 *>(wine.filePath(file).toUtf8().constData()));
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

TFontMatch Match(const QString &name, bool bold, bool italic) {
  FcConfig *config = Fontconfig();
  TPattern pattern(FcPatternCreate());
  QByteArray family = SubstituteFontFamily(name).toUtf8();
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.constData()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  TPattern match(FcFontMatch(config, pattern.get(), &result));
  if (!match || PatternString(match.get(), FC_FILE).isEmpty())
    throw EInvalidGraphic(QStringLiteral("No installed font can stand in for \"%1\"").arg(name));
  TFontMatch found;
  found.family = PatternString(match.get(), FC_FAMILY);
  found.file = PatternString(match.get(), FC_FILE);
  found.index = PatternInteger(match.get(), FC_INDEX, 0);
  found.bold = PatternInteger(match.get(), FC_WEIGHT, FC_WEIGHT_REGULAR) >= FC_WEIGHT_DEMIBOLD;
  found.italic = PatternInteger(match.get(), FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
  return found;
}

struct TMatchCache {
  std::mutex mutex;
  QHash<QString, TFontMatch> matches; // key: upper-case name, bold and italic flags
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

TFontMatch MatchFont(const QString &name, bool bold, bool italic) {
  TMatchCache &cache = MatchCache();
  QString key = name.toUpper() + (bold ? "|B" : "|-") + (italic ? "I" : "-");
  std::lock_guard lock(cache.mutex);
  auto it = cache.matches.find(key);
  if (it == cache.matches.end())
    it = cache.matches.insert(key, Match(name, bold, italic));
  return it.value();
}

void ClearFontMatches() {
  TMatchCache &cache = MatchCache();
  std::lock_guard lock(cache.mutex);
  cache.matches.clear();
}
