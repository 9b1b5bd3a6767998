// Font substitution for the rich text layout.
#include "platform/richtext/rich_fonts.h"

#include "platform/graphics/font_substitution.h"
#include "platform/graphics/gui_application.h"

#include <QFont>
#include <QSet>
#include <mutex>

namespace qlx::richtext {

// Registers the face from QtFontFamily as Qt's substitute for a family, at most once per exact
// spelling; the mutex guards the set of names handled.
void SubstituteForLayout(const QString &family) {
  static std::mutex lock;
  static QSet<QString> done;
  // Returns before the name is recorded, so a later call can still register it.
  if (family.isEmpty() || !EnsureGuiApplication())
    return;
  std::lock_guard guard(lock);
  if (done.contains(family))
    return;
  done.insert(family);
  const QString face = QtFontFamily(family);
  // A face differing only in case would substitute the family with itself.
  if (!face.isEmpty() && face.compare(family, Qt::CaseInsensitive) != 0)
    QFont::insertSubstitution(family, face);
}

} // namespace qlx::richtext
