// Running a report: the order of the host's and the script's events, script
// errors, the engine's guards, the snapshot of a run, showing the prepared
// pages, the designer and progress, through small implementations of the
// engine, prepared-page, preview and designer interfaces.
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "report/data/model_globals.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/memo_view.h"
#include "report/objects/report_page.h"
#include "run_machinery_support.h"
#include "script/script.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using qlx::test::RunLog;
using qlx::test::ScratchDir;
using qlx::test::TLogDesigner;
using qlx::test::TLogEngine;
using qlx::test::TLogPreview;
using qlx::test::TLogPreviewForm;
using qlx::test::TRunMachinery;

// The main block sets Log back to "main;" and the handlers only append to it, so after a run the
// string is a record of the order of calls. Before writes "?;" when Sender is not Band1, so a
// wrong argument shows up in the record too. BandClick answers through its var parameter Modified.
const char kEventScript[] = "var Log: String;\n"
                            "procedure Before(Sender: Variant);\n"
                            "begin if Sender = Band1 then Log := Log + 'before Band1;' else Log := Log + '?;' end;\n"
                            "procedure After(Sender: Variant);\nbegin Log := Log + 'after;' end;\n"
                            "procedure BandClick(Sender: Variant; Button, Shift: Integer; var Modified: Boolean);\n"
                            "begin Log := Log + Format('click %d %d;', [Button, Shift]); Modified := True end;\n"
                            "begin Log := 'main;' end.";

// A report with one page and band "Band1"; the engine's build runs onBuild.
// The template stays as the run left it (no snapshot), so the objects stay too.
class ReportRun : public ::testing::Test {
protected:
  ReportRun() {
    report.EngineOptions().SetNewSilentMode(simSilent);
    report.EngineOptions().SetDestroyForms(false);
    // The fixture never deletes the page or the band. They are built under the report and the
    // page, and the plain pointers hold only while the template's objects stay in place.
    page = new TqlxReportPage(&report);
    page->SetName("Page1");
    band = new TqlxMasterData(page);
    band->SetName("Band1");
  }
  // The cast is unchecked, so it relies on the report's engine really being a TLogEngine.
  TLogEngine &Engine() { return static_cast<TLogEngine &>(*report.Engine()); }
  void SetScript(const char *text) { report.ScriptText()->SetText(text); }

  // Members are built in this order and destroyed in reverse, so the headless UI and the machinery
  // exist before the report and outlive it.
  TScopedHeadlessUI ui;
  TRunMachinery machinery;
  TqlxReport report;
  TqlxReportPage *page;
  TqlxMasterData *band;
};

TEST_F(ReportRun, HostAndScriptEventsRunInOrderWithTheirArguments) {
  SetScript(kEventScript);
  band->SetOnBeforePrint("Before");
  band->SetOnAfterPrint("After");
  band->SetOnPreviewClick("BandClick");
  report.OnBeginDoc = [](TqlxReport *) { RunLog() << "OnBeginDoc"; };
  report.OnAfterScriptCompile = [](TqlxReport *) { RunLog() << "OnAfterScriptCompile"; };
  report.OnEndDoc = [](TqlxReport *) { RunLog() << "OnEndDoc"; };
  report.OnBeforePrint = [](TqlxComponent *object) { RunLog() << "host before " + object->Name(); };
  report.OnAfterPrint = [](TqlxComponent *object) { RunLog() << "host after " + object->Name(); };
  // ShowBand brings on the before-print event itself, while the after-print event has to be fired
  // here by hand. That is why "host before Band1" is logged with no call for it in this lambda.
  Engine().onBuild = [this](TLogEngine &engine) {
    engine.ShowBand(band);
    report.FireAfterPrint(band);
  };

  ASSERT_TRUE(report.Prepare()) << report.Errors().Text().toStdString();
  EXPECT_EQ(RunLog(), (QStringList{"OnBeginDoc", "OnAfterScriptCompile", "BuildReport", "ShowBand Band1",
                                   "host before Band1", "host after Band1", "OnEndDoc"}));
  EXPECT_EQ(VarToStr(report.Calc("Log")), "main;before Band1;after;");

  // The report is not building now, so the script's handler must stay silent and Log must keep its
  // value.
  report.FireBeforePrint(band);
  EXPECT_EQ(VarToStr(report.Calc("Log")), "main;before Band1;after;") << "no script event outside a build";

  bool modified = false;
  QStringList clicks;
  // The flag arrives here already true because the script's BandClick ran first and set it. That
  // is the last 1 in "Band1 1 4 1".
  report.OnClickObject = [&](TqlxComponent *view, int button, int shift, bool &flag) {
    clicks << QString("%1 %2 %3 %4").arg(view->Name()).arg(button).arg(shift).arg(flag);
  };
  report.FirePreviewClick(band, 1, 4, modified, false);
  EXPECT_TRUE(modified);
  EXPECT_EQ(clicks, QStringList{"Band1 1 4 1"});
  EXPECT_EQ(VarToStr(report.Calc("Log")), "main;before Band1;after;click 1 4;");
}

