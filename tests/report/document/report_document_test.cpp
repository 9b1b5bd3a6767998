// The report document: clearing, the template round trip, the options a
// template may not change, the data page, the gzip and "rij" layers with the
// password, damaged templates, safe saving, inheritance through ParentReport and
// InheritFrom, and the hand-over to the run-time services.
#include "platform/forms/ui_services.h"
#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/string_lists.h"
#include "platform/rtl/windows_paths.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/data/variables.h"
#include "report/document/compressor.h"
#include "report/document/crypter.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/line_view.h"
#include "report/objects/memo_view.h"
#include "report/objects/picture_view.h"
#include "report/objects/report_page.h"
#include "report/objects/shape_view.h"
#include "report/objects/styles.h"
#include "report/objects/subreport.h"
#include "report/streams/gzip_member.h"
#include "report/text/shared_draw_text.h"
#include "report/xml/xml_document.h"
#include "report/xml/xml_exception.h"
#include "support/test_support.h"
#include "support/xml_load_error.h"

#include <QDir>
#include <map>
#include <gtest/gtest.h>

namespace {

using qlx::test::ReadFile;
using qlx::test::ScratchDir;
using qlx::test::WriteFile;

// Ends in a line feed, so it can stand in front of a root element. Used alone or before a comment,
// it is a document without a root element, which the test of report roots relies on.
const char kDocumentHeader[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Joins the pieces without escaping anything: rootAttributes has to start with a space, as "
// Version=\"1.0\"" does, because it follows the tag name directly, and attribute values must
// already be valid XML. The std::string around the tag is needed because two character arrays
// cannot be added. The closing tag is appended whatever the body holds, so an unbalanced body
// gives a malformed document on purpose.
std::string Template(const std::string &rootAttributes, const std::string &body) {
  return kDocumentHeader + std::string("<TqlxReport") + rootAttributes + ">" + body + "</TqlxReport>";
}

// Saves into memory, so a test can compare whole templates byte by byte. Equal bytes before and
// after an operation are how the tests show that a report was left unchanged.
AnsiString Saved(TqlxReport &report) {
  TMemoryStream stream;
  report.SaveToStream(stream);
  return stream.TakeBytes();
}

// Returns nothing about the outcome, so a test has to look at Errors() or LoadFailed() afterwards.
// The host callbacks in the inheritance tests use it too, and there the report itself has to
// notice that the parent failed.
void Load(TqlxReport &report, const AnsiString &bytes) {
  TMemoryStream stream(bytes);
  report.LoadFromStream(stream);
}

// A compressor whose packing fails, as a full disk would.
class TFailingCompressor : public TqlxGZipCompressor {
  QLX_CLASS_INFO(TFailingCompressor)
public:
  // Hands its own class info to the base constructor instead of letting the object pass for a
  // plain TqlxGZipCompressor.
  explicit TFailingCompressor(TComponent *owner) : TqlxGZipCompressor(owner, StaticClassInfo()) {}
  // Throws before touching the stream. The exception type matters: the test of a failed save
  // expects exactly this EWriteError to come out of SaveToFile.
  void Compress(TStream &) override { throw EWriteError("disk full"); }
};

// The layer classes current for the tests, and the headless UI that answers
// password questions and records message boxes.
class ReportDocument : public testing::Test {
protected:
  // Members are initialised before this body runs, so compressorClass_ and crypterClass_ already
  // hold the earlier classes when these calls replace them. Moving those reads into the body after
  // the calls would lose the values to restore.
  ReportDocument() {
    SetCompressorClass(&TqlxGZipCompressor::StaticClassInfo());
    SetCrypterClass(&TqlxCrypt::StaticClassInfo());
  }
  // Puts the process-wide classes back even when an ASSERT ended the test early, so a test that
  // removes the crypter or installs the failing compressor does not affect the next one.
  ~ReportDocument() override {
    SetCompressorClass(compressorClass_);
    SetCrypterClass(crypterClass_);
  }
  // A report with a page, a band and objects of several kinds.
  static void Fill(TqlxReport &report) {
    // Each object gets its parent through the constructor, and nothing here deletes it. The
    // nesting is report, Page1, MasterData1, then the line and the shape side by side in the band.
    auto *page = new TqlxReportPage(&report);
    page->SetName("Page1");
    auto *band = new TqlxMasterData(page);
    band->SetName("MasterData1");
    band->SetBounds(0, 40, 700, 30);
    auto *line = new TqlxLineView(band);
    line->SetName("Line1");
    line->SetBounds(10, 5, 100, 0);
    auto *shape = new TqlxShapeView(band);
    shape->SetName("Shape1");
    // The left edge of 120 serves as a mark: after InheritFrom renames this shape, the test
    // recognises it by that position.
    shape->SetBounds(120, 5, 40, 20);
    // Three lines with no break after the last one. The inheritance test counts on that number
    // when it looks for the parent's script from the fourth line on.
    report.ScriptText()->SetText("begin\r\n  ShowMessage('Zdravo');\r\nend.");
  }

  // Queued passwordAnswers must be set before the load that asks for them. Messages gather over a
  // whole test, so a test that compares them exactly has to clear them first.
  TScopedHeadlessUI ui;
  const TClassInfo *compressorClass_ = CompressorClass();
  const TClassInfo *crypterClass_ = CrypterClass();
};

// Gives the tests the class info by reference; its address is what SetCompressorClass takes.
const TClassInfo &FailingCompressorInfo() { return TFailingCompressor::StaticClassInfo(); }

} // namespace

// Defined outside the unnamed namespace, which C++ allows because the enclosing namespace can
// define the class's members. The static local is built on the first call and lives until the
// program ends, so a pointer to it stays valid while it is the current compressor class.
const TClassInfo &TFailingCompressor::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TFailingCompressor, TqlxGZipCompressor>("TFailingCompressor");
  return info;
}

