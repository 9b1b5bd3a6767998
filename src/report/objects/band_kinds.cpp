// Published properties of the band base and of each band kind.
#include "platform/rtl/property_metadata.h"
#include "report/data/data_set.h"
#include "report/objects/bands.h"

namespace {

using B = TqlxBand;

// The groups of band properties that several kinds publish, in their order.
template <typename Builder> Builder &AllowSplitAndChild(Builder &b) {
  // A Default qualifies the property declared just before it, so the two calls must stay together.
  // The false equals the initial value of allowSplit_ in the class; if one changes the other has
  // to follow, or the metadata and a newly created band disagree. Child is declared without a
  // default.
  return b.Property("AllowSplit", &B::AllowSplit, &B::SetAllowSplit)
      .Default(false)
      .Property("Child", &B::Child, &B::SetChild);
}

// The builder's type is deduced because each band kind has its own TClassBuilder instantiation.
// Handing the same builder back lets a caller go on chaining after the group.
template <typename Builder> Builder &TitleProperties(Builder &b) {
  // The inner call runs first, so the resulting order is AllowSplit, Child, KeepChild,
  // PrintChildIfInvisible, StartNewPage, Stretched.
  return AllowSplitAndChild(b)
      .Property("KeepChild", &B::KeepChild, &B::SetKeepChild)
      .Default(false)
      .Property("PrintChildIfInvisible", &B::PrintChildIfInvisible, &B::SetPrintChildIfInvisible)
      .Default(false)
      .Property("StartNewPage", &B::StartNewPage, &B::SetStartNewPage)
      .Default(false)
      .Property("Stretched", &B::Stretched, &B::SetStretched)
      .Default(false);
}

// Serves the kinds that publish this group and nothing of their own: report title, report summary
// and child band. A kind that gains a property of its own needs its own chain instead.
template <typename T> TClassInfo TitleLike(const char *name) {
  // The builder is a named local because the helpers take a non-const reference, to which a
  // temporary cannot bind.
  TClassBuilder<T, TqlxBand> builder(name);
  // The reference that comes back is turned into a TClassInfo value here, while the local builder
  // still exists; passing the reference itself on would leave it dangling.
  return TitleProperties(builder);
}

} // namespace

// Declares what the band kinds share; they name this class, or TqlxDataBand, as their base and
// list just their additions. The info is a function-local static, so it is built on the first
// call, whichever source file makes it, and initialised once even if several threads arrive
// together.
const TClassInfo &TqlxBand::StaticClassInfo() {
  using T = TqlxBand;
  // Left, Top and Height go through setters that TqlxBand overrides, so a value written here snaps
  // to the character grid while the parent is a dot-matrix page: Height 40 gives 40 / 17 = 2.35,
  // rounded to 2 rows, hence 34. Width has no such override in TqlxBand. The class is marked
  // abstract and is not among the kinds of BandKindClasses.
  static const TClassInfo info = TClassBuilder<T, TqlxReportComponent>("TqlxBand")
                                     .Property("Font", &T::Font, &T::SetFont)
                                     .Stored(&T::IsFontStored)
                                     .Property("Height", &T::Height, &T::SetHeight)
                                     .Property("Left", &T::Left, &T::SetLeft)
                                     .Property("ParentFont", &T::ParentFont, &T::SetParentFont)
                                     .Default(true)
                                     .Property("Restrictions", &T::Restrictions, &T::SetRestrictions)
                                     .Default(TqlxRestrictions())
                                     .Property("Top", &T::Top, &T::SetTop)
                                     .Property("Vertical", &T::Vertical, &T::SetVertical)
                                     .Default(false)
                                     .Property("Visible", &T::Visible, &T::SetVisible)
                                     .Default(true)
                                     .Property("Width", &T::Width, &T::SetWidth)
                                     .Event("OnAfterCalcHeight", "TqlxNotifyEvent", &T::OnAfterCalcHeight,
                                            &T::SetOnAfterCalcHeight)
                                     .Event("OnAfterPrint", "TqlxNotifyEvent", &T::OnAfterPrint, &T::SetOnAfterPrint)
                                     .Event("OnBeforePrint", "TqlxNotifyEvent", &T::OnBeforePrint,
                                            &T::SetOnBeforePrint)
                                     .Abstract();
  // Each call yields the same object, and BandKindClasses depends on that: it keeps the addresses
  // of the kinds' infos in a static table, which KindIndex compares a band against.
  return info;
}

