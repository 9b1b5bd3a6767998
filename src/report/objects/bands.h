// Bands: the horizontal (or vertical) strips a report page is built of, which
// the engine prints once, per page, per data row or per group. The band base
// with its chain of child bands, the eighteen band kinds with their fixed kind
// numbers, the data band with its data set, row count and columns, and the
// group header. The engine keeps its run-time state of a band here.
#pragma once

#include "platform/rtl/variant.h"
#include "report/components/report_component.h"
#include "report/data/data_set_link.h"
#include "report/objects/outline_mark.h"

#include <memory>
#include <span>
#include <vector>

class TqlxChild;
class TqlxDataSet;
class TqlxUserDataSet;

// The character grid of dot-matrix pages, in report pixels.
inline constexpr double qx1CharX = 9.6;
inline constexpr double qx1CharY = 17;

// Where a band's output stands in the prepared pages: its page, the page's
// object count after it, and its bottom.
struct TqlxOutputPlace {
  int page = 0;
  int objects = 0;
  double bottom = 0;
};

class TqlxBand : public TqlxReportComponent {
  QLX_CLASS_INFO(TqlxBand)
public:
  explicit TqlxBand(TComponent *owner);
  ~TqlxBand() override;

  // Bands draw nothing themselves.
  void Draw(TCanvas *, double, double, double, double) override {}
  QString ClassDescription() const override;
  // On a dot-matrix page Left snaps to character columns, Top and Height to
  // character rows; Width is free.
  void SetLeft(double value) override;
  void SetTop(double value) override;
  void SetHeight(double value) override;

  // The class name without its first "Tqlx" and first "Band" ("MasterData", "Data4").
  QString ShortName() const;
  // The kind number (0 report title .. 17 overlay) of the last kind in number
  // order the band is an instance of; 0 for a band of no kind.
  int KindIndex() const;

  bool AllowSplit() const { return allowSplit_; }
  void SetAllowSplit(bool value) { allowSplit_ = value; }
  TqlxChild *Child() const { return child_; }
  // "Circular child reference is not allowed" when the chain from value leads
  // back to this band; the old child stays.
  void SetChild(TqlxChild *value);
  bool KeepChild() const { return keepChild_; }
  void SetKeepChild(bool value) { keepChild_ = value; }
  const QString &OutlineText() const { return outlineText_; }
  void SetOutlineText(const QString &value) { outlineText_ = value; }
  bool StartNewPage() const { return startNewPage_; }
  void SetStartNewPage(bool value) { startNewPage_ = value; }
  bool Stretched() const { return stretched_; }
  void SetStretched(bool value) { stretched_ = value; }
  bool PrintChildIfInvisible() const { return printChildIfInvisible_; }
  void SetPrintChildIfInvisible(bool value) { printChildIfInvisible_ = value; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool value) { vertical_ = value; }
  const QString &OnAfterCalcHeight() const { return onAfterCalcHeight_; }
  void SetOnAfterCalcHeight(const QString &value) { onAfterCalcHeight_ = value; }

  // --- Run-time state, kept by the engine, never stored ------------------------
  // Set while the band is printed again at the top of a page or column.
  bool Overflow() const { return overflow_; }
  void SetOverflow(bool value) { overflow_ = value; }
  // The bands below this one in the engine's band tree (not owned).
  std::vector<TqlxBand *> &Details() { return details_; }
  TqlxBand *HeaderBand = nullptr;
  TqlxBand *FooterBand = nullptr;
  TqlxBand *GroupChain = nullptr;
  int RecordNo = 0;
  int RecordNoThrough = 0;
  bool HasCrossBands = false;
  int DesignObjectCount = -1;
  double OutputHeight = 0;
  // Where the band's own output ended when it was last shown, whatever its
  // child chain printed below it.
  TqlxOutputPlace OutputPlace;

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  bool OnDotMatrixPage() const;

  bool allowSplit_ = false;
  TqlxChild *child_ = nullptr;
  bool keepChild_ = false;
  QString outlineText_;
  bool startNewPage_ = false;
  bool stretched_ = false;
  bool printChildIfInvisible_ = false;
  bool vertical_ = false;
  QString onAfterCalcHeight_;
  bool overflow_ = false;
  std::vector<TqlxBand *> details_;
};

