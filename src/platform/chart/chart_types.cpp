/*
 * Gives the chart enumerations their run-time names. One macro generates a GetEnumInfo overload
 * per enumeration, each holding a table that is built on its first call and then lives until the
 * program ends. ChartEnumerations calls those overloads and gathers the addresses of their tables
 * into one list, so the list and direct callers share the same objects.
 */
#include "platform/chart/chart_types.h"

// The names carry no ordinals, so their position has to match the enumerator's value: "lsValues"
// is third because lsValues is 2. The parameter is unnamed since its type only selects the
// overload.
#define QLX_CHART_ENUM(Type, ...)                                                                                  \
  const TEnumInfo &GetEnumInfo(Type) {                                                                             \
    static const TEnumInfo info(#Type, {__VA_ARGS__});                                                             \
    return info;                                                                                                   \
  }

QLX_CHART_ENUM(TLegendStyle, "lsAuto", "lsSeries", "lsValues", "lsLastValues")
QLX_CHART_ENUM(TLegendAlignment, "laLeft", "laRight", "laTop", "laBottom")
QLX_CHART_ENUM(TLegendTextStyle, "ltsPlain", "ltsLeftValue", "ltsRightValue", "ltsLeftPercent", "ltsRightPercent",
               "ltsXValue")
QLX_CHART_ENUM(TChartListOrder, "loNone", "loAscending", "loDescending")
QLX_CHART_ENUM(TGradientDirection, "gdTopBottom", "gdBottomTop", "gdLeftRight", "gdRightLeft")
QLX_CHART_ENUM(TSeriesMarksStyle, "smsValue", "smsPercent", "smsLabel", "smsLabelPercent", "smsLabelValue",
               "smsLegend", "smsPercentTotal", "smsLabelPercentTotal", "smsXValue")
QLX_CHART_ENUM(TAxisLabelStyle, "talAuto", "talNone", "talValue", "talMark", "talText")
QLX_CHART_ENUM(THorizAxis, "aTopAxis", "aBottomAxis")
QLX_CHART_ENUM(TVertAxis, "aLeftAxis", "aRightAxis")
QLX_CHART_ENUM(TTeeBackImageMode, "pbmStretch", "pbmTile", "pbmCenter")
QLX_CHART_ENUM(TPanningMode, "pmNone", "pmHorizontal", "pmVertical", "pmBoth")
QLX_CHART_ENUM(TSeriesPointerStyle, "psRectangle", "psCircle", "psTriangle", "psDownTriangle", "psCross",
               "psDiagCross", "psStar", "psDiamond", "psSmallDot")
QLX_CHART_ENUM(TMultiArea, "maNone", "maStacked", "maStacked100")
QLX_CHART_ENUM(TMultiBar, "mbNone", "mbSide", "mbStacked", "mbStacked100")
QLX_CHART_ENUM(TBarStyle, "bsRectangle", "bsPyramid", "bsInvPyramid", "bsCilinder", "bsEllipse", "bsArrow",
               "bsRectGradient")

#undef QLX_CHART_ENUM

const std::vector<const TEnumInfo *> &ChartEnumerations() {
  // Kept by hand in the header's order. An enumeration left out here still compiles but is missing
  // from the list. The {} arguments are throwaway values that pick the overload.
  static const std::vector<const TEnumInfo *> all = {
      &GetEnumInfo(TLegendStyle{}),     &GetEnumInfo(TLegendAlignment{}),  &GetEnumInfo(TLegendTextStyle{}),
      &GetEnumInfo(TChartListOrder{}),  &GetEnumInfo(TGradientDirection{}), &GetEnumInfo(TSeriesMarksStyle{}),
      &GetEnumInfo(TAxisLabelStyle{}),  &GetEnumInfo(THorizAxis{}),        &GetEnumInfo(TVertAxis{}),
      &GetEnumInfo(TTeeBackImageMode{}), &GetEnumInfo(TPanningMode{}),     &GetEnumInfo(TSeriesPointerStyle{}),
      &GetEnumInfo(TMultiArea{}),       &GetEnumInfo(TMultiBar{}),         &GetEnumInfo(TBarStyle{})};
  return all;
}
