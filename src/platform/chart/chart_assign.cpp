/*
 * Copies settings between objects by walking the destination class's property metadata.
 */
#include "platform/chart/chart_assign.h"

#include "platform/rtl/property_metadata.h"

bool AssignPublished(TPersistent &dest, TPersistent *source) {
  if (!source || !source->ClassInfo()->InheritsFrom(*dest.ClassInfo()))
    return false;
  for (const TPropInfo *prop : dest.ClassInfo()->Properties()) {
    if (prop->Kind() == pkObject) {
      // Sub-objects are copied into the ones dest already has, so it keeps its own instances; one
      // it lacks is skipped.
      if (TPersistent *target = prop->GetObject(&dest))
        target->Assign(prop->GetObject(source));
    } else if (prop->Kind() != pkReference && !prop->IsReadOnly() && prop->Name() != QLatin1String("Name")) {
      prop->SetValue(&dest, prop->GetValue(source));
    }
  }
  return true;
}
