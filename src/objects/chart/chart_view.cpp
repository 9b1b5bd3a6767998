// The chart object: binding, collecting, drawing and streaming.
#include "objects/chart/chart_view.h"

#include "objects/chart/chart_fill.h"
#include "platform/chart/chart.h"
#include "platform/chart/chart_stream.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile_recording.h"
#include "platform/rtl/binary_property_stream.h"
#include "platform/rtl/conversions.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "report/components/collection_xml.h"
#include "report/components/diff_attributes.h"
#include "report/components/report_services.h"
#include "report/data/data_set.h"
#include "report/data/data_set_rows.h"
#include "report/document/custom_engine.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/resources/resources.h"
#include "report/streams/stream_hex.h"

#include <cmath>

// The chart, its elevation and the series bindings are not among these properties;
// DefineProperties streams them. The table is built once, on the first call.
const TClassInfo &TqlxChartView::StaticClassInfo() {
  using T = TqlxChartView;
  static const TClassInfo info = TClassBuilder<T, TqlxView>("TqlxChartView")
                                     .Property("BrushStyle", &T::BrushStyle, &T::SetBrushStyle)
                                     .Default(bsSolid)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .TypeName("TColor")
                                     .Default(clNone)
                                     .Property("Cursor", &T::Cursor, &T::SetCursor)
                                     .TypeName("TCursor")
                                     .Default(0)
                                     .Property("Frame", &T::Frame, &T::SetFrame)
                                     .Property("TagStr", &T::TagStr, &T::SetTagStr)
                                     .Property("URL", &T::URL, &T::SetURL);
  return info;
}

const TClassInfo &TqlxChartObject::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxChartObject, TComponent>("TqlxChartObject");
  return info;
}

// A virtual call would not reach a descendant from here, so a descendant names its chart class
// through the protected constructor instead.
TqlxChartView::TqlxChartView(TComponent *owner) : TqlxChartView(owner, ChartClass()) {}

TqlxChartView::TqlxChartView(TComponent *owner, const TClassInfo &chartClass)
    : TqlxView(owner), chart_(CreateChart(chartClass)), seriesData_(std::make_unique<TqlxSeriesData>(this)) {
  ListenToNotifications();
}

const TClassInfo &TqlxChartView::ChartClass() { return TChart::StaticClassInfo(); }

TChart *TqlxChartView::CreateChart(const TClassInfo &chartClass) {
  // The cast below is unchecked, so a class that is no TChart or cannot be instantiated must be
  // turned away first.
  if (!chartClass.InheritsFrom(TChart::StaticClassInfo()) || chartClass.IsAbstract())
    throw EInvalidOperation(chartClass.ClassName() + QStringLiteral(" is not a chart class"));
  // Not owned as a component: the chart is no report object and must not
  // appear among the report's components; the view frees it.
  auto *chart = static_cast<TChart *>(chartClass.Create(nullptr));
  chart->SetName(QStringLiteral("Chart"));
  // Only a starting colour: Draw sets it again from the view's Color each time.
  chart->SetColor(clWhite);
  chart->SetBevelInner(0);
  chart->SetBevelOuter(0);
  chart->Frame()->SetStyle(psClear);
  chart->View3DOptions()->SetRotation(0);
  chart->Title()->SetText(QString());
  return chart;
}

TqlxChartView::~TqlxChartView() { delete chart_; }

QString TqlxChartView::ClassDescription() const { return qlxResources().Get(QStringLiteral("obChart")); }

TChartSeries *TqlxChartView::Series(int index) const { return chart_->Series(index); }

// Prefixes the line with the object's name, as in "Chart1: ...". Without report services the line
// is dropped.
void TqlxChartView::AddError(const QString &line) {
  if (IqlxReportServices *services = ReportServices())
    services->Errors().Add(Name() + QStringLiteral(": ") + line);
}

void TqlxChartView::Notification(TComponent *component, TOperation operation) {
  TqlxView::Notification(component, operation);
  // Each binding is told, since several may refer to the same removed component. The check covers
  // a notification that comes while there are no bindings.
  if (operation == opRemove && seriesData_)
    for (int i = 0; i < seriesData_->Count(); ++i)
      seriesData_->Items(i)->Removed(component);
}

