/*
 * Keeps one text object without a parent as the carrier of a look. ApplyTo and TakeFrom both run
 * through Copy, so a property added there travels in both directions. The constructor starts from
 * the current designer component's settings, or leaves a plain new text object when there is no
 * such component.
 */
#include "designer/toolbars/sample_format.h"

#include "designer/settings/designer_component.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/frame.h"
#include "report/objects/memo_view.h"

TSampleFormat::TSampleFormat() : sample_(std::make_unique<TqlxMemoView>(nullptr)) {
  if (TqlxDesigner *component = CurrentDesigner()) {
    if (component->DefaultFont())
      sample_->Font()->Assign(component->DefaultFont());
    sample_->SetRTLReading(component->RTLLanguage());
    if (component->MemoParentFont())
      sample_->SetParentFont(true);
  }
}

// Defined here because unique_ptr needs the complete TqlxMemoView to delete it, and the header
// only declares that class.
TSampleFormat::~TSampleFormat() = default;

void TSampleFormat::Copy(const TqlxCustomMemoView &from, TqlxCustomMemoView &to) {
  to.SetColor(from.Color());
  // With a dot-matrix text on either side the font is left alone, so taking a look from one keeps
  // the sample's earlier font.
  if (!dynamic_cast<const TqlxDMPMemoView *>(&from) && !dynamic_cast<const TqlxDMPMemoView *>(&to))
    to.Font()->Assign(from.Font());
  to.Frame()->Assign(from.Frame());
  to.SetHAlign(from.HAlign());
  to.SetVAlign(from.VAlign());
  to.SetRTLReading(from.RTLReading());
  // Last: assigning the font above clears the flag.
  to.SetParentFont(from.ParentFont());
}

void TSampleFormat::ApplyTo(TqlxCustomMemoView &memo) const { Copy(*sample_, memo); }

void TSampleFormat::TakeFrom(const TqlxCustomMemoView &memo) { Copy(memo, *sample_); }
