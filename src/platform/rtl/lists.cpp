// TList: bounds-checked pointer list over std::vector.
#include "platform/rtl/lists.h"

#include "platform/rtl/exceptions.h"

#include <algorithm>

namespace qlx::rtl {

// Bottom-up merge sort of positions; every step takes from one of two runs, so the
// result stays a permutation whatever compare answers.
std::vector<int> SortedOrder(int count, const std::function<int(int a, int b)> &compare) {
  // A negative count is taken as 0 and gives an empty order.
  std::vector<int> order(size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    order[size_t(i)] = i;
  std::vector<int> buffer(order.size());
  const size_t n = order.size();
  // Each pass merges neighbouring sorted runs of width positions into runs twice as long. For keys
  // 3, 1, 2 the order goes from 0,1,2 to 1,0,2 at width 1 and to 1,2,0 at width 2.
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t left = 0; left < n; left += 2 * width) {
      const size_t middle = std::min(left + width, n);
      const size_t right = std::min(left + 2 * width, n);
      size_t i = left, j = middle, k = left;
      // The right run gives way on a tie, which keeps equal items in their former order.
      while (i < middle && j < right)
        buffer[k++] = compare(order[j], order[i]) < 0 ? order[j++] : order[i++];
      while (i < middle)
        buffer[k++] = order[i++];
      while (j < right)
        buffer[k++] = order[j++];
    }
    order.swap(buffer);
  }
  return order;
}

} // namespace qlx::rtl

// The limit is exclusive; Insert passes Count() + 1 so that appending is allowed. On an empty list
// First and Last fail here, with index 0 and -1.
void TList::CheckIndex(int index, int limit) const {
  if (index < 0 || index >= limit)
    throw EListError(QString("List index out of bounds (%1)").arg(index));
}

void *TList::Items(int index) const {
  CheckIndex(index, Count());
  return items_[size_t(index)];
}

void TList::SetItems(int index, void *item) {
  CheckIndex(index, Count());
  items_[size_t(index)] = item;
}

int TList::Add(void *item) {
  Insert(Count(), item);
  return Count() - 1;
}

void TList::Insert(int index, void *item) {
  CheckIndex(index, Count() + 1);
  items_.insert(items_.begin() + index, item);
  // capacity_ is a number of its own, not the vector's; raising it here keeps it from falling
  // below Count.
  capacity_ = std::max(capacity_, Count());
}

void TList::Delete(int index) {
  CheckIndex(index, Count());
  items_.erase(items_.begin() + index);
}

int TList::Remove(void *item) {
  int index = IndexOf(item);
  if (index >= 0)
    Delete(index);
  return index;
}

int TList::IndexOf(void *item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : int(it - items_.begin());
}

void TList::Exchange(int index1, int index2) {
  CheckIndex(index1, Count());
  // Both indexes are checked before the swap, so a bad one leaves the list unchanged.
  CheckIndex(index2, Count());
  std::swap(items_[size_t(index1)], items_[size_t(index2)]);
}

void TList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex)
    return;
  CheckIndex(curIndex, Count());
  CheckIndex(newIndex, Count());
  void *item = items_[size_t(curIndex)];
  // newIndex counts in the list after the removal: moving 0 to 2 in A B C D gives B C A D.
  items_.erase(items_.begin() + curIndex);
  items_.insert(items_.begin() + newIndex, item);
}

void TList::Sort(const TListSortCompare &compare) {
  // Positions are sorted, not the items, so items_ keeps its order if compare throws.
  const std::vector<int> order =
      qlx::rtl::SortedOrder(Count(), [&](int a, int b) { return compare(items_[size_t(a)], items_[size_t(b)]); });
  std::vector<void *> sorted;
  sorted.reserve(items_.size());
  for (int i : order)
    sorted.push_back(items_[size_t(i)]);
  items_ = std::move(sorted);
}

void TList::Clear() {
  // The pointers are dropped, not freed; the list does not own them.
  items_.clear();
  capacity_ = 0;
}

void TList::SetCapacity(int capacity) {
  // This also stops negative values before the conversion to size_t below.
  if (capacity < Count())
    throw EListError(QString("List capacity out of bounds (%1)").arg(capacity));
  capacity_ = capacity;
  items_.reserve(size_t(capacity));
}
