// Set values as arrays of elements and ranges, or as bit masks.
#include "script/set_values.h"

#include "platform/rtl/exceptions.h"

#include <vector>

namespace {

// One element of a set array, or a range when high is set.
struct TSetEntry {
  Variant low;
  Variant high;
  bool isRange = false;
};

bool IsEmptySet(const Variant &set) { return set.IsNull() || set.IsEmpty(); }

std::vector<TSetEntry> Entries(const Variant &set) {
  std::vector<TSetEntry> entries;
  if (IsEmptySet(set))
    return entries;
  const int high = VarArrayHighBound(set, 1);
  int i = VarArrayLowBound(set, 1);
  while (i <= high) {
    const Variant element = VarArrayGet(set, {i});
    // The array 1, Null, 5, 7 gives the range 1..5, then the single element 7. The bound on i + 2
    // comes first, so a Null in last place never reads past the array and becomes an entry itself.
    if (i + 2 <= high && VarArrayGet(set, {i + 1}).IsNull()) {
      entries.push_back({element, VarArrayGet(set, {i + 2}), true});
      i += 3;
    } else {
      entries.push_back({element, Variant::Null(), false});
      ++i;
    }
  }
  return entries;
}

bool IsOneCharacter(const Variant &value) {
  return (value.VarType() == varOleStr || value.VarType() == varString) && value.ToString().size() == 1;
}

// Limits what Members builds in memory: 0..255 passes, 0..256 raises.
constexpr Int64 kMaxRangeMembers = 256;

// The members of a set array, its ranges spelt out.
std::vector<Variant> Members(const Variant &set) {
  std::vector<Variant> members;
  for (const TSetEntry &entry : Entries(set)) {
    if (!entry.isRange) {
      members.push_back(entry.low);
      continue;
    }
    // Both bounds must be one-character strings to count as characters; 'a'..'c' runs over the
    // codes 97 to 99 and comes back as strings. A character paired with a number raises.
    const bool characters = IsOneCharacter(entry.low) && IsOneCharacter(entry.high);
    if (!characters && !(VarIsOrdinal(entry.low) && VarIsOrdinal(entry.high)))
      throw EVariantInvalidOpError("A set range needs ordinal bounds");
    const Int64 low = characters ? entry.low.ToString().front().unicode() : entry.low.ToInt64();
    const Int64 high = characters ? entry.high.ToString().front().unicode() : entry.high.ToInt64();
    if (high - low >= kMaxRangeMembers)
      throw EVariantInvalidOpError(QString("The set range %1..%2 has more than %3 members")
                                       .arg(low).arg(high).arg(kMaxRangeMembers));
    // A range whose low exceeds its high adds no members. Numbers that fit an int are stored as
    // int, larger ones as Int64.
    for (Int64 member = low; member <= high; ++member)
      members.push_back(characters                    ? Variant(QString(QChar(char16_t(member))))
                        : member == Int64(int(member)) ? Variant(int(member))
                                                       : Variant(member));
  }
  return members;
}

// Compares with the bounds instead of expanding them, so ranges here have no size limit and need
// not be ordinal.
bool ArrayContains(const Variant &set, const Variant &value) {
  for (const TSetEntry &entry : Entries(set))
    if (VarEquals(value, entry.low) ||
        (entry.isRange && VarLessOrEqual(entry.low, value) && VarLessOrEqual(value, entry.high)))
      return true;
  return false;
}

// The members of left that right has (keep true) or has not (keep false).
Variant Filtered(const Variant &left, const Variant &right, bool keep) {
  // Only left is expanded: [1..5] - [2..3] gives 1, 4, 5. Duplicates in left stay.
  std::vector<Variant> result;
  for (const Variant &member : Members(left))
    if (ArrayContains(right, member) == keep)
      result.push_back(member);
  return VarArrayOf(result);
}

// Copies the raw elements, Null markers included, so ranges stay unexpanded and duplicates remain:
// [1, 3..5] + [4] gives 1, 3, Null, 5, 4.
Variant Joined(const Variant &left, const Variant &right) {
  std::vector<Variant> elements;
  for (const Variant *set : {&left, &right}) {
    if (IsEmptySet(*set))
      continue;
    for (int i = VarArrayLowBound(*set, 1); i <= VarArrayHighBound(*set, 1); ++i)
      elements.push_back(VarArrayGet(*set, {i}));
  }
  return VarArrayOf(elements);
}

} // namespace

unsigned SetMask(const Variant &set) {
  if (IsEmptySet(set))
    return 0;
  if (!set.IsArray())
    return unsigned(set.ToInt64());
  unsigned mask = 0;
  for (const TSetEntry &entry : Entries(set)) {
    if (!entry.isRange) {
      mask |= unsigned(entry.low.ToInt64());
      continue;
    }
    const Int64 low = entry.low.ToInt64();
    const Int64 high = entry.high.ToInt64();
    // The range 2..8 contributes 2, 4 and 8, so 14; bounds are mask values, not bit numbers.
    for (int bit = 0; bit < 32; ++bit)
      if (const Int64 member = Int64(1) << bit; low <= member && member <= high)
        mask |= unsigned(member);
  }
  return mask;
}

bool SetValueContains(const Variant &set, const Variant &value) {
  if (IsEmptySet(set))
    return false;
  if (set.IsArray())
    return ArrayContains(set, value);
  // Mask 6 contains 2, 4 and 6, but not 3, whose bit 1 is missing.
  const unsigned member = unsigned(value.ToInt64());
  return member != 0 && (SetMask(set) & member) == member;
}

Variant CombineSets(TSetOperation operation, const Variant &left, const Variant &right) {
  // An empty operand goes along with an array on the other side. Two empty operands hold no array
  // and end as the mask 0.
  const bool arrays = (left.IsArray() || IsEmptySet(left)) && (right.IsArray() || IsEmptySet(right)) &&
                      (left.IsArray() || right.IsArray());
  if (arrays) {
    switch (operation) {
    case TSetOperation::Union: return Joined(left, right);
    case TSetOperation::Difference: return Filtered(left, right, false);
    case TSetOperation::Intersection: return Filtered(left, right, true);
    }
  }
  // Masks are combined unsigned and returned as int, so bit 31 makes the result negative; SetMask
  // restores the same bits when it is read again.
  const unsigned l = SetMask(left);
  const unsigned r = SetMask(right);
  switch (operation) {
  case TSetOperation::Union: return Variant(int(l | r));
  case TSetOperation::Difference: return Variant(int(l & ~r));
  case TSetOperation::Intersection: return Variant(int(l & r));
  }
  return Variant(0);
}

bool SetsEqual(const Variant &left, const Variant &right) {
  if (!left.IsArray() || !right.IsArray())
    return SetMask(left) == SetMask(right);
  // Each side must contain the other's members, so order and duplicates don't matter: [1..3]
  // equals [3, 2, 1, 1]. Both sides are expanded, so the range limits of Members apply.
  for (const auto &[one, other] : {std::pair{&left, &right}, std::pair{&right, &left}})
    for (const Variant &member : Members(*one))
      if (!ArrayContains(*other, member))
        return false;
  return true;
}
