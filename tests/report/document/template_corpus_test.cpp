// The corpus of hand-written templates (one per object family, inheritance,
// compressed, encrypted, national characters, comma decimals): each loads
// without error lines, saves and reloads to identical XML; truncated copies
// fail cleanly; what we write passes gzip and xmllint; and the qx-report driver
// loads, reports and resaves them.
#include "report/components/model_test_classes.h"
#include "platform/forms/ui_services.h"
#include "platform/graphics/picture.h"
#include "platform/rtl/string_lists.h"
#include "report/data/report_options.h"
#include "report/document/compressor.h"
#include "report/document/crypter.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/dot_matrix_page.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"
#include "report/objects/subreport.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

using qlx::test::HaveTool;
using qlx::test::ReadFile;
using qlx::test::RunTool;
using qlx::test::ScratchDir;
using qlx::test::ToolResult;
using qlx::test::WriteFile;

// Loads each template of the corpus, checks a few properties, and saves and reloads it until the
// written XML can be compared byte for byte; further tests cut the files short, hand the output to
// gzip and xmllint, and run the qx-report driver. Each row names a file, the password that opens
// it (null for none) and a check that runs both on the original and on its saved copy. The
// TemplateCorpus fixture copies the templates to a scratch folder and makes the gzip and crypt
// classes current, so LoadFile can open packed and encrypted files.
struct CorpusFixture {
  const char *file;
  const char *password;
  std::function<void(TqlxReport &)> check;
};

// A missing object and one of another type both come back as null after a recorded failure. The
// failure doesn't stop the test, so a caller that uses the result must test it for null first.
template <typename T> T *Find(TqlxReport &report, const char *name) {
  auto *object = dynamic_cast<T *>(report.FindObject(name));
  EXPECT_NE(object, nullptr) << name;
  return object;
}

