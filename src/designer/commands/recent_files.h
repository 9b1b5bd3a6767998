// The designer's recent-files list: at most eight names, the newest last.
#pragma once

#include <QStringList>

class TqlxRecentFiles {
public:
  static constexpr int MaxCount = 8;

  // Moves a name that is already listed to the newest place; an empty name changes nothing.
  void Add(const QString &fileName);
  void SetNames(const QStringList &names);
  // Oldest first, as the settings store them.
  const QStringList &Names() const { return names_; }
  // Newest first, as the File menu lists them.
  QStringList MenuNames() const;
  bool Empty() const { return names_.isEmpty(); }

private:
  QStringList names_;
};

// The recent-file entries of the File menu, newest first; none with
// drDontShowRecentFiles (the list is still kept and stored).
QStringList RecentFileMenuEntries(const TqlxRecentFiles &files);
