// Bands: the child chain, kind numbers and short names, grid snapping on
// dot-matrix pages, the data band's data set and columns, and the group
// header's prepared-page attributes.
#include "report/objects/bands.h"

#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "report/components/class_kind_cache.h"
#include "report/components/class_kinds.h"
#include "report/data/data_set.h"
#include "report/objects/column_bounds.h"
#include "report/resources/resources.h"
#include "report/text/layout_rounding.h"
#include "report/xml/xml_code_page_text.h"

#include <unordered_set>
#include <utility>

using qlx::layout::RoundInt;

// --- TqlxBand ------------------------------------------------------------------------

// A band hears of its child band and data set through their free-notification
// links; listening to every insert and removal of the report would make loading
// a template quadratic in its object count.
TqlxBand::TqlxBand(TComponent *owner) : TqlxReportComponent(owner) {}

TqlxBand::~TqlxBand() = default;

QString TqlxBand::ClassDescription() const { return qlxResources().Get("obBand"); }

void TqlxBand::Notification(TComponent *component, TOperation operation) {
  TqlxReportComponent::Notification(component, operation);
  if (operation == opRemove && component == child_)
    child_ = nullptr;
}

void TqlxBand::SetChild(TqlxChild *value) {
  std::unordered_set<const TqlxBand *> visited;
  for (const TqlxBand *band = value; band && visited.insert(band).second; band = band->child_)
    if (band == this)
      throw Exception("Circular child reference is not allowed");
  if (child_ && child_ != value)
    RemoveFreeNotification(child_);
  child_ = value;
  if (value)
    FreeNotification(value);
}

bool TqlxBand::OnDotMatrixPage() const { return qlx::IsOfKnownKind(Parent(), qlx::DotMatrixPageKind); }

void TqlxBand::SetLeft(double value) {
  if (OnDotMatrixPage())
    value = RoundInt(value / qx1CharX) * qx1CharX;
  TqlxReportComponent::SetLeft(value);
}

void TqlxBand::SetTop(double value) {
  if (OnDotMatrixPage())
    value = RoundInt(value / qx1CharY) * qx1CharY;
  TqlxReportComponent::SetTop(value);
}

void TqlxBand::SetHeight(double value) {
  if (OnDotMatrixPage())
    value = RoundInt(value / qx1CharY) * qx1CharY;
  TqlxReportComponent::SetHeight(value);
}

QString TqlxBand::ShortName() const {
  QString name = ClassName();
  for (QStringView part : {QStringView(u"Tqlx"), QStringView(u"Band")})
    if (const qsizetype at = name.indexOf(part); at >= 0)
      name.remove(at, part.size());
  return name;
}

std::span<const TClassInfo *const> BandKindClasses() {
  static const TClassInfo *const kinds[] = {
      &TqlxReportTitle::StaticClassInfo(),   &TqlxReportSummary::StaticClassInfo(),
      &TqlxPageHeader::StaticClassInfo(),    &TqlxPageFooter::StaticClassInfo(),
      &TqlxHeader::StaticClassInfo(),        &TqlxFooter::StaticClassInfo(),
      &TqlxMasterData::StaticClassInfo(),    &TqlxDetailData::StaticClassInfo(),
      &TqlxSubdetailData::StaticClassInfo(), &TqlxDataBand4::StaticClassInfo(),
      &TqlxDataBand5::StaticClassInfo(),     &TqlxDataBand6::StaticClassInfo(),
      &TqlxGroupHeader::StaticClassInfo(),   &TqlxGroupFooter::StaticClassInfo(),
      &TqlxChild::StaticClassInfo(),         &TqlxColumnHeader::StaticClassInfo(),
      &TqlxColumnFooter::StaticClassInfo(),  &TqlxOverlay::StaticClassInfo()};
  return kinds;
}

int TqlxBand::KindIndex() const {
  // A data band of a numbered kind is also a TqlxDataBand, so the last match wins.
  const auto kinds = BandKindClasses();
  int kind = 0;
  for (int i = 0; i < int(kinds.size()); ++i)
    if (ClassInfo()->InheritsFrom(*kinds[i]))
      kind = i;
  return kind;
}

// --- TqlxDataBand --------------------------------------------------------------------

TqlxDataBand::TqlxDataBand(TComponent *owner) : TqlxBand(owner) {}

TqlxDataBand::~TqlxDataBand() = default;

QString TqlxDataBand::ClassDescription() const { return qlxResources().Get("obDataBand"); }

void TqlxDataBand::Notification(TComponent *component, TOperation operation) {
  TqlxBand::Notification(component, operation);
  if (operation == opRemove)
    dataSet_.Removed(component);
}

int TqlxDataBand::RowCount() const { return virtualDataSet_ ? virtualDataSet_->RangeEndCount() : rowCount_; }

void TqlxDataBand::SetRowCount(int value) {
  rowCount_ = value;
  if (virtualDataSet_)
    virtualDataSet_->SetRangeEndCount(value);
}

TqlxUserDataSet *TqlxDataBand::VirtualDataSet() {
  if (!virtualDataSet_) {
    virtualDataSet_ = std::make_unique<TqlxUserDataSet>(nullptr);
    virtualDataSet_->SetRangeEnd(reCount);
    virtualDataSet_->SetRangeEndCount(rowCount_);
  }
  return virtualDataSet_.get();
}

void TqlxDataBand::SetColumns(int value) {
  if (const TqlxComponent *page = Page())
    CheckColumnsFit(Name(), value, page->Width());
  columns_ = value;
}

void TqlxDataBand::SetCurColumn(int n) {
  if (n > columns_)
    n = 1;
  columnNo_ = n;
  if (n == 1)
    RowBottom = 0;
  // Past the band's own setter: columns do not snap to a grid.
  TqlxReportComponent::SetLeft((double(n) - 1) * (columnWidth_ + columnGap_));
}

// --- TqlxGroupHeader -------------------------------------------------------------------

AnsiString TqlxGroupHeader::WriteDiff(TqlxComponent *reference) {
  // DrillName goes out once, after the other attributes, and only with DrillDown.
  // It is escaped like every attribute: the names the engine composes have
  // nothing to escape, and one set by a script must not break the page's XML.
  const QString drillName = std::exchange(drillName_, QString());
  AnsiString text;
  try {
    text = TqlxBand::WriteDiff(reference);
  } catch (...) {
    drillName_ = drillName;
    throw;
  }
  drillName_ = drillName;
  if (drillDown_)
    text += " DrillName=\"" + XMLEscapeSystemText(drillName_) + "\"";
  return text;
}
