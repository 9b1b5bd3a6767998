// TFont, TPen and TBrush: metadata, value changes with notification, Assign.
#include "platform/graphics/graphics_objects.h"

#include <algorithm>
#include <cstdlib>

namespace {

// a * b / c rounded half away from zero, as the platform's MulDiv, without
// overflow for any int arguments (c not 0).
long long MulDiv(int a, int b, int c) {
  // Two ints multiplied in 64 bits cannot overflow, and the doubling below still fits.
  long long product = static_cast<long long>(a) * b;
  // Adding half the divisor before dividing rounds to nearest; doubling both sides keeps that half
  // exact for odd divisors. For 8 * 96 / 72 this is (1536 + 72) / 144 = 11. Working on magnitudes
  // makes halves round away from zero for either sign.
  long long quotient = (std::llabs(product) * 2 + std::llabs(c)) / (std::llabs(c) * 2);
  bool negative = (product < 0) != (c < 0);
  return negative ? -quotient : quotient;
}

int ClampFontHeight(long long height) {
  // The clamp runs in 64 bits, before the cast, so a huge MulDiv result cannot wrap into a
  // plausible height.
  return int(std::clamp<long long>(height, -TFont::MaxHeight, TFont::MaxHeight));
}

} // namespace

// The names stand in the order of the enumerators, and the two lists must be changed together; the
// same holds for the other enumerations below.
const TEnumInfo &GetEnumInfo(TFontStyle) {
  static const TEnumInfo info("TFontStyle", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, "TFontStyles");
  return info;
}

const TEnumInfo &GetEnumInfo(TFontPitch) {
  static const TEnumInfo info("TFontPitch", {"fpDefault", "fpVariable", "fpFixed"});
  return info;
}

const TEnumInfo &GetEnumInfo(TPenStyle) {
  static const TEnumInfo info(
      "TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"});
  return info;
}

const TEnumInfo &GetEnumInfo(TPenMode) {
  static const TEnumInfo info("TPenMode", {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy",
                                           "pmMergePenNot", "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen",
                                           "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor", "pmNotXor"});
  return info;
}

const TEnumInfo &GetEnumInfo(TBrushStyle) {
  static const TEnumInfo info("TBrushStyle", {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal",
                                              "bsBDiagonal", "bsCross", "bsDiagCross"});
  return info;
}

const TClassInfo &TGraphicsObject::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TGraphicsObject, TPersistent>("TGraphicsObject").Abstract();
  return info;
}

void TGraphicsObject::Changed() {
  // Update calls this after storing the value, so the handler already sees the new state. It runs
  // synchronously, within the setter.
  if (onChange_)
    onChange_(this);
}

// --- TFont -------------------------------------------------------------------

const TClassInfo &TFont::StaticClassInfo() {
  using T = TFont;
  // Size is not stored because it is computed from Height and the resolution; Height carries the
  // value.
  static const TClassInfo info = TClassBuilder<T, TGraphicsObject>("TFont")
                                     .Property("Charset", &T::Charset, &T::SetCharset)
                                     .TypeName("TFontCharset")
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Property("Height", &T::Height, &T::SetHeight)
                                     .Property("Name", &T::Name, &T::SetName)
                                     .TypeName("TFontName")
                                     .Property("Pitch", &T::Pitch, &T::SetPitch)
                                     .Default(fpDefault)
                                     .Property("Size", &T::Size, &T::SetSize)
                                     .Stored(false)
                                     .Property("Style", &T::Style, &T::SetStyle);
  return info;
}

TFont::TFont() {
  // The fields are set directly rather than through the setters, as no handler can be attached
  // yet.
  data_.name = QStringLiteral("MS Sans Serif");
  // 8 * 96 / 72 is 10.67, rounded to 11 and stored as -11, the negative sign meaning character
  // height.
  data_.height = int(-MulDiv(8, ScreenPixelsPerInch, 72));
  data_.color = clWindowText;
}

void TFont::SetCharset(int value) { Update(data_.charset, std::clamp(value, 0, 255)); }

void TFont::SetName(const QString &value) {
  if (!value.isEmpty())
    Update(data_.name, value);
}

void TFont::SetHeight(int value) { Update(data_.height, ClampFontHeight(value)); }

