// Report options: defaults, copy and reset rules, the password check and the
// connection lookup; and how a report's errors are reported.
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/settings_store.h"
#include "report/components/xml_serializer.h"
#include "report/data/report_errors.h"
#include "report/objects/run_report_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using qlx::test::ScratchDir;
using qlx::test::TRunReport;

namespace {

TEST(ReportOptions, Defaults) {
  TqlxEngineOptions engine;
  EXPECT_TRUE(engine.ConvertNulls());
  EXPECT_EQ(engine.MaxMemSize(), 10);
  EXPECT_TRUE(engine.PrintIfEmpty());
  EXPECT_EQ(engine.NewSilentMode(), simMessageBoxes);
  EXPECT_TRUE(engine.DestroyForms());
  EXPECT_TRUE(engine.AllDataSetsVisible());
  TqlxPreviewOptions preview;
  // 4095 has the twelve lowest bits set, so each of those buttons is on.
  EXPECT_EQ(preview.Buttons().Mask(), 4095u);
  EXPECT_EQ(preview.OutlineWidth(), 120);
  EXPECT_EQ(preview.PagesInCache(), 50);
  EXPECT_EQ(preview.Zoom(), 1.0);
  TqlxPrintOptions print;
  EXPECT_EQ(print.Printer(), "Default");
  EXPECT_EQ(print.Copies(), 1);
  EXPECT_TRUE(print.Collate());
  EXPECT_TRUE(print.ShowDialog());
  TqlxReportOptions report;
  EXPECT_GT(report.CreateDate(), 0);
  // New options take one moment for both dates, so an unchanged report shows no later change.
  EXPECT_EQ(report.CreateDate(), report.LastChange());
}

// SilentMode holds no state of its own: it is true exactly while NewSilentMode is simSilent.
// Setting it to false selects message boxes, even when simReThrow was in force and SilentMode was
// already false.
TEST(ReportOptions, SilentModeFollowsNewSilentMode) {
  TqlxEngineOptions engine;
  engine.SetSilentMode(true);
  EXPECT_EQ(engine.NewSilentMode(), simSilent);
  engine.SetNewSilentMode(simReThrow);
  EXPECT_FALSE(engine.SilentMode());
  engine.SetSilentMode(false);
  EXPECT_EQ(engine.NewSilentMode(), simMessageBoxes);
}

TEST(ReportOptions, AssignAndClearRules) {
  TqlxEngineOptions engine, engineSource;
  engineSource.SetDoublePass(true);
  engineSource.SetMaxMemSize(99);
  engineSource.SetNewSilentMode(simReThrow);
  engineSource.SetThreadSafeMode(true);
  engine.Assign(&engineSource);
  EXPECT_TRUE(engine.DoublePass());
  EXPECT_EQ(engine.MaxMemSize(), 99);
  EXPECT_EQ(engine.NewSilentMode(), simReThrow);
  EXPECT_FALSE(engine.ThreadSafeMode()) << "public flags are not copied";
  engine.Clear();
  EXPECT_FALSE(engine.DoublePass());
  EXPECT_EQ(engine.MaxMemSize(), 99) << "only ConvertNulls and DoublePass are reset";

  TqlxPrintOptions print, printSource;
  printSource.SetCopies(3);
  // This flag is left out by both Assign and Clear: the target keeps its false, and the source
  // keeps its true after being cleared.
  printSource.SetSwapPageSize(true);
  printSource.SetPrinter("Laser");
  print.Assign(&printSource);
  EXPECT_EQ(print.Copies(), 3);
  EXPECT_EQ(print.Printer(), "Laser");
  EXPECT_FALSE(print.SwapPageSize());
  printSource.Clear();
  EXPECT_EQ(printSource.Copies(), 1);
  EXPECT_EQ(printSource.Printer(), "Default");
  EXPECT_TRUE(printSource.SwapPageSize()) << "Clear keeps SwapPageSize";

  TqlxPreviewOptions preview, previewSource;
  previewSource.SetZoom(2.5);
  previewSource.SetRTLPreview(true);
  previewSource.SetOutlineWidth(7);
  preview.Assign(&previewSource);
  EXPECT_EQ(preview.Zoom(), 2.5);
  EXPECT_TRUE(preview.RTLPreview());
  // Clear is partial here too: the outline width returns to 120, but the zoom stays at the copied
  // 2.5.
  preview.Clear();
  EXPECT_EQ(preview.OutlineWidth(), 120);
  EXPECT_EQ(preview.Zoom(), 2.5);

  // Another class copies nothing.
  engine.Assign(&print);
  EXPECT_FALSE(engine.DoublePass());
}

TEST(ReportOptions, ReportOptionsCopyListsByContentAndClearEverything) {
  TqlxReportOptions options, source;
  source.SetAuthor("Ann");
  source.SetPassword("secret");
  source.SetVersionMajor("2");
  source.Description()->Add("first");
  options.Assign(&source);
  // Added after the copy to show that the two objects don't share one list; the copy must still
  // hold just the first line.
  source.Description()->Add("second");
  EXPECT_EQ(options.Author(), "Ann");
  EXPECT_EQ(options.Password(), "secret");
  EXPECT_EQ(options.VersionMajor(), "2");
  EXPECT_EQ(options.Description()->Text(), "first\r\n");
  options.Clear();
  EXPECT_TRUE(options.Author().isEmpty());
  EXPECT_TRUE(options.Password().isEmpty());
  EXPECT_EQ(options.Description()->Count(), 0);
  EXPECT_TRUE(options.VersionMajor().isEmpty());
}

TEST(ReportOptions, PasswordCheck) {
  // Replaces the user interface for the test: prompts take their replies from passwordAnswers,
  // each a confirmed flag with the typed text, and are recorded in passwordRequests.
  TScopedHeadlessUI ui;
  TRunReport report;
  // In silent mode the failure is collected in the report's error list and no message is shown.
  report.engineOptions.SetNewSilentMode(simSilent);
  TqlxReportOptions options(&report);
  EXPECT_TRUE(options.CheckPassword()) << "no password, no prompt";
  EXPECT_TRUE(ui->passwordRequests.empty());

  options.SetPassword("Pw");
  ui->passwordAnswers = {{true, "pw"}};
  EXPECT_FALSE(options.CheckPassword()) << "the comparison is exact";
  EXPECT_EQ(report.errors.Text(), "Invalid password\r\n");

  // The typed text is right, but a cancelled prompt counts as a refusal whatever it contains.
  ui->passwordAnswers = {{false, "Pw"}};
  EXPECT_FALSE(options.CheckPassword()) << "cancelled";

  ui->passwordAnswers = {{true, "Pw"}};
  EXPECT_TRUE(options.CheckPassword());
  EXPECT_EQ(options.AcceptedPassword(), "Pw");
  EXPECT_TRUE(options.CheckPassword()) << "accepted once, not asked again";
  // Only the wrong, the cancelled and the correct answer took a prompt. The check without a
  // password and the one after acceptance didn't ask.
  EXPECT_EQ(ui->passwordRequests.size(), 3u);
  // Clearing must also forget the accepted password, or it would outlive the one it was checked
  // against.
  options.Clear();
  EXPECT_TRUE(options.AcceptedPassword().isEmpty());
}

// The default mode shows the collected errors in one message under a heading. With simReThrow the
// same failure leaves CheckPassword as an exception and no second message appears.
TEST(ReportOptions, WrongPasswordIsReportedByTheSilentMode) {
  TScopedHeadlessUI ui;
  TRunReport report;
  TqlxReportOptions options(&report);
  options.SetPassword("x");
  EXPECT_FALSE(options.CheckPassword());
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "The following error(s) have occured:\r\nInvalid password\r\n");

