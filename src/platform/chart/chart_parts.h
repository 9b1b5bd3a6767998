// The chart kit's parts that are not series: value lists, axes with their
// titles, legend, title, walls, marks, pointers, gradients and the 3D options.
// Each publishes its settings so that streams, the inspector and scripts see
// them; sub-objects are members, set by Assign.
#pragma once

#include "platform/chart/chart_types.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/graphics_objects.h"

#include <QString>
#include <vector>

// Published accessors of a member sub-object: Name() answers it, SetName copies into it.
#define QLX_CHART_PART(Type, Name, member)                                                                         \
  Type *Name() const { return const_cast<Type *>(&member); }                                                      \
  void Set##Name(Type *value) { member.Assign(value); }

// A series' list of values (X, Y, end values, radii...); DateTime tells the
// axes to label its values as dates.
class TChartValueList : public TPersistent {
  // The macro declares the StaticClassInfo that chart_parts.cpp defines; a class that uses it
  // needs that definition and its table of properties.
  QLX_CLASS_INFO(TChartValueList)
public:
  TChartValueList() = default;
  // The name is stored as given, and explicit keeps a QString from turning into a list unasked.
  explicit TChartValueList(const QString &name) : name_(name) {}
  void Assign(TPersistent *source) override;

  const QString &Name() const { return name_; }
  void SetName(const QString &value) { name_ = value; }
  bool DateTime() const { return dateTime_; }
  void SetDateTime(bool value) { dateTime_ = value; }
  TChartListOrder Order() const { return order_; }
  // Records the order and nothing more. The numbers are not sorted here, so setting an order on a
  // filled list leaves them where they are.
  void SetOrder(TChartListOrder value) { order_ = value; }
  double Multiplier() const { return multiplier_; }
  // Scales on reading and leaves the stored numbers alone: with 2 and 5 stored, a Multiplier of 10
  // makes Value answer 20 and 50, and going back to 1 gives 2 and 5 again.
  void SetMultiplier(double value) { multiplier_ = value; }

  // Gives direct access to the raw numbers, before Multiplier. Writing back here what Value
  // answered scales it twice unless Multiplier is 1. Iterators and pointers into the vector can
  // become invalid when it grows.
  std::vector<double> &Values() { return values_; }
  const std::vector<double> &Values() const { return values_; }
  // An index passed to Value must lie between 0 and Count() - 1, since operator[] does not check
  // it; an empty list has no valid index.
  int Count() const { return int(values_.size()); }
  // The stored value times Multiplier.
  double Value(int index) const { return values_[size_t(index)] * multiplier_; }

private:
  QString name_;
  bool dateTime_ = false;
  TChartListOrder order_ = loNone;
  double multiplier_ = 1;
  // Held without Multiplier and not published, so another way of copying a list has to carry this
  // member itself, as Assign does.
  std::vector<double> values_;
};

// A fade between two colours that starts switched off. The colours and the direction are kept
// while Visible is false, so switching it on again brings back the former look. The setters store
// the value and send no notice of the change.
class TTeeGradient : public TPersistent {
  QLX_CLASS_INFO(TTeeGradient)
public:
  TTeeGradient() = default;
  void Assign(TPersistent *source) override;

  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  TColor StartColor() const { return startColor_; }
  void SetStartColor(TColor value) { startColor_ = value; }
  TColor EndColor() const { return endColor_; }
  void SetEndColor(TColor value) { endColor_ = value; }
  TGradientDirection Direction() const { return direction_; }
  void SetDirection(TGradientDirection value) { direction_ = value; }

private:
  bool visible_ = false;
  TColor startColor_ = clWhite;
  TColor endColor_ = 0xFFFF00;
  TGradientDirection direction_ = gdTopBottom;
};

// A brush type with a class name of its own but no added state. SetBrush in walls and pointers
// therefore ends in the Assign that comes from TBrush.
class TChartBrush : public TBrush {
  QLX_CLASS_INFO(TChartBrush)
public:
  TChartBrush() = default;
};

// The text beside an axis, held by value inside TChartAxis. SetTitle on the axis copies caption,
// angle and font into that member through Assign, so the title object stays the same one.
class TChartAxisTitle : public TPersistent {
  QLX_CLASS_INFO(TChartAxisTitle)
public:
  TChartAxisTitle();
  void Assign(TPersistent *source) override;

  const QString &Caption() const { return caption_; }
  void SetCaption(const QString &value) { caption_ = value; }
  int Angle() const { return angle_; }
  void SetAngle(int value) { angle_ = value; }
  // Font() is const yet hands out a writable pointer, so callers can edit the part in place. It
  // points at a member: it must not be deleted, and it is good for as long as the owner lives.
  // SetFont copies the settings, and the caller keeps the object it passed in.
  QLX_CHART_PART(TFont, Font, font_)

private:
  QString caption_;
  int angle_ = 0;
  TFont font_;
};

