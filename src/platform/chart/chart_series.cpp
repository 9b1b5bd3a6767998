// The series classes: points, metadata, copying and the point list stream.
#include "platform/chart/chart_series.h"

#include "platform/chart/chart.h"
#include "platform/chart/chart_assign.h"
#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"

#include <array>

// Stores a chart series' points as parallel arrays: the value lists a class names in ValueLists,
// plus labels_ and colors_, where one index means one point. Adding, deleting, clearing, copying
// and streaming all walk ValueLists, so a kind with extra values only overrides that method and
// adds a typed wrapper around AddPoint. The number of points is the size of labels_, so each
// change has to keep all the arrays the same length. The StaticClassInfo tables publish the
// settings by name, and the constructors set the starting look of each kind.
TColor ChartPaletteColor(int index) {
  static constexpr std::array<TColor, 15> palette = {0x0000FF, 0x008000, 0x00FFFF, 0xFF0000, 0x808080,
                                                     0xFF00FF, 0x808000, 0x800000, 0x000080, 0x00FF00,
                                                     0x008080, 0x800080, 0xC0C0C0, 0xFFFF00, 0x000000};
  // A negative index counts as 0 and a large one wraps round: with 15 entries, index 17 gives
  // entry 2, 0x00FFFF.
  return palette[size_t(index < 0 ? 0 : index) % palette.size()];
}

TChartSeries::TChartSeries(TComponent *owner) : TComponent(owner) {
  // An owner that is not a chart, or is null, leaves the series without a parent. The derived part
  // does not exist yet at this point, so while AddSeries runs, a virtual call such as ValueLists
  // still reaches the TChartSeries version.
  if (auto *chart = dynamic_cast<TCustomChart *>(owner))
    chart->AddSeries(this);
}

TChartSeries::~TChartSeries() {
  // The derived parts are already destroyed here, so Detach can use the series only as a plain
  // TChartSeries.
  if (parentChart_)
    parentChart_->Detach(this);
}

void TChartSeries::SetParentChart(TCustomChart *chart) {
  // Setting the same chart again changes nothing; without this test the series would be detached
  // and added anew.
  if (chart == parentChart_)
    return;
  // The old chart lets go before the new one takes the series, so it is not listed in both. A null
  // chart stops after this step and leaves the series without a parent. parentChart_ itself is not
  // assigned in this class; TCustomChart, a friend, maintains it.
  if (parentChart_)
    parentChart_->Detach(this);
  if (chart)
    chart->AddSeries(this);
}

void TChartSeries::Assign(TPersistent *source) {
  auto *other = dynamic_cast<TChartSeries *>(source);
  // A source that is no series, or whose published settings AssignPublished does not accept, is
  // handed to the base class, and no points are copied.
  if (!other || !AssignPublished(*this, source))
    return TComponent::Assign(source);
  // Lists are paired by position, not by name, so both classes must give a position the same
  // meaning. When the source is a descendant with more lists, its extra ones are ignored.
  const std::vector<TChartValueList *> mine = ValueLists(), theirs = other->ValueLists();
  for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
    mine[i]->Assign(theirs[i]);
  // Copying the labels also sets Count to the source's number of points.
  labels_ = other->labels_;
  colors_ = other->colors_;
}

void TChartSeries::Clear() {
  // Going through the virtual ValueLists empties a kind's own lists too, such as the radii of
  // bubbles. Settings stay as they are.
  for (TChartValueList *list : ValueLists())
    list->Values().clear();
  labels_.clear();
  colors_.clear();
}

void TChartSeries::Delete(int index) {
  // Checked before anything is touched, because erasing at an iterator out of range is undefined
  // and the arrays must shrink together.
  if (index < 0 || index >= Count())
    throw EListError(QString("List index out of bounds (%1)").arg(index));
  // The same position goes from every list, the labels and the colours, so the later points all
  // move down by one index and stay aligned.
  for (TChartValueList *list : ValueLists())
    list->Values().erase(list->Values().begin() + index);
  labels_.erase(labels_.begin() + index);
  colors_.erase(colors_.begin() + index);
}