// Built on the first call and then shared by the tests that loop over it, so a check must keep no
// state between reports.
const std::vector<CorpusFixture> &Corpus() {
  static const std::vector<CorpusFixture> corpus = {
      {"lines_shapes.qx3", nullptr,
       [](TqlxReport &r) {
         if (auto *line = Find<TqlxLineView>(r, "Line2")) {
           EXPECT_TRUE(line->ArrowEnd());
         }
         Find<TqlxComponent>(r, "Shape2");
       }},
      {"text_objects.qx3", nullptr,
       [](TqlxReport &r) {
         if (auto *title = Find<TqlxCustomMemoView>(r, "Title")) {
           // The text comes back with CR LF after each line, the last one included.
           EXPECT_EQ(title->Text(), QString::fromUtf8("Grüße aus Zürich – Ђорђе, Łódź, 東京 \r\nZweite Zeile\r\n"));
         }
         if (auto *amount = Find<TqlxCustomMemoView>(r, "Amount")) {
           EXPECT_TRUE(amount->HideZeros());
         }
         Find<TqlxSysMemoView>(r, "PageNo");
       }},
      {"dot_matrix.qx3", nullptr,
       [](TqlxReport &r) {
         EXPECT_TRUE(r.DotMatrixReport());
         Find<TqlxDMPPage>(r, "Page1");
         Find<TqlxDMPMemoView>(r, "DMPMemo1");
         if (auto *command = Find<TqlxDMPCommand>(r, "DMPCommand1")) {
           // The command stays in its written form; the # codes are not turned into characters on
           // load.
           EXPECT_EQ(command->Command(), "#27#69");
         }
       }},
      {"bands.qx3", nullptr,
       [](TqlxReport &r) {
         auto *page = Find<TqlxReportPage>(r, "Page1");
         // ASSERT_NE leaves only this lambda, not the test that called it. It is used where the
         // lines below would follow a null pointer.
         ASSERT_NE(page, nullptr);
         EXPECT_EQ(page->Orientation(), poLandscape);
         EXPECT_EQ(page->Columns(), 2);
         auto *subreport = Find<TqlxSubreport>(r, "Subreport1");
         ASSERT_NE(subreport, nullptr);
         // The reference must lead to the very page object that the report finds by name, not to a
         // copy.
         EXPECT_EQ(subreport->Page(), r.FindObject("Page2"));
         auto *title = Find<TqlxReportTitle>(r, "ReportTitle1");
         ASSERT_NE(title, nullptr);
         EXPECT_EQ(title->Child(), r.FindObject("Child1"));
         for (const char *band : {"Overlay1", "ColumnFooter1", "DataBand61", "GroupHeader1"})
           Find<TqlxBand>(r, band);
       }},
      {"pictures.qx3", nullptr,
       [](TqlxReport &r) {
         if (auto *picture = Find<TqlxPictureView>(r, "Picture1")) {
           EXPECT_EQ(picture->Picture()->Width(), 4);
         }
         if (auto *linked = Find<TqlxPictureView>(r, "Picture2")) {
           EXPECT_EQ(linked->FileLink(), "C:\\Images\\Logo.PNG");
         }
       }},
      {"inherited.qx3", nullptr,
       [](TqlxReport &r) {
         auto *line = Find<TqlxLineView>(r, "HeaderLine");
         ASSERT_NE(line, nullptr);
         // The line counts as inherited and the logo does not, so objects from the base report
         // stay apart from those the template adds.
         EXPECT_TRUE(line->IsAncestor());
         EXPECT_EQ(line->Top(), 48);
         auto *logo = Find<TqlxComponent>(r, "Logo");
         ASSERT_NE(logo, nullptr);
         EXPECT_FALSE(logo->IsAncestor());
         Find<TqlxPageFooter>(r, "PageFooter1");
       }},
      {"compressed.qx3", nullptr,
       [](TqlxReport &r) {
         EXPECT_EQ(r.ScriptLanguage(), "JScript");
         Find<TqlxComponent>(r, "Shape1");
       }},
      {"encrypted.qx3", "Tajna", [](TqlxReport &r) { Find<TqlxComponent>(r, "Secret1"); }},
      {"national.qx3", nullptr,
       [](TqlxReport &r) {
         EXPECT_EQ(r.ReportOptions()->Author(), QString::fromUtf8("Jürgen Größe"));
         EXPECT_EQ(r.ReportOptions()->Description()->Strings(0), QString::fromUtf8("Übersicht der Aufträge – Café €"));
         EXPECT_EQ(r.ScriptText()->Strings(1), QString::fromUtf8("  // Grüße, ñandú"));
         if (auto *band = Find<TqlxBand>(r, "MasterData1")) {
           EXPECT_EQ(band->OutlineText(), QString::fromUtf8("Straße"));
         }
       }},
      {"comma_decimals.qx3", nullptr,
       [](TqlxReport &r) {
         auto *page = Find<TqlxReportPage>(r, "Page1");
         ASSERT_NE(page, nullptr);
         // These values have fractions, so a read that stopped at the decimal mark would give 210,
         // 7 or 100 and fail.
         EXPECT_DOUBLE_EQ(page->PaperWidth(), 210.5);
         EXPECT_DOUBLE_EQ(page->RightMargin(), 7.75);
         if (auto *line = Find<TqlxLineView>(r, "Line1")) {
           EXPECT_DOUBLE_EQ(line->Width(), 100.125);
         }
       }},
  };
  return corpus;
}

