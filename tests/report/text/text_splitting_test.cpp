// Splitting at a delimiter and character substitution.
#include "platform/rtl/string_lists.h"
#include "report/text/text_splitting.h"

#include <gtest/gtest.h>

TEST(TextPieces, SplitStringKeepsInnerEmptyPieces) {
  struct Case {
    const char *text;
    std::vector<const char *> pieces;
  } cases[] = {
      {"a,b", {"a", "b"}}, {"a,,b", {"a", "", "b"}}, {",a", {"", "a"}}, {"a,", {"a"}},
      {"a,b,", {"a", "b"}}, {"", {}},                 {",", {""}},       {",,", {"", ""}},
      {"abc", {"abc"}},
  };
  TStringList list;
  for (const auto &c : cases) {
    list.Add("stale");
    SplitString(c.text, list, ',');
    ASSERT_EQ(list.Count(), int(c.pieces.size())) << c.text;
    for (int i = 0; i < list.Count(); ++i)
      EXPECT_EQ(list.Strings(i), c.pieces[i]) << c.text;
  }
  SplitString("d1=m1;d2=m2", list, ';');
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Strings(1), "d2=m2");
}

TEST(TextPieces, SubstituteCharAndSlashes) {
  EXPECT_EQ(SubstituteChar("a.b.c", '.', ','), "a,b,c");
  EXPECT_EQ(SubstituteChar("abc", 'x', 'y'), "abc");
  EXPECT_EQ(SlashesToBackslashes("C:/a/b\\c"), "C:\\a\\b\\c");
}
