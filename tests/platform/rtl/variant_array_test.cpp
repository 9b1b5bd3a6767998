// Variant arrays: bounds, element types, several dimensions, index errors, resizing and copy semantics.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/variant.h"
#include "variant_test_support.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::Outcome;

class VariantArrayTest : public qlx::test::VariantTest {};

TEST_F(VariantArrayTest, TypedElementsConvertOnWrite) {
  // Bounds come as pairs of low and high, both inclusive, so {1, 3} makes three elements.
  Variant numbers = VarArrayCreate({1, 3}, varInteger);
  EXPECT_EQ(numbers.VarType(), varArray | varInteger);
  EXPECT_EQ(VarTypeAsText(numbers.VarType()), "Array of Integer");
  EXPECT_EQ(VarArrayDimCount(numbers), 1);
  EXPECT_EQ(VarArrayLowBound(numbers, 1), 1);
  EXPECT_EQ(VarArrayHighBound(numbers, 1), 3);
  // Outcome gives the type code, a blank and the value as text: 3 is varInteger, and a new element
  // starts at 0.
  EXPECT_EQ(Outcome([&] { return VarArrayGet(numbers, {1}); }), "3 0");

  VarArrayPut(numbers, Variant("5"), {2});
  VarArrayPut(numbers, Variant(2.5), {3});
  EXPECT_EQ(Outcome([&] { return VarArrayGet(numbers, {2}); }), "3 5");
  // 2.5 lies halfway and rounds to the even neighbour, 2.
  EXPECT_EQ(Outcome([&] { return VarArrayGet(numbers, {3}); }), "3 2");
  EXPECT_THROW(VarArrayPut(numbers, Variant("x"), {2}), EVariantTypeCastError);
  EXPECT_THROW(VarArrayPut(numbers, Variant::Null(), {2}), EVariantTypeCastError);
  EXPECT_EQ(VarArrayGet(numbers, {2}).ToInt(), 5); // a failed write changes nothing

  const std::pair<TVarType, const char *> defaults[] = {
      {varVariant, "0 "}, {varOleStr, "8 "}, {varBoolean, "11 False"}, {varDouble, "5 0"}, {varByte, "17 0"}};
  for (const auto &[type, outcome] : defaults)
    EXPECT_EQ(Outcome([&] { return VarArrayGet(VarArrayCreate({0, 0}, type), {0}); }), outcome);
}

TEST_F(VariantArrayTest, IndexesOutsideTheBoundsRaise) {
  Variant numbers = VarArrayCreate({1, 3}, varInteger);
  // The two extremes catch an offset computed in 32 bits: -2147483648 minus the low bound 1 would
  // overflow. That value is written as a subtraction because 2147483648 does not fit an int.
  for (int index : {0, 4, -2147483647 - 1, 2147483647}) {
    EXPECT_THROW(VarArrayGet(numbers, {index}), EVariantBadIndexError) << index;
    EXPECT_THROW(VarArrayPut(numbers, Variant(1), {index}), EVariantBadIndexError) << index;
  }
  try {
    VarArrayGet(numbers, {4});
  } catch (const EVariantBadIndexError &error) {
    EXPECT_EQ(error.Message(), "Variant or safe array index out of bounds");
  }
  // The number of indexes must equal the number of dimensions, so two or none are refused for one
  // dimension. Dimensions themselves count from 1.
  EXPECT_THROW(VarArrayGet(numbers, {1, 1}), EVariantBadIndexError);
  EXPECT_THROW(VarArrayGet(numbers, {}), EVariantBadIndexError);
  EXPECT_THROW(VarArrayLowBound(numbers, 0), EVariantBadIndexError);
  EXPECT_THROW(VarArrayHighBound(numbers, 2), EVariantBadIndexError);
}

