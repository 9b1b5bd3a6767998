// The bound on page and band columns.
#include "report/objects/column_bounds.h"

#include "platform/rtl/exceptions.h"

void CheckColumnsFit(const QString &objectName, int columns, double width) {
  if (columns > 1 && !(width / columns >= 1))
    throw Exception(QStringLiteral("%1: %2 columns would be narrower than a pixel").arg(objectName).arg(columns));
}
