// What the designer's dialogs insert replaces the selection or goes in at the
// caret, and the caret ends behind it.
#include "designer/dialogs/text_insertion.h"

#include <gtest/gtest.h>

namespace {

TEST(TextInsertion, ReplacesTheSelectionOrInsertsAtTheCaret) {
  struct Case {
    QString text;
    int start, length;
    QString insert, expected;
    int caret;
  };
  const Case cases[] = {
      {"A + B", 4, 1, "<Cust.\"Name\">", "A + <Cust.\"Name\">", 17},
      {"A + B", 0, 0, "X", "XA + B", 1},
      {"", 0, 0, "<Page#>", "<Page#>", 7},
      // A selection past the end is clamped to the text.
      {"AB", 5, 3, "C", "ABC", 3},
      {"AB", 1, 9, "C", "AC", 2},
  };
  for (const Case &c : cases) {
    TqlxTextSelection edit{c.text, c.start, c.length};
    InsertAtSelection(edit, c.insert);
    EXPECT_EQ(edit.Text, c.expected) << c.text.toStdString();
    EXPECT_EQ(edit.Start, c.caret) << c.text.toStdString();
    EXPECT_EQ(edit.Length, 0);
  }
}

} // namespace