void TqlxChartView::ClearValues() {
  for (int i = 0; i < seriesData_->Count(); ++i)
    seriesData_->Items(i)->ClearValues();
}

void TqlxChartView::PrepareForReport() {
  TqlxView::PrepareForReport();
  ClearValues();
  // The engine calls EngineNotify only for its listeners, so without this entry a series bound to
  // a data band would collect nothing.
  if (auto *report = dynamic_cast<TqlxReport *>(OwnerReport()))
    if (TqlxCustomEngine *engine = report->Engine())
      engine->BandListeners().push_back(this);
}

// Runs for every band the engine reports and adds one row to each binding of that band. The
// expressions are calculated at once, while the data still stands at the row being printed.
void TqlxChartView::EngineNotify(TqlxComponent *band) {
  TqlxView::EngineNotify(band);
  auto *report = dynamic_cast<TqlxReport *>(OwnerReport());
  if (!report)
    return;
  for (int i = 0; i < seriesData_->Count(); ++i) {
    TqlxSeriesItem &item = *seriesData_->Items(i);
    // The null check keeps a binding without a band from matching a null argument.
    if (item.DataType() != dtBandData || !item.DataBand() || item.DataBand() != band)
      continue;
    report->SetCurrentObjectName(Name());
    // An unused source keeps an empty list. FillSeriesFromItem relies on this when it brings only
    // the lists that have a source to equal length.
    for (int k = 0; k < TqlxSeriesItem::ValueCount; ++k)
      if (!item.Source(k).isEmpty())
        item.AppendValue(k, report->Calc(item.Source(k)).ToString());
  }
}

// Handles two of the three kinds of binding: fixed data and data sets. Band-bound series pass
// through untouched, as EngineNotify has been gathering their values.
void TqlxChartView::FetchData() {
  TqlxView::FetchData();
  auto *report = dynamic_cast<TqlxReport *>(OwnerReport());
  for (int i = 0; i < seriesData_->Count(); ++i) {
    TqlxSeriesItem &item = *seriesData_->Items(i);
    if (item.DataType() == dtFixedData) {
      // Fixed sources are taken as literal ";"-separated lists and are not calculated.
      for (int k = 0; k < TqlxSeriesItem::ValueCount; ++k)
        item.SetValues(k, item.Source(k));
      continue;
    }
    TqlxDataSet *dataSet = item.DataSet();
    if (item.DataType() != dtDBData || !dataSet || !report)
      continue;
    // The object can be fetched more than once in a report. Without clearing, a data set of 3 rows
    // would give 6 points the second time.
    item.ClearValues();
    VisitEveryRow(*dataSet, [&] {
      for (int k = 0; k < TqlxSeriesItem::ValueCount; ++k)
        if (!item.Source(k).isEmpty())
          item.AppendValue(k, report->Calc(item.Source(k)).ToString());
    });
  }
}

void TqlxChartView::RestoreAfterPrint() {
  TqlxView::RestoreAfterPrint();
  // With nothing collected, FillSeriesFromItem shows fixed data straight from its sources again,
  // while the other series are empty.
  ClearValues();
}

void TqlxChartView::FillSeries() {
  // Series and bindings are matched by index. With 3 series and 2 bindings, series 0 and 1 are
  // filled and series 2 keeps the points it had.
  const int pairs = std::min(seriesData_->Count(), chart_->SeriesCount());
  if (seriesData_->Count() != chart_->SeriesCount())
    AddError(QStringLiteral("the chart has %1 series but %2 series bindings")
                 .arg(chart_->SeriesCount())
                 .arg(seriesData_->Count()));
  for (int i = 0; i < pairs; ++i)
    FillSeriesFromItem(*chart_->Series(i), *seriesData_->Items(i));
}

