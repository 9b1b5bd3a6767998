// The alignment palette on a small report: lining up with the first selected
// object, spacing in numeric order, centring in the band, and one snapshot
// per command.
#include "designer/toolbars/align_commands.h"

#include "designer/commands/report_commands.h"
#include "designer/new_report_fixture.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"

#include <gtest/gtest.h>

namespace {

struct AlignFixture : qlx::test::NewReportFixture {
  TqlxMemoView *Add(const char *band, double left, double top, double width = 40, double height = 20) {
    auto *memo = new TqlxMemoView(report.FindObject(band));
    memo->MakeUniqueName();
    memo->SetBounds(left, top, width, height);
    return memo;
  }
};

TEST_F(AlignFixture, SpacingPlacesTheMiddleObjectsEvenlyInNumericOrder) {
  struct Case {
    double lefts[3];
    double middle;  // the new Left of the object between the outer two
    int middleIndex;
  };
  const Case cases[] = {
      {{0, 10, 100}, 50, 1},
      {{100, 10, 0}, 50, 1},
      // Negative and five-digit positions are ordered as numbers.
      {{-50, 20, 10000}, 4975, 1},
      {{10000, -50, 900}, 4975, 2},
  };
  for (const Case &c : cases) {
    std::vector<TqlxComponent *> memos;
    for (double left : c.lefts)
      memos.push_back(Add("MasterData1", left, 0));
    Select(memos);
    ASSERT_TRUE(RunAlignCommand(designer, acSpaceHorizontally));
    EXPECT_DOUBLE_EQ(memos[c.middleIndex]->Left(), c.middle) << c.lefts[0];
    for (TqlxComponent *memo : memos)
      delete memo;
  }
}

TEST_F(AlignFixture, AlignTopsAcrossBandsGivesEqualAbsoluteTops) {
  auto *title = Add("ReportTitle1", 0, 5);
  auto *data = Add("MasterData1", 60, 2);
  Select({title, data});
  const int before = designer.UndoBuffer().UndoCount();
  ASSERT_TRUE(RunAlignCommand(designer, acAlignTops));
  // The object moved by the difference of the absolute tops (and then joined the band under it).
  EXPECT_DOUBLE_EQ(data->AbsTop(), title->AbsTop());
  EXPECT_EQ(designer.UndoBuffer().UndoCount(), before + 1);
  ASSERT_TRUE(RunAlignCommand(designer, acAlignBottoms));
  EXPECT_DOUBLE_EQ(data->AbsTop() + data->Height(), title->AbsTop() + title->Height());
}

TEST_F(AlignFixture, EdgesCentresAndSizesFollowTheFirstObjectExceptProtectedOnes) {
  auto *reference = Add("MasterData1", 10, 0, 60, 20);
  auto *other = Add("MasterData1", 100, 4, 20, 10);
  auto *fixed = Add("MasterData1", 200, 4, 20, 10);
  fixed->SetRestrictions(TqlxRestrictions{rfDontMove, rfDontSize});
  Select({reference, other, fixed});
  struct Case {
    TqlxAlignCommand command;
    double left, top, width, height;
  };
  const Case cases[] = {
      {acAlignLefts, 10, 4, 20, 10},  {acAlignRights, 50, 4, 20, 10}, {acAlignHCenters, 30, 4, 20, 10},
      {acAlignVCenters, 30, 5, 20, 10}, {acSameWidth, 30, 5, 60, 10},  {acSameHeight, 30, 5, 60, 20},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(RunAlignCommand(designer, c.command));
    EXPECT_EQ(other->Left(), c.left) << c.command;
    EXPECT_EQ(other->Top(), c.top) << c.command;
    EXPECT_EQ(other->Width(), c.width) << c.command;
    EXPECT_EQ(other->Height(), c.height) << c.command;
  }
  EXPECT_EQ(fixed->Left(), 200);
  EXPECT_EQ(fixed->Width(), 20);
  EXPECT_EQ(reference->Left(), 10);
}

// A band made as low as a lower one keeps room for what it holds, as when its
// edge is dragged: nothing drops out of it.
TEST_F(AlignFixture, ABandGivenTheHeightOfALowerOneKeepsItsObjects) {
  auto *memo = Add("MasterData1", 0, 10, 40, 10);
  auto *title = report.FindObject("ReportTitle1");
  auto *band = report.FindObject("MasterData1");
  title->SetHeight(5);
  Select({title, band});
  ASSERT_TRUE(RunAlignCommand(designer, acSameHeight));
  EXPECT_DOUBLE_EQ(band->Height(), 20);
  EXPECT_EQ(memo->Parent(), band);
}

TEST_F(AlignFixture, CentringInTheBandNeedsOneObjectTheOthersNeedMore) {
  auto *memo = Add("MasterData1", 0, 0, 40, 10);
  auto *band = report.FindObject("MasterData1");
  Select({memo});
  EXPECT_FALSE(RunAlignCommand(designer, acAlignLefts));
  ASSERT_TRUE(RunAlignCommand(designer, acCenterHInBand));
  EXPECT_DOUBLE_EQ(memo->Left(), (band->Width() - 40) / 2);
  ASSERT_TRUE(RunAlignCommand(designer, acCenterVInBand));
  EXPECT_DOUBLE_EQ(memo->Top(), (band->Height() - 10) / 2);
  Select({memo, Add("MasterData1", 0, 0)});
  EXPECT_FALSE(RunAlignCommand(designer, acSpaceVertically));
}

} // namespace
