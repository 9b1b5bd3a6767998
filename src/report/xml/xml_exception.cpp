// TqlxInvalidXMLException: fixed message plus a detail for diagnostics.
#include "report/xml/xml_exception.h"

TqlxInvalidXMLException::TqlxInvalidXMLException(const QString &detail)
    : Exception(QStringLiteral("Invalid file format")), detail_(detail),
      full_(QStringLiteral("Invalid file format: %1").arg(detail).toStdString()) {}
