// The check of a paper against its margins.
#include "engine/dialogs/page_lengths.h"

QString PaperRoomError(double width, double height, double left, double right, double top, double bottom) {
  if (width <= left + right || height <= top + bottom)
    return QStringLiteral("The paper must be wider and higher than its margins");
  return QString();
}
