// The corpus through the report test driver: qx-report builds each template
// into the prepared-page store and dumps it; the texts on every page equal
// those the engine stored in the tests' recording store, and a template the
// engine refuses exits with its error lines.
#include "engine_fixture.h"

#include "support/test_support.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <cctype>

namespace {

using qlx::test::EngineTest;
using qlx::test::RunTool;

QString Normalised(QString text) { return text.replace("\r\n", "\n").trimmed(); }

// The non-empty texts of every page of a dump.
std::vector<QStringList> DumpTexts(const std::string &dump) {
  static const QRegularExpression quoted(R"re("((?:[^"\\]|\\.)*)"$)re");
  std::vector<QStringList> pages;
  for (const QString &line : QString::fromStdString(dump).split('\n')) {
    if (line.startsWith("page ")) {
      pages.emplace_back();
      continue;
    }
    const QRegularExpressionMatch match = quoted.match(line);
    if (!match.hasMatch() || pages.empty())
      continue;
    QString text = match.captured(1);
    text.replace("\\n", "\n").replace("\\\"", "\"").replace("\\\\", "\\");
    if (!Normalised(text).isEmpty())
      pages.back() << Normalised(text);
  }
  return pages;
}

class DriverCorpus : public EngineTest {};

TEST_F(DriverCorpus, TheStoreHoldsWhatTheEngineWrote) {
  for (const char *fixture :
       {"paging.qx3", "columns.qx3", "band_columns.qx3", "keep.qx3", "subreports.qx3", "same_position.qx3", "split.qx3",
        "stretch_shift.qx3", "loose_objects.qx3", "cross.qx3"}) {
    Load(fixture);
    ASSERT_TRUE(Prepare()) << fixture << ": " << Errors().toStdString();
    std::vector<QStringList> expected;
    for (int page = 0; page < Pages().PageCount(); ++page) {
      QStringList texts;
      for (const QString &text : Pages().Texts(page))
        if (!Normalised(text).isEmpty())
          texts << Normalised(text);
      expected.push_back(texts);
    }
    const auto result = RunTool(qlx::test::ReportDriverPath(), {qlx::test::FixturePath(QString("engine/") + fixture), "--dump"});
    ASSERT_EQ(result.exitCode, 0) << fixture << ": " << result.err;
    EXPECT_EQ(DumpTexts(result.out), expected) << fixture;
  }
}

TEST_F(DriverCorpus, ATemplateTheEngineRefusesExitsWithItsErrorLines) {
  const auto result =
      RunTool(qlx::test::ReportDriverPath(), {qlx::test::FixturePath("engine/tree_group_footer_alone.qx3"), "--dump"});
  EXPECT_EQ(result.exitCode, 6);
  EXPECT_NE(result.err.find("No group header for GroupFooter1"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
}

TEST_F(DriverCorpus, ADatabaseThatDoesNotConnectExitsWithItsMessage) {
  qlx::test::ScratchDir dir;
  const QString missing = dir.File("missing.db");
  qlx::test::WriteFile(dir.File("db.qx3"),
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TqlxReport>\r\n"
                       "  <TqlxDataPage Name=\"Data\" Height=\"1000\" Width=\"1000\">\r\n"
                       "    <TqlxADODatabase Name=\"ADODatabase1\" DatabaseName=\"Provider=SQLite;Data Source=" +
                           missing.toStdString() +
                           "\" Connected=\"True\"/>\r\n  </TqlxDataPage>\r\n</TqlxReport>\r\n");
  const auto result = RunTool(qlx::test::ReportDriverPath(), {dir.File("db.qx3"), "--calc", "1"});
  EXPECT_EQ(result.exitCode, 4);
  EXPECT_NE(result.err.find("Cannot open the SQLite database"), std::string::npos) << result.err;
  EXPECT_FALSE(QFile::exists(missing));
}

// The dump shows a text object's text as printed, not narrowed to one code page.
TEST_F(DriverCorpus, TextsKeepEveryScript) {
  const auto result =
      RunTool(qlx::test::ReportDriverPath(), {qlx::test::FixturePath("report/templates/text_objects.qx3"), "--dump"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("\"Grüße aus Zürich – Ђорђе, Łódź, 東京 \\nZweite Zeile"), std::string::npos) << result.out;
}

// Under an X server, as a person does it: the dialog page of a previewed
// template is shown before the build; Enter takes its default OK, and the name
// in its edit reaches the report. Escape then closes the preview.
TEST(ReportDriverPreview, UnderXAPersonAnswersTheDialogPagesOfTheBuild) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") || !qlx::test::HaveTool("xdotool"))
    GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  qputenv("QT_QPA_PLATFORM", "xcb");
  // The person gives up after a while and keeps none of the test's output open.
  QProcess::startDetached("sh", {"-c", "exec >/dev/null 2>&1 </dev/null; "
                                       "timeout 30 xdotool search --sync --name 'Driver asks' windowfocus --sync key Return; "
                                       "timeout 30 xdotool search --sync --name Preview windowfocus --sync key Escape"});
  const auto result = RunTool(qlx::test::ReportDriverPath(),
                              {qlx::test::FixturePath("engine/dialog_asks.qx3"), "--dump", "--preview"}, {}, 60000);
  qputenv("QT_QPA_PLATFORM", platform);
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("\"Name Smith\\n\""), std::string::npos) << result.out;
}

// Whether text names option as a whole word ("--dump" is not named by "--dump-data").
bool NamesOption(const std::string &text, const std::string &option) {
  for (std::size_t at = text.find(option); at != std::string::npos; at = text.find(option, at + 1)) {
    const std::size_t end = at + option.size();
    if (end == text.size() || !(std::isalpha(static_cast<unsigned char>(text[end])) || text[end] == '-'))
      return true;
  }
  return false;
}

// A person learns the driver from what it prints when called wrongly, so every
// option it takes is named there.
TEST(ReportDriverUsage, NamesEveryOptionTheDriverTakes) {
  const auto result = RunTool(qlx::test::ReportDriverPath(), {});
  EXPECT_EQ(result.exitCode, 1);
  for (const char *option :
       {"--password", "--resave", "--compress", "--encrypt", "--errors", "--set", "--calc", "--dialogs", "--data",
        "--sort", "--connection", "--scan", "--file-cache", "--prepared", "--dump", "--load-prepared", "--export",
        "--option", "--export-threads", "--dump-data", "--preview", "--design"})
    EXPECT_TRUE(NamesOption(result.err, option)) << option << " in\n" << result.err;
}

} // namespace
