// TqlxReportComponent: metadata, the print-time bounds and the absolute rectangle.
#include "report/report_component.h"

#include "platform/rtl/property_metadata.h"

// Saves an object's left, top, width and height before printing and sets them again afterwards, so
// changes made to the bounds in between do not last. RestoreAfterPrint applies whatever
// SavedBounds holds, so SaveForPrint has to run first.
const TClassInfo &TqlxReportComponent::StaticClassInfo() {
  using T = TqlxReportComponent;
  static const TClassInfo info = TClassBuilder<T, TqlxComponent>("TqlxReportComponent")
                                     .Property("Description", &T::Description, &T::SetDescription);
  return info;
}

TqlxReportComponent::TqlxReportComponent(TComponent *owner) : TqlxComponent(owner) {}

void TqlxReportComponent::SaveForPrint() { SetSavedBounds({Left(), Top(), Width(), Height()}); }

void TqlxReportComponent::RestoreAfterPrint() {
  const TqlxSavedBounds &saved = SavedBounds();
  SetBounds(saved.Left, saved.Top, saved.Width, saved.Height);
}

FloatRect TqlxReportComponent::AbsoluteRect() const {
  return MakeFloatRect(AbsLeft(), AbsTop(), AbsLeft() + Width(), AbsTop() + Height());
}
