// Windows path mapping: drive and share roots, fall-back next to the referring
// file, and component-by-component case-insensitive lookup.
#include "platform/rtl/windows_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace {

// Turns a Windows path into an ordered list of local candidates and returns the first that exists
// on disk. MapWindowsPath unifies the slashes, Candidates applies the shared drive map, and
// FindFileCaseInsensitive corrects the case of each candidate. Roots must therefore be set in the
// map before a path that depends on them is mapped.
QString JoinPath(const QString &folder, const QString &relative) {
  if (folder.isEmpty())
    return relative;
  if (relative.isEmpty())
    return folder;
  return folder.endsWith('/') ? folder + relative : folder + '/' + relative;
}

QString FileNameOf(const QString &slashedPath) { return slashedPath.mid(slashedPath.lastIndexOf('/') + 1); }

bool IsDriveLetter(QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrive(const QString &slashedPath) {
  return slashedPath.size() >= 2 && slashedPath[1] == ':' && IsDriveLetter(slashedPath[0]);
}

QString StripLeadingSlashes(QString path) {
  while (path.startsWith('/'))
    path.remove(0, 1);
  return path;
}

// The local candidates for a slashed path, in the order they are tried.
QStringList Candidates(const QString &original, const QString &slashed, const QString &baseFolder) {
  QStringList candidates;
  const TWindowsDriveMap &map = WindowsDriveMap();
  // A path ending in a slash has no file name and adds no fallback.
  auto addFallback = [&](const QString &fullPath) {
    QString name = FileNameOf(fullPath);
    if (!name.isEmpty())
      candidates << JoinPath(baseFolder, name);
  };
  if (HasDrive(slashed)) {
    QString rest = StripLeadingSlashes(slashed.mid(2));
    QString root = map.Root(slashed.left(2));
    if (!root.isEmpty())
      candidates << JoinPath(root, rest);
    addFallback(rest);
  } else if (original.startsWith(QLatin1String("\\\\")) || original.startsWith(QLatin1String("//"))) {
    // "\\srv\share\x\y" splits into srv, share, x and y; the first two rebuild the map key and the
    // rest is joined under its root.
    QStringList parts = slashed.mid(2).split('/');
    QString share = parts.size() >= 2 ? "\\\\" + parts[0] + '\\' + parts[1] : QString();
    QString root = share.isEmpty() ? QString() : map.Root(share);
    if (!root.isEmpty())
      candidates << JoinPath(root, parts.mid(2).join('/'));
    // Without a part after the share, the last component would be the share name, not a file.
    if (parts.size() > 2)
      addFallback(slashed);
  } else if (slashed.startsWith('/')) {
    candidates << slashed;
    addFallback(slashed);
  } else {
    candidates << JoinPath(baseFolder, slashed);
  }
  // An unmapped "C:\" yields no candidate, yet MapWindowsPath calls first() on the list, so it
  // must not be empty.
  if (candidates.isEmpty())
    candidates << slashed;
  return candidates;
}

} // namespace

// Setting, removing and looking up all use this key form, so "c", "C:" and "c:/" meet in the entry
// "C:".
QString TWindowsDriveMap::NormalRoot(const QString &root) {
  QString key = root;
  key.replace('/', '\\');
  if (key.size() == 1 && IsDriveLetter(key[0]))
    key += ':';
  while (key.size() > 2 && key.endsWith('\\'))
    key.chop(1);
  return key.toUpper();
}

void TWindowsDriveMap::SetRoot(const QString &root, const QString &folder) { roots_[NormalRoot(root)] = folder; }

void TWindowsDriveMap::RemoveRoot(const QString &root) { roots_.remove(NormalRoot(root)); }

QString TWindowsDriveMap::Root(const QString &root) const { return roots_.value(NormalRoot(root)); }

TWindowsDriveMap &WindowsDriveMap() {
  static TWindowsDriveMap map;
  return map;
}

QString MapWindowsPath(const QString &path, const QString &baseFolder) {
  // Without this test an empty path would map to baseFolder itself.
  if (path.isEmpty())
    return path;
  QString slashed = path;
  slashed.replace('\\', '/');
  const QStringList candidates = Candidates(path, slashed, baseFolder);
  for (const QString &candidate : candidates) {
    QString found = FindFileCaseInsensitive(candidate);
    // The lookup returns its input when nothing matches, so existence has to be tested again.
    if (QFileInfo::exists(found))
      return found;
  }
  return candidates.first();
}

QString FindFileCaseInsensitive(const QString &path) {
  if (path.isEmpty() || QFileInfo::exists(path))
    return path;
  const QStringList parts = path.split('/', Qt::SkipEmptyParts);
  QString current = path.startsWith('/') ? QStringLiteral("/") : QString();
  for (const QString &part : parts) {
    QString exact = JoinPath(current, part);
    if (QFileInfo::exists(exact)) {
      current = exact;
      continue;
    }
    // "." serves only for listing; current stays empty so that a relative path gives a relative
    // result.
    QDir folder(current.isEmpty() ? QStringLiteral(".") : current);
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    auto match = std::find_if(entries.begin(), entries.end(), [&](const QString &entry) {
      return entry.compare(part, Qt::CaseInsensitive) == 0;
    });
    // One unmatched component drops the corrections made so far and returns the path as written.
    if (match == entries.end())
      return path;
    current = JoinPath(current, *match);
  }
  return current;
}