// Paints in layers: background, chart, then the frame on top. The series are refilled on every
// call, so the chart shows the values collected up to now.
void TqlxChartView::Draw(TCanvas *canvas, double scaleX, double scaleY, double offsetX, double offsetY) {
  PrepareCanvasRect(canvas, scaleX, scaleY, offsetX, offsetY);
  DrawBackground();
  FillSeries();
  chart_->SetColor(Color() == clNone ? clWhite : Color());
  chart_->SetBufferedDisplay(true);
  // The chart is laid out at the object's own size, not the target's, so zooming scales texts and
  // lines together with the rest. Sizes are rounded and kept at 1 or more: a width of 0.3 rounds
  // to 0 and becomes 1.
  const int width = std::max(1, int(std::lround(Width()))), height = std::max(1, int(std::lround(Height())));
  auto recording = std::make_shared<TMetafileRecording>();
  {
    // The block ends the drawing canvas before the recording is played, so that playing starts
    // from a finished recording.
    TCanvas drawing(TMetafileRecording::CreateSurface(recording));
    chart_->Paint(drawing, Rect(0, 0, width, height));
  }
  recording->Play(*canvas, Rect(0, 0, width, height), Rect(x_, y_, x1_, y1_));
  DrawFrame();
}

void TqlxChartView::WriteChart(TStream &stream) {
  // While unread data is kept, it is written in place of the live chart, so changes made to chart_
  // are not saved until ForgetKeptChartData is called.
  if (!keptChart_.isEmpty()) {
    stream.WriteBuffer(keptChart_.constData(), keptChart_.size());
    return;
  }
  WriteChartStream(*chart_, stream);
}

void TqlxChartView::ReadChart(TStream &stream) {
  // A failed read may stop anywhere in the stream, so the start is noted to allow going back to
  // it.
  const Int64 start = stream.Position();
  QStringList errors;
  try {
    ReadChartStream(*chart_, stream, errors);
    // Reached only when the read succeeded, so bytes kept from an earlier failure are dropped once
    // a good chart replaces them.
    keptChart_.clear();
  } catch (const Exception &error) {
    // Kept byte for byte, so that saving the template loses nothing.
    keptChart_.resize(qsizetype(stream.Size() - start));
    // Back to the start, so the copy holds the whole rest of the stream: with start 4 and size
    // 500, 496 bytes are kept.
    stream.SetPosition(start);
    stream.ReadBuffer(keptChart_.data(), keptChart_.size());
    errors << QStringLiteral("chart data kept unread: %1").arg(error.Message());
  }
  // Reports the lines the reader gathered without failing as well as the one added above.
  for (const QString &line : errors)
    AddError(line);
}

// The final true of each definition has the property written every time. The names and their
// formats must stay as they are, or saved templates would no longer load.
void TqlxChartView::DefineProperties(TFiler &filer) {
  TqlxView::DefineProperties(filer);
  filer.DefineBinaryProperty(
      QStringLiteral("Chart"), [this](TStream &stream) { ReadChart(stream); },
      [this](TStream &stream) { WriteChart(stream); }, true);
  // Written after "Chart", so on loading the elevation is set on the chart that has just been
  // read.
  filer.DefineProperty(
      QStringLiteral("ChartElevation"),
      [this](TReader &reader) { chart_->View3DOptions()->SetElevation(reader.ReadInteger()); },
      [this](TWriter &writer) { writer.WriteInteger(chart_->View3DOptions()->Elevation()); }, true);
  filer.DefineProperty(
      QStringLiteral("SeriesData"),
      [this](TReader &reader) { ReadCollectionXML(seriesData_.get(), reader, this); },
      [this](TWriter &writer) { WriteCollectionXML(seriesData_.get(), writer, this); }, true);
}

// Only the inherited part compares with reference; the bindings are added whole, even when
// unchanged. The chart itself is not included, so its look comes from the template.
AnsiString TqlxChartView::WriteDiff(TqlxComponent *reference) {
  AnsiString text = TqlxView::WriteDiff(reference);
  // The collected values travel with the prepared page as the "SeriesData"
  // property data, read back onto the template's chart.
  TMemoryStream data;
  TWriter writer(data);
  // Property name and value take the same form as the "SeriesData" entry in DefineProperties,
  // which lets the same reader take them back.
  writer.WritePropName(QStringLiteral("SeriesData"));
  WriteCollectionXML(seriesData_.get(), writer, this);
  // Writing left the position at the end; the conversion to hex has to start from the first byte.
  data.SetPosition(0);
  TqlxDiffAttributes diff;
  diff.Add("PropData", StreamToHex(data));
  return text + diff.Result();
}
