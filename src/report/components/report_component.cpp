// TqlxReportComponent: metadata, the print-time bounds and the absolute rectangle.
#include "report/components/report_component.h"

#include "platform/rtl/property_metadata.h"

// The metadata is built once, on the first call, and names TqlxComponent as the base class.
const TClassInfo &TqlxReportComponent::StaticClassInfo() {
  using T = TqlxReportComponent;
  static const TClassInfo info = TClassBuilder<T, TqlxComponent>("TqlxReportComponent")
                                     .Property("Description", &T::Description, &T::SetDescription);
  return info;
}

TqlxReportComponent::TqlxReportComponent(TComponent *owner) : TqlxComponent(owner) {}

// An object without event names returns a shared empty string, so the reference is valid in both
// cases.
const QString &TqlxReportComponent::EventName(QString TEventNames::*event) const {
  static const QString none;
  return events_ ? events_.get()->*event : none;
}

// Clearing an event on an object that has none allocates nothing. Once the record exists it stays,
// and clearing stores an empty name in it.
void TqlxReportComponent::SetEventName(QString TEventNames::*event, const QString &value) {
  if (!events_) {
    if (value.isEmpty())
      return;
    events_ = std::make_unique<TEventNames>();
  }
  events_.get()->*event = value;
}

void TqlxReportComponent::SaveForPrint() { SetSavedBounds({Left(), Top(), Width(), Height()}); }

// Needs an earlier SaveForPrint; the bounds set are whatever was saved last.
void TqlxReportComponent::RestoreAfterPrint() {
  const TqlxSavedBounds &saved = SavedBounds();
  SetBounds(saved.Left, saved.Top, saved.Width, saved.Height);
}

FloatRect TqlxReportComponent::AbsoluteRect() const {
  return MakeFloatRect(AbsLeft(), AbsTop(), AbsLeft() + Width(), AbsTop() + Height());
}