namespace {

TEST_F(ReportDocument, ClearLeavesAnEmptyTemplate) {
  TqlxReport report;
  Fill(report);
  // Changes one more setting from its default, so that Clear has objects, a script and a flag to
  // undo.
  report.SetDotMatrixReport(true);
  report.Clear();
  EXPECT_TRUE(report.Objects().empty());
  EXPECT_EQ(report.ScriptLanguage(), "PascalScript");
  // The script after clearing is a skeleton of "begin", a blank line and "end.", not an empty
  // list.
  ASSERT_EQ(report.ScriptText()->Count(), 3);
  EXPECT_EQ(report.ScriptText()->Strings(0), "begin");
  EXPECT_EQ(report.ScriptText()->Strings(1), "");
  EXPECT_EQ(report.ScriptText()->Strings(2), "end.");
  EXPECT_FALSE(report.DotMatrixReport());
  EXPECT_EQ(report.SystemVariables().size(), 9);
  // The index counts from zero, so this is the sixth of the nine names.
  EXPECT_EQ(report.SystemVariables().at(5), "TotalPages#");
  EXPECT_EQ(report.IniFile(), "\\Software\\Brennick");
  EXPECT_EQ(report.ClassDescription(), "Report object");
}

TEST_F(ReportDocument, ATemplateRoundTripsAndNeverTakesItsVersion) {
  TqlxReport report;
  Fill(report);
  const AnsiString first = Saved(report);
  EXPECT_NE(first.find("Version=\"4.7.176\""), AnsiString::npos) << first;

  TqlxReport copy;
  Load(copy, first);
  EXPECT_EQ(copy.Errors().Count(), 0) << copy.Errors().Text().toStdString();
  EXPECT_EQ(copy.ScriptText()->Text(), report.ScriptText()->Text());
  ASSERT_NE(dynamic_cast<TqlxLineView *>(copy.FindObject("Line1")), nullptr);
  ASSERT_NE(dynamic_cast<TqlxDataPage *>(copy.Pages(0)), nullptr) << "a load adds the data page";
  // The first save cannot serve as the reference, because loading adds a data page that the filled
  // report did not have. From the second save on the content is stable, so a third report must
  // reproduce it byte for byte.
  const AnsiString second = Saved(copy);
  TqlxReport again;
  Load(again, second);
  EXPECT_EQ(Saved(again), second);

  // The template claims version 1.0, but the report goes on giving its own.
  TqlxReport old;
  Load(old, Template(" Version=\"1.0\"", ""));
  EXPECT_EQ(old.Version(), "4.7.176");
}

// Texts whose last line is empty (a memo with a blank line under its text, a
// memo of two empty lines, a script) keep every line through save and load.
TEST_F(ReportDocument, AnEmptyLastLineSurvivesSaveAndLoad) {
  // The cases are a blank line after text, nothing but two empty lines, a blank line in the
  // middle, and a single final break. Each must come back with exactly the same line breaks.
  const QString texts[] = {"total\r\n\r\n", "\r\n\r\n", "one\r\n\r\ntwo\r\n", "one\r\n"};
  TqlxReport report;
  Fill(report);
  report.ScriptText()->SetText("begin\r\nend.\r\n\r\n");
  int n = 0;
  for (const QString &text : texts) {
    auto *memo = new TqlxMemoView(report.FindObject("MasterData1"));
    // The increment comes before the name is made, so names run from Memo1 to Memo4 while the
    // array counts from zero. That is why the check below compares Memo i with texts[i - 1].
    memo->SetName(QString("Memo%1").arg(++n));
    memo->SetText(text);
  }
  TqlxReport copy;
  Load(copy, Saved(report));
  // A second round trip is made because a line lost or added at each save would show up more
  // clearly after two.
  TqlxReport again;
  Load(again, Saved(copy));
  EXPECT_EQ(again.ScriptText()->Text(), "begin\r\nend.\r\n\r\n");
  for (int i = 1; i <= n; ++i) {
    auto *memo = dynamic_cast<TqlxMemoView *>(again.FindObject(QString("Memo%1").arg(i)));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Text(), texts[i - 1]) << i;
  }
  // The text "one\r\n" is written as "one" and still reads back as "one\r\n", as the loop above
  // checked for Memo4. Only a blank last line needs its break in the file.
  EXPECT_NE(Saved(again).find("Text=\"one\""), AnsiString::npos) << "a final line break alone is left out as before";
}