// The wishes for one axis, as set by the user or a stream. The range and labels an axis shows are
// held apart from them, in the TChartAxisScale of chart_painter.h.
class TChartAxis : public TPersistent {
  QLX_CLASS_INFO(TChartAxis)
public:
  TChartAxis();
  void Assign(TPersistent *source) override;

  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  // Range from the series' values; otherwise Minimum..Maximum.
  bool Automatic() const { return automatic_; }
  // Switching this leaves minimum_ and maximum_ alone, and setting those does not switch it off. A
  // fixed range therefore takes three settings: Automatic false, Minimum and Maximum.
  void SetAutomatic(bool value) { automatic_ = value; }
  double Minimum() const { return minimum_; }
  void SetMinimum(double value) { minimum_ = value; }
  double Maximum() const { return maximum_; }
  void SetMaximum(double value) { maximum_ = value; }
  // Step between labels; 0 picks one that keeps labels apart.
  double Increment() const { return increment_; }
  void SetIncrement(double value) { increment_ = value; }
  bool Inverted() const { return inverted_; }
  void SetInverted(bool value) { inverted_ = value; }
  bool Labels() const { return labels_; }
  void SetLabels(bool value) { labels_ = value; }
  TAxisLabelStyle LabelStyle() const { return labelStyle_; }
  void SetLabelStyle(TAxisLabelStyle value) { labelStyle_ = value; }
  // Format of date-time labels; empty: the short date format.
  const QString &DateTimeFormat() const { return dateTimeFormat_; }
  void SetDateTimeFormat(const QString &value) { dateTimeFormat_ = value; }
  int TickLength() const { return tickLength_; }
  void SetTickLength(int value) { tickLength_ = value; }
  // Axis() answers a pen, not an axis object: the published name is Axis while the member is
  // axisPen_.
  QLX_CHART_PART(TPen, Axis, axisPen_)
  QLX_CHART_PART(TPen, Grid, grid_)
  QLX_CHART_PART(TFont, LabelsFont, labelsFont_)
  QLX_CHART_PART(TChartAxisTitle, Title, title_)

private:
  bool visible_ = true;
  bool automatic_ = true;
  // Both ends start at 0, which is an empty range until they are set. TChartAxisScale::Span
  // answers 1 for such ends, because 0 > 0 is false, so dividing by the span does not divide by
  // zero.
  double minimum_ = 0, maximum_ = 0, increment_ = 0;
  bool inverted_ = false;
  bool labels_ = true;
  TAxisLabelStyle labelStyle_ = talAuto;
  QString dateTimeFormat_;
  int tickLength_ = 4;
  TPen axisPen_, grid_;
  TFont labelsFont_;
  TChartAxisTitle title_;
};

// Holds the whole state of a legend, with TChartLegend adding a class name on top. A new setting
// belongs here together with its Property entry, so that Assign carries it for both classes.
class TCustomChartLegend : public TPersistent {
  QLX_CLASS_INFO(TCustomChartLegend)
public:
  TCustomChartLegend();
  void Assign(TPersistent *source) override;

  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  TLegendAlignment Alignment() const { return alignment_; }
  void SetAlignment(TLegendAlignment value) { alignment_ = value; }
  // lsAuto lists the points of a single series and the series otherwise.
  TLegendStyle LegendStyle() const { return legendStyle_; }
  void SetLegendStyle(TLegendStyle value) { legendStyle_ = value; }
  TLegendTextStyle TextStyle() const { return textStyle_; }
  void SetTextStyle(TLegendTextStyle value) { textStyle_ = value; }
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  int ShadowSize() const { return shadowSize_; }
  void SetShadowSize(int value) { shadowSize_ = value; }
  QLX_CHART_PART(TFont, Font, font_)
  QLX_CHART_PART(TPen, Frame, frame_)

private:
  bool visible_ = true;
  TLegendAlignment alignment_ = laRight;
  TLegendStyle legendStyle_ = lsAuto;
  TLegendTextStyle textStyle_ = ltsLeftValue;
  TColor color_ = clWhite;
  int shadowSize_ = 3;
  TFont font_;
  TPen frame_;
};

// The inherited Assign is enough while this class has no fields. A field added here would need a
// Property entry in this class's own StaticClassInfo to be copied and streamed.
class TChartLegend : public TCustomChartLegend {
  QLX_CLASS_INFO(TChartLegend)
public:
  TChartLegend() = default;
};

// One block of text with its font and colour, used for the title and for the foot. The lines are
// kept in a single string, so changing one line means setting the whole text again.
class TChartTitle : public TPersistent {
  QLX_CLASS_INFO(TChartTitle)
public:
  TChartTitle();
  void Assign(TPersistent *source) override;

  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  // Lines separated by line breaks.
  const QString &Text() const { return text_; }
  void SetText(const QString &value) { text_ = value; }
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  QLX_CHART_PART(TFont, Font, font_)

private:
  // This suits the title; the foot is switched off after construction. The initializer is
  // therefore no dependable default, and StaticClassInfo gives none for Visible.
  bool visible_ = true;
  QString text_;
  TColor color_ = clNone;
  TFont font_;
};