// This order is a contract: AddPoint fills the lists by it, Assign pairs them by it and the Points
// stream stores values by it. Overrides keep X and Y first.
std::vector<TChartValueList *> TChartSeries::ValueLists() const { return {XValues(), YValues()}; }

int TChartSeries::AddPoint(std::initializer_list<double> values, const QString &label, TColor color) {
  const std::vector<TChartValueList *> lists = ValueLists();
  auto value = values.begin();
  // Every list grows by one even when too few values are given: AddXY(2, 5) on a bubble series
  // stores a radius of 0. Values beyond the last list are ignored.
  for (TChartValueList *list : lists)
    list->Values().push_back(value != values.end() ? *value++ : 0);
  labels_.push_back(label);
  colors_.push_back(color);
  return Count() - 1;
}

int TChartSeries::Add(double value, const QString &label, TColor color) {
  // Count is taken before the point is appended, so with three points already present the new one
  // gets X = 3, and 3 is also the index returned.
  return AddPoint({double(Count()), value}, label, color);
}

int TChartSeries::AddXY(double x, double y, const QString &label, TColor color) {
  return AddPoint({x, y}, label, color);
}

TColor TChartSeries::ValueColor(int index) const {
  // The index is not checked here; it must lie in 0..Count-1.
  const TColor own = colors_[size_t(index)];
  if (own != clDefault)
    return own;
  // This comes before the series colour, so ColorEachPoint overrides even a SeriesColor that was
  // set explicitly. Only a point's own colour ranks higher.
  if (colorEachPoint_)
    return ChartPaletteColor(index);
  // Without a colour of its own the series takes one by its index in the chart, so index 1 gives
  // 0x008000. The colour is worked out on each call and not stored, so it follows the series when
  // its index changes. A series without a chart uses entry 0.
  return seriesColor_ == clDefault ? ChartPaletteColor(parentChart_ ? parentChart_->SeriesIndex(this) : 0)
                                   : seriesColor_;
}

QString TChartSeries::DisplayTitle() const { return title_.isEmpty() ? Name() : title_; }

QString TChartSeries::FormatValue(double value, const TChartValueList &list) const {
  // A date-time list ignores valueFormat_ altogether.
  if (list.DateTime())
    return DateToStr(value);
  return FormatFloat(valueFormat_, value);
}

void TChartSeries::DefineProperties(TFiler &filer) {
  TComponent::DefineProperties(filer);
  // Labels and point colours have no published property, so this entry is what carries them
  // through a stream.
  filer.DefineProperty(
      QStringLiteral("Points"), [this](TReader &reader) { ReadPoints(reader); },
      [this](TWriter &writer) { WritePoints(writer); }, Count() > 0);
}

// Per point a list: one value per value list, the label, the colour.
void TChartSeries::WritePoints(TWriter &writer) {
  const std::vector<TChartValueList *> lists = ValueLists();
  writer.WriteListBegin();
  for (int i = 0; i < Count(); ++i) {
    writer.WriteListBegin();
    // The values carry no names, so their position alone tells which list they belong to.
    // Reordering ValueLists, or putting a new list in the middle, would make stored points load
    // into the wrong lists.
    for (const TChartValueList *list : lists)
      writer.WriteFloat(list->Values()[size_t(i)]);
    writer.WriteText(labels_[size_t(i)]);
    // The point's own colour is written, not the one ValueColor works out, so a clDefault point
    // still follows the series' colour after loading.
    writer.WriteInteger(colors_[size_t(i)]);
    writer.WriteListEnd();
  }
  writer.WriteListEnd();
}

