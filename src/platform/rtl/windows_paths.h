// Mapping of Windows-style paths found in templates and data files (backslashes,
// drive letters, UNC shares) to local paths, with case-insensitive lookup.
#pragma once

#include <QHash>
#include <QString>

// Where Windows roots live on this machine. Keys are a drive ("C:") or a UNC
// share ("\\server\share"), compared without regard to case; values are local
// folders. Empty by default: an absolute Windows path then falls back to its
// file name next to the referring file.
class TWindowsDriveMap {
public:
  // root: "C:", "c", "C:\" or "\\server\share" (either slash); folder: a local folder.
  void SetRoot(const QString &root, const QString &folder);
  void RemoveRoot(const QString &root);
  void Clear() { roots_.clear(); }
  // The local folder for a drive or share, empty when none is mapped.
  QString Root(const QString &root) const;

private:
  static QString NormalRoot(const QString &root);
  QHash<QString, QString> roots_;
};

// The process-wide map used by MapWindowsPath (configured by the program and tests).
TWindowsDriveMap &WindowsDriveMap();

// Turns a path written on Windows into a local one:
// - backslashes become "/";
// - a relative path is taken relative to baseFolder (stays relative when
//   baseFolder is empty);
// - "C:\x\y" and "\\server\share\x\y" are tried under the mapped root of the
//   drive or share, then as the bare file name in baseFolder;
// - a path rooted without a drive ("\x\y", "/x/y") is a local absolute path,
//   then the bare file name in baseFolder.
// Each candidate is looked up case-insensitively (FindFileCaseInsensitive); the
// first that exists is returned. When none exists, the first candidate is
// returned, so an error message names the place the file was expected.
QString MapWindowsPath(const QString &path, const QString &baseFolder);

// The existing file or folder whose path equals path without regard to case,
// resolved component by component (an exact name is preferred; among several
// case-insensitive matches the first in sorted order is taken). Returns path
// unchanged when it exists as written or when no match is found.
QString FindFileCaseInsensitive(const QString &path);
