// The memo dialog's insertions: expressions between the object's delimiters,
// a single angle-bracket reference unwrapped, and a formatting tag that lands
// inside the expression the caret stands behind.
#include "designer/dialogs/format_editor_model.h"
#include "designer/dialogs/memo_insertion.h"

#include <gtest/gtest.h>

namespace {

TEST(MemoInsertion, ExpressionsGoBetweenTheDelimiters) {
  struct Case {
    const char *expression, *delimiters, *inserted;
  };
  const Case cases[] = {
      {"<Items.\"Qty\">", "[,]", "[Items.\"Qty\"]"},
      {"<Items.\"Qty\"> * <Items.\"Price\">", "[,]", "[<Items.\"Qty\"> * <Items.\"Price\">]"},
      {"Date", "[,]", "[Date]"},
      {"<Page#>", "{{,}}", "{{Page#}}"},
      {"<a>", "[", "[a"},
      // The expression box's Enter adds a line break that is no part of the expression.
      {"<Items.\"Qty\">\r\n", "[,]", "[Items.\"Qty\"]"},
      {" 1 + 2\n", "[,]", "[1 + 2]"},
      // A blank expression inserts nothing: "[ ]" would stop the report with an error.
      {" \r\n", "[,]", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(DelimitedExpression(c.expression, c.delimiters), c.inserted) << c.expression;
}

TEST(MemoInsertion, AFormattingTagLandsInsideTheClosingBracket) {
  TqlxFormat format;
  format.SetKind(fkNumeric);
  format.SetFormatStr("%2.2f");
  format.SetDecimalSeparator(",");
  struct Case {
    const char *text;
    int caret;
    const char *result;
  };
  const Case cases[] = {
      {"[Value]", 7, "[Value #n%2,2f]"},
      {"[Value] ", 8, "[Value]  #n%2,2f"},
      {"[Value]", 3, "[Va #n%2,2flue]"},
  };
  for (const Case &c : cases) {
    TqlxTextSelection edit{c.text, c.caret, 0};
    InsertFormattingTag(edit, FormattingTag(format, "."));
    EXPECT_EQ(edit.Text, c.result) << c.text;
  }
}

} // namespace