// Text the system code page cannot hold (names in Cyrillic and Chinese, an
// emoji), and an "&quot;" in a script, come back from the file as written,
// wherever they stand: a string property, a string list, a variable, a
// sub-object's text.
TEST_F(ReportDocument, TextOutsideTheSystemCodePageSurvivesSaveAndLoad) {
  const QString field = QString::fromUtf8("\u0424\u0430\u043c\u0438\u043b\u0438\u044f \u6771\u4eac");
  // The script mixes real double quotes with a literal "&quot;". Both must be escaped on saving so
  // that they stay different: if the ampersand were left alone, the entity would come back as a
  // plain quote and change what the script does.
  const QString script = QString::fromUtf8("begin\r\n  ShowMessage('\u041f\u0440\u0438\u0432\u0435\u0442 \"\u4e16\u754c\" \U0001F600');\r\n"
                                           "  ShowMessage(StringReplace('\"x\"', '\"', '&quot;', [rfReplaceAll]));\r\nend.");
  TqlxReport report;
  Fill(report);
  report.ScriptText()->SetText(script);
  report.ReportOptions()->SetAuthor(field);
  auto *memo = new TqlxMemoView(report.FindObject("MasterData1"));
  memo->SetName("Memo1");
  memo->SetDataField(field);
  // Adds the characters that XML itself uses, so a mistake in escaping would show here apart from
  // any trouble with the character set.
  memo->SetHint(field + " <&>");
  memo->Highlight()->SetCondition("<Value> = '" + field + "'");
  memo->DisplayFormat()->SetFormatStr(QString::fromUtf8("%2.2n \u20bd"));
  // The variable's name and its value both carry the text, because they are two separate places
  // where characters could be lost. The value has quotes of its own that must survive too.
  report.Variables().SetVariables(field, Variant(QString("'" + field + "'")));
  const AnsiString first = Saved(report);
  // Characters that a code page cannot hold usually turn into question marks, so two in a row
  // would betray a conversion on the way to the file.
  EXPECT_EQ(first.find("??"), AnsiString::npos) << first;

  TqlxReport copy;
  Load(copy, first);
  EXPECT_EQ(copy.Errors().Count(), 0) << copy.Errors().Text().toStdString();
  EXPECT_EQ(copy.ScriptText()->Text(), report.ScriptText()->Text());
  EXPECT_EQ(copy.ReportOptions()->Author(), field);
  auto *read = dynamic_cast<TqlxMemoView *>(copy.FindObject("Memo1"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->DataField(), field);
  EXPECT_EQ(read->Hint(), field + " <&>");
  // Compared with the memo of the first report, which is still alive, so the expected condition
  // need not be spelled out again.
  EXPECT_EQ(read->Highlight()->Condition(), memo->Highlight()->Condition());
  EXPECT_EQ(read->DisplayFormat()->FormatStr(), memo->DisplayFormat()->FormatStr());
  ASSERT_EQ(copy.Variables().Count(), 1);
  EXPECT_EQ(copy.Variables().Items(0)->Name(), field);
  EXPECT_EQ(copy.Variables().Items(0)->Value().ToString(), "'" + field + "'");
  const AnsiString second = Saved(copy);
  TqlxReport again;
  Load(again, second);
  EXPECT_EQ(Saved(again), second);
}

TEST_F(ReportDocument, ATemplateCannotChangeWhereSettingsLiveButBringsItsRunOptions) {
  TqlxReport report;
  // A value set by the host before the load. The template below brings 5, and 77 must still be
  // there afterwards, which also rules out a mere reset to the default.
  report.EngineOptions().SetMaxMemSize(77);
  Load(report, Template(" IniFile=\"other.ini\" EngineOptions.MaxMemSize=\"5\" EngineOptions.DoublePass=\"True\""
                        " PreviewOptions.OutlineVisible=\"True\" ShowProgress=\"False\"",
                        ""));
  // The attributes that are not taken are passed over silently and give no error line, so such a
  // template still counts as loaded without errors.
  EXPECT_EQ(report.Errors().Count(), 0) << report.Errors().Text().toStdString();
  EXPECT_EQ(report.IniFile(), "\\Software\\Brennick");
  EXPECT_EQ(report.EngineOptions().MaxMemSize(), 77);
  EXPECT_TRUE(report.ShowProgress());
  // DoublePass and OutlineVisible belong to how the report runs and are taken, although DoublePass
  // stands beside MaxMemSize in the same options object, which is not taken.
  EXPECT_TRUE(report.EngineOptions().DoublePass());
  EXPECT_TRUE(report.PreviewOptions()->OutlineVisible());
}

TEST_F(ReportDocument, ALoadCreatesTheDataPageFirstAndMovesDataSetsOntoIt) {
  // Registered by hand so that the loader can find the class by its element name; without it the
  // elements would end in a "Cannot find class" line.
  RegisterClass(TqlxUserDataSet::StaticClassInfo());
  TqlxReport report;
  Load(report, Template("", "<TqlxReportPage Name=\"Page1\"><TqlxUserDataSet Name=\"Users\"/>"
                            "<TqlxUserDataSet Name=\"Orders\"/></TqlxReportPage>"
                            "<TqlxReportPage Name=\"Page2\"/><TqlxReportPage Name=\"Page3\"/>"));
  // Taken back before the first assertion, because a failing ASSERT leaves the test at once and
  // the class would stay registered for the tests after it.
  UnRegisterClass(TqlxUserDataSet::StaticClassInfo());
  EXPECT_EQ(report.Errors().Count(), 0) << report.Errors().Text().toStdString();
  // Three pages stand in the template and the data page makes four. It is put in front, so the
  // template's pages keep their order but move up by one index.
  ASSERT_EQ(report.PagesCount(), 4);
  auto *dataPage = dynamic_cast<TqlxDataPage *>(report.Pages(0));
  ASSERT_NE(dataPage, nullptr);
  EXPECT_EQ(dataPage->Name(), "Data");
  ASSERT_EQ(dataPage->Objects().size(), 2u);
  EXPECT_EQ(dataPage->Objects()[0]->Name(), "Users");
  EXPECT_EQ(dataPage->Objects()[0]->Left(), 60);
  EXPECT_EQ(dataPage->Objects()[0]->Top(), 20);
  // Moved data sets are laid out in a row: the first at left 60 and the second 64 further on, at
  // 124. The positions are given during the load, as the template has none for them.
  EXPECT_EQ(dataPage->Objects()[1]->Left(), 124);
  EXPECT_EQ(report.Pages(1)->Name(), "Page1");
  EXPECT_EQ(report.Pages(2)->Name(), "Page2");
  EXPECT_EQ(report.Pages(3)->Name(), "Page3");
}

TEST_F(ReportDocument, CompressedAndEncryptedTemplatesLayerGzipOutsideRij) {
  TqlxReport report;
  Fill(report);
  report.ReportOptions()->SetCompressed(true);
  report.ReportOptions()->SetPassword("Tajna");
  const AnsiString saved = Saved(report);
  // Saving must leave the plain password in the report, or the next save would protect the
  // template with something else.
  EXPECT_EQ(report.ReportOptions()->Password(), "Tajna");
  ASSERT_GE(saved.size(), 2u);
  // These two bytes are the standard signature of a gzip member, so compression is the outermost
  // layer.
  EXPECT_EQ(saved.substr(0, 2), AnsiString("\x1F\x8B"));
  TMemoryStream packed(saved);
  TqlxGZipCompressor gzip(nullptr);
  // Removes one layer by hand. The "rij" mark found inside shows that the template was encrypted
  // first and packed afterwards, so a loader has to unpack before it can ask for the password.
  ASSERT_TRUE(gzip.Decompress(packed));
  EXPECT_EQ(gzip.Stream()->ReadRemaining().substr(0, 3), "rij");

  ui->passwordAnswers = {{true, "Tajna"}};
  TqlxReport copy;
  Load(copy, saved);
  EXPECT_EQ(copy.Errors().Count(), 0) << copy.Errors().Text().toStdString();
  EXPECT_NE(copy.FindObject("Shape1"), nullptr);
  EXPECT_EQ(copy.ReportOptions()->Password(), "Tajna");

  ui->passwordAnswers = {{true, "Wrong"}};
  TqlxReport wrong;
  Load(wrong, saved);
  // The text of the error list ends in a line break, hence the trimming. The message box puts its
  // own heading before the same lines, so only its beginning is compared.
  EXPECT_EQ(wrong.Errors().Text().trimmed(), "Invalid password");
  ASSERT_FALSE(ui->messages.empty());
  EXPECT_TRUE(ui->messages.back().text.startsWith("The following error(s) have occured:"));
}

// The Password attribute inside holds "??????" for this password: a template
// saved again after opening must still open with the password typed.
TEST_F(ReportDocument, AnEncryptedTemplateKeepsThePasswordThatOpenedIt) {
  const QString password = QString::fromUtf8("Пароль");
  TqlxReport report;
  Fill(report);
  report.ReportOptions()->SetPassword(password);
  // This variable is replaced at the end of each round, so the second generation opens what a copy
  // saved, not what the first report saved.
  AnsiString saved = Saved(report);
  for (int generation = 0; generation < 2; ++generation) {
    SCOPED_TRACE(generation);
    ui->passwordAnswers = {{true, password}};
    TqlxReport copy;
    Load(copy, saved);
    ASSERT_FALSE(copy.LoadFailed()) << copy.Errors().Text().toStdString();
    EXPECT_EQ(copy.ReportOptions()->Password(), password);
    saved = Saved(copy);
  }
  // The question marks stored inside must not work as a password. Only the text that was typed
  // when the template was protected opens it.
  ui->passwordAnswers = {{true, "??????"}};
  TqlxReport wrong;
  Load(wrong, saved);
  EXPECT_TRUE(wrong.LoadFailed());
  EXPECT_EQ(wrong.Errors().Text().trimmed(), "Invalid password");
}

TEST_F(ReportDocument, AFailedDecryptionGivesAReadableLineAndKeepsTheReport) {
  TqlxReport report;
  Fill(report);
  const AnsiString before = Saved(report);
  // Carries the mark of an encrypted template but no usable content behind it. No answer is
  // queued, and the result is expected to be a decryption error rather than a question of
  // password.
  Load(report, "rij\x01\x02");
  EXPECT_EQ(report.Errors().Text().trimmed(), "Stream decrypt error");
  // Differs from a malformed document, which leaves the report cleared: here there is no document
  // to read yet, so the old objects stay. Comparing the saved bytes covers the objects, options
  // and script at once.
  EXPECT_EQ(Saved(report), before) << "the previous template stays";
}

TEST_F(ReportDocument, WithoutACrypterThePasswordIsStoredScrambled) {
  SetCrypterClass(nullptr);
  TqlxReport report;
  report.ReportOptions()->SetPassword("Tajna");
  const AnsiString saved = Saved(report);
  // The attribute is present but not in plain text, and the report in memory keeps the password
  // unscrambled. The three checks together show that the scrambling applies to the written form
  // only.
  EXPECT_EQ(saved.find("Tajna"), AnsiString::npos) << saved;
  EXPECT_NE(saved.find("ReportOptions.Password"), AnsiString::npos) << saved;
  EXPECT_EQ(report.ReportOptions()->Password(), "Tajna");

  ui->passwordAnswers = {{true, "Tajna"}};
  TqlxReport copy;
  Load(copy, saved);
  EXPECT_EQ(copy.ReportOptions()->Password(), "Tajna");
}

// The template asks for its own password when loaded, and must accept it.
TEST_F(ReportDocument, WithoutACrypterEveryPasswordSurvivesSaveAndLoad) {
  SetCrypterClass(nullptr);
  // The texts run from plain ASCII to characters that need two and four bytes in UTF-8, the last
  // of which takes a surrogate pair in a QString. A scrambling that works on single bytes or drops
  // high values would fail on one of them.
  for (const char *text : {"xyz~", "{|}", "\xC3\xBB\xC3\xBF\xC4\x80", "\xD0\x9F\xD0\xB0\xD1\x80\xD0\xBE\xD0\xBB\xD1\x8C",
                           "k\xF0\x9F\x94\x91"}) {
    const QString password = QString::fromUtf8(text);
    SCOPED_TRACE(password.toStdString());
    TqlxReport report;
    Fill(report);
    report.ReportOptions()->SetPassword(password);
    const AnsiString saved = Saved(report);

    // The answer is the password itself, so a text that does not survive scrambling would already
    // fail the load, before the comparison of the stored password.
    ui->passwordAnswers = {{true, password}};
    TqlxReport copy;
    Load(copy, saved);
    EXPECT_FALSE(copy.LoadFailed()) << copy.Errors().Text().toStdString();
    EXPECT_EQ(copy.ReportOptions()->Password(), password);
    EXPECT_NE(copy.FindObject("Shape1"), nullptr);
  }
}

TEST_F(ReportDocument, AFailedSaveKeepsTheOldFileAndThePlainPassword) {
  // Without a crypter the password goes into the document in scrambled form, so this is the case
  // in which a save broken off halfway could leave the scrambled text in the report.
  SetCrypterClass(nullptr);
  ScratchDir dir;
  const QString fileName = dir.File("report.qx3");
  WriteFile(fileName, "old content");
  TqlxReport report;
  Fill(report);
  report.ReportOptions()->SetPassword("Tajna");
  report.ReportOptions()->SetCompressed(true);
  // Installed only after the report is set to compress, and the packing comes late in the save, so
  // the failure strikes when the document has already been produced.
  SetCompressorClass(&FailingCompressorInfo());
  EXPECT_THROW(report.SaveToFile(fileName), EWriteError);
  EXPECT_EQ(report.ReportOptions()->Password(), "Tajna");
  // The old content must be intact after the exception, which means the target cannot be opened
  // for writing before the new content is complete.
  EXPECT_EQ(ReadFile(fileName), "old content");
  EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList{"report.qx3"}) << "no temporary file left";

  // The same report is saved again with a working compressor, which shows that the failure left
  // nothing behind that would stop a later save.
  SetCompressorClass(&TqlxGZipCompressor::StaticClassInfo());
  report.SaveToFile(fileName);
  ui->passwordAnswers = {{true, "Tajna"}};
  TqlxReport copy;
  EXPECT_TRUE(copy.LoadFromFile(fileName));
  EXPECT_NE(copy.FindObject("Line1"), nullptr);
  EXPECT_EQ(copy.FileName(), fileName);
}