void TChartSeries::ReadPoints(TReader &reader) {
  // The points read replace the present ones instead of being added to them.
  Clear();
  const std::vector<TChartValueList *> lists = ValueLists();
  reader.ReadListBegin();
  while (!reader.EndOfList()) {
    reader.ReadListBegin();
    // A point's list may end early. For a bubble series, an inner list of just 1 and 2 gives X =
    // 1, Y = 2, radius 0, an empty label and clDefault.
    for (TChartValueList *list : lists)
      list->Values().push_back(reader.EndOfList() ? 0 : reader.ReadFloat());
    labels_.push_back(reader.EndOfList() ? QString() : reader.ReadWideString());
    colors_.push_back(reader.EndOfList() ? clDefault : TColor(reader.ReadInt64()));
    // Items after the colour are passed over, so that the reader stands at the end of this point's
    // list before ReadListEnd.
    while (!reader.EndOfList())
      reader.SkipValue();
    reader.ReadListEnd();
  }
  reader.ReadListEnd();
  // Lists read short are padded so that every point has every value.
  for (TChartValueList *list : lists)
    list->Values().resize(labels_.size());
}

const TClassInfo &TChartSeries::StaticClassInfo() {
  using T = TChartSeries;
  // Default and TypeName apply to the Property just before them. Each Default has to agree with
  // the field's initialiser in the class (Active true, HorizAxis aBottomAxis), since a value equal
  // to its default may be left out of a stream and then comes from a new object. ColorEachPoint
  // declares none: it starts as true in pie, gantt and bubble series and false elsewhere.
  static const TClassInfo info = TClassBuilder<T, TComponent>("TChartSeries")
                                     .Property("Active", &T::Active, &T::SetActive)
                                     .Default(true)
                                     .Property("ColorEachPoint", &T::ColorEachPoint, &T::SetColorEachPoint)
                                     .Property("HorizAxis", &T::HorizAxis, &T::SetHorizAxis)
                                     .Default(aBottomAxis)
                                     .Property("Marks", &T::Marks, &T::SetMarks)
                                     .Property("PercentFormat", &T::PercentFormat, &T::SetPercentFormat)
                                     .Property("SeriesColor", &T::SeriesColor, &T::SetSeriesColor)
                                     .TypeName("TColor")
                                     .Property("ShowInLegend", &T::ShowInLegend, &T::SetShowInLegend)
                                     .Default(true)
                                     .Property("Title", &T::Title, &T::SetTitle)
                                     .Property("ValueFormat", &T::ValueFormat, &T::SetValueFormat)
                                     .Property("VertAxis", &T::VertAxis, &T::SetVertAxis)
                                     .Default(aLeftAxis)
                                     .Property("XValues", &T::XValues, &T::SetXValues)
                                     .Property("YValues", &T::YValues, &T::SetYValues)
                                     .Abstract();
  return info;
}

TCustomSeries::TCustomSeries(TComponent *owner) : TChartSeries(owner) {}

const TClassInfo &TCustomSeries::StaticClassInfo() {
  using T = TCustomSeries;
  static const TClassInfo info = TClassBuilder<T, TChartSeries>("TCustomSeries")
                                     .Property("LinePen", &T::LinePen, &T::SetLinePen)
                                     .Property("Pointer", &T::Pointer, &T::SetPointer)
                                     .Property("Stairs", &T::Stairs, &T::SetStairs)
                                     .Default(false)
                                     .Abstract();
  return info;
}

TLineSeries::TLineSeries(TComponent *owner) : TCustomSeries(owner) {}

const TClassInfo &TLineSeries::StaticClassInfo() {
  // A line series publishes nothing beyond what TCustomSeries already does.
  static const TClassInfo info = TClassBuilder<TLineSeries, TCustomSeries>("TLineSeries");
  return info;
}

TPointSeries::TPointSeries(TComponent *owner) : TCustomSeries(owner) {
  // Markers on and a clear pen give points without a connecting line. Gantt, arrow and bubble
  // series derive from this class and start from the same state before their own constructors
  // change it.
  Pointer()->SetVisible(true);
  LinePen()->SetStyle(psClear);
}

const TClassInfo &TPointSeries::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TPointSeries, TCustomSeries>("TPointSeries");
  return info;
}

TAreaSeries::TAreaSeries(TComponent *owner) : TCustomSeries(owner) {}

const TClassInfo &TAreaSeries::StaticClassInfo() {
  using T = TAreaSeries;
  static const TClassInfo info = TClassBuilder<T, TCustomSeries>("TAreaSeries")
                                     .Property("AreaBrush", &T::AreaBrush, &T::SetAreaBrush)
                                     .Property("MultiArea", &T::MultiArea, &T::SetMultiArea)
                                     .Default(maNone);
  return info;
}

