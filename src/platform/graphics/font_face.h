// Fonts realised for measuring and drawing without a device: a TFontFace is a
// substituted face at a pixel height with the platform's text metrics, design
// advances per character and the glyphs to draw them. Faces are cached by
// (name, height, style) because text layout asks for the same few fonts for
// thousands of objects.
//
// Measuring follows the platform's extent call: advances are the font's design
// advances at the em size (no kerning), a synthesised bold adds one pixel per
// character, and the extents of a text are its running sums rounded to whole
// pixels, so single advances always add up to the text's width. Text that needs
// shaping (text_shaping.h) is measured by its shaped clusters: the first unit of
// a cluster takes the cluster's advance, its other units none.
//
// Faces need a running QGuiApplication. Measuring (the metrics, advances,
// glyphs, widths and extents) and GetFontFace may run on several threads at
// once: a code point is looked up once under the faces' lock and read without
// it afterwards. RawFont, DeviceFont and FallbackFont hand out Qt fonts, which
// one thread at a time draws with. Qt frees the font engines a thread loaded
// when that thread ends: faces are made, and code points looked up, only by
// threads that outlive them; a shorter-lived thread measures inside a
// TKnownFacesOnly scope.
#pragma once

#include "platform/graphics/font_substitution.h"
#include "platform/graphics/graphics_objects.h"
#include "platform/rtl/exceptions.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <optional>
#include <QStringView>
#include <array>
#include <atomic>
#include <mutex>
#include <vector>

// The platform's text metrics of a realised font, in pixels.
struct TTextMetrics {
  int Height = 0;          // cell height: Ascent + Descent
  int Ascent = 0;
  int Descent = 0;
  int InternalLeading = 0; // Height - em height
  int ExternalLeading = 0;
  int AveCharWidth = 0;
};

class TFontFace {
public:
  // height as TFont.Height (0 takes a 16-pixel cell); its magnitude is kept to
  // MaxFontPixels. EInvalidGraphic when the face cannot be loaded.
  // With uprightFile an italic face is the family's upright font, slanted.
  TFontFace(const QString &name, int height, TFontStyles style, bool uprightFile = false);
  TFontFace(const TFontFace &) = delete;
  TFontFace &operator=(const TFontFace &) = delete;

  static constexpr int MaxFontPixels = TFont::MaxHeight;

  const TFontMatch &Match() const { return match_; }
  // The bold and italic bits asked for (the only style bits that change the face).
  TFontStyles Style() const { return style_; }
  // The em height in pixels that the requested height selects.
  int EmPixels() const { return emPixels_; }
  const TTextMetrics &Metrics() const { return metrics_; }
  bool SyntheticBold() const { return syntheticBold_; }
  bool SyntheticItalic() const { return syntheticItalic_; }

  // Offsets below the baseline and thickness of underline and strike-out, pixels.
  double UnderlinePosition() const { return underlinePosition_; }
  double StrikeOutPosition() const { return strikeOutPosition_; }
  double LineThickness() const { return lineThickness_; }

  // Design advance of a code point in pixels.
  double Advance(char32_t codePoint) const { return Info(codePoint).advance; }
  // The glyph of a code point in RawFont(); 0 when the face lacks it and
  // FallbackFont() draws it instead.
  quint32 Glyph(char32_t codePoint) const { return Info(codePoint).glyph; }

  // Width of a text in whole pixels.
  int TextWidth(QStringView text) const;
  // Running sums of the advances, rounded: cumulative[i] is the width of
  // text[0..i]. One entry per UTF-16 unit; the low half of a surrogate pair
  // repeats the pair's sum. The array must hold text.size() entries.
  void Extents(QStringView text, int *cumulative) const;
  // Whole-pixel advances whose running sums are Extents().
  void Advances(QStringView text, int *advances) const;

  const QRawFont &RawFont() const { return raw_; }
  // RawFont() as loaded by the system's font database, so that vector devices
  // (PDF, printers) know its file and keep text as text in one embedded font;
  // RawFont() itself when the database resolves the face to another file.
  const QRawFont &DeviceFont() const;
  // A Qt font of the same family and size for characters the face lacks.
  const QFont &FallbackFont() const { return fallback_; }

private:
  struct TGlyphInfo {
    quint32 glyph = 0;
    double advance = 0;
  };
  TGlyphInfo Info(char32_t codePoint) const {
    if (codePoint >= latin_.size())
      return OtherInfo(codePoint);
    return latinKnown_[codePoint].load(std::memory_order_acquire) ? latin_[codePoint] : LatinInfo(codePoint);
  }
  TGlyphInfo LatinInfo(char32_t codePoint) const;
  TGlyphInfo OtherInfo(char32_t codePoint) const;
  TGlyphInfo Lookup(char32_t codePoint) const;
  void ReadMetrics(int height);
  // Calls visit(index, running sum) for every UTF-16 unit of text.
  template <typename F> void Walk(QStringView text, F visit) const;

  TFontMatch match_;
  TFontStyles style_;
  int emPixels_ = 1;
  TTextMetrics metrics_;
  bool syntheticBold_ = false;
  bool syntheticItalic_ = false;
  double underlinePosition_ = 1;
  double strikeOutPosition_ = 0;
  double lineThickness_ = 1;
  QRawFont units_; // at one pixel per font unit: exact design advances
  double unitScale_ = 1;
  QRawFont raw_;
  mutable std::optional<QRawFont> deviceFont_;
  mutable std::once_flag deviceFontMade_;
  QFont fallback_;
  // The first 256 code points, looked up on first use: a text touches few of
  // them, and one without a glyph goes the slow way through the fallback font.
  // An entry is written once, before its flag is set.
  mutable std::array<TGlyphInfo, 256> latin_;
  mutable std::array<std::atomic<bool>, 256> latinKnown_{};
  mutable std::mutex othersLock_;
  mutable QHash<char32_t, TGlyphInfo> others_;
};

// Raised inside a TKnownFacesOnly scope where measuring needs a face that is
// not made yet or a code point its face has not looked up yet.
class EFaceNotKnown : public Exception {
public:
  EFaceNotKnown();
};

// While it lives, the calling thread measures only with what the faces already
// know (EFaceNotKnown for anything else) and so loads no font engine.
class TKnownFacesOnly {
public:
  TKnownFacesOnly();
  ~TKnownFacesOnly();
  TKnownFacesOnly(const TKnownFacesOnly &) = delete;
  TKnownFacesOnly &operator=(const TKnownFacesOnly &) = delete;

private:
  bool previous_;
};

// The cached face for a font; valid until ClearFontFaces().
const TFontFace &GetFontFace(const QString &name, int height, TFontStyles style);
inline const TFontFace &GetFontFace(const TFontData &font) { return GetFontFace(font.name, font.height, font.style); }
// The italic face of name drawn from the family's upright font and slanted, for
// characters that only the upright font has. Cached like GetFontFace.
const TFontFace &GetSlantedUprightFace(const QString &name, int height, TFontStyles style);
// Frees every cached face (shutdown, or when the installed fonts changed).
void ClearFontFaces();

// A font's em in pixels at its own resolution, as its text is drawn: a negative
// height is the em itself; a positive one is the character cell, whose em the
// face gives (the cell itself when no face can be loaded); 0 is the faces'
// default cell.
int FontEmPixels(const TFont &font);
// That em in whole points, for formats that size text in points: TFont::Size
// for a negative height; at least 1 otherwise, where Size would be negative or
// 0 and a reader would mirror the text or hide it.
int FontEmPoints(const TFont &font);