TEST_F(ReportDocument, DamagedTemplatesGiveErrorLinesAndTheReportStaysUsable) {
  TqlxReport report;
  Fill(report);
  report.ReportOptions()->SetCompressed(true);
  const AnsiString packed = Saved(report);
  // A null line means only that some error line is expected. The XML case keeps 60 characters: 39
  // of the header, 12 of "<TqlxReport>" and the 9 of "<TqlxRepo", so it ends inside a tag name.
  // The gzip case keeps the signature and loses the second half of the data.
  struct Case {
    const char *what;
    AnsiString bytes;
    const char *line;
  } cases[] = {
      {"truncated gzip", packed.substr(0, packed.size() / 2), "Stream decompress error"},
      {"truncated XML", AnsiString(Template("", "<TqlxReportPage Name=\"Page1\">").substr(0, 60)),
       "Invalid file format"},
      {"unknown class", AnsiString(Template("", "<TqlxNoSuchView Name=\"X\"/>")), nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TqlxReport target;
    // A sound load first gives the target content, so each damaged template meets a report already
    // in use.
    Load(target, packed);
    ASSERT_EQ(target.Errors().Count(), 0);
    Load(target, c.bytes);
    ASSERT_GT(target.Errors().Count(), 0);
    if (c.line) {
      EXPECT_EQ(target.Errors().Strings(0), c.line);
    }
    // Usable: it loads and saves again.
    Load(target, packed);
    // The count has to be back at zero, so a new load drops the error lines of the one before.
    EXPECT_EQ(target.Errors().Count(), 0) << target.Errors().Text().toStdString();
    EXPECT_NE(target.FindObject("Shape1"), nullptr);
  }
}

// A template that turns out malformed after some objects leaves the report as
// every failed load does: cleared, nothing taken from the template, the fault
// as the error line.
TEST_F(ReportDocument, AMalformedTemplateLeavesNoObjectOfItsOwn) {
  // The page and the band are left open, so each case below can break the document after three
  // complete opening tags have been read.
  const std::string objects = "<TqlxReportPage Name=\"Page2\"><TqlxMasterData Name=\"Band2\">"
                              "<TqlxShapeView Name=\"Shape2\"/>";
  // The first case keeps 170 characters, which is everything up to the shape (168) and the "</"
  // that follows, so the document stops inside its closing tag. The second closes the page before
  // the band and is therefore wrongly nested.
  const std::string cases[] = {
      Template(" ReportOptions.Name=\"Changed\"", objects).substr(0, 170),
      Template(" ReportOptions.Name=\"Changed\"", objects + "</TqlxReportPage></TqlxMasterData>"),
  };
  for (const std::string &text : cases) {
    SCOPED_TRACE(text);
    // The expected line is worked out from the same text, so the test does not fix the parser's
    // wording. The assertion after it makes sure that each case really is malformed.
    const QString expected = qlx::test::DocumentLoadError(text);
    ASSERT_FALSE(expected.isEmpty());
    TqlxReport report;
    Fill(report);
    report.ReportOptions()->SetName("Earlier");
    Load(report, AnsiString(text));
    ASSERT_EQ(report.Errors().Count(), 1);
    EXPECT_EQ(report.Errors().Strings(0), expected);
    // Neither "Earlier" nor "Changed" may remain: the old options are cleared and those of the
    // broken template are not taken.
    EXPECT_EQ(report.ReportOptions()->Name(), "");
    for (const char *name : {"Page1", "Shape1", "Page2", "Band2", "Shape2"})
      EXPECT_EQ(report.FindComponent(name), nullptr) << name;
  }
}

TEST_F(ReportDocument, OnlyADocumentWithAReportRootIsATemplate) {
  struct Case {
    std::string text;
    const char *line; // nullptr: a template
  } cases[] = {
      {kDocumentHeader, "The document holds no report template: it has no root element"},
      {kDocumentHeader + std::string("<!-- nothing else -->"), "The document holds no report template: it has no root element"},
      {kDocumentHeader + std::string("<TqlxMemoView Name=\"Memo1\" Left=\"10\"/>"),
       "The document holds no report template: its root element is \"TqlxMemoView\""},
      {kDocumentHeader + std::string("<TqlxReportPage Name=\"Page1\"><TqlxShapeView Name=\"S\"/></TqlxReportPage>"),
       "The document holds no report template: its root element is \"TqlxReportPage\""},
      {kDocumentHeader + std::string("<preparedreport/>"),
       "The document holds no report template: its root element is \"preparedreport\""},
      {Template(" ScriptLanguage=\"JScript\"", ""), nullptr},
      {kDocumentHeader + std::string("<inherited ScriptLanguage=\"JScript\"/>"), nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    TqlxReport report;
    // The report is filled first, because only then can the missing Shape1 and the default script
    // language show that a refused document clears it.
    Fill(report);
    Load(report, AnsiString(c.text));
    EXPECT_EQ(report.LoadFailed(), c.line != nullptr);
    if (c.line) {
      EXPECT_EQ(report.Errors().Text().trimmed(), c.line);
      EXPECT_EQ(report.FindObject("Shape1"), nullptr) << "a failed load leaves the report cleared";
      EXPECT_EQ(report.ScriptLanguage(), "PascalScript");
    } else {
      EXPECT_EQ(report.Errors().Count(), 0) << report.Errors().Text().toStdString();
      // The last two cases have different root elements, TqlxReport and inherited, and both must
      // have their attributes read.
      EXPECT_EQ(report.ScriptLanguage(), "JScript");
    }
  }
}

TEST_F(ReportDocument, MissingFilesAreReportedAsAsked) {
  TqlxReport report;
  Fill(report);
  // By default a missing file gives only a false result, yet the report is emptied, so a caller
  // must not expect its old content back. With the second argument true the same call throws
  // instead.
  EXPECT_FALSE(report.LoadFromFile("/nonexistent/x.qx3"));
  EXPECT_TRUE(report.Objects().empty());
  EXPECT_THROW(report.LoadFromFile("/nonexistent/x.qx3", true), EFOpenError);
}

// --- Inheritance -------------------------------------------------------------------------

TEST_F(ReportDocument, AParentTemplateIsFoundFromAWindowsPathAndItsObjectsAreInherited) {
  ScratchDir dir;
  WriteFile(dir.File("Base.qx3"),
            Template(" ScriptLanguage=\"PascalScript\"",
                     "<TqlxReportPage Name=\"Page1\"><TqlxPageHeader Name=\"PageHeader1\" Height=\"40\"/>"
                     "</TqlxReportPage>"));
  // The path names a folder that does not exist here and spells the file in capitals, while the
  // file is "Base.qx3" beside the child. The parent must be found by its name alone, whatever the
  // case.
  WriteFile(dir.File("child.qx3"),
            Template(" ParentReport=\"C:\\Templates\\BASE.QX3\"",
                     "<inherited Name=\"Page1\"><inherited Name=\"PageHeader1\" Height=\"60\"/>"
                     "<TqlxMasterData Name=\"MasterData1\" Top=\"80\" Height=\"20\"/></inherited>"));
  TqlxReport report;
  ASSERT_TRUE(report.LoadFromFile(dir.File("child.qx3")));
  EXPECT_EQ(report.Errors().Count(), 0) << report.Errors().Text().toStdString();
  TqlxComponent *header = report.FindObject("PageHeader1");
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->IsAncestor());
  // The parent gives 40 and the child 60: an inherited element updates the parent's object in
  // place, which also remains marked as an ancestor's.
  EXPECT_EQ(header->Height(), 60);
  TqlxComponent *master = report.FindObject("MasterData1");
  ASSERT_NE(master, nullptr);
  EXPECT_FALSE(master->IsAncestor());
  ASSERT_NE(report.ParentReportCopy(), nullptr);

  const AnsiString saved = Saved(report);
  // A saved descendant writes the parent's objects as inherited elements, so it still depends on
  // its parent when loaded again.
  EXPECT_NE(saved.find("<inherited Name=\"PageHeader1\""), AnsiString::npos) << saved;
  EXPECT_NE(saved.find("ParentReport="), AnsiString::npos) << saved;

  // Clearing the parent turns the inherited objects into the report's own. The header pointer
  // taken earlier is still used, so the object must not be recreated.
  report.SetParentReport(QString());
  EXPECT_FALSE(header->IsAncestor());
}

// A descendant still updates its ancestor's objects by name, while an object
// that its own document names a second time is another object: renamed,
// reported, and saved so that the next load finds every name once.
TEST_F(ReportDocument, ANameRepeatedInADescendantMakesAnotherObjectAndTheAncestorsAreUpdated) {
  ScratchDir dir;
  WriteFile(dir.File("base.qx3"), Template("", "<TqlxReportPage Name=\"Page1\">"
                                               "<TqlxPageHeader Name=\"PageHeader1\" Height=\"40\"/></TqlxReportPage>"));
  WriteFile(dir.File("child.qx3"),
            Template(" ParentReport=\"base.qx3\"",
                     "<inherited Name=\"Page1\"><inherited Name=\"PageHeader1\" Height=\"60\"/>"
                     "<TqlxMasterData Name=\"MasterData1\" Top=\"80\" Height=\"20\"/></inherited>"
                     "<TqlxReportPage Name=\"Page2\"><TqlxPageHeader Name=\"PageHeader1\" Height=\"30\"/>"
                     "<TqlxMasterData Name=\"MasterData1\" Top=\"90\" Height=\"25\"/></TqlxReportPage>"));
  TqlxReport report;
  ASSERT_TRUE(report.LoadFromFile(dir.File("child.qx3")));
  ASSERT_EQ(report.Errors().Count(), 2) << report.Errors().Text().toStdString();
  // MasterData1 is reported first although the header comes first on Page2, so the order of the
  // lines does not follow the document.
  EXPECT_EQ(report.Errors().Strings(0),
            "Duplicate name MasterData1: the later object of that name is renamed MasterData2");
  EXPECT_EQ(report.Errors().Strings(1),
            "Duplicate name PageHeader1: the later object of that name is renamed PageHeader2");
  TqlxComponent *header = report.FindObject("PageHeader1");
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->IsAncestor());
  EXPECT_EQ(header->Height(), 60);
  TqlxComponent *page2 = report.FindObject("Page2");
  ASSERT_NE(page2, nullptr);
  ASSERT_EQ(page2->Objects().size(), 2u);
  EXPECT_EQ(page2->Objects()[0]->Name(), "PageHeader2");
  // The height of 30 belongs to the second header. If it had been taken for an update of the
  // ancestor's object, PageHeader1 would have 30 instead of the 60 checked above.
  EXPECT_EQ(page2->Objects()[0]->Height(), 30);
  EXPECT_EQ(page2->Objects()[1]->Name(), "MasterData2");
  EXPECT_EQ(page2->Objects()[1]->Top(), 90);
  EXPECT_EQ(report.FindObject("MasterData1")->Top(), 80);

  report.SaveToFile(dir.File("saved.qx3"));
  TqlxReport again;
  ASSERT_TRUE(again.LoadFromFile(dir.File("saved.qx3")));
  EXPECT_EQ(again.Errors().Count(), 0) << again.Errors().Text().toStdString();
  ASSERT_NE(again.FindObject("MasterData2"), nullptr);
  EXPECT_EQ(again.FindObject("MasterData2")->Parent()->Name(), "Page2");
}

