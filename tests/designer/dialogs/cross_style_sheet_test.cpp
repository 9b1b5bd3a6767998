// The cross-tab style sheet: the built-in sheet as a document and as styles,
// the settings folder's file winning over the built-in one, a style taken from
// a cross-tab and applied to another, and a save that fails leaving the old
// file as it was.
#include "designer/dialogs/cross_style_sheet.h"
#include "objects/cross/cross_view.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/settings_store.h"
#include "report/objects/memo_view.h"
#include "report/objects/styles.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// Checks the built-in cross-tab styles, and saving and loading a style sheet in the settings
// folder. The fixture points that folder to a scratch directory, so every test starts without a
// saved file and loading falls back to the built-in sheet. Once a sheet has been saved, loading
// reads that file instead. The tests follow a style from one cross-tab through the file to
// another, and make a save fail to see that the earlier file survives.
class CrossStyles : public testing::Test {
protected:
  CrossStyles() { SetSettingsFolder(dir.File("settings")); }
  // The folder setting lives outside the fixture, so it is reset here. This body runs before the
  // scratch directory member is destroyed.
  ~CrossStyles() override { SetSettingsFolder(QString()); }
  qlx::test::ScratchDir dir;
};

TEST_F(CrossStyles, BuiltInSheetIsOneLineOfTenStyles) {
  const std::string text = qlx::designer::BuiltInCrossStyles();
  // Looks for a second line break, so one break is allowed and anything beyond it fails.
  EXPECT_EQ(text.find('\n', text.find('\n') + 1), std::string::npos);
  // The XML checks run only where xmllint is installed; elsewhere the test goes on without them.
  if (qlx::test::HaveTool("xmllint")) {
    EXPECT_EQ(qlx::test::RunTool("xmllint", {"--noout", "-"}, text).exitCode, 0);
    // Ten styles of nine items each give 90, so every item must carry the full frame.
    EXPECT_EQ(qlx::test::RunTool("xmllint", {"--xpath", "count(//style/item[@Frame.Typ='15'])", "-"}, text).out,
              "90\n");
  }
  TqlxStyleSheet sheet;
  qlx::designer::LoadCrossStyleSheet(sheet);
  ASSERT_EQ(sheet.Count(), 10);
  TqlxStyles *grayOrange = sheet.Find("Gray and Orange");
  ASSERT_NE(grayOrange, nullptr);
  ASSERT_EQ(grayOrange->Count(), 9);
  EXPECT_EQ(grayOrange->Items(3)->Name(), "coltotal");
  EXPECT_EQ(grayOrange->Find("column")->Font()->Color(), TColor(16777215));
  EXPECT_TRUE(grayOrange->Find("rowgrand")->Font()->Style().Contains(fsBold));
  EXPECT_EQ(sheet.Find("Blue and White")->Find("cell")->Frame()->Color(), TColor(14211288));
}

TEST_F(CrossStyles, SavedStylesComeBackAndApplyToEveryMemoOfTheirKind) {
  TqlxCrossView source(nullptr);
  source.SetColumnLevels(2);
  // Index 1 is a subtotal and index 0 the grand total. Two column levels are needed for index 1 to
  // exist.
  source.ColumnTotalMemos()[1]->SetColor(TColor(255));
  source.CellMemos()[0]->SetColor(TColor(65280));
  TqlxStyleSheet sheet;
  qlx::designer::LoadCrossStyleSheet(sheet);
  TqlxStyles *style = sheet.Add();
  style->SetName("Mine");
  source.SaveStyle(*style);
  qlx::designer::SaveCrossStyleSheet(sheet);
  const QString file = qlx::designer::CrossStyleSheetFile();
  ASSERT_EQ(file, QDir(SettingsFolder()).filePath("crossstyles.xml"));
  if (qlx::test::HaveTool("xmllint")) {
    EXPECT_EQ(qlx::test::RunTool("xmllint", {"--noout", file}).exitCode, 0);
  }

  TqlxStyleSheet loaded;
  qlx::designer::LoadCrossStyleSheet(loaded);
  // The ten built-in styles and "Mine" were all saved. Getting 11 shows that the file replaces the
  // built-in sheet instead of being added to it.
  ASSERT_EQ(loaded.Count(), 11);
  TqlxCrossView target(nullptr);
  // One level more than the source had. A style holds one look per kind of memo, so subtotals 1
  // and 2 both take the colour, while grand total 0 has a style of its own.
  target.SetColumnLevels(3);
  target.ApplyStyle(*loaded.Find("Mine"));
  EXPECT_EQ(target.ColumnTotalMemos()[1]->Color(), TColor(255));
  EXPECT_EQ(target.ColumnTotalMemos()[2]->Color(), TColor(255));
  EXPECT_NE(target.ColumnTotalMemos()[0]->Color(), TColor(255));
  for (auto &memo : target.CellMemos())
    EXPECT_EQ(memo->Color(), TColor(65280));
}

TEST_F(CrossStyles, FailedSaveIsReportedAndKeepsTheOldFile) {
  TqlxStyleSheet sheet;
  qlx::designer::LoadCrossStyleSheet(sheet);
  qlx::designer::SaveCrossStyleSheet(sheet);
  const QString file = qlx::designer::CrossStyleSheetFile();
  const std::string before = qlx::test::ReadFile(file);
  // Makes the sheet differ from the file, so a save that went through would show in the
  // comparison.
  sheet.Delete(0);
  // A full disk: no file may grow beyond 100 bytes while the sheet is saved.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // By default SIGXFSZ ends the process. With the signal ignored, the write fails with an error
  // that the save can report.
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; an ordinary process may raise it again up to the hard limit.
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(qlx::designer::SaveCrossStyleSheet(sheet), Exception);
  // Lifted before anything else is written. The check above is an EXPECT, so this line is reached
  // even when it fails.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(qlx::test::ReadFile(file), before);
}

} // namespace
