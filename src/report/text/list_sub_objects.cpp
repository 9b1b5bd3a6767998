// Recognition of string lists and wide string lists among the objects the
// serializer meets.
#include "report/text/list_sub_objects.h"

#include "platform/rtl/string_lists.h"
#include "report/text/wide_strings.h"

namespace qlx {

// The lists are reached from the object's TObject base so that list classes
// that also derive from TPersistent are found whichever base they list first.
TStrings *AsStringList(TPersistent *object) { return dynamic_cast<TStrings *>(static_cast<TObject *>(object)); }

TqlxWideStrings *AsWideStrings(TPersistent *object) {
  return dynamic_cast<TqlxWideStrings *>(static_cast<TObject *>(object));
}

} // namespace qlx