TEST_F(ReportRun, ScriptErrorsEndTheBuildWithTheirLine) {
  struct TCase {
    const char *script;
    const char *line; // the start of the error line
    // Tells whether the run got as far as the engine: a script that does not compile stops before
    // BuildReport, while an exception in an event handler comes from inside the build.
    bool built;
  } cases[] = {
      {"begin x := end.", "Script error at 1:", false},
      {"procedure Before(Sender: Variant);\nbegin RaiseException('no paper') end;\nbegin end.", "no paper", true},
  };
  band->SetOnBeforePrint("Before");
  Engine().onBuild = [this](TLogEngine &engine) { engine.ShowBand(band); };
  for (const TCase &c : cases) {
    RunLog().clear();
    SetScript(c.script);
    EXPECT_FALSE(report.Prepare());
    // One error in each round also shows that the errors of the previous round do not pile up.
    ASSERT_EQ(report.Errors().Count(), 1) << c.script;
    EXPECT_TRUE(report.Errors().Strings(0).contains(c.line)) << report.Errors().Text().toStdString();
    EXPECT_EQ(RunLog().contains("BuildReport"), c.built) << c.script;
  }
  // The script and the build callback of the last case are still set, so this run fails in the
  // same way and only the way of reporting differs.
  report.EngineOptions().SetNewSilentMode(simMessageBoxes);
  EXPECT_FALSE(report.Prepare());
  ASSERT_FALSE(ui->messages.empty());
  EXPECT_TRUE(ui->messages.back().text.startsWith("The following error(s) have occured:\r\n"));
}

// The user's cancel (the preview's, or the progress window's in the old
// style) reaches a script that would count for seconds, in an event handler or
// in the main block: its loop lets the window take the cancel, which ends it.
TEST_F(ReportRun, TheUsersCancelStopsAScriptThatLoopsLong) {
  // The same number is written out in the scripts below, so change them together. A final n under
  // it proves that the loop was cut short.
  constexpr int kRounds = 100000000;
  struct TCase {
    const char *script;
    bool fromProgressWindow;
  } cases[] = {
      {"var n: Integer;\nprocedure Before(Sender: Variant);\nbegin while n < 100000000 do n := n + 1 end;\n"
       "begin n := 0 end.",
       false},
      {"var n: Integer;\nbegin n := 0; repeat n := n + 1 until n >= 100000000 end.", false},
      {"var n: Integer;\nprocedure Before(Sender: Variant);\nbegin for n := 1 to 100000000 do ; end;\n"
       "begin n := 0 end.",
       true},
  };
  band->SetOnBeforePrint("Before");
  report.SetShowProgress(true);
  // The progress calls around the band are made for the window case, which needs a progress view
  // whose cancel can be pressed while the handler loops.
  Engine().onBuild = [this](TLogEngine &engine) {
    report.BeginProgress(pkBuilding);
    engine.ShowBand(band);
    report.EndProgress(pkBuilding);
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.script);
    SetScript(c.script);
    report.SetOldStyleProgress(c.fromProgressWindow);
    ui->onProcessMessages = [&] {
      // The cancel waits until n has left 0, which means the loop is running. A cancel sent
      // earlier could end the run before the loop and leave n at 0, and the check for n above 0
      // would fail.
      if (report.Script().ValueOf("n").ToInt() == 0)
        return;
      if (!c.fromProgressWindow)
        report.SetTerminated(true);
      else if (!ui->progressViews.empty())
        ui->progressViews.back()->PressCancel();
    };
    report.Prepare();
    // The callback refers to locals of this test and to the current case, so it must not stay set
    // after the run.
    ui->onProcessMessages = nullptr;
    EXPECT_TRUE(report.Terminated());
    const int n = report.Script().ValueOf("n").ToInt();
    EXPECT_GT(n, 0);
    EXPECT_LT(n, kRounds);
  }
}