TEST_F(VariantArrayTest, SeveralDimensions) {
  Variant grid = VarArrayCreate({0, 1, 5, 7}, varVariant);
  EXPECT_EQ(VarArrayDimCount(grid), 2);
  EXPECT_EQ(VarArrayLowBound(grid, 2), 5);
  EXPECT_EQ(VarArrayHighBound(grid, 2), 7);
  // The six values 5, 6, 7, 15, 16 and 17 all differ, so two index pairs sharing one slot would
  // show up on reading back.
  for (int i = 0; i <= 1; ++i)
    for (int j = 5; j <= 7; ++j)
      VarArrayPut(grid, Variant(i * 10 + j), {i, j});
  for (int i = 0; i <= 1; ++i)
    for (int j = 5; j <= 7; ++j)
      EXPECT_EQ(VarArrayGet(grid, {i, j}).ToInt(), i * 10 + j);
  EXPECT_THROW(VarArrayGet(grid, {1, 8}), EVariantBadIndexError);
  // Each index has to be checked against its own dimension: if the first index varied fastest, {2,
  // 5} would give offset 2, well inside the six elements.
  EXPECT_THROW(VarArrayGet(grid, {2, 5}), EVariantBadIndexError);
  EXPECT_THROW(VarArrayGet(grid, {1}), EVariantBadIndexError);

  // Growing the last dimension keeps every element at its indices.
  VarArrayRedim(grid, 9);
  // The argument is the new high bound and not a size, so the dimension now runs from 5 to 9.
  EXPECT_EQ(VarArrayHighBound(grid, 2), 9);
  EXPECT_EQ(VarArrayGet(grid, {1, 7}).ToInt(), 17);
  EXPECT_TRUE(VarArrayGet(grid, {1, 9}).IsEmpty());
}

TEST_F(VariantArrayTest, ArraysAreValues) {
  Variant a = VarArrayOf({Variant(1), Variant("two"), Variant(3.5)});
  Variant b = a;
  VarArrayPut(b, Variant(99), {0});
  EXPECT_EQ(VarArrayGet(a, {0}).ToInt(), 1);
  EXPECT_EQ(VarArrayGet(b, {0}).ToInt(), 99);

  // An array stored in its own element is the value it had; no cycle forms.
  VarArrayPut(a, a, {1});
  const Variant inner = VarArrayGet(a, {1});
  // The stored array is the state before the write, so its own element 1 is still the text; a
  // cycle would yield an array here, which ToString refuses.
  EXPECT_EQ(VarArrayGet(inner, {1}).ToString(), "two");
  EXPECT_TRUE(VarArrayGet(a, {1}).IsArray());

  const Variant nested = VarArrayOf({VarArrayOf({Variant(5), Variant(6)})});
  Variant outerCopy = nested;
  Variant element = VarArrayGet(outerCopy, {0});
  VarArrayPut(element, Variant(0), {1});
  // Reading an element yields an independent value, so writing to it reaches neither outerCopy nor
  // nested.
  EXPECT_EQ(VarArrayGet(VarArrayGet(nested, {0}), {1}).ToInt(), 6);
}

TEST_F(VariantArrayTest, VarArrayOfKeepsKindsAndBounds) {
  const Variant values = VarArrayOf({Variant::FromByte(1), Variant("x"), Variant::Null()});
  EXPECT_EQ(values.VarType(), varArray | varVariant);
  EXPECT_EQ(VarArrayLowBound(values, 1), 0);
  EXPECT_EQ(VarArrayHighBound(values, 1), 2);
  // A varVariant array keeps the kind of what it is given: the Byte stays a Byte and is not
  // widened to Integer.
  EXPECT_EQ(VarArrayGet(values, {0}).VarType(), varByte);
  EXPECT_TRUE(VarArrayGet(values, {2}).IsNull());
  // An empty list has the bounds 0 to -1; a high bound one below the low bound is how emptiness is
  // expressed.
  EXPECT_EQ(VarArrayHighBound(VarArrayOf({}), 1), -1);
}

