// Screen cursors (screen_cursors.h) as Qt cursors.
#pragma once

#include <QCursor>

// The cursor set under the id; the arrow when none is, or when its picture
// cannot be read.
QCursor ScreenQCursor(int id);
