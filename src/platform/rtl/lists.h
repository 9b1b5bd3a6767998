// TList, the platform's list of untyped pointers (non-owning), with 0-based indexes.
#pragma once

#include "platform/rtl/object.h"

#include <functional>
#include <vector>

// Negative when a sorts before b, 0 when equal, positive when after.
using TListSortCompare = std::function<int(void *a, void *b)>;

namespace qlx::rtl {
// A stable merge sort of the positions 0..count-1: returns them in sorted order.
// compare(a, b) < 0 puts a before b. The result is always a permutation, even when
// compare is inconsistent (as a script's compare function may be).
std::vector<int> SortedOrder(int count, const std::function<int(int a, int b)> &compare);
} // namespace qlx::rtl

class TList : public TObject {
public:
  TList() = default;

  int Count() const { return int(items_.size()); }
  // Index errors raise EListError "List index out of bounds (<index>)".
  void *Items(int index) const;
  void SetItems(int index, void *item);
  void *First() const { return Items(0); }
  void *Last() const { return Items(Count() - 1); }

  // Appends item; returns its index.
  int Add(void *item);
  // Inserts before index; index may equal Count.
  void Insert(int index, void *item);
  void Delete(int index);
  // Removes the first occurrence of item; returns its former index or -1.
  int Remove(void *item);
  int IndexOf(void *item) const;
  void Exchange(int index1, int index2);
  // Moves the item at curIndex so that it ends up at newIndex.
  void Move(int curIndex, int newIndex);
  // Sorts by compare; stable, and safe with an inconsistent compare function.
  void Sort(const TListSortCompare &compare);
  void Clear();

  int Capacity() const { return capacity_; }
  // Raises EListError "List capacity out of bounds (<n>)" below Count.
  void SetCapacity(int capacity);

private:
  void CheckIndex(int index, int limit) const;
  std::vector<void *> items_;
  int capacity_ = 0;
};