TCustomBarSeries::TCustomBarSeries(TComponent *owner) : TChartSeries(owner) {}

const TClassInfo &TCustomBarSeries::StaticClassInfo() {
  using T = TCustomBarSeries;
  // The defaults repeat the field initialisers, for instance 70 for barWidthPercent_; change both
  // together.
  static const TClassInfo info = TClassBuilder<T, TChartSeries>("TCustomBarSeries")
                                     .Property("BarBrush", &T::BarBrush, &T::SetBarBrush)
                                     .Property("BarPen", &T::BarPen, &T::SetBarPen)
                                     .Property("BarStyle", &T::BarStyle, &T::SetBarStyle)
                                     .Default(bsRectangle)
                                     .Property("BarWidthPercent", &T::BarWidthPercent, &T::SetBarWidthPercent)
                                     .Default(70)
                                     .Property("Dark3D", &T::Dark3D, &T::SetDark3D)
                                     .Default(true)
                                     .Property("MultiBar", &T::MultiBar, &T::SetMultiBar)
                                     .Default(mbSide)
                                     .Abstract();
  return info;
}

const TClassInfo &TBarSeries::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TBarSeries, TCustomBarSeries>("TBarSeries");
  return info;
}

const TClassInfo &THorizBarSeries::StaticClassInfo() {
  // No settings of its own; the class differs from TBarSeries by HorizontalValues returning true.
  static const TClassInfo info = TClassBuilder<THorizBarSeries, TCustomBarSeries>("THorizBarSeries");
  return info;
}

TCircledSeries::TCircledSeries(TComponent *owner) : TChartSeries(owner) {}

const TClassInfo &TCircledSeries::StaticClassInfo() {
  using T = TCircledSeries;
  static const TClassInfo info = TClassBuilder<T, TChartSeries>("TCircledSeries")
                                     .Property("CircleBackColor", &T::CircleBackColor, &T::SetCircleBackColor)
                                     .TypeName("TColor")
                                     .Property("Circled", &T::Circled, &T::SetCircled)
                                     .Default(true)
                                     .Property("RotationAngle", &T::RotationAngle, &T::SetRotationAngle)
                                     .Default(0)
                                     .Abstract();
  return info;
}

TPieSeries::TPieSeries(TComponent *owner) : TCircledSeries(owner) {
  // Slices without a colour of their own take the palette by index: slice 0 gets 0x0000FF, slice 1
  // gets 0x008000, and slice 15 repeats slice 0.
  SetColorEachPoint(true);
  Marks()->SetVisible(true);
}

const TClassInfo &TPieSeries::StaticClassInfo() {
  using T = TPieSeries;
  static const TClassInfo info = TClassBuilder<T, TCircledSeries>("TPieSeries")
                                     .Property("Dark3D", &T::Dark3D, &T::SetDark3D)
                                     .Default(true)
                                     .Property("ExplodeBiggest", &T::ExplodeBiggest, &T::SetExplodeBiggest)
                                     .Default(0)
                                     .Property("PiePen", &T::PiePen, &T::SetPiePen);
  return info;
}

const TClassInfo &TFastLineSeries::StaticClassInfo() {
  using T = TFastLineSeries;
  static const TClassInfo info =
      TClassBuilder<T, TChartSeries>("TFastLineSeries").Property("LinePen", &T::LinePen, &T::SetLinePen);
  return info;
}

// The unnamed parameter only selects the overload by its type; its value is not used.
const TEnumInfo &GetEnumInfo(TChartShapeStyle) {
  // The names are matched to the enumerators by position, so they must follow the order of the
  // enum: chasTriangle, value 2, is the third name.
  static const TEnumInfo info("TChartShapeStyle", {"chasRectangle", "chasCircle", "chasTriangle", "chasDiamond"});
  return info;
}