// A wall holds three sources of colour: color_, brush_ and gradient_. They are independent, so
// setting one does not change or clear the others.
class TChartWall : public TPersistent {
  QLX_CLASS_INFO(TChartWall)
public:
  TChartWall();
  void Assign(TPersistent *source) override;

  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  TColor Color() const { return color_; }
  void SetColor(TColor value) { color_ = value; }
  int Size() const { return size_; }
  void SetSize(int value) { size_ = value; }
  bool Dark3D() const { return dark3D_; }
  void SetDark3D(bool value) { dark3D_ = value; }
  QLX_CHART_PART(TChartBrush, Brush, brush_)
  QLX_CHART_PART(TPen, Pen, pen_)
  QLX_CHART_PART(TTeeGradient, Gradient, gradient_)

private:
  bool visible_ = true;
  TColor color_ = clNone;
  int size_ = 0;
  bool dark3D_ = true;
  TChartBrush brush_;
  TPen pen_;
  TTeeGradient gradient_;
};

// The settings of the 3D look, stored exactly as given. No setter wraps or limits its value, so a
// Rotation of -15 stays -15 and does not become 345; code that reads them has to cope with the
// full int range.
class TView3DOptions : public TPersistent {
  QLX_CLASS_INFO(TView3DOptions)
public:
  TView3DOptions() = default;
  void Assign(TPersistent *source) override;

  int Elevation() const { return elevation_; }
  void SetElevation(int value) { elevation_ = value; }
  int Rotation() const { return rotation_; }
  void SetRotation(int value) { rotation_ = value; }
  int Perspective() const { return perspective_; }
  void SetPerspective(int value) { perspective_ = value; }
  // Depth goes right and up at 45 degrees; otherwise it follows Rotation.
  bool Orthogonal() const { return orthogonal_; }
  // Switching to orthogonal does not reset Rotation, so the stored angle counts again once this is
  // false.
  void SetOrthogonal(bool value) { orthogonal_ = value; }
  int Zoom() const { return zoom_; }
  void SetZoom(int value) { zoom_ = value; }
  int HorizOffset() const { return horizOffset_; }
  void SetHorizOffset(int value) { horizOffset_ = value; }
  int VertOffset() const { return vertOffset_; }
  void SetVertOffset(int value) { vertOffset_ = value; }

private:
  // These initializers repeat the Default values in TView3DOptions::StaticClassInfo, and the two
  // have to be changed together.
  int elevation_ = 345, rotation_ = 345, perspective_ = 15;
  bool orthogonal_ = true;
  int zoom_ = 100, horizOffset_ = 0, vertOffset_ = 0;
};

// How the marks of a series look and whether they show. They start hidden here, but pies start
// with them shown, so the state of a new object depends on the series kind.
class TSeriesMarks : public TPersistent {
  QLX_CLASS_INFO(TSeriesMarks)
public:
  TSeriesMarks();
  void Assign(TPersistent *source) override;

  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  TSeriesMarksStyle Style() const { return style_; }
  void SetStyle(TSeriesMarksStyle value) { style_ = value; }
  TColor BackColor() const { return backColor_; }
  void SetBackColor(TColor value) { backColor_ = value; }
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value) { transparent_ = value; }
  int ArrowLength() const { return arrowLength_; }
  void SetArrowLength(int value) { arrowLength_ = value; }
  QLX_CHART_PART(TFont, Font, font_)

private:
  bool visible_ = false;
  TSeriesMarksStyle style_ = smsLabel;
  TColor backColor_ = 0x80FFFF;
  bool transparent_ = false;
  int arrowLength_ = 8;
  TFont font_;
};

// The symbol at the points of a series. Its brush and pen are members of its own: setting them
// from other objects copies the settings, and later changes to those objects do not follow.
class TSeriesPointer : public TPersistent {
  QLX_CLASS_INFO(TSeriesPointer)
public:
  TSeriesPointer() = default;
  void Assign(TPersistent *source) override;

  bool Visible() const { return visible_; }
  void SetVisible(bool value) { visible_ = value; }
  TSeriesPointerStyle Style() const { return style_; }
  void SetStyle(TSeriesPointerStyle value) { style_ = value; }
  int HorizSize() const { return horizSize_; }
  void SetHorizSize(int value) { horizSize_ = value; }
  int VertSize() const { return vertSize_; }
  void SetVertSize(int value) { vertSize_ = value; }
  bool Draw3D() const { return draw3D_; }
  void SetDraw3D(bool value) { draw3D_ = value; }
  QLX_CHART_PART(TChartBrush, Brush, brush_)
  QLX_CHART_PART(TPen, Pen, pen_)

private:
  bool visible_ = false;
  TSeriesPointerStyle style_ = psRectangle;
  // The two sizes are independent: setting HorizSize to 8 leaves VertSize at 4, so a symbol that
  // should keep its proportions needs both set.
  int horizSize_ = 4, vertSize_ = 4;
  bool draw3D_ = true;
  TChartBrush brush_;
  TPen pen_;
};
