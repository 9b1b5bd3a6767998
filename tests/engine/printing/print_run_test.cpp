// The sheets of a print run, recorded on a stand-in printer: page selection,
// copies and collation, two-sided copies, settings sent only on change, the
// split, join and scale modes, and stopping.
#include "engine/printing/print_run.h"

#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace {

// Print runs are played against a recorder that implements the printer interface and turns its
// calls into one line of words. A test builds its settings with Settings, sets the recorder's
// offsets or stopAfter beforehand, and lets Printed run PrintCopies to the end. The run reads
// pages and paper size from the recorder, so what ApplyPrintSettings receives decides the paper
// size reported afterwards. The log shows the order of settings, sheets and copies; scales and
// offsets are kept in paints and compared as numbers.
constexpr TqlxPrintedPage kA4{9, 210, 297, false, 1, 2, 0};
// The 1 and 2 in kA4 send page 1 to bin 1 and later pages to bin 2. With 1 and 1 here, going on to
// the next A5 page needs no new settings.
constexpr TqlxPrintedPage kA5{11, 148, 210, false, 1, 1, 0};

// Records what a run asks of the printer as one line of words: "settings"
// with its arguments, "job", "[" and "]" around each sheet, "pN/cC" for page N
// (1-based) painted as copy C, "end", "abort".
class TRecorder : public TqlxPrintTarget {
public:
  explicit TRecorder(std::vector<TqlxPrintedPage> pages) : pages_(std::move(pages)) {}

  int PageCount() override { return int(pages_.size()); }
  TqlxPrintedPage Page(int index) override { return pages_.at(size_t(index)); }
  void ApplyPrintSettings(int paper, bool landscape, double width, double height, int bin, int duplex,
                          int copies) override {
    Say(QString("settings(%1%2 %3x%4 bin%5 dup%6 x%7)")
            .arg(paper)
            .arg(landscape ? "L" : "P")
            .arg(width)
            .arg(height)
            .arg(bin)
            .arg(duplex)
            .arg(copies)
            .toStdString());
    // Width and height arrive for the upright sheet. Turned, 210 x 297 is reported as 297 wide and
    // 210 high, which gives room for two A5 pages of 148 side by side.
    paperWidth_ = landscape ? height : width;
    paperHeight_ = landscape ? width : height;
  }
  void StartJob() override { Say("job"); }
  void StartSheet() override { Say("["); }
  void EndSheet() override { Say("]"); }
  void EndJob() override { Say("end"); }
  void AbortJob() override { Say("abort"); }
  double PaperWidth() override { return paperWidth_; }
  double PaperHeight() override { return paperHeight_; }
  int DpiX() override { return 96; }
  int DpiY() override { return 96; }
  double OffsetLeft() override { return offsets; }
  double OffsetTop() override { return offsets; }
  double OffsetRight() override { return offsets; }
  double OffsetBottom() override { return offsets; }
  void PaintPage(int index, double scaleX, double scaleY, double offsetX, double offsetY) override {
    // The copy number is the one last given to SetCurrentCopy; a run that paints before setting it
    // would log c0.
    Say("p" + std::to_string(index + 1) + "/c" + std::to_string(copy_));
    paints.push_back({scaleX, scaleY, offsetX, offsetY});
  }
  void SetCurrentCopy(int copy) override { copy_ = copy; }
  void SetSheetScale(double scale) override { sheetScale = scale; }
  void PagePrinting(int, int) override {}
  void PageDone(int) override {
    // Counts down once per call: 2 becomes 1, then 0, which sets the flag for good. A stopAfter of
    // 0 skips the countdown, so the run is not stopped.
    if (stopAfter > 0 && --stopAfter == 0)
      terminated_ = true;
  }
  bool Terminated() override { return terminated_; }

  std::string log;
  struct TPaint {
    double scaleX, scaleY, offsetX, offsetY;
  };
  std::vector<TPaint> paints;
  double sheetScale = 0;
  double offsets = 0;
  int stopAfter = 0; // pages or sheets done before the user stops; 0: never

private:
  void Say(const std::string &word) { log += (log.empty() ? "" : " ") + word; }

  std::vector<TqlxPrintedPage> pages_;
  double paperWidth_ = 210, paperHeight_ = 297;
  int copy_ = 0;
  bool terminated_ = false;
};

std::string Printed(TRecorder &recorder, TqlxPrintSettings settings) {
  TqlxPrintRun(recorder, std::move(settings)).PrintCopies();
  return recorder.log;
}

