// Kind tests of report objects through their class metadata.
#include "report/components/class_kinds.h"

#include "platform/rtl/property_metadata.h"

namespace qlx {

bool IsKindOf(const TObject *object, QStringView className) {
  return object && IsClassKindOf(object->ClassInfo(), className);
}

bool IsClassKindOf(const TClassInfo *info, QStringView className) {
  for (; info; info = info->Parent())
    // The length test first: most names differ in it, and it is far cheaper.
    if (info->ClassName().size() == className.size() && info->ClassName().compare(className, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

} // namespace qlx
