// Even spreading of surplus pixels.
#include "report/text/spread_units.h"

#include <algorithm>
#include <climits>

namespace {

// count <= last - first + 1 holds here, so the recursion halves the range each step.
void SpreadWithin(std::vector<int> &values, int first, int last, int unit, int count) {
  if (count <= 0 || last < first)
    return;
  // An odd range gives its extra element to the right half. A single unit over indexes 0..4 has
  // half = 2 and lands on index 1.
  int half = std::max(1, (last - first + 1) / 2);
  if (count == 1) {
    values[std::size_t(first + half - 1)] += unit;
    return;
  }
  // Three units over 0..4 send one to 0..1 and two to 2..4, ending on indexes 0, 2 and 3.
  SpreadWithin(values, first, first + half - 1, unit, count / 2);
  SpreadWithin(values, first + half, last, unit, count - count / 2);
}

} // namespace

void SpreadUnits(std::vector<int> &values, int first, int last, int unit, int count) {
  if (count <= 0 || last < first || first < 0 || last >= int(values.size()))
    return;
  int size = last - first + 1;
  // Twelve units over 5 elements give each element 2 and leave 2 to spread; without this step the
  // recursion would get more units than elements.
  if (count > size) {
    for (int i = first; i <= last; ++i)
      values[std::size_t(i)] += unit * (count / size);
    count %= size;
  }
  SpreadWithin(values, first, last, unit, count);
}

void DistributeSurplus(std::vector<int> &values, int first, int last, int surplus) {
  // INT_MIN has no positive counterpart in an int, so negating it below would overflow; the values
  // are left unchanged.
  if (surplus == 0 || surplus == INT_MIN)
    return;
  SpreadUnits(values, first, last, surplus < 0 ? -1 : 1, surplus < 0 ? -surplus : surplus);
}
