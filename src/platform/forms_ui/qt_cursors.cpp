// Turns the screen's cursor table into Qt cursors.
#include "platform/forms_ui/qt_cursors.h"

#include "platform/forms/screen_cursors.h"

#include <QPixmap>

// Looks up the id in the cursor table and builds the cursor from its XPM picture, with the table's
// hot spot.
QCursor ScreenQCursor(int id) {
  const TScreenCursor *cursor = ScreenCursor(id);
  if (!cursor || !cursor->xpm)
    return QCursor(Qt::ArrowCursor);
  QPixmap picture(cursor->xpm);
  if (picture.isNull())
    return QCursor(Qt::ArrowCursor);
  return QCursor(picture, cursor->hotX, cursor->hotY);
}