// Without its parent a descendant holds only its differences: taken as
// loaded, it would be saved back without them.
TEST_F(ReportDocument, AParentThatCannotBeLoadedFailsTheLoadAndIsNamed) {
  ScratchDir dir;
  WriteFile(dir.File("garbage.qx3"), "not a template");
  WriteFile(dir.File("middle.qx3"), Template(" ParentReport=\"absent.qx3\"", ""));
  struct Case {
    const char *parent, *line;
  };
  // The third parent exists and is well formed, but its own parent is absent. The failure has to
  // climb through the chain, and the line names the template that the child asked for.
  const Case cases[] = {
      {"absent.qx3", "ParentReport \"absent.qx3\" not found"},
      {"garbage.qx3", "ParentReport \"garbage.qx3\" cannot be loaded"},
      {"middle.qx3", "ParentReport \"middle.qx3\" cannot be loaded"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.parent);
    WriteFile(dir.File("child.qx3"),
              Template(QStringLiteral(" ParentReport=\"%1\"").arg(c.parent).toStdString(),
                       "<inherited Name=\"Page1\"><TqlxMasterData Name=\"MasterData1\" Height=\"20\"/></inherited>"));
    TqlxReport report;
    EXPECT_FALSE(report.LoadFromFile(dir.File("child.qx3"))) << "a caller going by the result would go on";
    EXPECT_TRUE(report.LoadFailed());
    EXPECT_EQ(report.FileName(), dir.File("child.qx3")) << "the file itself was found";
    EXPECT_TRUE(report.Errors().Text().contains(c.line)) << report.Errors().Text().toStdString();
  }
}

