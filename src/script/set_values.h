// Operations on set values. A set reaches a script in one of two shapes: the
// variant array a set constructor gives (elements in order, a Null between two
// elements makes them a range) or the bit mask that set properties, set
// variables and host calls hold (the constants of a set type are 1, 2, 4, ...).
// Where a mask takes part, both sides are taken as masks; two arrays stay
// arrays, so sets of plain ordinals ([1, 3..5]) keep their meaning.
#pragma once

#include "platform/rtl/variant.h"

// The bit mask of a set value: an array's members (each range contributing the
// powers of two within it) or-ed together; Null and Empty are the empty set.
unsigned SetMask(const Variant &set);

// The "in" test: value is an element of an array or lies within one of its
// ranges; against a mask, all of value's bits are set in it (0 is in no set).
// Null and Empty are the empty set.
bool SetValueContains(const Variant &set, const Variant &value);

enum class TSetOperation { Union, Difference, Intersection };

// True when "+", "-" or "*" on these operands is a set operation: either value
// is a set constructor's array, or both operands are of set type.
inline bool IsSetOperation(bool bothSetTyped, const Variant &left, const Variant &right) {
  return bothSetTyped || ((left.VarType() | right.VarType()) & varArray) != 0;
}

// left + right, left - right or left * right on sets: a mask when either side
// is one, else an array. A range of an array is expanded for "-" and "*";
// one of more than 256 members or of values that are not ordinal raises
// EVariantInvalidOpError.
Variant CombineSets(TSetOperation operation, const Variant &left, const Variant &right);

// True when "=" or "<>" compares a set constructor's array with a mask.
inline bool IsSetComparison(const Variant &left, const Variant &right) {
  return ((left.VarType() ^ right.VarType()) & varArray) != 0;
}

// Equality of two sets as members (masks when either side is one).
bool SetsEqual(const Variant &left, const Variant &right);