const TClassInfo &TqlxReportTitle::StaticClassInfo() {
  static const TClassInfo info = TitleLike<TqlxReportTitle>("TqlxReportTitle");
  return info;
}

const TClassInfo &TqlxReportSummary::StaticClassInfo() {
  static const TClassInfo info = TitleLike<TqlxReportSummary>("TqlxReportSummary");
  return info;
}

// A child band publishes Child too, which is how chains longer than one link arise. SetChild
// guards them: if A already has child B, giving B the child A walks from A to B, meets the band
// being changed and throws, and B keeps its old child.
const TClassInfo &TqlxChild::StaticClassInfo() {
  static const TClassInfo info = TitleLike<TqlxChild>("TqlxChild");
  return info;
}

// Does not start from AllowSplitAndChild because a page header publishes no AllowSplit. KeepChild
// and StartNewPage are left out too; the band still has these fields from TqlxBand, at false
// unless code sets them.
const TClassInfo &TqlxPageHeader::StaticClassInfo() {
  using T = TqlxPageHeader;
  // A chain written as one expression can start from a temporary builder, which lives until the
  // info has been constructed.
  static const TClassInfo info = TClassBuilder<T, TqlxBand>("TqlxPageHeader")
                                     .Property("Child", &B::Child, &B::SetChild)
                                     .Property("PrintChildIfInvisible", &B::PrintChildIfInvisible,
                                               &B::SetPrintChildIfInvisible)
                                     .Default(false)
                                     .Property("PrintOnFirstPage", &T::PrintOnFirstPage, &T::SetPrintOnFirstPage)
                                     .Default(true)
                                     .Property("Stretched", &B::Stretched, &B::SetStretched)
                                     .Default(false);
  return info;
}

// Both print flags default to true, as their fields do. Unlike the page header, this kind
// publishes neither Stretched nor PrintChildIfInvisible.
const TClassInfo &TqlxPageFooter::StaticClassInfo() {
  using T = TqlxPageFooter;
  // Its child (the designer adds one as to any band) is stored with it.
  static const TClassInfo info = TClassBuilder<T, TqlxBand>("TqlxPageFooter")
                                     .Property("Child", &B::Child, &B::SetChild)
                                     .Property("PrintOnFirstPage", &T::PrintOnFirstPage, &T::SetPrintOnFirstPage)
                                     .Default(true)
                                     .Property("PrintOnLastPage", &T::PrintOnLastPage, &T::SetPrintOnLastPage)
                                     .Default(true);
  return info;
}

const TClassInfo &TqlxHeader::StaticClassInfo() {
  using T = TqlxHeader;
  // The lambda, called on the spot, gives the builder a scope of its own as a named local for
  // AllowSplitAndChild, and still runs just once, as the initialiser of the static.
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxBand> builder("TqlxHeader");
    // The explicit TClassInfo fixes the lambda's return type. Without it the lambda would deduce
    // the type the chain returns and hand out a builder rather than the finished info.
    return TClassInfo(AllowSplitAndChild(builder)
                          .Property("KeepChild", &B::KeepChild, &B::SetKeepChild)
                          .Default(false)
                          .Property("PrintChildIfInvisible", &B::PrintChildIfInvisible, &B::SetPrintChildIfInvisible)
                          .Default(false)
                          .Property("ReprintOnNewPage", &T::ReprintOnNewPage, &T::SetReprintOnNewPage)
                          .Default(false)
                          .Property("StartNewPage", &B::StartNewPage, &B::SetStartNewPage)
                          .Default(false)
                          .Property("Stretched", &B::Stretched, &B::SetStretched)
                          .Default(false));
  }();
  return info;
}

