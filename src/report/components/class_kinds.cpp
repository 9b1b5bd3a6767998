// Kind tests of report objects through their class metadata.
#include "report/components/class_kinds.h"

#include "platform/rtl/property_metadata.h"
#include "platform/rtl/recent_answers.h"
#include "report/components/class_kind_cache.h"

#include <utility>

namespace qlx {

namespace {

// Class names are ASCII identifiers: compared here letter by letter, they
// mostly differ within the first few; anything else goes to Qt's comparison.
bool SameClassName(QStringView a, QStringView b) {
  if (a.size() != b.size())
    return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    const char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x == y)
      continue;
    if (x >= 0x80 || y >= 0x80)
      return a.compare(b, Qt::CaseInsensitive) == 0;
    if ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z')
      return false;
  }
  return true;
}

} // namespace

bool IsKindOf(const TObject *object, QStringView className) {
  return object && IsClassKindOf(object->ClassInfo(), className);
}

bool IsClassKindOf(const TClassInfo *info, QStringView className) {
  for (; info; info = info->Parent())
    if (SameClassName(info->ClassName(), className))
      return true;
  return false;
}

bool IsClassOfKnownKind(const TClassInfo *info, const char16_t *kind) {
  thread_local TRecentAnswers<std::pair<const TClassInfo *, const char16_t *>, bool, 16> known;
  return known.Get({info, kind}, [&] { return IsClassKindOf(info, kind); });
}

bool IsOfKnownKind(const TObject *object, const char16_t *kind) {
  return object && IsClassOfKnownKind(object->ClassInfo(), kind);
}

} // namespace qlx
