// The UI string store: case-insensitive keys, missing keys, "!" marks, numbers,
// 8-bit texts in the store's code page, and the process-wide instance.
#include "report/resources.h"

#include <gtest/gtest.h>

// Fills local stores and reads them back, then checks that the shared instance is one object. A
// key that is not found gives its own name, less a leading "!", so a lookup does not fail.
TEST(Resources, LookupByNameAndNumber) {
  TqlxResources store;
  store.Add("mbError", "Error");
  store.Add("poDirect", "!Direct (1-9)");
  store.Add("2", "Cancel");
  struct Case {
    const char *key;
    const char *text;
  } cases[] = {{"mbError", "Error"},       {"MBERROR", "Error"},   {"noSuchKey", "noSuchKey"},
               {"!abc", "abc"},            {"poDirect", "Direct (1-9)"}, {"PODIRECT", "Direct (1-9)"},
               {"", ""}};
  for (const Case &c : cases)
    EXPECT_EQ(store.Get(c.key), c.text) << c.key;
  EXPECT_EQ(store.ResourceText(2), "Cancel");
  EXPECT_EQ(store.ResourceText(3), "3");
}

// Three Adds must leave two entries, as the first two keys differ only in case.
TEST(Resources, AddReplacesWhateverTheCase) {
  TqlxResources store;
  store.Add("mbZozo", "Information");
  store.Add("MBZOZO", "Info");
  store.Add("other", "x");
  EXPECT_EQ(store.Get("mbzozo"), "Info");
  EXPECT_EQ(store.Get("other"), "x");
}

TEST(Resources, EightBitTextsFollowTheCodePage) {
  TqlxResources store;
  // Zero means unset, which leaves the choice to the system code page.
  EXPECT_EQ(store.CodePage(), 0);
  store.AddStr("a", "\xE9t\xE9"); // the system code page (1252 by default)
  EXPECT_EQ(store.Get("a"), QString::fromUtf8("été"));
  // From here on bytes are read as 1251, so C4 E0 gives "Да".
  store.SetCodePage(1251);
  store.AddStr("b", "\xC4\xE0");
  EXPECT_EQ(store.Get("b"), QString::fromUtf8("Да"));
}

TEST(Resources, SharedStoreLivesBetweenStartupAndShutdown) {
  TqlxResources &shared = qlxResources();
  EXPECT_EQ(&shared, &qlxResources());
  shared.Add("qlxTestOnlyKey", "value");
  EXPECT_EQ(qlxResources().Get("QLXTESTONLYKEY"), "value");
}