// The parent's lines are the descendant's: reported once, after the whole load,
// so a reported error cannot cut the load short between parent and descendant.
TEST_F(ReportDocument, AParentsErrorLinesAreReportedOnceWithTheDescendants) {
  ScratchDir dir;
  WriteFile(dir.File("base.qx3"), Template("", "<TqlxReportPage Name=\"Page1\"><TqlxBogus Name=\"B\"/>"
                                               "<TqlxPageHeader Name=\"PageHeader1\" Height=\"40\"/></TqlxReportPage>"));
  WriteFile(dir.File("child.qx3"),
            Template(" ParentReport=\"base.qx3\"", "<inherited Name=\"Page1\"><TqlxShapeView Name=\"S\"/>"
                                                   "<TqlxOther Name=\"O\"/></inherited>"));
  const QString lines = "Cannot find class TqlxBogus\r\nCannot find class TqlxOther";
  // In one mode the lines arrive as a message box, in the other as an exception. Both are gathered
  // in one string, so lines reported twice would appear twice and fail the comparison.
  for (TqlxSilentMode mode : {simMessageBoxes, simReThrow}) {
    SCOPED_TRACE(int(mode));
    ui->messages.clear();
    TqlxReport report;
    report.EngineOptions().SetNewSilentMode(mode);
    QString reported;
    try {
      report.LoadFromFile(dir.File("child.qx3"));
    } catch (const Exception &e) {
      reported = e.Message();
    }
    for (const auto &message : ui->messages)
      reported += message.text;
    EXPECT_EQ(reported.trimmed().toStdString(), ("The following error(s) have occured:\r\n" + lines).toStdString());
    EXPECT_EQ(report.Errors().Text().trimmed().toStdString(), lines.toStdString());
    ASSERT_NE(report.FindObject("PageHeader1"), nullptr);
    EXPECT_TRUE(report.FindObject("PageHeader1")->IsAncestor());
    // In the rethrowing mode this also shows that the exception came after the parent and the
    // child had both been taken in.
    EXPECT_NE(report.ParentReportCopy(), nullptr);
  }
}

// The parent's password comes from its encrypted document as it is; only the
// descendant's own attribute is in the stored form.
TEST_F(ReportDocument, ADescendantOfAnEncryptedParentOpensWithThePassword) {
  ScratchDir dir;
  {
    TqlxReport base;
    Fill(base);
    base.ReportOptions()->SetPassword("pw");
    base.SaveToFile(dir.File("base.qx3"));
  }
  WriteFile(dir.File("child.qx3"), Template(" ParentReport=\"base.qx3\"", ""));
  // The order matters: the first round writes saved.qx3 and the second one opens it, so the
  // password must survive a save of the descendant as well.
  for (const char *name : {"child.qx3", "saved.qx3"}) {
    SCOPED_TRACE(name);
    // More than one answer is queued because parent and child may each ask. The test does not
    // depend on how often that happens.
    ui->passwordAnswers = {{true, "pw"}, {true, "pw"}, {true, "pw"}};
    TqlxReport report;
    ASSERT_TRUE(report.LoadFromFile(dir.File(name)));
    EXPECT_FALSE(report.LoadFailed()) << report.Errors().Text().toStdString();
    EXPECT_EQ(report.ReportOptions()->Password(), "pw");
    ASSERT_NE(report.FindObject("Shape1"), nullptr);
    EXPECT_TRUE(report.FindObject("Shape1")->IsAncestor());
    report.SaveToFile(dir.File("saved.qx3"));
  }
}

// Loading the parent starts from an empty report, so the attributes a template
// writes before its ParentReport must not be applied before it.
TEST_F(ReportDocument, AttributesBeforeParentReportAreKept) {
  ScratchDir dir;
  WriteFile(dir.File("base.qx3"), Template(" ScriptText.Text=\"base\"", "<TqlxReportPage Name=\"Page1\"/>"));
  // ParentReport is written last on purpose. If the script language and text were applied as they
  // are read, loading the parent would wipe them, and "base" would stand where "own" is expected.
  WriteFile(dir.File("child.qx3"), kDocumentHeader + std::string("<TqlxReport ScriptLanguage=\"JScript\" "
                                                                 "ScriptText.Text=\"own\" ParentReport=\"base.qx3\"/>"));
  TqlxReport report;
  ASSERT_TRUE(report.LoadFromFile(dir.File("child.qx3")));
  EXPECT_FALSE(report.LoadFailed()) << report.Errors().Text().toStdString();
  EXPECT_EQ(report.ScriptLanguage(), "JScript");
  EXPECT_EQ(report.ScriptText()->Text().trimmed(), "own");
  ASSERT_NE(report.FindObject("Page1"), nullptr);
  EXPECT_TRUE(report.FindObject("Page1")->IsAncestor());
}

// A template in a loop was made against a parent it cannot have: loading it
// fails rather than giving a mixture of the templates in the loop.
TEST_F(ReportDocument, AParentChainThatComesBackStopsWithAnErrorLine) {
  ScratchDir dir;
  WriteFile(dir.File("a.qx3"), Template(" ParentReport=\"b.qx3\"", "<TqlxReportPage Name=\"PageA\"/>"));
  WriteFile(dir.File("b.qx3"), Template(" ParentReport=\"a.qx3\"", "<TqlxReportPage Name=\"PageB\"/>"));
  WriteFile(dir.File("self.qx3"), Template(" ParentReport=\"self.qx3\"", ""));
  // Covers a loop over two templates and the shortest loop, a template that names itself.
  for (const char *name : {"a.qx3", "self.qx3"}) {
    SCOPED_TRACE(name);
    TqlxReport report;
    EXPECT_FALSE(report.LoadFromFile(dir.File(name)));
    EXPECT_TRUE(report.LoadFailed());
    ASSERT_GT(report.Errors().Count(), 0);
    EXPECT_TRUE(report.Errors().Text().contains("leads back to a template that is being loaded"))
        << report.Errors().Text().toStdString();
  }
}

// A report is only ever the root: one inside a page would load its parent,
// which holds the same nested report, without end.
TEST_F(ReportDocument, AReportInsideAPageIsRefusedWithAnErrorLine) {
  ScratchDir dir;
  WriteFile(dir.File("loop.qx3"), Template("", "<TqlxReportPage Name=\"P\"><TqlxReport ParentReport=\"loop.qx3\">"
                                                "<TqlxReportPage Name=\"Inner\"/></TqlxReport></TqlxReportPage>"));
  TqlxReport report;
  // The load as a whole succeeds: the nested report is left out with everything in it, and the
  // page that held it stays, empty.
  ASSERT_TRUE(report.LoadFromFile(dir.File("loop.qx3")));
  EXPECT_TRUE(report.Errors().Text().contains("Cannot place a report inside P")) << report.Errors().Text().toStdString();
  TqlxComponent *page = report.FindObject("P");
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Objects().empty());
  EXPECT_EQ(report.FindObject("Inner"), nullptr);
  // The same rule holds outside loading: neither the constructor nor SetParent puts a report into
  // a page, and a refused SetParent leaves the parent null.
  EXPECT_THROW(TqlxReport nested(page), EInvalidOperation);
  TqlxReport other;
  EXPECT_THROW(other.SetParent(page), EInvalidOperation);
  EXPECT_EQ(other.Parent(), nullptr);
}

// Parent templates the host loads by name are guarded by their names.
TEST_F(ReportDocument, AParentChainThroughTheHostThatComesBackStopsWithAnErrorLine) {
  // The second template asks for "A" while the chain started with "a", so names have to be
  // compared without regard to case to recognise the loop.
  const std::map<QString, std::string> templates = {
      {"a", Template(" ParentReport=\"b\"", "<TqlxReportPage Name=\"PageA\"/>")},
      {"b", Template(" ParentReport=\"A\"", "<TqlxReportPage Name=\"PageB\"/>")}};
  TqlxReport report;
  int loads = 0;
  report.SetOnLoadTemplate([&](TqlxReport *target, const QString &value) {
    // Stops the test after a few rounds if the guard does not work, instead of letting it recurse
    // until the stack is used up.
    ASSERT_LT(++loads, 10) << "the chain does not stop";
    Load(*target, templates.at(value.toLower()));
  });
  Load(report, templates.at("a"));
  EXPECT_TRUE(report.LoadFailed());
  EXPECT_TRUE(report.Errors().Text().contains("leads back to a template that is being loaded"))
      << report.Errors().Text().toStdString();
  EXPECT_LE(loads, 3);
}

