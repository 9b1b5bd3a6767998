// Page lists: ranges, open ends, blanks, the document bound and malformed text.
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "report/text/page_list.h"

#include <gtest/gtest.h>

namespace {

QString Parsed(const QString &text, int lastPage) {
  TStringList list;
  list.Add("stale");
  ParsePageList(text, list, lastPage);
  return list.CommaText();
}

TEST(PageList, SelectsPagesInWrittenOrder) {
  struct Case {
    const char *text;
    int lastPage;
    const char *pages;
  } cases[] = {
      {"1,3-5,8-", 10, "1,3,4,5,8,9,10"},
      {"5-3", 10, ""},
      {"7", 10, "7"},
      {"2-", 4, "2,3,4"},
      {" 1 - 3 , 6 ", 10, "1,2,3,6"},
      {"", 10, ""},
      {"   ", 10, ""},
      {"3,1,3", 10, "3,1,3"},
      {"8-12", 10, "8,9,10"},      // bounded by the last page
      {"12,2", 10, "2"},           // a page above the last is not added
      {"1-2000000000", 3, "1,2,3"}, // a huge range costs no more than the document
      {"1-2147483647,2", 4, "1,2,3,4,2"},
      {"1-3", 0, ""},              // a document without pages selects nothing
      {"2-", 0, ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Parsed(c.text, c.lastPage), c.pages) << c.text << " / " << c.lastPage;
}

TEST(PageList, MalformedPiecesRaiseAndAddNothing) {
  for (const char *bad : {"1,a", "1,,2", "-5", "1-x", "x-", "1;2", "99999999999"}) {
    TStringList list;
    list.Add("stale");
    EXPECT_THROW(ParsePageList(bad, list, 10), EConvertError) << bad;
    EXPECT_EQ(list.Count(), 0) << bad;
  }
  TStringList list;
  EXPECT_THROW(ParsePageList("1,a", list, 0), EConvertError); // checked even without pages
}

} // namespace
