// TqlxFrame, the frame of a visible report object: four TqlxFrameLine sides
// with colour, style and width, the set of sides drawn, and a drop shadow.
// Writing a frame-wide value writes it into every side; a side stores only
// what differs from its frame.
#pragma once

#include "platform/graphics/colors.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/sets.h"
#include "platform/rtl/types.h"

#include <memory>

enum TqlxFrameStyle { fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble, fsAltDot, fsSquare };
// Bits 1, 2, 4, 8.
enum TqlxFrameType { ftLeft, ftRight, ftTop, ftBottom };
using TqlxFrameTypes = TSet<TqlxFrameType>;
const TEnumInfo &GetEnumInfo(TqlxFrameStyle);
const TEnumInfo &GetEnumInfo(TqlxFrameType);

class TqlxFrame;

class TqlxFrameLine : public TPersistent {
  QLX_CLASS_INFO(TqlxFrameLine)
public:
  explicit TqlxFrameLine(TqlxFrame *frame = nullptr) : frame_(frame) {}

  void Assign(TPersistent *source) override;

  TqlxFrame *Frame() const { return frame_; }
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  TqlxFrameStyle Style() const { return style_; }
  void SetStyle(TqlxFrameStyle value) { style_ = value; }
  double Width() const { return width_; }
  void SetWidth(double value) { width_ = value; }

  // The stored rules: a value is stored where it differs from the frame's.
  bool IsColorStored() const;
  bool IsStyleStored() const;
  bool IsWidthStored() const;

private:
  TqlxFrame *frame_;
  TColor color_ = clBlack;
  TqlxFrameStyle style_ = fsSolid;
  double width_ = 1;
};

class TqlxFrame : public TPersistent {
  QLX_CLASS_INFO(TqlxFrame)
public:
  TqlxFrame();
  ~TqlxFrame() override;

  // Every property, then the four sides.
  void Assign(TPersistent *source) override;

  TColor Color() const { return color_; }
  void SetColor(TColor value);
  bool DropShadow() const { return dropShadow_; }
  void SetDropShadow(bool value) { dropShadow_ = value; }
  TColor ShadowColor() const { return shadowColor_; }
  void SetShadowColor(TColor value) { shadowColor_ = value; }
  double ShadowWidth() const { return shadowWidth_; }
  void SetShadowWidth(double value) { shadowWidth_ = value; }
  TqlxFrameStyle Style() const { return style_; }
  void SetStyle(TqlxFrameStyle value);
  TqlxFrameTypes Typ() const { return typ_; }
  void SetTyp(TqlxFrameTypes value) { typ_ = value; }
  double Width() const { return width_; }
  void SetWidth(double value);

  TqlxFrameLine *LeftLine() const { return const_cast<TqlxFrameLine *>(&leftLine_); }
  void SetLeftLine(TqlxFrameLine *value) { leftLine_.Assign(value); }
  TqlxFrameLine *TopLine() const { return const_cast<TqlxFrameLine *>(&topLine_); }
  void SetTopLine(TqlxFrameLine *value) { topLine_.Assign(value); }
  TqlxFrameLine *RightLine() const { return const_cast<TqlxFrameLine *>(&rightLine_); }
  void SetRightLine(TqlxFrameLine *value) { rightLine_.Assign(value); }
  TqlxFrameLine *BottomLine() const { return const_cast<TqlxFrameLine *>(&bottomLine_); }
  void SetBottomLine(TqlxFrameLine *value) { bottomLine_.Assign(value); }
  // The side of a frame type.
  TqlxFrameLine *Line(TqlxFrameType side) const;

private:
  TColor color_ = clBlack;
  bool dropShadow_ = false;
  TColor shadowColor_ = clBlack;
  double shadowWidth_ = 4;
  TqlxFrameStyle style_ = fsSolid;
  TqlxFrameTypes typ_;
  double width_ = 1;
  // Members, not separate allocations: every visible object has a frame.
  TqlxFrameLine leftLine_, topLine_, rightLine_, bottomLine_;
};
