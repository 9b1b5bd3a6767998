/*
 * Tests each candidate in upper case but returns it in the stem's own spelling: with TABLE1 taken,
 * Table gives Table2.
 */
#include "report/components/numbered_name.h"

#include "platform/rtl/string_utils.h"

QString FreeNumberedName(const QString &stem, const QSet<QString> &takenUpper) {
  int n = 1;
  while (takenUpper.contains(UpperCase(stem + QString::number(n))))
    ++n;
  return stem + QString::number(n);
}