// The corpus copied into a scratch folder, with the layer classes of the
// program current and a headless UI that answers password questions.
class TemplateCorpus : public testing::Test {
protected:
  // The members below are initialised before this body runs, so the classes to restore have been
  // read before they are replaced.
  TemplateCorpus() {
    SetCompressorClass(&TqlxGZipCompressor::StaticClassInfo());
    SetCrypterClass(&TqlxCrypt::StaticClassInfo());
    const QDir fixtures(qlx::test::FixturePath("report/templates"));
    // Tests write next to these copies, which leaves the fixture folder unchanged. Any .qx3 file
    // there is copied, also one without a row in the corpus, such as dialog_page.qx3.
    for (const QString &name : fixtures.entryList({"*.qx3"}, QDir::Files))
      QFile::copy(fixtures.filePath(name), dir.File(name));
  }
  ~TemplateCorpus() override {
    SetCompressorClass(compressorClass_);
    SetCrypterClass(crypterClass_);
  }
  // Loads a file of the scratch folder; the password answers every question.
  void LoadFile(TqlxReport &report, const QString &fileName, const char *password) {
    // Answers left over from an earlier load are dropped first. With a null password the loop ends
    // at once and the queue stays empty, so a file that asks unexpectedly gets no password.
    ui->passwordAnswers.clear();
    for (int i = 0; password && i < 4; ++i)
      ui->passwordAnswers.emplace_back(true, password);
    report.LoadFromFile(fileName);
  }

  ScratchDir dir;
  TScopedHeadlessUI ui;
  const TClassInfo *compressorClass_ = CompressorClass();
  const TClassInfo *crypterClass_ = CrypterClass();
};

TEST_F(TemplateCorpus, EveryTemplateLoadsSavesAndReloadsToIdenticalXml) {
  for (const CorpusFixture &fixture : Corpus()) {
    SCOPED_TRACE(fixture.file);
    TqlxReport report;
    LoadFile(report, dir.File(fixture.file), fixture.password);
    // A failed load ends the whole test here, as the checks below need the loaded objects. Mere
    // error lines are recorded and the loop goes on.
    ASSERT_FALSE(report.LoadFailed()) << report.Errors().Text().toStdString();
    EXPECT_EQ(report.Errors().Count(), 0) << report.Errors().Text().toStdString();
    fixture.check(report);

    // Plain copies, so that the XML itself is compared.
    report.ReportOptions()->SetCompressed(false);
    // The reload below passes no password, so the copy must not be encrypted.
    report.ReportOptions()->SetPassword(QString());
    const QString first = dir.File(QString("first_") + fixture.file);
    report.SaveToFile(first);
    TqlxReport reloaded;
    LoadFile(reloaded, first, nullptr);
    EXPECT_EQ(reloaded.Errors().Count(), 0) << reloaded.Errors().Text().toStdString();
    // The same check on the saved copy shows that the save kept the properties it looks at. The
    // comparison of the two files then covers what the check does not ask for.
    fixture.check(reloaded);
    const QString second = dir.File(QString("second_") + fixture.file);
    reloaded.SaveToFile(second);
    // The two saves are compared with each other and not with the template, since a hand-written
    // or packed original need not have the layout of our output.
    EXPECT_EQ(ReadFile(second), ReadFile(first));
  }
}

TEST_F(TemplateCorpus, CommaSeparatorsAreWrittenAndReadBack) {
  // The separator has to be in force for the loads as well as the saves, because the written
  // numbers are read back under it.
  qlx::test::TDecimalSeparatorScope comma(',');
  TqlxReport report;
  LoadFile(report, dir.File("comma_decimals.qx3"), nullptr);
  report.SaveToFile(dir.File("comma.qx3"));
  const std::string saved = ReadFile(dir.File("comma.qx3"));
  // This is the 210.5 that the corpus check expects, now written with a comma.
  EXPECT_NE(saved.find("PaperWidth=\"210,5\""), std::string::npos) << saved;
  TqlxReport reloaded;
  LoadFile(reloaded, dir.File("comma.qx3"), nullptr);
  reloaded.SaveToFile(dir.File("comma2.qx3"));
  EXPECT_EQ(ReadFile(dir.File("comma2.qx3")), saved);
}

TEST_F(TemplateCorpus, NationalCharactersStayInTheSystemCodePage) {
  TqlxReport report;
  LoadFile(report, dir.File("national.qx3"), nullptr);
  report.SaveToFile(dir.File("out.qx3"));
  const std::string saved = ReadFile(dir.File("out.qx3"));
  // In Windows-1252 these letters take one byte each: FC, F6 and DF; in UTF-8 the first would be
  // C3 BC. The literal is split before the e because a hexadecimal escape takes every hexadecimal
  // digit that follows, and "\xDFe" would be one escape.
  EXPECT_NE(saved.find("J\xFCrgen Gr\xF6\xDF" "e"), std::string::npos) << saved;
}

