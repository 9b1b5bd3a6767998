// The drawing tools TFont, TPen and TBrush: persistent objects with published
// properties (templates store fonts as sub-objects, scripts set them), Assign
// between objects of a class, and a change notification for their owner. Each
// tool also gives a plain value snapshot (TFontData, TPenData, TBrushData) that
// drawing surfaces receive with every primitive.
#pragma once

#include "platform/graphics/colors.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/property_metadata.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
// How the ends of a wide or geometric line look.
enum TPenEndCap { pecRound, pecSquare, pecFlat };
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

const TEnumInfo &GetEnumInfo(TFontStyle);
const TEnumInfo &GetEnumInfo(TFontPitch);
const TEnumInfo &GetEnumInfo(TPenStyle);
const TEnumInfo &GetEnumInfo(TPenMode);
const TEnumInfo &GetEnumInfo(TBrushStyle);

// The character set that follows the system's code page.
inline constexpr int DefaultFontCharset = 1;
// The resolution fonts are sized for unless their owner says otherwise.
inline constexpr int ScreenPixelsPerInch = 96;

// What a surface needs to realise a font.
struct TFontData {
  QString name;
  int height = 0;      // pixels; negative: character (em) height, positive: cell height
  TFontStyles style;
  TColor color = clBlack;
  int charset = DefaultFontCharset;
  TFontPitch pitch = fpDefault;
  int orientation = 0; // tenths of a degree, counter-clockwise
  friend bool operator==(const TFontData &, const TFontData &) = default;
};

// What a surface needs to realise a pen. A dash pattern (on, off, ... in device
// pixels) makes the pen geometric: it keeps its width and caps whatever its style.
struct TPenData {
  TColor color = clBlack;
  int width = 1;
  TPenStyle style = psSolid;
  TPenMode mode = pmCopy;
  TPenEndCap endCap = pecRound;
  std::vector<int> dashPattern;
  friend bool operator==(const TPenData &, const TPenData &) = default;
};

struct TBrushData {
  TColor color = clWhite;
  TBrushStyle style = bsSolid;
  friend bool operator==(const TBrushData &, const TBrushData &) = default;
};

// Base of the drawing tools: the change notification.
class TGraphicsObject : public TPersistent {
  QLX_CLASS_INFO(TGraphicsObject)
public:
  using TNotifyEvent = std::function<void(TGraphicsObject *sender)>;

  // Called after every change of a property value.
  const TNotifyEvent &OnChange() const { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

protected:
  void Changed();
  // Stores value and notifies when it differs from field.
  template <typename T> void Update(T &field, const T &value) {
    if (field == value)
      return;
    field = value;
    Changed();
  }

private:
  TNotifyEvent onChange_;
};

class TFont : public TGraphicsObject {
  QLX_CLASS_INFO(TFont)
public:
  // "MS Sans Serif", 8 points at 96 pixels per inch, clWindowText, no style.
  TFont();

  int Charset() const { return data_.charset; }
  // Kept to 0..255.
  void SetCharset(int value);
  TColor Color() const { return data_.color; }
  void SetColor(TColor value) { Update(data_.color, value); }
  // Heights beyond this many pixels either way are kept to it: no face is drawn larger.
  static constexpr int MaxHeight = 16384;

  int Height() const { return data_.height; }
  // Kept to -MaxHeight..MaxHeight.
  void SetHeight(int value);
  const QString &Name() const { return data_.name; }
  // An empty name is ignored.
  void SetName(const QString &value);
  TFontPitch Pitch() const { return data_.pitch; }
  void SetPitch(TFontPitch value) { Update(data_.pitch, value); }
  // Points at PixelsPerInch: -Height * 72 / PixelsPerInch, rounded half away from zero;
  // setting converts the other way and keeps the height as SetHeight does.
  int Size() const;
  void SetSize(int value);
  TFontStyles Style() const { return data_.style; }
  void SetStyle(TFontStyles value) { Update(data_.style, value); }

  // Resolution for which Size and Height convert (at least 1); changing it keeps Height.
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int value);
  // Text angle in tenths of a degree, counter-clockwise (not published).
  int Orientation() const { return data_.orientation; }
  void SetOrientation(int value) { Update(data_.orientation, value); }

  const TFontData &Data() const { return data_; }
  // Takes every value of data at once (one change notification), the height kept as SetHeight does.
  void SetData(const TFontData &data);

  // Copies name, height, style, colour, character set, pitch and orientation
  // from another font; its pixels per inch are kept.
  void Assign(TPersistent *source) override;

private:
  TFontData data_;
  int pixelsPerInch_ = ScreenPixelsPerInch;
};

class TPen : public TGraphicsObject {
  QLX_CLASS_INFO(TPen)
public:
  TPen() = default;

  TColor Color() const { return data_.color; }
  void SetColor(TColor value) { Update(data_.color, value); }
  TPenMode Mode() const { return data_.mode; }
  void SetMode(TPenMode value) { Update(data_.mode, value); }
  TPenStyle Style() const { return data_.style; }
  void SetStyle(TPenStyle value) { Update(data_.style, value); }
  // Wider pens are kept to this many device pixels, as frames are: a wider
  // line shows nothing more and only costs the surface time and memory.
  static constexpr int MaxWidth = 1000;

  int Width() const { return data_.width; }
  // Negative widths count as 0 (a one-pixel line); kept to MaxWidth.
  void SetWidth(int value) { Update(data_.width, std::clamp(value, 0, MaxWidth)); }

  TPenEndCap EndCap() const { return data_.endCap; }
  void SetEndCap(TPenEndCap value) { Update(data_.endCap, value); }
  // On and off lengths in device pixels; empty for the style's own pattern.
  // Lengths are clamped to 0..1,000,000 and at most 16 are kept.
  const std::vector<int> &DashPattern() const { return data_.dashPattern; }
  void SetDashPattern(const std::vector<int> &pattern);

  const TPenData &Data() const { return data_; }
  // Takes data with its width kept as SetWidth does.
  void SetData(const TPenData &data);

  void Assign(TPersistent *source) override;

private:
  TPenData data_;
};

class TBrush : public TGraphicsObject {
  QLX_CLASS_INFO(TBrush)
public:
  TBrush() = default;

  TColor Color() const { return data_.color; }
  // A clear brush that is given a colour becomes solid.
  void SetColor(TColor value);
  TBrushStyle Style() const { return data_.style; }
  void SetStyle(TBrushStyle value) { Update(data_.style, value); }

  const TBrushData &Data() const { return data_; }
  void SetData(const TBrushData &data) { Update(data_, data); }

  void Assign(TPersistent *source) override;

private:
  TBrushData data_;
};