// A parent the host cannot load fails the descendant's load as a file would.
TEST_F(ReportDocument, AParentTheHostCannotLoadFailsTheLoad) {
  const std::map<QString, std::string> parents = {{"garbage", "not a template"},
                                                  {"good", Template("", "<TqlxReportPage Name=\"PageP\"/>")}};
  for (const auto &[name, text] : parents) {
    SCOPED_TRACE(name.toStdString());
    TqlxReport report;
    // The callback drops the result of loading "garbage", so the report can learn of the failure
    // only from the state of the target it handed over.
    report.SetOnLoadTemplate([&](TqlxReport *target, const QString &) { Load(*target, text); });
    Load(report, Template(QStringLiteral(" ParentReport=\"%1\"").arg(name).toStdString(),
                          "<TqlxReportPage Name=\"Own\"/>"));
    const bool good = name == "good";
    EXPECT_EQ(report.LoadFailed(), !good) << report.Errors().Text().toStdString();
    EXPECT_EQ(report.Errors().Text().contains(QStringLiteral("ParentReport \"%1\" cannot be loaded").arg(name)), !good)
        << report.Errors().Text().toStdString();
    EXPECT_EQ(report.FindObject("PageP") != nullptr, good);
  }
}

// A relative parent path is relative to the template's folder, so saving the
// template elsewhere takes the path along; a parent in the application folder
// stays a bare name.
TEST_F(ReportDocument, SavingIntoAnotherFolderKeepsARelativeParentFound) {
  ScratchDir dir;
  QDir(dir.Path()).mkpath("Sub/Deeper");
  QDir(dir.Path()).mkdir("Other");
  WriteFile(dir.File("Sub/Base.qx3"), Template("", "<TqlxReportPage Name=\"Page1\"/>"));
  WriteFile(dir.File("Sub/child.qx3"),
            Template(" ParentReport=\"Base.qx3\"",
                     "<inherited Name=\"Page1\"><TqlxMasterData Name=\"MasterData1\" Height=\"20\"/></inherited>"));
  struct Case {
    const char *target, *parent;
  };
  // The path is worked out from the new folder to the parent: nothing to add in the same folder,
  // one step up from Sub/Deeper, and up and down again from Other. It is written with backslashes.
  const Case cases[] = {
      {"Sub/same.qx3", "Base.qx3"},
      {"Sub/Deeper/down.qx3", "..\\Base.qx3"},
      {"Other/beside.qx3", "..\\Sub\\Base.qx3"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.target);
    // A fresh report is loaded for each case, because SaveToFile rewrites the ParentReport of the
    // report it saves. Reusing one would start the next case from an already changed path.
    TqlxReport report;
    ASSERT_TRUE(report.LoadFromFile(dir.File("Sub/child.qx3")));
    report.SaveToFile(dir.File(c.target));
    EXPECT_EQ(report.ParentReport(), c.parent);
    TqlxReport again;
    ASSERT_TRUE(again.LoadFromFile(dir.File(c.target)));
    EXPECT_FALSE(again.LoadFailed()) << again.Errors().Text().toStdString();
    EXPECT_NE(again.FindObject("MasterData1"), nullptr);
  }
}

TEST_F(ReportDocument, SavingMakesADriveQualifiedParentRelative) {
  ScratchDir dir;
  QDir(dir.Path()).mkdir("Sub");
  WriteFile(dir.File("Base.qx3"), Template("", ""));
  // Lets the drive C: stand for the scratch folder, so that C:\Base.qx3 is a real file there. The
  // file is saved one folder below, hence "..\Base.qx3".
  WindowsDriveMap().SetRoot("C:", dir.Path());
  TqlxReport report;
  report.SetParentReport("C:\\Base.qx3");
  report.SaveToFile(dir.File("Sub/A.qx3"));
  // The drive map is shared by the whole process, so it is put right before the checks.
  WindowsDriveMap().RemoveRoot("C:");
  EXPECT_EQ(report.ParentReport(), "..\\Base.qx3");
  EXPECT_NE(ReadFile(dir.File("Sub/A.qx3")).find("ParentReport=\"..\\Base.qx3\""), std::string::npos);
}

TEST_F(ReportDocument, InheritFromRenamesDuplicatesAndCommentsOutTheParentsScriptLineByLine) {
  ScratchDir dir;
  WriteFile(dir.File("base.qx3"),
            Template(" ScriptText.Text=\"{ parent }&#13;&#10;begin&#13;&#10;end. */\"",
                     "<TqlxReportPage Name=\"Page1\"><TqlxShapeView Name=\"Shape1\"/></TqlxReportPage>"));
  struct Case {
    const char *language;
    const char *comment;
  } cases[] = {{"PascalScript", "//"}, {"C++Script", "//"}, {"JScript", "//"}, {"BasicScript", "'"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.language);
    TqlxReport report;
    // Set before InheritFrom so that the parent's path can be made relative: both files are in one
    // folder, which leaves the bare "base.qx3".
    report.SetFileName(dir.File("child.qx3"));
    Fill(report);
    report.SetScriptLanguage(c.language);
    // The second argument says what happens to names found in both reports: 2 renames the
    // descendant's object, 1 deletes it, and 0 asks through the inherit question, as the calls
    // further down show.
    ASSERT_TRUE(report.InheritFrom(dir.File("base.qx3"), 2));
    EXPECT_EQ(report.ParentReport(), "base.qx3");
    TqlxComponent *inherited = report.FindObject("Shape1");
    ASSERT_NE(inherited, nullptr);
    EXPECT_TRUE(inherited->IsAncestor());
    TqlxComponent *renamed = report.FindObject("Shape2");
    ASSERT_NE(renamed, nullptr) << "the descendant's own Shape1 is renamed";
    EXPECT_FALSE(renamed->IsAncestor());
    EXPECT_EQ(renamed->Left(), 120);
    EXPECT_NE(report.FindObject("Line1"), nullptr);
    const QString comment = c.comment;
    const QStringList lines = report.ScriptText()->Text().split("\r\n", Qt::SkipEmptyParts);
    // Blank lines are skipped, so the indexes are fixed: 0 to 2 are the report's own script, 3 is
    // the banner and 4 to 6 are the parent's three lines.
    ASSERT_GE(lines.size(), 7) << report.ScriptText()->Text().toStdString();
    EXPECT_EQ(lines[1], "  ShowMessage('Zdravo');");
    EXPECT_EQ(lines[3], comment + "**********Script from parent report**********");
    EXPECT_EQ(lines[4], comment + "{ parent }");
    EXPECT_EQ(lines[6], comment + "end. */");
  }

  // Deleting duplicates keeps only the parent's object of the name.
  TqlxReport report;
  report.SetFileName(dir.File("child.qx3"));
  Fill(report);
  ASSERT_TRUE(report.InheritFrom(dir.File("base.qx3"), 1));
  EXPECT_EQ(report.FindObject("Shape2"), nullptr);

  // A cancelled question leaves the report as it was.
  TqlxReport asked;
  asked.SetFileName(dir.File("child.qx3"));
  Fill(asked);
  const AnsiString before = Saved(asked);
  // An empty optional stands for a cancelled question. The bytes are compared too, so the parent's
  // objects must not have been merged before the question was asked.
  asked.SetOnInheritQuestion([] { return std::optional<bool>(); });
  EXPECT_FALSE(asked.InheritFrom(dir.File("base.qx3"), 0));
  EXPECT_EQ(asked.ParentReport(), "");
  EXPECT_EQ(Saved(asked), before);

  // Its own file as the base is refused, and the report stays as it was.
  asked.SaveToFile(dir.File("child.qx3"));
  const AnsiString saved = Saved(asked);
  // The path is spelled with "./" to show that the file is recognised even when the text of its
  // path differs from the report's own file name.
  EXPECT_THROW(asked.InheritFrom(dir.File("./child.qx3"), 1), EInvalidOperation);
  EXPECT_EQ(asked.ParentReport(), "");
  EXPECT_EQ(Saved(asked), saved);
}

