// Metadata and copying of the chart kit's parts.
#include "platform/chart/chart_parts.h"

#include "platform/chart/chart_assign.h"

namespace {

// A font as the kit's texts start: a plain sans face.
void InitFont(TFont &font, int size = 8, TColor color = clBlack) {
  // The face is fixed while size and colour come from the caller, so a call with the font alone
  // gives size 8 in black, and TChartTitle asks for 10 in clBlue. Constructors call this on their
  // own members, so a font copied in later by a setter or Assign replaces these starting values.
  font.SetName(QStringLiteral("Arial"));
  font.SetSize(size);
  font.SetColor(color);
}

} // namespace

// Copies through the metadata, else as TPersistent would.
#define QLX_CHART_ASSIGN(Type)                                                                                      \
  void Type::Assign(TPersistent *source) {                                                                        \
    if (!AssignPublished(*this, source))                                                                           \
      TPersistent::Assign(source);                                                                                 \
  }

// These classes keep each field behind a published property, so copying the properties copies the
// whole object. A field added without a Property entry in StaticClassInfo would be left behind by
// Assign with no error. TChartValueList is not listed because its numbers are unpublished;
// TChartBrush and TChartLegend add no state and use the Assign they inherit.
QLX_CHART_ASSIGN(TTeeGradient)
QLX_CHART_ASSIGN(TChartAxisTitle)
QLX_CHART_ASSIGN(TChartAxis)
QLX_CHART_ASSIGN(TCustomChartLegend)
QLX_CHART_ASSIGN(TChartTitle)
QLX_CHART_ASSIGN(TChartWall)
QLX_CHART_ASSIGN(TView3DOptions)
QLX_CHART_ASSIGN(TSeriesMarks)
QLX_CHART_ASSIGN(TSeriesPointer)

#undef QLX_CHART_ASSIGN

void TChartValueList::Assign(TPersistent *source) {
  // The published settings go first, and a refusal leaves the method through TPersistent::Assign
  // before the cast below is reached. That cast is unchecked, so it depends on AssignPublished
  // accepting just a source that really is a TChartValueList.
  if (!AssignPublished(*this, source))
    return TPersistent::Assign(source);
  // The metadata copy misses values_, which has no property. The raw numbers are copied rather
  // than the results of Value, because Multiplier has already been carried over: a stored 3 with
  // Multiplier 2 reads as 6 in both lists, while copying the 6 would make it read as 12. The old
  // contents are replaced, and the two lists share no storage afterwards.
  values_ = static_cast<TChartValueList *>(source)->values_;
}

// Describes the settings of the list but not its numbers, so code that walks these properties does
// not meet values_.
const TClassInfo &TChartValueList::StaticClassInfo() {
  using T = TChartValueList;
  // The table is built on the first call, which C++ makes thread-safe for local statics, and the
  // returned reference stays good until the program exits. A Default or TypeName call applies to
  // the Property just before it, so an entry has to be moved together with the calls that follow
  // it.
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TChartValueList")
                                     .Property("DateTime", &T::DateTime, &T::SetDateTime)
                                     .Default(false)
                                     .Property("Multiplier", &T::Multiplier, &T::SetMultiplier)
                                     .Property("Name", &T::Name, &T::SetName)
                                     .Property("Order", &T::Order, &T::SetOrder)
                                     .Default(loNone);
  return info;
}

// A Default has to equal the initializer in the class: a setting equal to its Default can be left
// out of a stream, and reading then keeps what the constructor set. Here gdTopBottom and false
// match direction_ and visible_. The two colours have no Default, so they are written whatever
// they hold.
const TClassInfo &TTeeGradient::StaticClassInfo() {
  using T = TTeeGradient;
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TTeeGradient")
                                     .Property("Direction", &T::Direction, &T::SetDirection)
                                     .Default(gdTopBottom)
                                     .Property("EndColor", &T::EndColor, &T::SetEndColor)
                                     .TypeName("TColor")
                                     .Property("StartColor", &T::StartColor, &T::SetStartColor)
                                     .TypeName("TColor")
                                     .Property("Visible", &T::Visible, &T::SetVisible)
                                     .Default(false);
  return info;
}

