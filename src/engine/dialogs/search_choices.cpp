// The last search text of the process.
#include "engine/dialogs/search_choices.h"

namespace {
QString &Stored() {
  static QString text;
  return text;
}
} // namespace

const QString &LastSearchText() { return Stored(); }

void SetLastSearchText(const QString &text) { Stored() = text; }
