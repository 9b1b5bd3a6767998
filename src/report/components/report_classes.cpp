// The list of report classes registered for streaming.
#include "report/components/report_classes.h"

#include "platform/rtl/class_registry.h"

#include <algorithm>

namespace {

std::vector<const TClassInfo *> &Classes() {
  static std::vector<const TClassInfo *> classes;
  return classes;
}

} // namespace

void RegisterReportClasses(std::span<const TClassInfo *const> classes) {
  for (const TClassInfo *info : classes) {
    RegisterClass(*info);
    // Keeping each class once makes UnRegisterReportClasses unregister it once, however often it
    // was registered.
    if (std::find(Classes().begin(), Classes().end(), info) == Classes().end())
      Classes().push_back(info);
  }
}

// The span only points into the initializer list's array, which lives until this call has
// returned.
void RegisterReportClasses(std::initializer_list<const TClassInfo *> classes) {
  RegisterReportClasses(std::span<const TClassInfo *const>(classes.begin(), classes.size()));
}

void UnRegisterReportClasses() {
  // Waiting registrations are dropped first, so that none of them can run later and fill the
  // emptied list again.
  DropWaitingClassRegistrations();
  while (!Classes().empty()) {
    UnRegisterClass(*Classes().back());
    Classes().pop_back();
  }
}

const std::vector<const TClassInfo *> &RegisteredReportClasses() {
  // Runs the waiting registrations first, so that their classes are in the list the caller gets.
  RunWaitingClassRegistrations();
  return Classes();
}
