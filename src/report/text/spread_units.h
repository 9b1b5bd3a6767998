// Spreading a surplus of whole pixels evenly over a run of advances or gaps, so
// that stretched or shrunk text keeps an even look.
#pragma once

#include <vector>

// Adds count units (each +unit) to values[first..last]: one unit goes to the
// middle element, otherwise half of them to each half of the range by the same
// rule. Nothing happens for a count of 0 or less, an empty range or a range
// outside values; more units than elements give every element its share first.
void SpreadUnits(std::vector<int> &values, int first, int last, int unit, int count);

// Adds surplus (of either sign) to values[first..last]: every element gets the
// whole units of surplus / elements, the remainder is spread as above.
void DistributeSurplus(std::vector<int> &values, int first, int last, int surplus);
