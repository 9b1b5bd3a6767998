// The screen's cursor table.
#include "platform/forms/screen_cursors.h"

#include <map>

namespace {
std::map<int, TScreenCursor> &Cursors() {
  // Built on first use, so no static initialization order matters.
  static std::map<int, TScreenCursor> cursors;
  return cursors;
}
} // namespace

void SetScreenCursor(int id, const TScreenCursor &cursor) { Cursors()[id] = cursor; }

// Map nodes stay put: the pointer survives later additions, and setting the id again changes the
// entry it points to.
const TScreenCursor *ScreenCursor(int id) {
  auto found = Cursors().find(id);
  return found == Cursors().end() ? nullptr : &found->second;
}
