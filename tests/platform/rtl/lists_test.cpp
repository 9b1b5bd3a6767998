// TList: editing by index, the index and capacity errors, and sorting.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Checks TList, a list of untyped pointers, by storing addresses of known integers and reading
// them back as numbers. P turns a number into a pointer, V turns a pointer into its number, and
// Contents lists a whole TList that way, so expected orders can be written as plain integers.
// Because the pointers are real addresses, the sorting test can also tell equal numbers apart.
int values[6] = {0, 1, 2, 3, 4, 5};
// The argument must be 0 to 5, the indexes of values.
void *P(int i) { return &values[i]; }
int V(void *p) { return *static_cast<int *>(p); }

std::vector<int> Contents(const TList &list) {
  std::vector<int> out;
  for (int i = 0; i < list.Count(); ++i)
    out.push_back(V(list.Items(i)));
  return out;
}

TEST(TList, EditingByIndex) {
  TList list;
  EXPECT_EQ(list.Add(P(1)), 0);
  EXPECT_EQ(list.Add(P(3)), 1);
  list.Insert(1, P(2));
  list.Insert(0, P(0));
  // An index equal to Count is allowed and appends.
  list.Insert(4, P(4));
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(list.IndexOf(P(3)), 3);
  EXPECT_EQ(list.IndexOf(P(5)), -1);
  // Remove gives the index the pointer had, or -1 when it is not in the list.
  EXPECT_EQ(list.Remove(P(0)), 0);
  EXPECT_EQ(list.Remove(P(5)), -1);
  list.Exchange(0, 3);
  EXPECT_EQ(Contents(list), (std::vector<int>{4, 2, 3, 1}));
  // The item is taken out before it is put in: without the 4 the list is 2, 3, 1, and index 3 is
  // then its end.
  list.Move(0, 3);
  EXPECT_EQ(Contents(list), (std::vector<int>{2, 3, 1, 4}));
  list.Move(2, 0);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3, 4}));
  list.Delete(1);
  list.SetItems(0, P(5));
  EXPECT_EQ(Contents(list), (std::vector<int>{5, 3, 4}));
  EXPECT_EQ(V(list.First()), 5);
  EXPECT_EQ(V(list.Last()), 4);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(TList, IndexAndCapacityErrorsNameTheValueAndChangeNothing) {
  TList list;
  list.Add(P(1));
  list.Add(P(2));
  struct Case {
    std::function<void()> call;
    const char *message;
  };
  // The list holds two items, so 2 is the first bad index for Items and Delete, but Insert still
  // accepts 2 and refuses 3. A capacity below Count is refused as well.
  const Case cases[] = {
      {[&] { list.Items(2); }, "List index out of bounds (2)"},
      {[&] { list.Items(-1); }, "List index out of bounds (-1)"},
      {[&] { list.Insert(3, P(0)); }, "List index out of bounds (3)"},
      {[&] { list.Delete(2); }, "List index out of bounds (2)"},
      {[&] { list.Exchange(0, 5); }, "List index out of bounds (5)"},
      {[&] { list.Move(0, 2); }, "List index out of bounds (2)"},
      {[&] { list.SetCapacity(1); }, "List capacity out of bounds (1)"},
      {[] { TList().First(); }, "List index out of bounds (0)"},
  };
  for (const Case &c : cases) {
    try {
      c.call();
      // Records the failure and goes on, so the remaining cases still run.
      ADD_FAILURE() << "no error, expected " << c.message;
    } catch (const EListError &e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2}));
  list.SetCapacity(10);
  EXPECT_EQ(list.Capacity(), 10);
}

TEST(TList, SortIsStableAndSurvivesAnInconsistentCompare) {
  int items[6] = {3, 1, 4, 1, 5, 2};
  TList list;
  for (int &item : items)
    list.Add(&item);
  list.Sort([](void *a, void *b) { return V(a) - V(b); });
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 1, 2, 3, 4, 5}));
  // The numbers are equal, so only the addresses show that the 1 from index 1 stayed ahead of the
  // 1 from index 3.
  EXPECT_EQ(list.Items(0), &items[1]);
  EXPECT_EQ(list.Items(1), &items[3]);

  // The fixed seed makes every run see the same sequence.
  std::mt19937 random(7);
  TList big;
  for (int i = 0; i < 500; ++i)
    big.Add(P(i % 6));
  // The answer ignores both arguments and is -1, 0 or 1 by chance, so no order satisfies it. The
  // sort still has to end without losing or doubling an item; std::sort would have undefined
  // behaviour with such a compare.
  big.Sort([&](void *, void *) { return int(random() % 3) - 1; });
  std::vector<int> contents = Contents(big);
  // 500 is 83 * 6 + 2, so 0 and 1 were added 84 times and the other numbers 83 times.
  EXPECT_EQ(std::count(contents.begin(), contents.end(), 5), 83);
  EXPECT_EQ(std::count(contents.begin(), contents.end(), 0), 84);
}

} // namespace
