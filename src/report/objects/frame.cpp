// Frames and their sides.
#include "report/objects/frame.h"

#include "platform/rtl/property_metadata.h"
#include "report/components/model_floats.h"

// Holds the look of an object's border as frame-wide values plus four sides with values of their
// own. Setting the colour, style or width of the frame overwrites that value in every side, so a
// side's own value has to be set afterwards. Each side points back to its frame and compares
// itself with it to decide what needs storing. Which sides are drawn is a separate set that these
// setters leave alone.
const TEnumInfo &GetEnumInfo(TqlxFrameStyle) {
  static const TEnumInfo info("TqlxFrameStyle", {"fsSolid", "fsDash", "fsDot", "fsDashDot", "fsDashDotDot",
                                                 "fsDouble", "fsAltDot", "fsSquare"});
  return info;
}

const TEnumInfo &GetEnumInfo(TqlxFrameType) {
  // The last argument names the set type built on this enumeration, which the Typ property uses.
  static const TEnumInfo info("TqlxFrameType", {"ftLeft", "ftRight", "ftTop", "ftBottom"}, "TqlxFrameTypes");
  return info;
}

// --- TqlxFrameLine ----------------------------------------------------------------

const TClassInfo &TqlxFrameLine::StaticClassInfo() {
  using T = TqlxFrameLine;
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TqlxFrameLine")
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Stored(&T::IsColorStored)
                                     .Property("Style", &T::Style, &T::SetStyle)
                                     .Stored(&T::IsStyleStored)
                                     .Property("Width", &T::Width, &T::SetWidth)
                                     .Stored(&T::IsWidthStored);
  return info;
}

void TqlxFrameLine::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TqlxFrameLine *>(source);
  if (!other)
    return TPersistent::Assign(source);
  // The link to the frame is not copied, so the side goes on comparing itself with its own frame.
  color_ = other->color_;
  style_ = other->style_;
  width_ = other->width_;
}

// A side without a frame has nothing to inherit from, so its values are always stored. In a frame
// of width 1, a side of width 2 stores its width and a side of width 1 does not.
bool TqlxFrameLine::IsColorStored() const { return !frame_ || color_ != frame_->Color(); }
bool TqlxFrameLine::IsStyleStored() const { return !frame_ || style_ != frame_->Style(); }
bool TqlxFrameLine::IsWidthStored() const { return !frame_ || width_ != frame_->Width(); }

// --- TqlxFrame ----------------------------------------------------------------------

const TClassInfo &TqlxFrame::StaticClassInfo() {
  using T = TqlxFrame;
  // The sides are registered after the frame-wide values. Applied in this order, a side's own
  // colour survives; the other way round, setting the frame's Color would overwrite it.
  static const TClassInfo info =
      TClassBuilder<T, TPersistent>("TqlxFrame")
          .Property("Color", &T::Color, &T::SetColor)
          .TypeName("TColor")
          .Default(clBlack)
          .Property("DropShadow", &T::DropShadow, &T::SetDropShadow)
          .Default(false)
          .Property("ShadowColor", &T::ShadowColor, &T::SetShadowColor)
          .TypeName("TColor")
          .Default(clBlack)
          .Property("ShadowWidth", &T::ShadowWidth, &T::SetShadowWidth)
          .Stored([](const T &frame) { return FloatDiffers(frame.ShadowWidth(), 4); })
          .Property("Style", &T::Style, &T::SetStyle)
          .Default(fsSolid)
          .Property("Typ", &T::Typ, &T::SetTyp)
          .Default(TqlxFrameTypes())
          .Property("Width", &T::Width, &T::SetWidth)
          .Stored([](const T &frame) { return FloatDiffers(frame.Width(), 1); })
          .Property("LeftLine", &T::LeftLine, &T::SetLeftLine)
          .Property("TopLine", &T::TopLine, &T::SetTopLine)
          .Property("RightLine", &T::RightLine, &T::SetRightLine)
          .Property("BottomLine", &T::BottomLine, &T::SetBottomLine);
  return info;
}

// Each side keeps a pointer to this frame, so the sides are valid only as long as the frame that
// contains them.
TqlxFrame::TqlxFrame() : leftLine_(this), topLine_(this), rightLine_(this), bottomLine_(this) {}

TqlxFrame::~TqlxFrame() = default;

void TqlxFrame::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TqlxFrame *>(source);
  if (!other)
    return TPersistent::Assign(source);
  // The fields are written directly because the setters would also write into the sides, which get
  // their own values below.
  color_ = other->color_;
  dropShadow_ = other->dropShadow_;
  shadowColor_ = other->shadowColor_;
  shadowWidth_ = other->shadowWidth_;
  style_ = other->style_;
  typ_ = other->typ_;
  width_ = other->width_;
  leftLine_.Assign(&other->leftLine_);
  topLine_.Assign(&other->topLine_);
  rightLine_.Assign(&other->rightLine_);
  bottomLine_.Assign(&other->bottomLine_);
}

void TqlxFrame::SetColor(TColor value) {
  color_ = value;
  // Sides are overwritten even when the frame already had this value, which makes a side that
  // differed match again.
  for (TqlxFrameType side : {ftLeft, ftRight, ftTop, ftBottom})
    Line(side)->SetColor(value);
}

void TqlxFrame::SetStyle(TqlxFrameStyle value) {
  style_ = value;
  for (TqlxFrameType side : {ftLeft, ftRight, ftTop, ftBottom})
    Line(side)->SetStyle(value);
}

void TqlxFrame::SetWidth(double value) {
  width_ = value;
  for (TqlxFrameType side : {ftLeft, ftRight, ftTop, ftBottom})
    Line(side)->SetWidth(value);
}

TqlxFrameLine *TqlxFrame::Line(TqlxFrameType side) const {
  switch (side) {
  case ftLeft:
    return LeftLine();
  case ftRight:
    return RightLine();
  case ftTop:
    return TopLine();
  // Leaves the switch for the final return, so every path returns a side, and a value outside the
  // enumeration gives the bottom one.
  case ftBottom:
    break;
  }
  return BottomLine();
}
