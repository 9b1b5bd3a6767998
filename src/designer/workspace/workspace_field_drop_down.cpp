// The drop-down button on a text object of a data band, which offers the
// band's fields to bind the text to.
#include "designer/workspace/designer_workspace.h"
#include "designer/workspace/workspace_objects.h"

#include "platform/rtl/string_lists.h"
#include "report/data/data_set.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"

#include <algorithm>
#include <cmath>

namespace {

// Lets a text on a data band be bound to one of the band's fields with the mouse. Hovering picks
// the text and keeps it in dropDownMemo_, which the button, the list rectangle, the field list and
// the final choice all read, so the hover has to come first. A press on the button raises
// OnFieldDropDown, and the chosen field comes back through ChooseDropDownField. The press and the
// choice both repeat the OffersFields test, so an outdated hover cannot bind a field.
constexpr int kButtonSize = 16;
constexpr int kListWidth = 140, kListHeight = 162;

TqlxDataSet *BandDataSet(const TqlxCustomMemoView *memo) {
  auto *band = memo ? dynamic_cast<TqlxDataBand *>(memo->Parent()) : nullptr;
  return band ? band->DataSet() : nullptr;
}

// A text of a data band whose data set has fields, and which may be changed.
bool OffersFields(TqlxCustomMemoView *memo) {
  if (memo->Restrictions().Contains(rfDontModify) || memo->Restrictions().Contains(rfDontEdit))
    return false;
  TqlxDataSet *dataSet = BandDataSet(memo);
  try {
    return dataSet && dataSet->FieldsCount() > 0;
  } catch (const std::exception &) {
    return false;
  }
}

} // namespace

// Searches from the end of the list because later objects are painted over earlier ones, so the
// topmost text wins. Without a match dropDownMemo_ becomes null, which hides the button.
void TqlxDesignerWorkspace::HoverDropDown(double px, double py) {
  TqlxCustomMemoView *found = nullptr;
  if (dropFields_)
    for (auto it = objects_->rbegin(); it != objects_->rend() && !found; ++it) {
      auto *memo = dynamic_cast<TqlxCustomMemoView *>(*it);
      if (!memo || !dynamic_cast<TqlxDataBand *>(memo->Parent()))
        continue;
      const double l = memo->AbsLeft(), t = memo->AbsTop();
      if (px >= l && px <= l + memo->Width() - 4 && py >= t && py <= t + memo->Height() && OffersFields(memo))
        found = memo;
    }
  if (found != dropDownMemo_) {
    dropDownMemo_ = found;
    Repaint();
  }
}

bool TqlxDesignerWorkspace::DropDownMouseDown(double px, double py) {
  if (!dropDownMemo_ || !dropFields_ || insertState_ != 0 || !OffersFields(dropDownMemo_))
    return false;
  // The press is taken where the button is drawn.
  const TRect button = DropDownButton();
  const int x = RoundPixel(px * scale_), y = RoundPixel(py * scale_);
  // The button starts 2 pixels below the text's top, so the zone is stretched up by 2 to reach
  // that edge.
  if (x < button.Left || x > button.Right || y < button.Top - 2 || y > button.Bottom)
    return false;
  // Ends any action prepared by the hover, so the press does not also start a drag.
  editAction_ = waNone;
  mouseDown_ = false;
  if (OnFieldDropDown)
    OnFieldDropDown();
  return true;
}

TRect TqlxDesignerWorkspace::DropDownButton() const {
  if (!dropDownMemo_)
    return {};
  const int right = RoundPixel((dropDownMemo_->AbsLeft() + dropDownMemo_->Width()) * scale_);
  const int top = RoundPixel(dropDownMemo_->AbsTop() * scale_) + 2;
  return Bounds(right - kButtonSize, top, kButtonSize, kButtonSize);
}

TRect TqlxDesignerWorkspace::DropDownListBounds() const {
  if (!dropDownMemo_)
    return {};
  const int right = RoundPixel((dropDownMemo_->AbsLeft() + dropDownMemo_->Width()) * scale_);
  const int top = RoundPixel(dropDownMemo_->AbsTop() * scale_) + 18;
  // At scale 1, a text with its right edge at 300 and its top at 50 has its button at 284 to 300
  // across and 52 to 68 down; the list spans 160 to 300 and starts at 68, right under it.
  return Bounds(std::max(0, right - kListWidth), top, kListWidth, kListHeight);
}

QStringList TqlxDesignerWorkspace::DropDownFields() const {
  TqlxDataSet *dataSet = BandDataSet(dropDownMemo_);
  if (!dataSet)
    return {};
  return dataSet->ListedFieldNames();
}

QString TqlxDesignerWorkspace::DropDownCurrentField() const {
  return dropDownMemo_ ? dropDownMemo_->DataField() : QString();
}

void TqlxDesignerWorkspace::ChooseDropDownField(const QString &field) {
  TqlxCustomMemoView *memo = dropDownMemo_;
  TqlxDataSet *dataSet = BandDataSet(memo);
  if (!dataSet || !OffersFields(memo))
    return;
  memo->SetDataSet(dataSet);
  memo->SetDataField(field);
  modifyFlag_ = true;
  NotifyModified();
  Repaint();
}