// The header's set without ReprintOnNewPage and StartNewPage.
const TClassInfo &TqlxFooter::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassBuilder<TqlxFooter, TqlxBand> builder("TqlxFooter");
    return TClassInfo(AllowSplitAndChild(builder)
                          .Property("KeepChild", &B::KeepChild, &B::SetKeepChild)
                          .Default(false)
                          .Property("PrintChildIfInvisible", &B::PrintChildIfInvisible, &B::SetPrintChildIfInvisible)
                          .Default(false)
                          .Property("Stretched", &B::Stretched, &B::SetStretched)
                          .Default(false));
  }();
  return info;
}

// The footer's set plus HideIfSingleDataRecord, whose accessors belong to this class (T); the
// shared ones come from the band base (B).
const TClassInfo &TqlxGroupFooter::StaticClassInfo() {
  using T = TqlxGroupFooter;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxBand> builder("TqlxGroupFooter");
    return TClassInfo(AllowSplitAndChild(builder)
                          .Property("HideIfSingleDataRecord", &T::HideIfSingleDataRecord, &T::SetHideIfSingleDataRecord)
                          .Default(false)
                          .Property("KeepChild", &B::KeepChild, &B::SetKeepChild)
                          .Default(false)
                          .Property("PrintChildIfInvisible", &B::PrintChildIfInvisible, &B::SetPrintChildIfInvisible)
                          .Default(false)
                          .Property("Stretched", &B::Stretched, &B::SetStretched)
                          .Default(false));
  }();
  return info;
}

// PrintChildIfInvisible is not published although Child is, so it stays false here unless code
// sets it.
const TClassInfo &TqlxColumnHeader::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxColumnHeader, TqlxBand>("TqlxColumnHeader")
                                     .Property("Child", &B::Child, &B::SetChild)
                                     .Property("Stretched", &B::Stretched, &B::SetStretched)
                                     .Default(false);
  return info;
}

// Adds nothing to the base's properties; even Child, which the class inherits, is not published.
const TClassInfo &TqlxColumnFooter::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxColumnFooter, TqlxBand>("TqlxColumnFooter");
  return info;
}

const TClassInfo &TqlxOverlay::StaticClassInfo() {
  using T = TqlxOverlay;
  static const TClassInfo info = TClassBuilder<T, TqlxBand>("TqlxOverlay")
                                     .Property("PrintOnTop", &T::PrintOnTop, &T::SetPrintOnTop)
                                     .Default(false);
  return info;
}

// This class is not in BandKindClasses, so KindIndex returns 0 for it, the same number as for a
// report title. Code that must tell the two apart has to test the class.
const TClassInfo &TqlxNullBand::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TqlxNullBand, TqlxBand>("TqlxNullBand");
  return info;
}

// The shared base of the six data band kinds below, which add no properties to this list. It is
// abstract like TqlxBand and has no kind number of its own.
const TClassInfo &TqlxDataBand::StaticClassInfo() {
  using T = TqlxDataBand;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxBand> builder("TqlxDataBand");
    // DataSet and DataSetName write the same link, so the later assignment decides. Setting
    // Columns can throw when the band is on a page too narrow for them, and the old count then
    // stays. RowCount reads the private data set's count once that exists and the field before,
    // and its setter updates both; it has no default although the field starts at 0.
    return TClassInfo(AllowSplitAndChild(builder)
                          .Property("Columns", &T::Columns, &T::SetColumns)
                          .Default(0)
                          .Property("ColumnWidth", &T::ColumnWidth, &T::SetColumnWidth)
                          .Property("ColumnGap", &T::ColumnGap, &T::SetColumnGap)
                          .Property("DataSet", &T::DataSet, &T::SetDataSet)
                          .Property("DataSetName", &T::DataSetName, &T::SetDataSetName)
                          .Property("FooterAfterEach", &T::FooterAfterEach, &T::SetFooterAfterEach)
                          .Default(false)
                          .Property("KeepChild", &B::KeepChild, &B::SetKeepChild)
                          .Default(false)
                          .Property("KeepFooter", &T::KeepFooter, &T::SetKeepFooter)
                          .Default(false)
                          .Property("KeepHeader", &T::KeepHeader, &T::SetKeepHeader)
                          .Default(false)
                          .Property("KeepTogether", &T::KeepTogether, &T::SetKeepTogether)
                          .Default(false)
                          .Property("OutlineText", &B::OutlineText, &B::SetOutlineText)
                          .Property("PrintChildIfInvisible", &B::PrintChildIfInvisible, &B::SetPrintChildIfInvisible)
                          .Default(false)
                          .Property("PrintIfDetailEmpty", &T::PrintIfDetailEmpty, &T::SetPrintIfDetailEmpty)
                          .Default(false)
                          .Property("RowCount", &T::RowCount, &T::SetRowCount)
                          .NoDefault()
                          .Property("StartNewPage", &B::StartNewPage, &B::SetStartNewPage)
                          .Default(false)
                          .Property("Stretched", &B::Stretched, &B::SetStretched)
                          .Default(false)
                          .Event("OnMasterDetail", "TqlxNotifyEvent", &T::OnMasterDetail, &T::SetOnMasterDetail)
                          .Abstract());
  }();
  return info;
}