const TClassInfo &TChartBrush::StaticClassInfo() {
  // The chain needs no Property calls: the second template argument names TBrush as the parent,
  // and this entry contributes the class name.
  static const TClassInfo info = TClassBuilder<TChartBrush, TBrush>("TChartBrush");
  return info;
}

// Sets the font alone; caption_ and angle_ keep their initializers, so a new title is empty and
// has angle 0.
TChartAxisTitle::TChartAxisTitle() { InitFont(font_); }

const TClassInfo &TChartAxisTitle::StaticClassInfo() {
  using T = TChartAxisTitle;
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TChartAxisTitle")
                                     .Property("Angle", &T::Angle, &T::SetAngle)
                                     .Default(0)
                                     .Property("Caption", &T::Caption, &T::SetCaption)
                                     .Property("Font", &T::Font, &T::SetFont);
  return info;
}

// Members are built before this body runs, so title_ already has its font from the constructor of
// TChartAxisTitle, and the label font is the one left to set.
TChartAxis::TChartAxis() {
  InitFont(labelsFont_);
  // The grid starts grey and dotted, while axisPen_ keeps the look TPen gives it. Grid is
  // published as a whole object with no Default here, so this is the one place in the class that
  // fixes its starting look.
  grid_.SetColor(clGray);
  grid_.SetStyle(psDot);
}

// Maximum is listed before Minimum, so copying in this order sets the upper end first. Going from
// 20..30 to 0..10 passes through 20..10, which works because neither setter checks the other end;
// a setter that insisted on ordered ends would spoil that step.
const TClassInfo &TChartAxis::StaticClassInfo() {
  using T = TChartAxis;
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TChartAxis")
                                     .Property("Automatic", &T::Automatic, &T::SetAutomatic)
                                     .Default(true)
                                     .Property("Axis", &T::Axis, &T::SetAxis)
                                     .Property("DateTimeFormat", &T::DateTimeFormat, &T::SetDateTimeFormat)
                                     .Property("Grid", &T::Grid, &T::SetGrid)
                                     .Property("Increment", &T::Increment, &T::SetIncrement)
                                     .Property("Inverted", &T::Inverted, &T::SetInverted)
                                     .Default(false)
                                     .Property("Labels", &T::Labels, &T::SetLabels)
                                     .Default(true)
                                     .Property("LabelsFont", &T::LabelsFont, &T::SetLabelsFont)
                                     .Property("LabelStyle", &T::LabelStyle, &T::SetLabelStyle)
                                     .Default(talAuto)
                                     .Property("Maximum", &T::Maximum, &T::SetMaximum)
                                     .Property("Minimum", &T::Minimum, &T::SetMinimum)
                                     .Property("TickLength", &T::TickLength, &T::SetTickLength)
                                     .Default(4)
                                     .Property("Title", &T::Title, &T::SetTitle)
                                     .Property("Visible", &T::Visible, &T::SetVisible)
                                     .Default(true);
  return info;
}

TCustomChartLegend::TCustomChartLegend() { InitFont(font_); }

// TChartLegend takes over these entries by naming this class as its parent, so a legend setting is
// published once, here.
const TClassInfo &TCustomChartLegend::StaticClassInfo() {
  using T = TCustomChartLegend;
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TCustomChartLegend")
                                     .Property("Alignment", &T::Alignment, &T::SetAlignment)
                                     .Default(laRight)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Property("Font", &T::Font, &T::SetFont)
                                     .Property("Frame", &T::Frame, &T::SetFrame)
                                     .Property("LegendStyle", &T::LegendStyle, &T::SetLegendStyle)
                                     .Default(lsAuto)
                                     .Property("ShadowSize", &T::ShadowSize, &T::SetShadowSize)
                                     .Default(3)
                                     .Property("TextStyle", &T::TextStyle, &T::SetTextStyle)
                                     .Default(ltsLeftValue)
                                     .Property("Visible", &T::Visible, &T::SetVisible)
                                     .Default(true);
  return info;
}

const TClassInfo &TChartLegend::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TChartLegend, TCustomChartLegend>("TChartLegend");
  return info;
}

// The title and the foot are both built by this constructor, so they start with the same larger
// blue font.
TChartTitle::TChartTitle() { InitFont(font_, 10, clBlue); }