TEST_F(TemplateCorpus, TruncatedTemplatesFailCleanlyAndTheReportStaysUsable) {
  for (const CorpusFixture &fixture : Corpus()) {
    SCOPED_TRACE(fixture.file);
    const std::string bytes = ReadFile(dir.File(fixture.file));
    // Cuts to nothing, to three bytes, to half and to all but the last ten bytes: a file of 1000
    // bytes is cut to 0, 3, 500 and 990. The last length is unsigned, so a template must have at
    // least ten bytes.
    for (size_t length : {size_t(0), size_t(3), bytes.size() / 2, bytes.size() - 10}) {
      SCOPED_TRACE(length);
      WriteFile(dir.File("cut.qx3"), bytes.substr(0, length));
      TqlxReport report;
      // The report already holds a good template when the cut one arrives, so the failing load
      // meets existing objects and not an empty report.
      LoadFile(report, dir.File("lines_shapes.qx3"), nullptr);
      LoadFile(report, dir.File("cut.qx3"), fixture.password);
      // Either outcome will do: depending on where the cut falls, the load may be refused as a
      // whole or leave error lines.
      EXPECT_TRUE(report.LoadFailed() || report.Errors().Count() > 0);
      // The same report object is used again. No error line of the failed load may remain, and the
      // objects must be there.
      LoadFile(report, dir.File("lines_shapes.qx3"), nullptr);
      EXPECT_EQ(report.Errors().Count(), 0) << report.Errors().Text().toStdString();
      EXPECT_NE(report.FindObject("Shape1"), nullptr);
    }
  }
}

TEST_F(TemplateCorpus, CompressedOutputPassesGzipAndPlainOutputPassesXmllint) {
  TqlxReport report;
  LoadFile(report, dir.File("lines_shapes.qx3"), nullptr);
  report.SaveToFile(dir.File("plain.qx3"));
  report.ReportOptions()->SetCompressed(true);
  report.SaveToFile(dir.File("packed.qx3"));
  // Both files are saved before the skip, so the saving itself is exercised also where the tools
  // are missing.
  if (!HaveTool("gzip") || !HaveTool("xmllint"))
    GTEST_SKIP() << "gzip or xmllint is not installed";
  // The -t option unpacks and verifies the checksum and length without writing a file.
  const ToolResult gzip = RunTool("gzip", {"-t", dir.File("packed.qx3")});
  EXPECT_EQ(gzip.exitCode, 0) << gzip.err;
  // With --noout xmllint only parses, so this proves well-formed XML and says nothing about its
  // content.
  const ToolResult xmllint = RunTool("xmllint", {"--noout", dir.File("plain.qx3")});
  EXPECT_EQ(xmllint.exitCode, 0) << xmllint.err;
}

// --- The qx-report driver -------------------------------------------------------------

ToolResult RunQxReport(const QStringList &arguments) { return RunTool(qlx::test::ReportDriverPath(), arguments); }