// The string is made from the class identifier, so the two cannot drift apart. ShortName cuts such
// a name down: "TqlxDataBand4" loses "Tqlx" and "Band" and becomes "Data4".
#define QLX_DATA_BAND_INFO(Name)                                                                                      \
  const TClassInfo &Name::StaticClassInfo() {                                                                         \
    static const TClassInfo info = TClassBuilder<Name, TqlxDataBand>(#Name);                                          \
    return info;                                                                                                      \
  }
// These six hold kind numbers 6 to 11. A new data band kind needs a line here, a declaration in
// the header and an entry in BandKindClasses, where its position sets its number.
QLX_DATA_BAND_INFO(TqlxMasterData)
QLX_DATA_BAND_INFO(TqlxDetailData)
QLX_DATA_BAND_INFO(TqlxSubdetailData)
QLX_DATA_BAND_INFO(TqlxDataBand4)
QLX_DATA_BAND_INFO(TqlxDataBand5)
QLX_DATA_BAND_INFO(TqlxDataBand6)
#undef QLX_DATA_BAND_INFO

const TClassInfo &TqlxGroupHeader::StaticClassInfo() {
  using T = TqlxGroupHeader;
  static const TClassInfo info = [] {
    TClassBuilder<T, TqlxBand> builder("TqlxGroupHeader");
    // DrillName is published here, yet WriteDiff empties the field while the base writes its
    // attributes, then restores it and appends the name itself if DrillDown is set. With DrillDown
    // on and the name "a", the text therefore ends in a single DrillName="a"; with it off, the
    // name is not written.
    return TClassInfo(AllowSplitAndChild(builder)
                          .Property("Condition", &T::Condition, &T::SetCondition)
                          .Property("DrillDown", &T::DrillDown, &T::SetDrillDown)
                          .Default(false)
                          .Property("ExpandDrillDown", &T::ExpandDrillDown, &T::SetExpandDrillDown)
                          .Default(false)
                          .Property("KeepChild", &B::KeepChild, &B::SetKeepChild)
                          .Default(false)
                          .Property("KeepTogether", &T::KeepTogether, &T::SetKeepTogether)
                          .Default(false)
                          .Property("ReprintOnNewPage", &T::ReprintOnNewPage, &T::SetReprintOnNewPage)
                          .Default(false)
                          .Property("OutlineText", &B::OutlineText, &B::SetOutlineText)
                          .Property("PrintChildIfInvisible", &B::PrintChildIfInvisible, &B::SetPrintChildIfInvisible)
                          .Default(false)
                          .Property("ResetPageNumbers", &T::ResetPageNumbers, &T::SetResetPageNumbers)
                          .Default(false)
                          .Property("ShowFooterIfDrillDown", &T::ShowFooterIfDrillDown, &T::SetShowFooterIfDrillDown)
                          .Default(false)
                          .Property("ShowChildIfDrillDown", &T::ShowChildIfDrillDown, &T::SetShowChildIfDrillDown)
                          .Default(false)
                          .Property("StartNewPage", &B::StartNewPage, &B::SetStartNewPage)
                          .Default(false)
                          .Property("Stretched", &B::Stretched, &B::SetStretched)
                          .Default(false)
                          .Property("DrillName", &T::DrillName, &T::SetDrillName));
  }();
  return info;
}