// Declares a band kind that adds nothing but its published properties.
#define QLX_BAND_KIND(Name, Base)                                                                                     \
  class Name : public Base {                                                                                          \
    QLX_CLASS_INFO(Name)                                                                                              \
  public:                                                                                                             \
    using Base::Base;                                                                                                 \
  };

QLX_BAND_KIND(TqlxReportTitle, TqlxBand)
QLX_BAND_KIND(TqlxReportSummary, TqlxBand)
QLX_BAND_KIND(TqlxFooter, TqlxBand)
QLX_BAND_KIND(TqlxChild, TqlxBand)
QLX_BAND_KIND(TqlxColumnHeader, TqlxBand)
QLX_BAND_KIND(TqlxColumnFooter, TqlxBand)
// The engine's container for objects that lie outside any band.
QLX_BAND_KIND(TqlxNullBand, TqlxBand)

class TqlxPageHeader : public TqlxBand {
  QLX_CLASS_INFO(TqlxPageHeader)
public:
  using TqlxBand::TqlxBand;
  bool PrintOnFirstPage() const { return printOnFirstPage_; }
  void SetPrintOnFirstPage(bool value) { printOnFirstPage_ = value; }

private:
  bool printOnFirstPage_ = true;
};

class TqlxPageFooter : public TqlxBand {
  QLX_CLASS_INFO(TqlxPageFooter)
public:
  using TqlxBand::TqlxBand;
  bool PrintOnFirstPage() const { return printOnFirstPage_; }
  void SetPrintOnFirstPage(bool value) { printOnFirstPage_ = value; }
  bool PrintOnLastPage() const { return printOnLastPage_; }
  void SetPrintOnLastPage(bool value) { printOnLastPage_ = value; }

private:
  bool printOnFirstPage_ = true;
  bool printOnLastPage_ = true;
};

// The header of a data band.
class TqlxHeader : public TqlxBand {
  QLX_CLASS_INFO(TqlxHeader)
public:
  using TqlxBand::TqlxBand;
  bool ReprintOnNewPage() const { return reprintOnNewPage_; }
  void SetReprintOnNewPage(bool value) { reprintOnNewPage_ = value; }

private:
  bool reprintOnNewPage_ = false;
};

class TqlxGroupFooter : public TqlxBand {
  QLX_CLASS_INFO(TqlxGroupFooter)
public:
  using TqlxBand::TqlxBand;
  bool HideIfSingleDataRecord() const { return hideIfSingleDataRecord_; }
  void SetHideIfSingleDataRecord(bool value) { hideIfSingleDataRecord_ = value; }

private:
  bool hideIfSingleDataRecord_ = false;
};

class TqlxOverlay : public TqlxBand {
  QLX_CLASS_INFO(TqlxOverlay)
public:
  using TqlxBand::TqlxBand;
  bool PrintOnTop() const { return printOnTop_; }
  void SetPrintOnTop(bool value) { printOnTop_ = value; }

private:
  bool printOnTop_ = false;
};

class TqlxDataBand : public TqlxBand {
  QLX_CLASS_INFO(TqlxDataBand)
public:
  explicit TqlxDataBand(TComponent *owner);
  ~TqlxDataBand() override;

  QString ClassDescription() const override;
  // Starts column n (1 when n is past Columns): the row's lowest point resets
  // with column 1, and the band moves to the column's left edge.
  void SetCurColumn(int n);

  int Columns() const { return columns_; }
  // Refuses more columns than the page's width holds at a pixel each.
  void SetColumns(int value);
  double ColumnWidth() const { return columnWidth_; }
  void SetColumnWidth(double value) { columnWidth_ = value; }
  double ColumnGap() const { return columnGap_; }
  void SetColumnGap(double value) { columnGap_ = value; }
  TqlxDataSet *DataSet() const { return dataSet_.DataSet(); }
  // Also takes the data set's user name as the stored name.
  void SetDataSet(TqlxDataSet *value) { dataSet_.SetDataSet(value); }
  // The data set's user name; the stored name without a data set.
  QString DataSetName() const { return dataSet_.Name(); }
  // Stores the name and resolves the data set by it.
  void SetDataSetName(const QString &value) { dataSet_.SetName(value); }
  bool FooterAfterEach() const { return footerAfterEach_; }
  void SetFooterAfterEach(bool value) { footerAfterEach_ = value; }
  bool KeepFooter() const { return keepFooter_; }
  void SetKeepFooter(bool value) { keepFooter_ = value; }
  bool KeepHeader() const { return keepHeader_; }
  void SetKeepHeader(bool value) { keepHeader_ = value; }
  bool KeepTogether() const { return keepTogether_; }
  void SetKeepTogether(bool value) { keepTogether_ = value; }
  bool PrintIfDetailEmpty() const { return printIfDetailEmpty_; }
  void SetPrintIfDetailEmpty(bool value) { printIfDetailEmpty_ = value; }
  // The rows printed without a data set: the private data set's count.
  int RowCount() const;
  void SetRowCount(int value);
  const QString &OnMasterDetail() const { return onMasterDetail_; }
  void SetOnMasterDetail(const QString &value) { onMasterDetail_ = value; }