// A height of -11 at 96 pixels per inch gives 8.25, so 8 points. A positive cell height reads as a
// negative size.
int TFont::Size() const { return int(-MulDiv(data_.height, 72, pixelsPerInch_)); }

// 12 points at 96 pixels per inch become a height of -16. Clamping happens before the result is
// narrowed to the int that SetHeight takes.
void TFont::SetSize(int value) { SetHeight(ClampFontHeight(-MulDiv(value, pixelsPerInch_, 72))); }

void TFont::SetData(const TFontData &data) {
  // The height is clamped in a copy before Update compares, so data that differs from the current
  // values only by an excess over the limit already in force causes no notification.
  TFontData kept = data;
  kept.height = ClampFontHeight(data.height);
  Update(data_, kept);
}

// The minimum of 1 keeps Size from dividing by zero. Nothing is notified and Height stays, so Size
// reads differently afterwards: -16 is 12 points at 96 but 6 at 192.
void TFont::SetPixelsPerInch(int value) { pixelsPerInch_ = std::max(1, value); }

void TFont::Assign(TPersistent *source) {
  // The cast yields null for a null source or another class, which is left to the base class.
  // Assigning a font to itself changes nothing and notifies nobody.
  if (auto *font = dynamic_cast<TFont *>(source)) {
    SetData(font->data_);
    return;
  }
  TGraphicsObject::Assign(source);
}

// --- TPen --------------------------------------------------------------------

const TClassInfo &TPen::StaticClassInfo() {
  using T = TPen;
  // The defaults given here equal the initial values in TPenData and must stay in step with them.
  // The end cap and dash pattern are not published.
  static const TClassInfo info = TClassBuilder<T, TGraphicsObject>("TPen")
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Default(clBlack)
                                     .Property("Mode", &T::Mode, &T::SetMode)
                                     .Default(pmCopy)
                                     .Property("Style", &T::Style, &T::SetStyle)
                                     .Default(psSolid)
                                     .Property("Width", &T::Width, &T::SetWidth)
                                     .Default(1);
  return info;
}

void TPen::SetDashPattern(const std::vector<int> &pattern) {
  constexpr std::size_t MaxEntries = 16;
  std::vector<int> kept;
  // Entries after the sixteenth are dropped, and the comparison in Update sees the trimmed,
  // clamped list, so setting the same overlong pattern twice notifies once.
  for (std::size_t i = 0; i < pattern.size() && i < MaxEntries; ++i)
    kept.push_back(std::clamp(pattern[i], 0, 1000000));
  Update(data_.dashPattern, kept);
}

void TPen::SetData(const TPenData &data) {
  TPenData kept = data;
  // The width obeys the same range as in SetWidth: -5 becomes 0 and 5000 becomes 1000.
  kept.width = std::clamp(data.width, 0, MaxWidth);
  Update(data_, kept);
}

void TPen::Assign(TPersistent *source) {
  if (auto *pen = dynamic_cast<TPen *>(source)) {
    // The snapshot also carries the unpublished end cap and dash pattern, and the whole copy
    // causes at most one notification.
    SetData(pen->data_);
    return;
  }
  TGraphicsObject::Assign(source);
}

// --- TBrush ------------------------------------------------------------------

const TClassInfo &TBrush::StaticClassInfo() {
  using T = TBrush;
  static const TClassInfo info = TClassBuilder<T, TGraphicsObject>("TBrush")
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Default(clWhite)
                                     .Property("Style", &T::Style, &T::SetStyle)
                                     .Default(bsSolid);
  return info;
}

void TBrush::SetColor(TColor value) {
  // Colour and style are changed in a copy and stored together, so the handler runs once and never
  // sees the new colour with the old clear style. Setting a clear brush to the colour it already
  // has still makes it solid.
  TBrushData data = data_;
  data.color = value;
  if (data.style == bsClear)
    data.style = bsSolid;
  SetData(data);
}

void TBrush::Assign(TPersistent *source) {
  if (auto *brush = dynamic_cast<TBrush *>(source)) {
    // Copying through SetData rather than SetColor lets a clear source brush stay clear in the
    // copy.
    SetData(brush->data_);
    return;
  }
  TGraphicsObject::Assign(source);
}
