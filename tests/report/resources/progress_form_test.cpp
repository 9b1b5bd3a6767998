// The progress window's model: what it shows, its bar and steps, Cancel and the
// terminated flag, and the event pumping that keeps Cancel responsive.
#include "report/resources/progress_form.h"

#include "platform/forms/ui_services.h"
#include "report/resources/resources.h"

#include <gtest/gtest.h>

namespace {

// Each test drives a TqlxProgress and reads the effect from the record that the headless UI keeps
// of its window. The fixture installs that UI before the test body runs, so a progress object must
// be created after it and then finds a fresh list of views and a pump counter.
class ProgressTest : public testing::Test {
protected:
  // Gives the newest window's record, so a progress object must have been created first. The
  // record stays readable after the window is destroyed.
  THeadlessProgressRecord &View() { return *ui->progressViews.back(); }
  TScopedHeadlessUI ui;
};

} // namespace

TEST_F(ProgressTest, CreationTakesTheCancelCaptionFromTheStoreAndStaysHidden) {
  const QString saved = qlxResources().ResourceText(2);
  qlxResources().Add("2", "Abbrechen");
  auto progress = std::make_unique<TqlxProgress>();
  // The caption was read during construction, so the shared text can go back before the checks.
  qlxResources().Add("2", saved);

  ASSERT_EQ(ui->progressViews.size(), 1u);
  EXPECT_EQ(View().cancelCaption, "Abbrechen");
  EXPECT_FALSE(View().visible);
  EXPECT_EQ(View().barMaximum, 100);
  EXPECT_EQ(progress->Position(), 0);
  EXPECT_FALSE(progress->Terminated());
  EXPECT_GE(ui->pumpCount, 1);

  progress.reset();
  EXPECT_TRUE(View().destroyed);
}

TEST_F(ProgressTest, StartShowsWhatWasAsked) {
  struct Case {
    int maximum;
    bool showCancel, showBar;
    // A negative maximum is shown as 0, so -1 gives an empty range.
    int shownMaximum;
  } cases[] = {{11, false, true, 11}, {5, true, false, 5}, {0, true, true, 0}, {-1, true, true, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.maximum);
    TqlxProgress progress;
    // Leaves an old position and message behind, to prove that Start clears both.
    progress.SetPosition(7);
    progress.SetMessage("old");
    const int pumpsBefore = ui->pumpCount;
    progress.Start(c.maximum, "Exporting pages", c.showCancel, c.showBar);

    EXPECT_TRUE(View().visible);
    EXPECT_EQ(View().cancelVisible, c.showCancel);
    EXPECT_EQ(View().barVisible, c.showBar);
    EXPECT_EQ(progress.ShowBar(), c.showBar);
    EXPECT_EQ(View().barMaximum, c.shownMaximum);
    EXPECT_EQ(progress.BarMaximum(), c.shownMaximum);
    EXPECT_EQ(View().barPosition, 0);
    EXPECT_EQ(progress.Position(), 0);
    EXPECT_EQ(View().message, "Exporting pages");
    EXPECT_EQ(progress.Message(), "Exporting pages");
    EXPECT_GT(ui->pumpCount, pumpsBefore);
  }
}

TEST_F(ProgressTest, StepStopsAtTheMaximumAndOutsideTheRange) {
  TqlxProgress progress;
  progress.Start(3, "Working", true, true);
  for (int i = 0; i < 5; ++i)
    progress.Step();
  EXPECT_EQ(progress.Position(), 3);
  EXPECT_EQ(View().barPosition, 3);

  // SetPosition keeps a value outside the range as given, while the bar shows the nearest end:
  // with a maximum of 3, -2 shows 0 and 9 shows 3. Step then leaves such a position alone.
  struct Case {
    int position;
    int barShows;
  } outside[] = {{-2, 0}, {9, 3}};
  for (const Case &c : outside) {
    progress.SetPosition(c.position);
    progress.Step();
    EXPECT_EQ(progress.Position(), c.position);
    EXPECT_EQ(View().barPosition, c.barShows);
  }
}

TEST_F(ProgressTest, EveryPositionChangeBringsTheWindowForwardAndPumps) {
  TqlxProgress progress;
  progress.Start(10, "Working", true, true);
  const int pumps = ui->pumpCount, fronts = View().frontCount;
  progress.Step();
  progress.SetPosition(5);
  progress.Reset();
  EXPECT_EQ(ui->pumpCount - pumps, 3);
  EXPECT_EQ(View().frontCount - fronts, 3);
  // A new message alone neither pumps events nor brings the window forward, so the count stays at
  // 3.
  progress.SetMessage("Next");
  EXPECT_EQ(ui->pumpCount - pumps, 3);
  EXPECT_EQ(View().messageHistory.back(), "Next");
}

TEST_F(ProgressTest, CancelDuringTheWorkTerminatesAndHides) {
  TqlxProgress progress;
  progress.Start(100, "Printing", true, true);
  int pumps = 0;
  ui->onProcessMessages = [&] {
    // The hook is set after Start, so the first pump it counts belongs to the first Step. Cancel
    // is pressed inside the fourth, and the loop ends with steps at 4.
    if (++pumps == 4) {
      EXPECT_TRUE(View().PressCancel());
    }
  };
  int steps = 0;
  while (!progress.Terminated() && steps < 100) {
    progress.Step();
    ++steps;
  }
  // The hook holds a reference to the local counter, and the fixture's UI outlives that counter.
  ui->onProcessMessages = nullptr;
  EXPECT_EQ(steps, 4);
  EXPECT_TRUE(progress.Terminated());
  EXPECT_FALSE(View().visible);

  // A new Start clears the terminated flag, so one object can serve several runs.
  progress.Start(100, "Again", true, true);
  EXPECT_FALSE(progress.Terminated());
  EXPECT_TRUE(View().visible);
}

TEST_F(ProgressTest, CancelCannotBePressedWhenNotOffered) {
  auto progress = std::make_unique<TqlxProgress>();
  EXPECT_FALSE(View().PressCancel()) << "not shown yet";
  progress->Start(10, "Building", false, true);
  EXPECT_FALSE(View().PressCancel()) << "button hidden";
  EXPECT_FALSE(progress->Terminated());
  progress->Start(10, "Building", true, true);
  // Keeps its own handle on the record, to press Cancel after the window is gone.
  auto record = ui->progressViews.back();
  progress.reset();
  EXPECT_FALSE(record->PressCancel()) << "window destroyed";
}

TEST_F(ProgressTest, OnlyTerminatingHidesTheWindow) {
  TqlxProgress progress;
  progress.Start(10, "Working", true, true);
  progress.SetTerminated(false);
  EXPECT_TRUE(View().visible);
  progress.SetTerminated(true);
  EXPECT_TRUE(progress.Terminated());
  EXPECT_FALSE(View().visible);
}