  // The data set the engine runs when the band has none: RowCount rows. Made
  // on first use: bands rebuilt for preview and export never run, and each data
  // set joins the process-wide list.
  TqlxUserDataSet *VirtualDataSet();
  // Run-time: the column being filled (1-based) and the lowest point its row reached.
  int ColumnNo() const { return columnNo_; }
  double RowBottom = 0;
  // Run-time: where the outline entries and the anchors of the row being
  // filled begin.
  TqlxOutlineMark RowOutlineMark;
  int RowAnchorMark = 0;

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  int columns_ = 0;
  double columnWidth_ = 0, columnGap_ = 0;
  TqlxDataSetLink dataSet_{*this};
  bool footerAfterEach_ = false, keepFooter_ = false, keepHeader_ = false, keepTogether_ = false;
  bool printIfDetailEmpty_ = false;
  QString onMasterDetail_;
  int rowCount_ = 0;
  std::unique_ptr<TqlxUserDataSet> virtualDataSet_;
  int columnNo_ = 0;
};

QLX_BAND_KIND(TqlxMasterData, TqlxDataBand)
QLX_BAND_KIND(TqlxDetailData, TqlxDataBand)
QLX_BAND_KIND(TqlxSubdetailData, TqlxDataBand)
QLX_BAND_KIND(TqlxDataBand4, TqlxDataBand)
QLX_BAND_KIND(TqlxDataBand5, TqlxDataBand)
QLX_BAND_KIND(TqlxDataBand6, TqlxDataBand)

class TqlxGroupHeader : public TqlxBand {
  QLX_CLASS_INFO(TqlxGroupHeader)
public:
  using TqlxBand::TqlxBand;

  // The base object's attributes, then DrillName when DrillDown.
  AnsiString WriteDiff(TqlxComponent *reference) override;

  const QString &Condition() const { return condition_; }
  void SetCondition(const QString &value) { condition_ = value; }
  bool DrillDown() const { return drillDown_; }
  void SetDrillDown(bool value) { drillDown_ = value; }
  bool ExpandDrillDown() const { return expandDrillDown_; }
  void SetExpandDrillDown(bool value) { expandDrillDown_ = value; }
  bool KeepTogether() const { return keepTogether_; }
  void SetKeepTogether(bool value) { keepTogether_ = value; }
  bool ReprintOnNewPage() const { return reprintOnNewPage_; }
  void SetReprintOnNewPage(bool value) { reprintOnNewPage_ = value; }
  bool ResetPageNumbers() const { return resetPageNumbers_; }
  void SetResetPageNumbers(bool value) { resetPageNumbers_ = value; }
  bool ShowFooterIfDrillDown() const { return showFooterIfDrillDown_; }
  void SetShowFooterIfDrillDown(bool value) { showFooterIfDrillDown_ = value; }
  bool ShowChildIfDrillDown() const { return showChildIfDrillDown_; }
  void SetShowChildIfDrillDown(bool value) { showChildIfDrillDown_ = value; }
  const QString &DrillName() const { return drillName_; }
  void SetDrillName(const QString &value) { drillName_ = value; }

  // Run-time: the condition's value for the current group.
  Variant LastConditionValue;

private:
  QString condition_;
  bool drillDown_ = false, expandDrillDown_ = false, keepTogether_ = false, reprintOnNewPage_ = false;
  bool resetPageNumbers_ = false, showFooterIfDrillDown_ = false, showChildIfDrillDown_ = false;
  QString drillName_;
};

// The classes of the eighteen band kinds, in kind-number order.
std::span<const TClassInfo *const> BandKindClasses();
