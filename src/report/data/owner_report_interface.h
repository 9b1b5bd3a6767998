// The interface a component's report implements (its hooks), found fast: text
// objects ask for it several times per printed row.
#pragma once

#include "platform/rtl/property_metadata.h"
#include "report/components/component.h"

#include <typeinfo>

// The component itself as I when it is one and lies in no report; otherwise
// its report as I (nullptr when the report is none).
template <typename I> I *OwnerReportInterface(const TComponent *component) {
  if (!component || !component->ClassInfo()->InheritsFrom(TqlxComponent::StaticClassInfo()))
    return dynamic_cast<I *>(const_cast<TComponent *>(component));
  TqlxComponent *report = static_cast<const TqlxComponent *>(component)->OwnerReport();
  if (!report) {
    // Objects outside a report (the pages rebuilt for an export) are mostly
    // no I: whether the last C++ type asked about is one is kept, so that the
    // failing cross-cast runs once per type.
    thread_local const std::type_info *lastType = nullptr;
    thread_local bool lastIsInterface = false;
    const std::type_info *type = &typeid(*component);
    if (type != lastType) {
      lastIsInterface = dynamic_cast<const I *>(component) != nullptr;
      lastType = type;
    }
    return lastIsInterface ? dynamic_cast<I *>(const_cast<TComponent *>(component)) : nullptr;
  }
  // The last report asked about: an object of the same class at the same
  // address has the interface at the same place, so the cross-cast (a walk
  // over the report's class hierarchy) runs once per report.
  thread_local const TqlxComponent *lastReport = nullptr;
  thread_local const TClassInfo *lastClass = nullptr;
  thread_local I *lastInterface = nullptr;
  if (report != lastReport || report->ClassInfo() != lastClass) {
    lastInterface = dynamic_cast<I *>(report);
    lastReport = report;
    lastClass = report->ClassInfo();
  }
  return lastInterface;
}
