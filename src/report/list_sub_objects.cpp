// Recognition of string lists, wide string lists and text objects among the
// objects the serializer meets.
#include "report/list_sub_objects.h"

#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"
#include "report/class_kinds.h"
#include "report/wide_strings.h"

namespace qlx {

// The lists are reached from the object's TObject base so that list classes
// that also derive from TPersistent are found whichever base they list first.
TStrings *AsStringList(TPersistent *object) { return dynamic_cast<TStrings *>(static_cast<TObject *>(object)); }

TqlxWideStrings *AsWideStrings(TPersistent *object) {
  return dynamic_cast<TqlxWideStrings *>(static_cast<TObject *>(object));
}

TqlxWideStrings *TextObjectLines(TPersistent *object) {
  if (!IsKindOf(object, TextObjectKind))
    return nullptr;
  const TPropInfo *memo = object->ClassInfo()->FindProperty("Memo");
  return memo && memo->Kind() == pkObject ? AsWideStrings(memo->GetObject(object)) : nullptr;
}

} // namespace qlx