const TClassInfo &TChartShape::StaticClassInfo() {
  using T = TChartShape;
  static const TClassInfo info = TClassBuilder<T, TChartSeries>("TChartShape")
                                     .Property("Brush", &T::Brush, &T::SetBrush)
                                     .Property("Pen", &T::Pen, &T::SetPen)
                                     .Property("Style", &T::Style, &T::SetStyle)
                                     .Default(chasRectangle);
  return info;
}

// Each task in a colour of its own, so that the legend tells them apart.
TGanttSeries::TGanttSeries(TComponent *owner) : TPointSeries(owner) {
  // The inherited X list is renamed, not replaced: StartValues and XValues return the same list.
  XValues()->SetName(QStringLiteral("Start"));
  SetColorEachPoint(true);
}

int TGanttSeries::AddGantt(double start, double end, double y, const QString &label, TColor color) {
  // The arguments are reordered to match ValueLists: AddGantt(10, 14, 2) stores start 10, Y 2, end
  // 14. The next task starts as -1, which is no valid index, because 0 would name the first task.
  return AddPoint({start, y, end, -1}, label, color);
}

std::vector<TChartValueList *> TGanttSeries::ValueLists() const {
  // End values come after Y, so positions 0 and 1 mean the same as in the base class.
  return {XValues(), YValues(), EndValues(), NextTask()};
}

const TClassInfo &TGanttSeries::StaticClassInfo() {
  using T = TGanttSeries;
  static const TClassInfo info = TClassBuilder<T, TPointSeries>("TGanttSeries")
                                     .Property("ConnectingPen", &T::ConnectingPen, &T::SetConnectingPen)
                                     .Property("EndValues", &T::EndValues, &T::SetEndValues)
                                     .Property("NextTask", &T::NextTask, &T::SetNextTask);
  return info;
}

// The TPointSeries constructor has just switched the pointer on; this has to run after it to turn
// it off again.
TArrowSeries::TArrowSeries(TComponent *owner) : TPointSeries(owner) { Pointer()->SetVisible(false); }

int TArrowSeries::AddArrow(double x0, double y0, double x1, double y1, const QString &label, TColor color) {
  // Start point first, then end point, in the order of ValueLists: an arrow from (1, 2) to (4, 6)
  // is stored as 1, 2, 4, 6.
  return AddPoint({x0, y0, x1, y1}, label, color);
}

std::vector<TChartValueList *> TArrowSeries::ValueLists() const {
  return {XValues(), YValues(), EndXValues(), EndYValues()};
}

const TClassInfo &TArrowSeries::StaticClassInfo() {
  using T = TArrowSeries;
  // Both sizes default to 8, as their fields do. The two end lists are published next to the
  // inherited XValues and YValues.
  static const TClassInfo info = TClassBuilder<T, TPointSeries>("TArrowSeries")
                                     .Property("ArrowHeight", &T::ArrowHeight, &T::SetArrowHeight)
                                     .Default(8)
                                     .Property("ArrowWidth", &T::ArrowWidth, &T::SetArrowWidth)
                                     .Default(8)
                                     .Property("EndXValues", &T::EndXValues, &T::SetEndXValues)
                                     .Property("EndYValues", &T::EndYValues, &T::SetEndYValues);
  return info;
}

TBubbleSeries::TBubbleSeries(TComponent *owner) : TPointSeries(owner) {
  // Only the shape is set here; the pointer is already visible from the TPointSeries constructor.
  Pointer()->SetStyle(psCircle);
  SetColorEachPoint(true);
}

int TBubbleSeries::AddBubble(double x, double y, double radius, const QString &label, TColor color) {
  return AddPoint({x, y, radius}, label, color);
}

// The radius is the third value of a point, both in AddBubble and in the Points stream.
std::vector<TChartValueList *> TBubbleSeries::ValueLists() const { return {XValues(), YValues(), RadiusValues()}; }

const TClassInfo &TBubbleSeries::StaticClassInfo() {
  using T = TBubbleSeries;
  static const TClassInfo info = TClassBuilder<T, TPointSeries>("TBubbleSeries")
                                     .Property("RadiusValues", &T::RadiusValues, &T::SetRadiusValues);
  return info;
}
