// Font substitution: the family a template names is matched, through
// fontconfig, to an installed scalable face. Families of the Windows world map to
// their metric-compatible stand-ins first (Arial -> Liberation Sans, Times New
// Roman -> Liberation Serif, Courier New -> Liberation Mono, Tahoma -> Wine's
// Tahoma, which also stands in for MS Sans Serif because Wine's font of that
// name holds bitmaps of three sizes only; Wine's scalable fonts are made known to
// fontconfig here); any other name gets fontconfig's best match, a scalable one.
#pragma once

#include <QString>

// An installed face chosen for a requested family and style.
struct TFontMatch {
  QString family;        // the face's family name ("Liberation Sans")
  QString file;          // its font file
  int index = 0;         // face index within the file
  bool bold = false;     // the face itself is bold (weight demibold or more)
  bool italic = false;   // the face itself is italic or oblique
};

// The metric-compatible family for a Windows family name (compared without
// regard to case); the name itself when the table has no entry.
QString SubstituteFontFamily(const QString &name);

// The face for name (substituted first) in the asked weight and slant. Results
// are cached. EInvalidGraphic when fontconfig knows no scalable font at all.
TFontMatch MatchFont(const QString &name, bool bold, bool italic);

// The family of an installed scalable face that has codePoint, the one most
// like family in the asked weight and slant; empty when no face has it. Results
// are cached.
QString FallbackFontFamily(const QString &family, char32_t codePoint, bool bold, bool italic);

// The folder whose fonts are made known to fontconfig besides the system's.
QString WineFontsFolder();

// The family for name (substituted first) as Qt's own font database knows it,
// for widgets that Qt draws. Qt's database does not see the fonts added to
// fontconfig above, so Wine's fonts are added to it too, on the first call made
// while a GUI application exists.
QString QtFontFamily(const QString &name);

// Forgets cached matches (shutdown).
void ClearFontMatches();
