// Walking every row of a data set for an object that collects them all (a
// chart's series, a cross-tab's matrix) while a band around it may be
// printing the same data set.
#pragma once

#include <functional>

class TqlxDataSet;

// Visits every row from the first, then puts the data set back at the row it
// was on, or the band printing it would end at once. A data set already at its
// end (an object in a summary) stays there without a second walk.
void VisitEveryRow(TqlxDataSet &dataSet, const std::function<void()> &visit);
