// The docking tree of a dock site as the settings store keeps it ("Data2005"):
// the names of the docked windows in their order, each with its size across
// the site, as bytes written in hexadecimal text. Reading is strict: text
// that is not such a tree gives nothing, so the caller keeps its layout.
#pragma once

#include <QString>
#include <optional>
#include <vector>

struct TqlxDockedWindow {
  QString Name;
  // Along the site's stacking direction, in pixels.
  int Size = 0;
};

using TqlxDockTree = std::vector<TqlxDockedWindow>;

QString DockTreeToHex(const TqlxDockTree &tree);
// None for an empty text as for a malformed one.
std::optional<TqlxDockTree> DockTreeFromHex(const QString &hex);