TqlxPrintSettings Settings(std::function<void(TqlxPrintSettings &)> change) {
  TqlxPrintSettings settings;
  settings.sheetWidth = 210;
  settings.sheetHeight = 297;
  // Runs last, so a test can override the sheet size as well.
  change(settings);
  return settings;
}

} // namespace

// Logs are compared whole, so a repeated or missing settings word fails the case. An empty
// selection must leave the log empty, without even a job.
TEST(PrintRun, PagesCopiesCollationAndDuplexGiveTheseSheets) {
  const std::string a4 = "settings(9P 210x297 bin1 dup1 x1) job";
  struct Case {
    const char *name;
    int pages;
    std::function<void(TqlxPrintSettings &)> change;
    std::string log;
  } cases[] = {
      {"all pages", 3, [](TqlxPrintSettings &) {}, a4 + " [ p1/c1 ] settings(9P 210x297 bin2 dup1 x1) [ p2/c1 ] [ p3/c1 ] end"},
      {"list and odd", 4,
       [](TqlxPrintSettings &s) {
         // pageList counts from 1, and ppOdd goes by the page number, not by the place in the
         // list: page 3 is second here and is still printed.
         s.pageList = {2, 3};
         s.pages = ppOdd;
       },
       "settings(9P 210x297 bin2 dup1 x1) job [ p3/c1 ] end"},
      {"even, reversed", 4,
       [](TqlxPrintSettings &s) {
         s.pages = ppEven;
         s.reverse = true;
       },
       "settings(9P 210x297 bin2 dup1 x1) job [ p4/c1 ] [ p2/c1 ] end"},
      {"collated copies", 2,
       [](TqlxPrintSettings &s) {
         // The run repeats the pages itself, so the printer is asked for x1, and going back to
         // page 1 brings back bin 1.
         s.copies = 2;
         s.collate = true;
       },
       a4 + " [ p1/c1 ] settings(9P 210x297 bin2 dup1 x1) [ p2/c1 ] settings(9P 210x297 bin1 dup1 x1) [ p1/c2 ] "
            "settings(9P 210x297 bin2 dup1 x1) [ p2/c2 ] end"},
      {"uncollated copies", 1, [](TqlxPrintSettings &s) { s.copies = 2; },
       "settings(9P 210x297 bin1 dup1 x2) job [ p1/c1 ] end"},
      {"uncollated copies into a file", 2,
       [](TqlxPrintSettings &s) {
         s.copies = 2;
         // Without printer copies the run sends each sheet twice in a row and asks for x1; the
         // case above sends it once and asks for x2.
         s.printerCopies = false;
       },
       a4 + " [ p1/c1 ] [ p1/c1 ] settings(9P 210x297 bin2 dup1 x1) [ p2/c1 ] [ p2/c1 ] end"},
      {"no copies is one", 1, [](TqlxPrintSettings &s) { s.copies = 0; },
       "settings(9P 210x297 bin1 dup1 x1) job [ p1/c1 ] end"},
      {"two-sided, odd sheets", 4,
       [](TqlxPrintSettings &s) {
         s.copies = 2;
         s.collate = true;
         s.chosenDuplex = dmVertical;
         // Three pages leave the back of the second leaf empty. An empty sheet fills it after each
         // copy, so that copy 2 begins on a front side; the two pages of the next case need none.
         s.pageList = {2, 3, 4};
       },
       "settings(9P 210x297 bin2 dup2 x1) job [ p2/c1 ] [ p3/c1 ] [ p4/c1 ] [ ] [ p2/c2 ] [ p3/c2 ] [ p4/c2 ] [ ] end"},
      {"two-sided, even sheets", 4,
       [](TqlxPrintSettings &s) {
         s.copies = 2;
         s.collate = true;
         s.chosenDuplex = dmHorizontal;
         s.pageList = {2, 3};
       },
       "settings(9P 210x297 bin2 dup3 x1) job [ p2/c1 ] [ p3/c1 ] [ p2/c2 ] [ p3/c2 ] end"},
      {"nothing selected", 2, [](TqlxPrintSettings &s) { s.pageList = {5}; }, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TRecorder recorder(std::vector<TqlxPrintedPage>(size_t(c.pages), kA4));
    EXPECT_EQ(Printed(recorder, Settings(c.change)), c.log);
  }
}

TEST(PrintRun, SettingsAreSentWhenThePaperOrTheDuplexOfTheNextPageChanges) {
  TqlxPrintedPage landscape = kA4;
  landscape.landscape = true;
  TqlxPrintedPage twoSided = kA4;
  twoSided.duplex = dmVertical;
  // Pages 2, 3, 4 and 6 differ from the page before in bin, orientation, paper or duplex and get
  // new settings. Page 5 repeats page 4 and gets none.
  TRecorder recorder({kA4, kA4, landscape, kA5, kA5, twoSided});
  EXPECT_EQ(Printed(recorder, Settings([](TqlxPrintSettings &) {})),
            "settings(9P 210x297 bin1 dup1 x1) job [ p1/c1 ] settings(9P 210x297 bin2 dup1 x1) [ p2/c1 ] "
            "settings(9L 210x297 bin2 dup1 x1) [ p3/c1 ] settings(11P 148x210 bin1 dup1 x1) [ p4/c1 ] [ p5/c1 ] "
            "settings(9P 210x297 bin2 dup2 x1) [ p6/c1 ] end");
}

TEST(PrintRun, TileCountsRoundAwayRemaindersUnderElevenMillimetres) {
  struct Case {
    double a, b, c, d;
    int x, y;
    bool rotated;
  } cases[] = {
      {420, 297, 210, 297, 2, 1, false}, {430, 297, 210, 297, 2, 1, false}, {440, 297, 210, 297, 3, 1, false},
      {210, 297, 148, 210, 1, 2, true},  {210, 297, 210, 297, 1, 1, false}, {100, 100, 210, 297, 1, 1, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "x" << c.b << " on " << c.c << "x" << c.d);
    // A remainder under 11 mm is dropped: 430 = 2 x 210 + 10 gives 2 sheets, while 440 leaves 20
    // and gives 3. The sheet is turned when that takes fewer: 210 x 297 on 148 x 210 needs 2 x 2
    // upright but 1 x 2 turned.
    const TqlxTileCounts tiles = ChooseOrientation(c.a, c.b, c.c, c.d);
    EXPECT_EQ(tiles.x, c.x);
    EXPECT_EQ(tiles.y, c.y);
    EXPECT_EQ(tiles.rotated, c.rotated);
  }
}

TEST(PrintRun, SplitPrintsALargePageOnOverlappingSheets) {
  TqlxPrintedPage a3{8, 420, 297, true, 1, 1, 0};
  TRecorder recorder({a3});
  recorder.offsets = 5;
  EXPECT_EQ(Printed(recorder, Settings([](TqlxPrintSettings &s) { s.mode = pmSplit; })),
            "settings(9P 210x297 bin1 dup1 x1) job [ p1/c1 ] [ p1/c1 ] end");
  ASSERT_EQ(recorder.paints.size(), 2u);
  const double mm = 96 / 25.4;
  // The printable area starts 5 mm inside the sheet, so the page is shifted back by 5 mm to line
  // up with the edge of the paper.
  EXPECT_NEAR(recorder.paints[0].offsetX, -5 * mm, 1e-9);
  EXPECT_NEAR(recorder.paints[0].offsetY, -5 * mm, 1e-9);
  // The second sheet starts 3 mm before the first one's printable area ended.
  EXPECT_NEAR(recorder.paints[1].offsetX, -(210 - 5 - 3) * mm, 1e-9);
  EXPECT_NEAR(recorder.paints[1].offsetY, -5 * mm, 1e-9);

  // Printed into a file, each sheet is sent once for every copy.
  TRecorder intoFile({a3});
  EXPECT_EQ(Printed(intoFile, Settings([](TqlxPrintSettings &s) {
              s.mode = pmSplit;
              s.copies = 2;
              s.printerCopies = false;
            })),
            "settings(9P 210x297 bin1 dup1 x1) job [ p1/c1 ] [ p1/c1 ] [ p1/c1 ] [ p1/c1 ] end");
  ASSERT_EQ(intoFile.paints.size(), 4u);
  // All four paints are logged as p1/c1, so the offsets have to show the order: the first sheet
  // twice, then the second twice.
  EXPECT_EQ(intoFile.paints[1].offsetX, intoFile.paints[0].offsetX);
  EXPECT_EQ(intoFile.paints[3].offsetX, intoFile.paints[2].offsetX);
}

TEST(PrintRun, JoinPlacesSmallPagesSideBySideOnTurnedSheets) {
  TRecorder uncollated({kA5, kA5, kA5});
  EXPECT_EQ(Printed(uncollated, Settings([](TqlxPrintSettings &s) {
              s.mode = pmJoin;
              // A turned A4 sheet holds two A5 pages, and uncollated copies fill it with the same
              // page as copies 1 and 2. The printer is therefore asked for x1.
              s.copies = 2;
              s.reverse = true; // not in this mode
            })),
            "settings(9L 210x297 bin1 dup1 x1) job [ p1/c1 p1/c2 ] [ p2/c1 p2/c2 ] [ p3/c1 p3/c2 ] end");
  ASSERT_EQ(uncollated.paints.size(), 6u);
  EXPECT_DOUBLE_EQ(uncollated.paints[1].offsetX - uncollated.paints[0].offsetX, 148 * 96 / 25.4);

  TRecorder listed({kA5, kA5, kA5, kA5});
  EXPECT_EQ(Printed(listed, Settings([](TqlxPrintSettings &s) {
              s.mode = pmJoin;
              s.copies = 2;
              s.collate = true;
              // Pages 1 and 3 share a sheet and page 4 is left alone on the next. Copy 2 starts on
              // a fresh sheet and, in this mode, sends the settings again although they are equal.
              s.pageList = {1, 3, 4};
            })),
            "settings(9L 210x297 bin1 dup1 x1) job [ p1/c1 p3/c1 ] [ p4/c1 ] "
            "settings(9L 210x297 bin1 dup1 x1) [ p1/c2 p3/c2 ] [ p4/c2 ] end");
}

TEST(PrintRun, ScaleStretchesThePageToTheSheet) {
  TRecorder recorder({kA5});
  EXPECT_EQ(Printed(recorder, Settings([](TqlxPrintSettings &s) { s.mode = pmScale; })),
            "settings(9P 210x297 bin1 dup1 x1) job [ p1/c1 ] end");
  ASSERT_EQ(recorder.paints.size(), 1u);
  // Width and height are scaled separately: 210 / 148 = 1.419 and 297 / 210 = 1.414. The sheet
  // scale agrees with the smaller of the two.
  EXPECT_NEAR(recorder.paints[0].scaleX, 1.419, 0.001);
  EXPECT_NEAR(recorder.paints[0].scaleY, 1.414, 0.001);
  EXPECT_NEAR(recorder.sheetScale, 1.414, 0.001);
}

TEST(PrintRun, AScaledPageAfterOneOfTheOtherOrientationGetsTheSheetUpright) {
  TqlxPrintedPage landscape = kA4;
  landscape.paperWidth = 297;
  landscape.paperHeight = 210;
  landscape.landscape = true;
  TRecorder recorder({landscape, kA4});
  // A custom sheet (the printer's own paper) is named by its size each time.
  EXPECT_EQ(Printed(recorder, Settings([](TqlxPrintSettings &s) {
              s.mode = pmScale;
              s.printOnSheet = 256;
            })),
            "settings(256L 210x297 bin1 dup1 x1) job [ p1/c1 ] settings(256P 210x297 bin2 dup1 x1) [ p2/c1 ] end");
  ASSERT_EQ(recorder.paints.size(), 2u);
  for (const auto &paint : recorder.paints) {
    // The sheet has to turn back for page 2: left at 297 x 210, the upright page would get a width
    // factor of 297 / 210 = 1.414 instead of 1.
    EXPECT_DOUBLE_EQ(paint.scaleX, 1);
    EXPECT_DOUBLE_EQ(paint.scaleY, 1);
  }
}

TEST(PrintRun, StoppingAbortsTheJobAndPrintsNothingMore) {
  // A two-sided copy stopped after an odd number of sheets gets no empty sheet
  // to close it: the job is gone.
  struct Case {
    TqlxPrintMode mode;
    int duplex;
    int stopAfter;
  } cases[] = {{pmDefault, dmNone, 2}, {pmJoin, dmNone, 2}, {pmDefault, dmVertical, 1}, {pmJoin, dmHorizontal, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " duplex " << c.duplex << " stop after " << c.stopAfter);
    TRecorder recorder(std::vector<TqlxPrintedPage>(4, kA4));
    recorder.stopAfter = c.stopAfter;
    const std::string log = Printed(recorder, Settings([&](TqlxPrintSettings &s) {
      s.mode = c.mode;
      s.copies = 2;
      s.collate = true;
      s.chosenDuplex = c.duplex;
    }));
    EXPECT_EQ(log.substr(log.size() - 6), " abort");
    // The word "end" is logged by EndJob alone, so its absence shows that the aborted job was not
    // closed as a finished one too.
    EXPECT_EQ(log.find("end"), std::string::npos);
    // An A4 page fills the A4 sheet even when joining, so each PageDone stands for one painted
    // page and the two counts match.
    EXPECT_EQ(recorder.paints.size(), size_t(c.stopAfter));
  }
}