TEST_F(ReportRun, EngineOperationsNeedABuildAndABandCannotShowItselfAgain) {
  EXPECT_THROW(Engine().ShowBand(band), EInvalidOperation);
  EXPECT_THROW(Engine().NewPage(), EInvalidOperation);
  EXPECT_THROW(Engine().NewColumn(), EInvalidOperation);
  EXPECT_TRUE(RunLog().isEmpty()) << "nothing reached the pages";

  // The band's own event asks for the band again, as a script could.
  report.OnBeforePrint = [this](TqlxComponent *object) { Engine().ShowBand(object); };
  // Inside a build NewPage is accepted. ShowBand then fires OnBeforePrint, whose handler asks for
  // the same band while it is still being shown; the second call throws, and the run turns that
  // into a failed Prepare with an error text.
  Engine().onBuild = [this](TLogEngine &engine) {
    engine.NewPage();
    engine.ShowBand(band);
  };
  EXPECT_FALSE(report.Prepare());
  // The refused inner call is turned down before it is logged, so only the outer one counts.
  EXPECT_EQ(RunLog().count("ShowBand Band1"), 1);
  EXPECT_TRUE(report.Errors().Text().contains("\"Band1\" is already being shown")) << report.Errors().Text().toStdString();
}

TEST_F(ReportRun, TheRunSnapshotBringsTheTemplateBackAndKeepsAPasswordOutOfFiles) {
  ScratchDir dir;
  // Turns on the snapshot that the fixture switched off. With the file cache on and the scratch
  // folder as temp folder, a snapshot written to disk can be counted there.
  report.EngineOptions().SetDestroyForms(true);
  report.EngineOptions().SetUseFileCache(true);
  report.EngineOptions().SetTempDir(dir.Path());
  struct TCase {
    const char *password;
    bool fails;
    int filesDuringBuild;
  } cases[] = {{"", false, 1}, {"", true, 1}, {"secret", false, 0}, {"secret", true, 0}};
  for (const TCase &c : cases) {
    report.ReportOptions()->SetPassword(c.password);
    // Starts at -1 so that a build that never ran is not mistaken for one that found no files.
    int filesDuringBuild = -1;
    Engine().onBuild = [&](TLogEngine &) {
      filesDuringBuild = int(QDir(dir.Path()).entryList(QDir::Files).size());
      (new TqlxMemoView(page))->SetName("RunTimeMemo");
      // The failure comes after the memo was added, so the failed run has a change to undo as
      // well.
      if (c.fails)
        throw Exception("out of paper");
    };
    EXPECT_EQ(report.Prepare(), !c.fails);
    EXPECT_EQ(filesDuringBuild, c.filesDuringBuild) << c.password;
    EXPECT_TRUE(QDir(dir.Path()).entryList(QDir::Files).isEmpty()) << "the snapshot file is always removed";
    EXPECT_EQ(report.FindObject("RunTimeMemo"), nullptr) << "the template is as before the run";
    // The old pointers may not survive the template's return, so both objects are looked up again
    // by name. The next round's build callback adds its memo to this page.
    band = dynamic_cast<TqlxMasterData *>(report.FindObject("Band1"));
    page = dynamic_cast<TqlxReportPage *>(report.FindObject("Page1"));
    ASSERT_NE(band, nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(report.ReportOptions()->Password(), c.password);
    EXPECT_EQ(report.Errors().Text().contains("out of paper"), c.fails);
  }
}

// A server's message spans lines (the statement and a caret under the fault);
// bringing the template back must not cut it into lines sorted apart.
TEST_F(ReportRun, TheRunSnapshotKeepsAnErrorOfManyLinesWhole) {
  report.EngineOptions().SetDestroyForms(true);
  const QString message = "ERROR:  syntax error at or near \"selec\"\nLINE 1: selec * from t\n        ^";
  Engine().onBuild = [&](TLogEngine &) { throw Exception(message); };
  EXPECT_FALSE(report.Prepare());
  ASSERT_EQ(report.Errors().Count(), 1) << report.Errors().Text().toStdString();
  // The comparison is exact, so the line breaks and the eight spaces that put the caret under
  // "selec" must survive too.
  EXPECT_EQ(report.Errors().Strings(0), message);
}

TEST_F(ReportRun, ShowReportBuildsFromTheTimerOnceThePreviewShows) {
  report.PreviewOptions()->SetModal(false);
  report.ShowReport();
  EXPECT_TRUE(report.TimerActive());
  // ShowReport has returned with the window shown and no "BuildReport" logged yet; the build waits
  // for the timer.
  EXPECT_EQ(RunLog(), (QStringList{"Clear", "Init", "Show mdi=0"}));
  ASSERT_NE(report.PreviewForm(), nullptr);
  EXPECT_EQ(report.Preview(), report.PreviewForm()->Preview()) << "the window's control shows the build";
  QElapsedTimer clock;
  clock.start();
  // The timer fires only while events are processed. The limit of 5000 ms makes a timer that never
  // finishes fail the test instead of hanging it.
  while (report.TimerActive() && clock.elapsed() < 5000) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  EXPECT_EQ(RunLog().last(), "BuildReport");
  TLogPreviewForm::Shown().reset();
  EXPECT_EQ(report.PreviewForm(), nullptr) << "a closed window is forgotten";
  EXPECT_EQ(report.Preview(), nullptr) << "and so is its control";

  RunLog().clear();
  // In the old style the order is reversed: the build runs inside the call, before the window is
  // made, and the modal window is freed before the call returns.
  report.SetOldStyleProgress(true);
  report.PreviewOptions()->SetModal(true);
  report.ShowReport(false);
  EXPECT_EQ(RunLog(), (QStringList{"BuildReport", "Init", "ShowModal", "preview window freed"}));

  TLogPreview control(nullptr);
  report.SetPreview(&control);
  RunLog().clear();
  // With a control attached no window is made; the control only takes over the report.
  report.ShowPrepared();
  EXPECT_EQ(RunLog(), (QStringList{"AttachReport"}));
  EXPECT_EQ(control.Report(), &report);
  // The control is a local and is destroyed before the fixture's report, so it is detached first.
  // Detaching clears the link on both sides.
  report.SetPreview(nullptr);
  EXPECT_EQ(control.Report(), nullptr);

  // Without a window class ShowReport must throw and leave no timer running that would start a
  // build later.
  SetPreviewFormClass(nullptr);
  report.SetOldStyleProgress(false);
  EXPECT_THROW(report.ShowReport(), EInvalidOperation);
  EXPECT_FALSE(report.TimerActive());
}

TEST_F(ReportRun, TheDesignerOpensOnceAndGivesItsModifiedFlagBack) {
  TLogDesigner::modifyOnShow = true;
  report.OpenDesigner();
  EXPECT_EQ(RunLog(), (QStringList{"QueueStartupScreen", "designer ShowModal prepared=0", "designer freed"}));
  EXPECT_TRUE(report.Modified());
  EXPECT_EQ(report.Designer(), nullptr);

  // This call returns with the designer still open, unlike the first one, which had freed it by
  // then.
  report.OpenDesigner(false, true);
  ASSERT_NE(report.Designer(), nullptr);
  RunLog().clear();
  report.OpenDesigner();
  EXPECT_FALSE(report.EditPreparedPage());
  EXPECT_TRUE(RunLog().isEmpty()) << "one designer at a time";
  TLogDesigner::Shown().reset();
  EXPECT_EQ(report.Designer(), nullptr);

  // Clears the flag left by the first designer, so it cannot carry over into this call.
  report.SetModified(false);
  EXPECT_TRUE(report.EditPreparedPage());
  EXPECT_TRUE(RunLog().contains("designer ShowModal prepared=1"));

  // Without a designer class the call does nothing, where ShowReport without a preview class
  // throws.
  SetDesignerFormClass(nullptr);
  RunLog().clear();
  report.OpenDesigner();
  EXPECT_TRUE(RunLog().isEmpty());
}

TEST_F(ReportRun, ProgressGoesToTheHostTheWindowAndThePreview) {
  QStringList host;
  report.OnProgress = [&](TqlxReport *, int kind, int page) { host << QString("%1:%2").arg(kind).arg(page); };
  TLogPreview control(nullptr);
  report.SetPreview(&control);
  // Drops anything logged so far, so the list compared below holds progress entries only.
  RunLog().clear();

  report.BeginProgress(pkExporting);
  report.StepProgress(pkExporting, 3);
  ASSERT_EQ(ui->progressViews.size(), 1u);
  EXPECT_EQ(ui->progressViews[0]->message, "Exporting page 3");
  ui->progressViews[0]->PressCancel();
  // The cancel has been pressed by now, yet the host still hears of this step, as "1:4". The
  // report is terminated afterwards.
  report.StepProgress(pkExporting, 4);
  EXPECT_TRUE(report.Terminated());
  report.EndProgress(pkExporting);
  // The view's entry stays in the list after the window is gone, so it can still be asked here.
  EXPECT_TRUE(ui->progressViews[0]->destroyed);

  report.BeginProgress(pkBuilding);
  report.StepProgress(pkBuilding, 2);
  report.EndProgress(pkBuilding);
  EXPECT_EQ(ui->progressViews.size(), 1u) << "a build shows its progress in the preview";
  // The export left no entries in the preview. For the step of page 2 the preview is given 1,
  // while the host gets the page number itself, as "0:2".
  EXPECT_EQ(RunLog(), (QStringList{"ProgressStart 0 0", "ProgressStep 0 1", "ProgressStop 0 0"}));
  EXPECT_EQ(host, (QStringList{"1:3", "1:4", "0:2"}));

  report.EngineOptions().SetThreadSafeMode(true);
  report.BeginProgress(pkPrinting);
  report.StepProgress(pkPrinting, 1);
  // The count is still 3 from the steps above, so the printing step did not reach the host.
  EXPECT_EQ(host.size(), 3) << "nothing in thread-safe mode";
  report.SetPreview(nullptr);
}

} // namespace