TEST_F(VariantArrayTest, Redim) {
  Variant values = VarArrayOf({Variant(1), Variant(2), Variant(3)});
  const Variant before = values;
  VarArrayRedim(values, 4);
  EXPECT_EQ(VarArrayHighBound(values, 1), 4);
  EXPECT_EQ(VarArrayGet(values, {2}).ToInt(), 3);
  EXPECT_TRUE(VarArrayGet(values, {4}).IsEmpty());
  EXPECT_EQ(VarArrayHighBound(before, 1), 2); // copies are not resized

  VarArrayRedim(values, 0);
  EXPECT_EQ(VarArrayGet(values, {0}).ToInt(), 1);
  EXPECT_THROW(VarArrayGet(values, {1}), EVariantBadIndexError);
  VarArrayRedim(values, -1);
  EXPECT_EQ(VarArrayHighBound(values, 1), -1);
  // With low bound 0, -1 still means empty, but -2 is more than one below it and is refused.
  EXPECT_THROW(VarArrayRedim(values, -2), EVariantInvalidArgError);

  Variant typed = VarArrayCreate({1, 1}, varOleStr);
  VarArrayRedim(typed, 2);
  // The added element takes the default of the element type, an empty text, where a varVariant
  // array would give Empty.
  EXPECT_EQ(Outcome([&] { return VarArrayGet(typed, {2}); }), "8 ");
}

TEST_F(VariantArrayTest, BadArgumentsRaise) {
  // In turn: no bounds, an odd count twice, a high bound two below the low one, and two dimensions
  // of 1048577 elements whose product, about 2^40, does not fit 32 bits.
  const std::vector<int> badBounds[] = {{}, {0}, {0, 1, 2}, {3, 1}, {0, 1 << 20, 0, 1 << 20}};
  for (const std::vector<int> &bounds : badBounds)
    EXPECT_THROW(VarArrayCreate(bounds, varVariant), EVariantArrayCreateError) << bounds.size();
  for (TVarType type : {varEmpty, varNull, varString, varObject, TVarType(varArray | varInteger)})
    EXPECT_THROW(VarArrayCreate({0, 1}, type), EVariantArrayCreateError) << type;
  EXPECT_EQ(VarArrayHighBound(VarArrayCreate({3, 2}, varVariant), 1), 2); // empty but valid

  Variant scalar(5);
  // Asking a scalar for its dimension count is allowed and gives 0; the array calls below raise an
  // argument error, not an index error.
  EXPECT_EQ(VarArrayDimCount(scalar), 0);
  EXPECT_THROW(VarArrayLowBound(scalar, 1), EVariantInvalidArgError);
  EXPECT_THROW(VarArrayGet(scalar, {0}), EVariantInvalidArgError);
  EXPECT_THROW(VarArrayPut(scalar, Variant(1), {0}), EVariantInvalidArgError);
  EXPECT_THROW(VarArrayRedim(scalar, 3), EVariantInvalidArgError);
  EXPECT_EQ(scalar.ToInt(), 5);
}

TEST_F(VariantArrayTest, NestingDepthIsBounded) {
  // A script wrapping an array into itself in a loop meets an error, not a stack overflow.
  Variant chain = VarArrayOf({});
  // The limit is not fixed here, only that it comes before 100000 levels. The creation that throws
  // never reaches the assignment, so chain keeps the deepest nesting that was accepted.
  EXPECT_THROW(
      {
        for (int level = 0; level < 100000; ++level)
          chain = VarArrayOf({chain});
      },
      EVariantArrayCreateError);
  Variant holder = VarArrayCreate({0, 0}, varVariant);
  // Storing chain would add one more level, so the limit must hold for element writes as well as
  // for VarArrayOf.
  EXPECT_THROW(VarArrayPut(holder, chain, {0}), EVariantArrayCreateError);
  EXPECT_TRUE(VarArrayGet(holder, {0}).IsEmpty());
}

TEST_F(VariantArrayTest, ArraysTakeNoPartInOperators) {
  const Variant values = VarArrayOf({Variant(1)});
  EXPECT_THROW(VarAdd(values, Variant(1)), EVariantInvalidOpError);
  EXPECT_THROW(VarNot(values), EVariantInvalidOpError);
  // Null can be compared with scalars, but an array operand raises even then. Operators raise
  // EVariantInvalidOpError, conversions EVariantTypeCastError.
  EXPECT_THROW(VarLess(values, Variant::Null()), EVariantInvalidOpError);
  EXPECT_THROW(values.ToInt(), EVariantTypeCastError);
  EXPECT_THROW(VarAsType(values, varOleStr), EVariantTypeCastError);
}

} // namespace
