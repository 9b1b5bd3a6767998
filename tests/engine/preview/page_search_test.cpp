// Searching the texts that prepared pages draw.
#include "engine/preview/page_search.h"

#include "engine/prepared/prepared_fixture.h"
#include "platform/graphics/canvas.h"

#include <gtest/gtest.h>

namespace {

class PageSearchTest : public ::testing::Test {
protected:
  PageSearchTest() { fixture.Build(4); }
  bool FindNext() {
    return search.FindNext(fixture.Pages().PageCount(), [this](int index, TCanvas &canvas) {
      ++paints;
      fixture.Pages().PaintPage(index, &canvas, 1, 1, 0, 0);
    });
  }

  qlx::test::TPreparedFixture fixture;
  TqlxPageSearch search;
  int paints = 0;
};

TEST_F(PageSearchTest, WalksTheMatchesOfAPageThenStopsAfterTheLast) {
  search.Start("row 3.", false, 0);
  const TqlxSearchState &state = SharedSearchState();
  ASSERT_TRUE(FindNext());
  EXPECT_TRUE(state.found);
  EXPECT_EQ(search.SearchPage(), 2);
  const TRect first = state.matchRect;
  // Memo1 lies 10 pixels right of the 10 mm margin, its band 40 pixels below it.
  EXPECT_GE(first.Left, 47);
  EXPECT_GE(first.Top, 77);
  EXPECT_GT(first.Width(), 10);

  const int paintsOnPage3 = paints;
  ASSERT_TRUE(FindNext());
  EXPECT_EQ(search.SearchPage(), 2);
  EXPECT_EQ(paints, paintsOnPage3); // the recorded page is kept for further matches
  EXPECT_EQ(state.matchRect.Top, first.Top + 20);
  EXPECT_EQ(state.matchRect.Left, first.Left);

  EXPECT_FALSE(FindNext());
  EXPECT_FALSE(state.found);
  EXPECT_FALSE(FindNext());
}

TEST_F(PageSearchTest, CaseAndStartPageDecideWhatIsFound) {
  search.Start("row 3.", true, 0);
  EXPECT_FALSE(FindNext());

  // From page 4 on, the texts of page 3 are behind the search.
  search.Start("Row 3.", true, 3);
  EXPECT_FALSE(FindNext());
  search.Start("Row 4.2", true, 3);
  EXPECT_TRUE(FindNext());
  EXPECT_EQ(search.SearchPage(), 3);

  search.Start("", false, 0);
  EXPECT_FALSE(FindNext());
}

} // namespace
