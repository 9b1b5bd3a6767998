// Sets in scripts: a set property read from an object, a set variable and the
// constants of a set type are bit masks, a set constructor is a list of
// members; membership, union, difference, intersection, comparison and
// assignment back work on every mix of the two.
#include "binding_test_support.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::TBoundScript;

// The statements are placed into a fixed program, and the output is compared exactly, with a line
// feed after each printed value.
struct TSetCase {
  const char *name;
  const char *statements;
  const char *output;
};

class SetOperations : public ::testing::TestWithParam<TSetCase> {};

// f.Style starts as [fsBold, fsUnderline] (5), s as [fsItalic] (2); t is unset.
TEST_P(SetOperations, GiveTheSetPascalWouldGive) {
  // A new host for each case, so variables and output do not carry over.
  TBoundScript host;
  // The case's statements stand between the set-up and f.Free, so they can use f, s, t and i but
  // must leave f alive.
  ASSERT_EQ(host.Run(std::string("var f: TFont; s, t: TFontStyles; i: Integer; begin\n"
                                 "  f := TFont.Create; f.Style := [fsBold, fsUnderline]; s := [fsItalic];\n") +
                     GetParam().statements + "\n  f.Free;\nend."),
            "");
  EXPECT_EQ(host.RunError().toStdString(), "");
  EXPECT_EQ(host.Output(), GetParam().output);
}

// Members are the bits 1, 2, 4 and 8 for bold, italic, underline and strikeout, and a set prints
// as its mask. Union is not addition: 5 + 5 stays 5. Taking away an absent member changes nothing:
// 5 - 2 stays 5. The folded updates of s go from 2 to 3, 7, 5 and 5, and t, still unset, counts as
// empty and becomes 8.
const TSetCase kSetCases[] = {
    {"InOnAPropertyRead", "WriteLn(fsBold in f.Style); WriteLn(fsItalic in f.Style);", "True\nFalse\n"},
    {"InOnAVariableAndOnAnUnsetOne", "WriteLn(fsItalic in s); WriteLn(fsBold in s); WriteLn(fsBold in t);",
     "True\nFalse\nFalse\n"},
    {"InOnConstants", "WriteLn(fsItalic in fsBold + fsItalic); WriteLn(fsBold in fsItalic);", "True\nFalse\n"},
    {"ConstructorAssignedToPropertyAndVariable", "WriteLn(f.Style); t := [fsItalic, fsStrikeout]; WriteLn(t);",
     "5\n10\n"},
    {"ConstructorRangeIsEveryMemberWithin", "t := [(fsBold)..fsUnderline]; WriteLn(t);", "7\n"},
    {"UnionAssignedBackToTheProperty", "f.Style := f.Style + [fsItalic]; WriteLn(f.Style);", "7\n"},
    {"DifferenceAndIntersection",
     "f.Style := f.Style - [fsBold]; WriteLn(f.Style); f.Style := [fsItalic, fsUnderline] * f.Style;"
     " WriteLn(f.Style);",
     "4\n4\n"},
    {"SetTypedOperandsAreNotAdded",
     "WriteLn(f.Style + f.Style); WriteLn(s + s); WriteLn(fsBold + fsBold); WriteLn(f.Style - s);",
     "5\n2\n1\n5\n"},
    {"FoldedUpdatesOfAVariable",
     "s := s + [fsBold]; WriteLn(s); s := s + f.Style; WriteLn(s); s := s - [fsItalic]; WriteLn(s);"
     " s := s * f.Style; WriteLn(s); t := t + [fsStrikeout]; WriteLn(t);",
     "3\n7\n5\n5\n8\n"},
    {"EqualityOfAMaskAndAConstructor",
     "WriteLn(f.Style = [fsUnderline, fsBold]); WriteLn(f.Style <> [fsBold]); WriteLn([fsItalic] = s);"
     " WriteLn(s - s = f.Style * [fsItalic]);",
     "True\nTrue\nTrue\nTrue\n"},
    {"PlainOrdinalSetsKeepTheirMembers",
     "i := 4; WriteLn(i in [1, 3..5]); WriteLn(i in [1..9] - [3..5]); WriteLn(7 in [1..9] - [3..5]);"
     " WriteLn(i in [1..9] * [3..5]); WriteLn(8 in [1, 2] + [8]); WriteLn('c' in ['a'..'z'] - ['c']);",
     "True\nFalse\nTrue\nTrue\nTrue\nFalse\n"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, SetOperations, ::testing::ValuesIn(kSetCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The difference needs the range as single members, and 100000 of them exceed the limit of 256.
// The script compiles, and the error comes only when the expression is evaluated.
TEST(SetOperationsLimits, ARangeTooLargeToSpellOutIsAScriptError) {
  TBoundScript host;
  ASSERT_EQ(host.Run("begin WriteLn(5 in [1..100000] - [3]); end."), "");
  EXPECT_NE(host.RunError().toStdString().find("more than 256 members"), std::string::npos)
      << host.RunError().toStdString();
}

} // namespace
