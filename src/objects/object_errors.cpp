// The error lines of add-on objects.
#include "objects/object_errors.h"

#include "platform/rtl/string_lists.h"
#include "report/document/report.h"

void AddObjectErrors(const TqlxComponent &object, const QStringList &lines) {
  auto *report = dynamic_cast<TqlxReport *>(object.OwnerReport());
  // Null when the object has no owner report or the owner is of another class; the lines are then
  // not recorded.
  if (!report)
    return;
  for (const QString &line : lines)
    report->Errors().Add(object.Name() + ": " + line);
}