  report.engineOptions.SetNewSilentMode(simReThrow);
  EXPECT_THROW(options.CheckPassword(), Exception);
  EXPECT_EQ(ui->messages.size(), 1u);
}

// Points the user's and the machine's settings folders into a scratch directory for as long as the
// object lives, so that the stored connections are written there.
class TScratchRegistry {
public:
  TScratchRegistry() {
    SetSettingsFolder(dir_.File("config"));
    SetMachineSettingsFolder(dir_.File("machine"));
  }
  // The folders are released in the destructor's body, which runs before dir_ is destroyed, so the
  // settings never point into a deleted directory.
  ~TScratchRegistry() {
    SetSettingsFolder(QString());
    SetMachineSettingsFolder(QString());
  }

private:
  ScratchDir dir_;
};

TEST(ReportOptions, ConnectionNameAppliesStoredConnections) {
  // Must come before the registry files below, so that they are opened in the scratch folders.
  TScratchRegistry scratch;
  TRegistryIniFile registry("\\Software\\Brennick");
  registry.WriteString("Connections", "Sales", "plain connection");
  registry.WriteString("ConnectionsFIB", "Sales", "fib connection");
  // The machine's connections apply first, so that the user's own win.
  TRegistryIniFile machine("\\Software\\Brennick", MachineRegistryFileName());
  machine.WriteString("Connections", "Sales", "machine connection");
  machine.WriteString("Connections", "Stock", "machine stock");
  TRunReport report;
  QStringList applied;
  TqlxReportOptions options(&report);
  options.SetConnectionName("Sales");
  EXPECT_EQ(options.ConnectionName(), "Sales") << "stored without a callback";
  report.onApplyConnection = [&](const QString &text) { applied << text; };
  // Setting the same name again isn't skipped as unchanged: the connections are looked up and
  // applied each time. The callback gets every match in turn, first the machine's, then the user's
  // plain one and last the one from ConnectionsFIB.
  options.SetConnectionName("Sales");
  EXPECT_EQ(applied, QStringList({"machine connection", "plain connection", "fib connection"}));
  applied.clear();
  // Stock is stored only for the machine, so a name missing from the user's sections is applied
  // once and not treated as an error.
  options.SetConnectionName("Stock");
  EXPECT_EQ(applied, QStringList({"machine stock"}));
  applied.clear();
  options.SetConnectionName("Unknown");
  options.SetConnectionName("");
  EXPECT_TRUE(applied.isEmpty());
}