// visible_ starts true, yet the foot is hidden after it is built. With Default(true), a foot that
// had been switched on would count as unchanged, be left out of the stream and come back hidden.
const TClassInfo &TChartTitle::StaticClassInfo() {
  using T = TChartTitle;
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TChartTitle")
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Property("Font", &T::Font, &T::SetFont)
                                     .Property("Text", &T::Text, &T::SetText)
                                     // Always written: the foot starts hidden.
                                     .Property("Visible", &T::Visible, &T::SetVisible);
  return info;
}

// Just the brush turns white; color_ stays clNone, so the two start out different.
TChartWall::TChartWall() { brush_.SetColor(clWhite); }

// Dark3D starts true but has no Default, so it is written even when untouched, unlike Size at 0
// and Visible at true.
const TClassInfo &TChartWall::StaticClassInfo() {
  using T = TChartWall;
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TChartWall")
                                     .Property("Brush", &T::Brush, &T::SetBrush)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Property("Dark3D", &T::Dark3D, &T::SetDark3D)
                                     .Property("Gradient", &T::Gradient, &T::SetGradient)
                                     .Property("Pen", &T::Pen, &T::SetPen)
                                     .Property("Size", &T::Size, &T::SetSize)
                                     .Default(0)
                                     .Property("Visible", &T::Visible, &T::SetVisible)
                                     .Default(true);
  return info;
}

// Each setting here has a Default, so untouched options add nothing to a stream. If zoom_ were to
// start at 120 while the Default stayed 100, a zoom set to 100 would be left out and read back as
// 120.
const TClassInfo &TView3DOptions::StaticClassInfo() {
  using T = TView3DOptions;
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TView3DOptions")
                                     .Property("Elevation", &T::Elevation, &T::SetElevation)
                                     .Default(345)
                                     .Property("HorizOffset", &T::HorizOffset, &T::SetHorizOffset)
                                     .Default(0)
                                     .Property("Orthogonal", &T::Orthogonal, &T::SetOrthogonal)
                                     .Default(true)
                                     .Property("Perspective", &T::Perspective, &T::SetPerspective)
                                     .Default(15)
                                     .Property("Rotation", &T::Rotation, &T::SetRotation)
                                     .Default(345)
                                     .Property("VertOffset", &T::VertOffset, &T::SetVertOffset)
                                     .Default(0)
                                     .Property("Zoom", &T::Zoom, &T::SetZoom)
                                     .Default(100);
  return info;
}

TSeriesMarks::TSeriesMarks() { InitFont(font_); }

// With Default(false), a pie whose marks had been switched off would lose that choice: false would
// be left out of the stream, and the pie would start with its marks shown again.
const TClassInfo &TSeriesMarks::StaticClassInfo() {
  using T = TSeriesMarks;
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TSeriesMarks")
                                     .Property("ArrowLength", &T::ArrowLength, &T::SetArrowLength)
                                     .Default(8)
                                     .Property("BackColor", &T::BackColor, &T::SetBackColor)
                                     .TypeName("TColor")
                                     .Property("Font", &T::Font, &T::SetFont)
                                     .Property("Style", &T::Style, &T::SetStyle)
                                     .Default(smsLabel)
                                     .Property("Transparent", &T::Transparent, &T::SetTransparent)
                                     .Default(false)
                                     // Always written: pies start with their marks shown.
                                     .Property("Visible", &T::Visible, &T::SetVisible);
  return info;
}

// Style has no Default although style_ starts as psRectangle, so the shape is written too and does
// not depend on what the reading side starts with.
const TClassInfo &TSeriesPointer::StaticClassInfo() {
  using T = TSeriesPointer;
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TSeriesPointer")
                                     .Property("Brush", &T::Brush, &T::SetBrush)
                                     .Property("Draw3D", &T::Draw3D, &T::SetDraw3D)
                                     .Default(true)
                                     .Property("HorizSize", &T::HorizSize, &T::SetHorizSize)
                                     .Default(4)
                                     .Property("Pen", &T::Pen, &T::SetPen)
                                     .Property("Style", &T::Style, &T::SetStyle)
                                     .Property("VertSize", &T::VertSize, &T::SetVertSize)
                                     .Default(4)
                                     // Always written: series kinds start with it shown or hidden.
                                     .Property("Visible", &T::Visible, &T::SetVisible);
  return info;
}