// The driver's exit codes in these tests: 0 when the work is done, 1 for wrong arguments, 2 when
// no template could be loaded, 4 when an expression or a dialog fails.
TEST_F(TemplateCorpus, TheDriverLoadsReportsAndResavesWithTheAskedLayers) {
  const ToolResult plain = RunQxReport({dir.File("bands.qx3"), "--resave", dir.File("copy.qx3")});
  EXPECT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_EQ(ReadFile(dir.File("copy.qx3")).substr(0, 5), "<?xml");

  // The --password option opens the source and --encrypt gives the copy a new password, so the two
  // differ on purpose.
  const ToolResult layered = RunQxReport({dir.File("encrypted.qx3"), "--password", "Tajna", "--resave",
                                          dir.File("layered.qx3"), "--compress", "--encrypt", "Novo"});
  EXPECT_EQ(layered.exitCode, 0) << layered.err;
  // The gzip mark comes first because compression is the outer layer; the encrypted data lies
  // inside it.
  EXPECT_EQ(ReadFile(dir.File("layered.qx3")).substr(0, 2), "\x1F\x8B");
  EXPECT_EQ(RunQxReport({dir.File("layered.qx3"), "--password", "Novo"}).exitCode, 0);

  const ToolResult noPassword = RunQxReport({dir.File("encrypted.qx3")});
  EXPECT_EQ(noPassword.exitCode, 2);
  EXPECT_NE(noPassword.err.find("cannot load"), std::string::npos) << noPassword.err;

  // Only the object of the unknown class is lost. The page around it loads, the class name goes to
  // standard output because of --errors, and the exit code stays 0.
  WriteFile(dir.File("unknown.qx3"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TqlxReport>"
                                     "<TqlxReportPage Name=\"Page1\"><TqlxNoSuchView Name=\"X\"/></TqlxReportPage>"
                                     "</TqlxReport>");
  const ToolResult errors = RunQxReport({dir.File("unknown.qx3"), "--errors"});
  EXPECT_EQ(errors.exitCode, 0) << "per-class errors leave a loaded template";
  EXPECT_NE(errors.out.find("TqlxNoSuchView"), std::string::npos) << errors.out;

  // The text ends inside a start tag, so the parser itself fails and not the search for a class.
  WriteFile(dir.File("broken.qx3"), "<?xml version=\"1.0\"?>\n<TqlxReport><TqlxReportPage");
  EXPECT_EQ(RunQxReport({dir.File("broken.qx3")}).exitCode, 2);
  // The first text has no root element; the other two are well-formed but their root is not a
  // report. The driver must refuse them before --resave creates the copy.
  for (const char *notATemplate : {"<?xml version=\"1.0\"?>\n", "<?xml version=\"1.0\"?>\n<TqlxMemoView Name=\"M\"/>",
                                   "<?xml version=\"1.0\"?>\n<Resources CodePage=\"1252\"/>"}) {
    WriteFile(dir.File("other.qx3"), notATemplate);
    const ToolResult other = RunQxReport({dir.File("other.qx3"), "--resave", dir.File("other_copy.qx3")});
    EXPECT_EQ(other.exitCode, 2) << notATemplate;
    EXPECT_NE(other.err.find("no report template"), std::string::npos) << other.err;
    EXPECT_FALSE(QFile::exists(dir.File("other_copy.qx3")));
  }
  EXPECT_EQ(RunQxReport({dir.File("missing.qx3")}).exitCode, 2);
  EXPECT_EQ(RunQxReport({}).exitCode, 1);
  EXPECT_EQ(RunQxReport({dir.File("bands.qx3"), "--compress"}).exitCode, 1) << "--compress needs --resave";
}

TEST_F(TemplateCorpus, TheDriverSetsVariablesAndPrintsExpressionValues) {
  // Net refers to Rate, which is set before it: 0.2 * 100 gives 20. As 0.2 is greater than 0.1,
  // IIF picks 'high', and Copy counts from 1, so three characters from the start are 'rep'. The
  // values appear one to a line in the order asked.
  const ToolResult values = RunQxReport({dir.File("bands.qx3"), "--set", "Rate=0.2", "--set", "Net=<Rate> * 100",
                                         "--calc", "Net", "--calc", "IIF(<Rate> > 0.1, 'high', 'low')", "--calc",
                                         "Copy('report', 1, 3)"});
  EXPECT_EQ(values.exitCode, 0) << values.err;
  EXPECT_EQ(values.out, "20\nhigh\nrep\n");

  // The bracket in the second expression is never closed. The first value is already printed by
  // then, and the third expression is not reached.
  const ToolResult failing = RunQxReport({dir.File("bands.qx3"), "--calc", "1", "--calc", "[a", "--calc", "2"});
  EXPECT_EQ(failing.exitCode, 4);
  EXPECT_EQ(failing.out, "1\n") << "nothing after the failing expression";
  EXPECT_NE(failing.err.find("Error in expression '[a': "), std::string::npos) << failing.err;
  EXPECT_EQ(RunQxReport({dir.File("bands.qx3"), "--set", "NoValue"}).exitCode, 1);
}

// The driver has the whole program's classes: dialog pages and their controls
// load without an error line and are answered in page order.
TEST_F(TemplateCorpus, TheDriverAnswersEveryDialogPageInPageOrder) {
  WriteFile(dir.File("two_dialogs.qx3"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TqlxReport>"
                                         "<TqlxDialogPage Name=\"Ask\"/><TqlxReportPage Name=\"Page1\"/>"
                                         "<TqlxDialogPage Name=\"Confirm\"/></TqlxReport>");
  // The answer ok gives the result 1 and cancel gives 2. Cancelling the first dialog does not keep
  // the second from being shown, and the report page between them prints nothing.
  for (const auto &[answer, result] : {std::pair{"ok", "1"}, std::pair{"cancel", "2"}}) {
    const ToolResult run = RunQxReport({dir.File("two_dialogs.qx3"), "--dialogs", answer});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string("Ask ") + result + "\nConfirm " + result + "\n");
  }
  const ToolResult controls =
      RunQxReport({dir.File("dialog_page.qx3"), "--errors", "--dialogs", "ok", "--resave", dir.File("dialog.qx3")});
  EXPECT_EQ(controls.exitCode, 0) << controls.err;
  // Error lines would go to the same output, so the exact match also proves that there are none.
  EXPECT_EQ(controls.out, "DialogPage1 1\n") << "no error line";
  EXPECT_EQ(RunQxReport({dir.File("two_dialogs.qx3"), "--dialogs", "maybe"}).exitCode, 1);
}

// A page whose close query takes its answer from the script: the driver compiles
// the script before it shows the pages, and their events run as in the designer.
TEST_F(TemplateCorpus, TheDriverRunsDialogEventsInTheCompiledScript) {
  struct TCase {
    const char *closeQuery; // the body of AskCloseQuery (Sender; var CanClose)
    int exitCode;
    const char *out, *err;
  };
  // In the first row AskShow has set Shown to True, so the page may close. OkClick would set it
  // back to False, so the answer ok must not run it before the close query. In the last row the
  // assignment has no right side; compiling fails and no page result is printed.
  const TCase cases[] = {
      {"CanClose := Shown", 0, "Ask 1\n", ""}, // AskShow ran first
      {"CanClose := False", 4, "", "refused to close"},
      {"CanClose := ", 4, "", "Script error at"},
  };
  for (const TCase &c : cases) {
    // The script is the value of an XML attribute, so a query body added to the table must not
    // contain a double quote, an ampersand or a less-than sign unescaped.
    WriteFile(dir.File("scripted_dialog.qx3"),
              std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TqlxReport ScriptText.Text=\"") +
                  "var Shown: Boolean; procedure AskShow(Sender: Variant); begin Shown := True end; "
                  "procedure AskCloseQuery(Sender: Variant; var CanClose: Boolean); begin " +
                  c.closeQuery +
                  " end; procedure OkClick(Sender: Variant); begin Shown := False end; begin end.\">"
                  "<TqlxDialogPage Name=\"Ask\" OnShow=\"AskShow\" OnCloseQuery=\"AskCloseQuery\">"
                  "<TqlxButtonControl Name=\"OkButton\" ModalResult=\"1\" OnClick=\"OkClick\"/>"
                  "</TqlxDialogPage></TqlxReport>");
    const ToolResult run = RunQxReport({dir.File("scripted_dialog.qx3"), "--dialogs", "ok"});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.closeQuery << ": " << run.err;
    EXPECT_EQ(run.out, c.out) << c.closeQuery;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

} // namespace