// Three errors meet three modes: the first is shown as it is, without the heading the password
// check adds, the second shows nothing, and the third is raised with its own text. One message is
// therefore left at the end.
TEST(ReportErrors, HandledBySilentMode) {
  TScopedHeadlessUI ui;
  TRunReport report;
  HandleReportError(&report, "boom");
  report.engineOptions.SetNewSilentMode(simSilent);
  HandleReportError(&report, "quiet");
  report.engineOptions.SetNewSilentMode(simReThrow);
  try {
    HandleReportError(&report, "again");
    FAIL() << "simReThrow raises";
  } catch (const Exception &e) {
    EXPECT_EQ(e.Message(), "again");
  }
  ASSERT_EQ(ui->messages.size(), 1u);
  EXPECT_EQ(ui->messages[0].text, "boom");
}

} // namespace

namespace {

// A property equal to its declared default is left out, so new engine options give no text at all.
// The printer name is written even while it is still "Default".
TEST(ReportOptions, NewOptionsWriteOnlyWhatIsAlwaysStored) {
  TqlxXMLSerializer serializer;
  TqlxEngineOptions engine;
  TqlxPreviewOptions preview;
  TqlxPrintOptions print;
  EXPECT_EQ(serializer.PropsToXML(&engine), "");
  // Floats have no declared default: Zoom is always written.
  EXPECT_EQ(serializer.PropsToXML(&preview), " Buttons=\"4095\" Zoom=\"1\"");
  EXPECT_EQ(serializer.PropsToXML(&print), " Printer=\"Default\"");
  engine.SetNewSilentMode(simSilent);
  // Both properties are written because SilentMode follows NewSilentMode, and both now differ from
  // their defaults.
  EXPECT_EQ(serializer.PropsToXML(&engine), " SilentMode=\"True\" NewSilentMode=\"simSilent\"");

  TqlxEngineOptions read;
  // Attributes may be read in isolation; simReThrow arrives without a SilentMode beside it.
  serializer.XMLToProps(" DoublePass=\"True\" NewSilentMode=\"simReThrow\" MaxMemSize=\"64\"", &read);
  EXPECT_TRUE(read.DoublePass());
  EXPECT_EQ(read.NewSilentMode(), simReThrow);
  EXPECT_EQ(read.MaxMemSize(), 64);
}

} // namespace
