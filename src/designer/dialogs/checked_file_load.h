// Loading a style set or variables file for an editor: the file is read into
// a fresh set first, and a file that cannot be read or whose XML root is not
// the expected one raises Exception naming the file, so the edited set keeps
// what it had.
#pragma once

#include <QString>
#include <functional>

class TStream;

// Checks the root, then runs load on the file's stream.
void LoadCheckedFile(const QString &fileName, const char *rootName, const std::function<void(TStream &)> &load);
// fileName with its extension replaced by extension (".qs3").
QString WithExtension(const QString &fileName, const QString &extension);
// fileName, with extension (".qd3") added when the name has none.
QString WithDefaultExtension(const QString &fileName, const QString &extension);