// --- Data sets ------------------------------------------------------------------------------

TEST_F(ReportDocument, DataSetsAreFoundByUserNameAndForgottenWhenDestroyed) {
  TqlxReport report;
  auto *orders = new TqlxUserDataSet(&report);
  orders->SetUserName("Orders");
  auto *outside = new TqlxUserDataSet(&report);
  outside->SetUserName("Outside");
  // Only this data set is put on the list. The other has the same owner, so the difference in the
  // checks below comes from the list and not from ownership.
  report.DataSets().AddDataSet(orders);
  report.SetDataSet(orders);
  EXPECT_EQ(report.DataSetName(), "Orders");
  EXPECT_EQ(report.GetDataset("orders"), orders);
  EXPECT_EQ(report.GetDataset("Outside"), nullptr);

  TqlxDataSet *dataSet = nullptr;
  QString field;
  // The quotes keep the dot inside the field name. Splitting at the last dot without regard to
  // them would give the field "To".
  report.GetDataSetAndField("Orders.\"Ship.To\"", dataSet, field);
  EXPECT_EQ(dataSet, orders);
  EXPECT_EQ(field, "Ship.To");
  report.GetDataSetAndField("Orders.Name", dataSet, field);
  EXPECT_EQ(dataSet, nullptr);
  EXPECT_EQ(field, "");

  EXPECT_EQ(report.DataSetUserName(orders), "Orders");
  EXPECT_EQ(report.DataSetUserName(outside), "(dataset is not included in Report.DataSets)");
  EXPECT_EQ(report.DataSetUserName(nullptr), "");
  TStringList list;
  report.GetDataSetList(list);
  EXPECT_EQ(list.Count(), 1);
  report.GetDataSetList(list, true);
  EXPECT_EQ(list.Count(), 0) << "user data sets left out";

  // The report keeps plain pointers to the data set in two places, the list and DataSet(). Both
  // must be cleared by its destruction, or they would point to freed memory.
  delete orders;
  EXPECT_EQ(report.DataSets().Count(), 0);
  EXPECT_EQ(report.DataSet(), nullptr);
}

// --- Run-time hand-over ---------------------------------------------------------------------

TEST_F(ReportDocument, ExpressionsGoToTheReportsScript) {
  TqlxReport report;
  IqlxReportHooks *hooks = ReportHooks(&report);
  ASSERT_EQ(hooks, &report);
  // The script has to be compiled before an expression can be evaluated through the hooks or
  // through the report.
  ASSERT_TRUE(report.CompileScript());
  EXPECT_EQ(hooks->Calc("40 + 2").ToInt(), 42);
  report.SetName("Report1");
  hooks->SetSelfObject(&report);
  EXPECT_EQ(report.Calc("Self").ToObject(), &report);
}

TEST_F(ReportDocument, CompilingTellsPicturesThatTheyAreBeingPrinted) {
  TqlxReport report;
  auto *page = new TqlxReportPage(&report);
  auto *picture = new TqlxPictureView(page);
  auto *memo = new TqlxMemoView(page);
  ASSERT_TRUE(report.CompileScript());
  EXPECT_TRUE(picture->IsPrinting());
  EXPECT_FALSE(memo->IsPrinting());
}

// Text objects of a report measure with the report's own renderer, take its
// style items and hand their value to its script.
TEST_F(ReportDocument, TextObjectsUseTheReportsRendererStylesAndScript) {
  TqlxReport report;
  auto *memo = new TqlxMemoView(&report);
  // The cast picks the report's text object interface, which can lie at another address than the
  // report itself, so both sides are compared as the same type.
  ASSERT_EQ(TextObjectHooks(memo), static_cast<IqlxTextObjectHooks *>(&report));
  EXPECT_NE(&report.DrawText(), SharedDrawText());

  TqlxStyleItem *item = report.Styles().Add();
  item->SetName("Warning");
  item->SetColor(clRed);
  memo->SetStyle("Warning");
  EXPECT_EQ(memo->Color(), clRed);

  ASSERT_TRUE(report.CompileScript());
  // Value starts as 5 so that the change can be seen: if FetchData did not hand over the memo's
  // value, the expression below would still give 5.
  report.SetScriptVariable("Value", Variant(5));
  memo->Memo()->SetText("plain");
  memo->SaveForPrint();
  memo->FetchData();
  EXPECT_EQ(VarToStr(report.Calc("Value")), "") << "the text object handed its (empty) value to the script";
}

} // namespace

namespace {

TEST_F(ReportDocument, InheritFromGivesASubreportANewPageOfItsOwn) {
  ScratchDir dir;
  WriteFile(dir.File("base.qx3"), Template("", "<TqlxReportPage Name=\"Page1\"/><TqlxReportPage Name=\"Page2\"/>"));
  TqlxReport report;
  report.SetFileName(dir.File("child.qx3"));
  auto *page1 = new TqlxReportPage(&report);
  page1->SetName("Page1");
  auto *inner = new TqlxReportPage(&report);
  // The report's second page has the same name as the parent's, so merging has to keep the two
  // apart while the subreport goes on pointing at its own.
  inner->SetName("Page2");
  auto *band = new TqlxMasterData(inner);
  band->SetName("InnerBand");
  auto *subreport = new TqlxSubreport(page1);
  subreport->SetName("Subreport1");
  subreport->SetPage(inner);

  ASSERT_TRUE(report.InheritFrom(dir.File("base.qx3"), 2));
  auto *merged = dynamic_cast<TqlxSubreport *>(report.FindObject("Subreport1"));
  ASSERT_NE(merged, nullptr);
  ASSERT_NE(merged->Page(), nullptr);
  EXPECT_NE(merged->Page(), report.FindObject("Page2")) << "the parent's Page2 stays the parent's";
  EXPECT_FALSE(merged->Page()->IsAncestor());
  TqlxComponent *innerBand = report.FindObject("InnerBand");
  ASSERT_NE(innerBand, nullptr);
  EXPECT_EQ(innerBand->Parent(), merged->Page());
  // The band must have moved with the subreport's page. Finding it on the parent's Page2 would
  // mean that the two pages were mixed.
  EXPECT_TRUE(report.FindObject("Page2")->Objects().empty());
}

} // namespace

namespace {

TEST_F(ReportDocument, TheDesignPositionIsWrittenButNeverTakenFromATemplate) {
  TqlxReport report;
  const AnsiString withoutPosition = Saved(report);
  // The position is stored as hexadecimal text in which the name follows a byte with its length:
  // 04 and then the four letters of "Left".
  EXPECT_EQ(withoutPosition.find("044C656674"), AnsiString::npos) << "no Left in PropData while it is 0";
  report.SetLeft(12);
  report.SetTop(30);
  const AnsiString saved = Saved(report);
  EXPECT_NE(saved.find("044C656674"), AnsiString::npos) << saved; // the name "Left"
  EXPECT_NE(saved.find("03546F70"), AnsiString::npos) << saved;   // the name "Top"

  TqlxReport host;
  // Only Left is set here, so two things are tested: a position that the host has chosen stays at
  // 200 instead of 12, and one it has not touched stays at 0 instead of 30.
  host.SetLeft(200);
  Load(host, saved);
  EXPECT_EQ(host.Errors().Count(), 0) << host.Errors().Text().toStdString();
  EXPECT_EQ(host.Left(), 200);
  EXPECT_EQ(host.Top(), 0);
}

} // namespace

