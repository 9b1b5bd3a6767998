// The chart kit's enumerations, published on its classes (scripts and the
// inspector set them by name).
#pragma once

#include "platform/rtl/property_metadata.h"

// No enumerator here has an explicit value, so each enumeration counts from 0. The name lists in
// chart_types.cpp follow the same order; inserting or moving an enumerator has to be done in both
// places, or names shift onto the wrong values.
enum TLegendStyle { lsAuto, lsSeries, lsValues, lsLastValues };
enum TLegendAlignment { laLeft, laRight, laTop, laBottom };
enum TLegendTextStyle { ltsPlain, ltsLeftValue, ltsRightValue, ltsLeftPercent, ltsRightPercent, ltsXValue };
enum TChartListOrder { loNone, loAscending, loDescending };
enum TGradientDirection { gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft };
// Counting from smsValue at 0, smsLabel is 2 and smsXValue is 8.
enum TSeriesMarksStyle {
  smsValue,
  smsPercent,
  smsLabel,
  smsLabelPercent,
  smsLabelValue,
  smsLegend,
  smsPercentTotal,
  smsLabelPercentTotal,
  smsXValue
};
enum TAxisLabelStyle { talAuto, talNone, talValue, talMark, talText };
enum THorizAxis { aTopAxis, aBottomAxis };
enum TVertAxis { aLeftAxis, aRightAxis };
enum TTeeBackImageMode { pbmStretch, pbmTile, pbmCenter };
enum TPanningMode { pmNone, pmHorizontal, pmVertical, pmBoth };
enum TSeriesPointerStyle {
  psRectangle,
  psCircle,
  psTriangle,
  psDownTriangle,
  psCross,
  psDiagCross,
  psStar,
  psDiamond,
  psSmallDot
};
// The enumerations are unscoped and share one namespace, so the prefixes are needed: maNone and
// mbNone could not both be called None.
enum TMultiArea { maNone, maStacked, maStacked100 };
enum TMultiBar { mbNone, mbSide, mbStacked, mbStacked100 };
// The spelling of bsCilinder is also its published name, so changing it would break whatever sets
// it by name.
enum TBarStyle { bsRectangle, bsPyramid, bsInvPyramid, bsCilinder, bsEllipse, bsArrow, bsRectGradient };

// Overloads chosen by the argument's type; its value is ignored.
const TEnumInfo &GetEnumInfo(TLegendStyle);
const TEnumInfo &GetEnumInfo(TLegendAlignment);
const TEnumInfo &GetEnumInfo(TLegendTextStyle);
const TEnumInfo &GetEnumInfo(TChartListOrder);
const TEnumInfo &GetEnumInfo(TGradientDirection);
const TEnumInfo &GetEnumInfo(TSeriesMarksStyle);
const TEnumInfo &GetEnumInfo(TAxisLabelStyle);
const TEnumInfo &GetEnumInfo(THorizAxis);
const TEnumInfo &GetEnumInfo(TVertAxis);
const TEnumInfo &GetEnumInfo(TTeeBackImageMode);
const TEnumInfo &GetEnumInfo(TPanningMode);
const TEnumInfo &GetEnumInfo(TSeriesPointerStyle);
const TEnumInfo &GetEnumInfo(TMultiArea);
const TEnumInfo &GetEnumInfo(TMultiBar);
const TEnumInfo &GetEnumInfo(TBarStyle);

// Every enumeration above, in declaration order (for the script bindings).
const std::vector<const TEnumInfo *> &ChartEnumerations();
