// Registrations of the chart kit and the chart object.
#include "script/bindings/chart_rtti.h"

#include "objects/chart/chart_view.h"
#include "platform/chart/chart.h"
#include "script/bindings/binding_support.h"

namespace qlx::bindings::chart_kit_rtti {

namespace {

using S = TChartSeries;

} // namespace

// The ancestor is passed by name, so the order follows inheritance: TCustomChartLegend comes
// before TChartLegend, and TChartSeries before TCustomSeries, which comes before TLineSeries. A
// new class belongs below the one it names. TPersistent, TComponent and TBrush are not registered
// here, so the script must get them from another module.
TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  script.AddType("TChartValue", fvtFloat);
  // The list comes from the chart kit, so an enumeration added to ChartEnumerations() reaches
  // scripts without a change here.
  for (const TEnumInfo *info : ChartEnumerations())
    AddEnumType(script, *info);
  for (const TvnHostClass *cls : {&HostClass<TChartValueList>(), &HostClass<TChartAxisTitle>(),
                                  &HostClass<TChartAxis>(), &HostClass<TCustomChartLegend>()})
    RegisterClass(script, *cls, "TPersistent");
  RegisterClass(script, HostClass<TChartLegend>(), "TCustomChartLegend");
  for (const TvnHostClass *cls : {&HostClass<TSeriesMarks>(), &HostClass<TTeeGradient>(), &HostClass<TChartWall>()})
    RegisterClass(script, *cls, "TPersistent");
  RegisterClass(script, HostClass<TChartBrush>(), "TBrush");
  RegisterClass(script, HostClass<TChartTitle>(), "TPersistent");
  RegisterClass(script, HostClass<TView3DOptions>(), "TPersistent");
  // The lambda runs when a script first asks the class for a member, long after this constructor
  // may have returned. It therefore captures nothing, and the call-backs get their series through
  // Self<S>, which raises EInvalidCast for any other object.
  RegisterClass(script, HostClass<S>(), "TComponent", [](TvnClassVariable &c) {
    c.AddMethod("procedure Clear", Method<S>([](S &self, TvnMethodHelper &) {
                  self.Clear();
                  return None();
                }));
    c.AddMethod("procedure Delete(Index: Integer)", Method<S>([](S &self, TvnMethodHelper &caller) {
                  self.Delete(IntArg(caller, 0));
                  return None();
                }));
    c.AddMethod("function Count: Integer", Method<S>([](S &self, TvnMethodHelper &) { return Variant(self.Count()); }));
    c.AddMethod("procedure Add(const AValue: Double; const ALabel: String; AColor: TColor)",
                Method<S>([](S &self, TvnMethodHelper &caller) {
                  // Arguments are read by position and must match the declaration above: Add(12.5,
                  // 'May', 255) passes 12.5, the text May and TColor(255). The colour reaches the
                  // call-back as a plain integer, hence the cast.
                  self.Add(FloatArg(caller, 0), StrArg(caller, 1), TColor(IntArg(caller, 2)));
                  return None();
                }));
    c.AddProperty("Active", "Boolean", Getter<S>([](S &self) { return Variant(self.Active()); }),
                  Setter<S>([](S &self, const Variant &value) { self.SetActive(value.ToBool()); }));
  });
  RegisterClass(script, HostClass<TSeriesPointer>(), "TPersistent");
  RegisterClass(script, HostClass<TCustomSeries>(), "TChartSeries");
  for (const TvnHostClass *cls : {&HostClass<TLineSeries>(), &HostClass<TPointSeries>(), &HostClass<TAreaSeries>()})
    RegisterClass(script, *cls, "TCustomSeries");
  RegisterClass(script, HostClass<TCustomBarSeries>(), "TChartSeries");
  RegisterClass(script, HostClass<TBarSeries>(), "TCustomBarSeries");
  RegisterClass(script, HostClass<THorizBarSeries>(), "TCustomBarSeries");
  RegisterClass(script, HostClass<TCircledSeries>(), "TChartSeries");
  RegisterClass(script, HostClass<TPieSeries>(), "TCircledSeries");
  RegisterClass(script, HostClass<TFastLineSeries>(), "TChartSeries");
  // The kit's other kinds, so that their own settings are reachable too.
  RegisterClass(script, HostClass<TChartShape>(), "TChartSeries");
  // These three descend from TPointSeries, so they must stay below the loop that registers it.
  for (const TvnHostClass *cls :
       {&HostClass<TGanttSeries>(), &HostClass<TArrowSeries>(), &HostClass<TBubbleSeries>()})
    RegisterClass(script, *cls, "TPointSeries");
  // Our chart is a component, not a window: it is drawn on whatever canvas the object draws on.
  RegisterClass(script, HostClass<TCustomChart>(), "TComponent");
  RegisterClass(script, HostClass<TChart>(), "TCustomChart");
}

} // namespace qlx::bindings::chart_kit_rtti

namespace qlx::bindings::chart_rtti {

// GetEnumInfo is given a default-made value just for its type; AddEnumType then registers the
// whole enumeration. The enumerations come before the classes that use them.
TFunctions::TFunctions(TvnScript &script) : TvnRTTIModule(script) {
  AddEnumType(script, GetEnumInfo(TqlxSeriesDataType()));
  AddEnumType(script, GetEnumInfo(TqlxSeriesSortOrder()));
  AddEnumType(script, GetEnumInfo(TqlxSeriesXType()));
  RegisterClass(script, HostClass<TqlxSeriesItem>(), "TPersistent");
  using D = TqlxSeriesData;
  RegisterClass(script, HostClass<D>(), "TPersistent", [](TvnClassVariable &c) {
    c.AddMethod("function Add: TqlxSeriesItem",
                Method<D>([](D &self, TvnMethodHelper &) { return ObjectValue(self.Add()); }));
    // The call-back handles reading alone. The closing true goes with indexed properties whose
    // call-back has no branch for an assignment; one that takes assignments must leave it out and
    // test for the ".SET" name.
    c.AddDefaultProperty("Items", "Integer", "TqlxSeriesItem", Method<D>([](D &self, TvnMethodHelper &caller) {
                           return ObjectValue(self.Items(IntArg(caller, 0)));
                         }),
                         true);
  });
  using V = TqlxChartView;
  // The ancestor TqlxView is not registered in this module, so the module that does so has to be
  // loaded as well.
  RegisterClass(script, HostClass<V>(), "TqlxView", [](TvnClassVariable &c) {
    // With a getter and no setter, a script can change the chart it gets here but cannot put
    // another in its place. SeriesData below works the same way.
    c.AddProperty("Chart", "TChart", Getter<V>([](V &self) { return ObjectValue(self.Chart()); }));
    c.AddIndexProperty("Series", "Integer", "TChartSeries", Method<V>([](V &self, TvnMethodHelper &caller) {
                         return ObjectValue(self.Series(IntArg(caller, 0)));
                       }),
                       true);
    c.AddProperty("SeriesData", "TqlxSeriesData", Getter<V>([](V &self) { return ObjectValue(self.SeriesData()); }));
  });
}

} // namespace qlx::bindings::chart_rtti
