// The number of columns a page or a data band may be divided into: none of
// them narrower than a pixel, so that a template cannot ask for more columns
// than the paper holds.
#pragma once

#include <QString>

// Raises Exception naming the object when columns columns across width pixels
// would each be narrower than a pixel; one column or fewer always fits.
void CheckColumnsFit(const QString &objectName, int columns, double width);
