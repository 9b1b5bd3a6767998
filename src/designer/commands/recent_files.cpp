/*
 * Keeps file names oldest first, each once, so the limit drops from the front and the menu gets a
 * reversed copy.
 */
#include "designer/commands/recent_files.h"

#include "designer/settings/designer_component.h"

#include <algorithm>

void TqlxRecentFiles::Add(const QString &fileName) {
  if (fileName.isEmpty())
    return;
  names_.removeAll(fileName);
  names_.append(fileName);
  while (names_.size() > MaxCount)
    names_.removeFirst();
}

void TqlxRecentFiles::SetNames(const QStringList &names) {
  names_.clear();
  // Through Add, a stored list of ten distinct names keeps its last eight.
  for (const QString &name : names)
    Add(name);
}

QStringList TqlxRecentFiles::MenuNames() const {
  QStringList names = names_;
  std::reverse(names.begin(), names.end());
  return names;
}

QStringList RecentFileMenuEntries(const TqlxRecentFiles &files) {
  return IsRestrictionAllowed(drDontShowRecentFiles) ? files.MenuNames() : QStringList();
}
