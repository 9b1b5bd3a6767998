// The template scanner on plain, gzip-compressed and encrypted templates: the
// data sets and fields it finds, checked against pcre2grep running the same
// patterns over the same file; silent loading; unreadable templates.
#include "shell/template_scanner.h"

#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "report/data/data_set.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/document/compressor.h"
#include "report/document/crypter.h"
#include "report/document/report.h"
#include "support/test_support.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

// Orders and "Order Lines" in the data-set list; a band bound to Invoices; text
// objects whose references exercise the three passes.
const char *const kTemplate = R"(<?xml version="1.0" encoding="utf-8"?>
<TqlxReport Version="4.7.176" ScriptLanguage="PascalScript" ScriptText.Text="begin&#13;&#10;&#13;&#10;end.">
  <TqlxDataPage Name="Data" Height="1000" Left="0" Top="0" Width="1000">
    <TqlxDBDataset Name="Orders" UserName="Orders"/>
    <TqlxDBDataset Name="Lines" UserName="Order Lines"/>
  </TqlxDataPage>
  <TqlxReportPage Name="Page1">
    <TqlxMasterData Name="MasterData1" Height="40" Left="0" Top="20" Width="500" DataSetName="Invoices">
      <TqlxMemoView Name="Memo1" Left="0" Top="0" Width="100" Height="20" Text="[Orders.&#34;Name&#34;] [ORDERS.&#34;name&#34;] [Customers.&#34;City&#34;]"/>
      <TqlxMemoView Name="Memo2" Left="0" Top="0" Width="100" Height="20" Text="[FormatFloat('#,##0.00',&#60;Orders.&#34;Amount&#34;&#62;)]"/>
      <TqlxMemoView Name="Memo3" Left="0" Top="0" Width="100" Height="20" Text="[FormatFloat('0.00' ,&#60;Orders.&#34;Tax&#34;&#62;)]"/>
      <TqlxMemoView Name="Memo4" Left="0" Top="0" Width="100" Height="20" Text="[FormatFloat('0',&#60;Customers.&#34;City&#34;&#62;)] [Order_Lines.&#34;Unit Price&#34;]"/>
    </TqlxMasterData>
  </TqlxReportPage>
</TqlxReport>
)";

// Flattens a model to one line per table, in model order, so that two models compare as text. A
// field of KindNumber gets a "#": "Customers: City#" is a table with one numeric field, "Orders:"
// a table with none.
QString ModelText(const TQXIzvjestaj &model) {
  QStringList lines;
  for (int t = 0; t < model.Count(); ++t) {
    TQXTablica *table = model.Tables(t);
    QString line = table->Name() + ":";
    for (int f = 0; f < table->Count(); ++f)
      line += " " + table->Fields(f)->Name + (table->Fields(f)->Kind == TQXPolje::KindNumber ? "#" : "");
    lines << line;
  }
  return lines.join('\n');
}

// Feeds input to pcre2grep on standard input, matching without regard to case, and returns one
// entry per output line. Empty lines are dropped, so a run without matches gives an empty list.
QStringList GrepGroups(const QStringList &arguments, const QString &patternFile, const std::string &input) {
  const auto result = qlx::test::RunTool("pcre2grep", QStringList{"-i"} + arguments + QStringList{"-f", patternFile}, input);
  return QString::fromStdString(result.out).split('\n', Qt::SkipEmptyParts);
}

// The compressor class, the crypter class and the UI services are process-wide settings. SetUp
// installs the ones these tests need and keeps the two previous classes; TearDown puts them back
// so that later tests are not affected.
class TemplateScanner : public ::testing::Test {
protected:
  void SetUp() override {
    savedCompressor_ = CompressorClass();
    savedCrypter_ = CrypterClass();
    SetCompressorClass(&TqlxGZipCompressor::StaticClassInfo());
    SetCrypterClass(&TqlxCrypt::StaticClassInfo());
    SetUIServices(&ui_);
  }
  void TearDown() override {
    // Has to happen before the fixture's members are destroyed, or the global would still point at
    // ui_.
    SetUIServices(nullptr);
    SetCompressorClass(savedCompressor_);
    SetCrypterClass(savedCrypter_);
  }

  // The template saved by the report: plain, compressed or encrypted.
  QString Write(const QString &name, bool compressed, const QString &password) {
    TqlxReport report(nullptr);
    TMemoryStream source{std::string(kTemplate)};
    report.LoadFromStream(source);
    // FindObject goes by component name, so the second data set is looked up as "Lines" although
    // the model lists it by its user name, "Order Lines". The loop variable hides the parameter;
    // after the loop, name is the file name again.
    for (const char *name : {"Orders", "Lines"})
      report.DataSets().AddDataSet(static_cast<TqlxDataSet *>(report.FindObject(name)));
    report.ReportOptions()->SetCompressed(compressed);
    report.ReportOptions()->SetPassword(password);
    const QString path = dir_.File(name);
    report.SaveToFile(path);

    return path;
  }

  qlx::test::ScratchDir dir_;
  THeadlessUIServices ui_;
  const TClassInfo *savedCompressor_ = nullptr;
  const TClassInfo *savedCrypter_ = nullptr;
};

TEST_F(TemplateScanner, FindsDataSetsAndFieldsInEveryForm) {
  struct Case {
    const char *name;
    bool compressed;
    const char *password;
    // In the plain form the order shows the passes: the report's own list, the bound Invoices,
    // numeric references, then the rest. Amount comes before Name because the numeric pass runs
    // first. City stays numeric although Memo1 also uses it as text. Tax is plain text because of
    // the space before the comma in Memo3. The packed file yields only the report's list, since
    // the patterns find nothing in compressed bytes.
    const char *model;
  } cases[] = {
      {"plain.qx3", false, "",
       "Orders: Amount# Name Tax\nOrder Lines:\nInvoices:\nCustomers: City#\nOrder_Lines: Unit Price"},
      {"packed.qx3", true, "", "Orders:\nOrder Lines:"},
      {"locked.qx3", false, "secret", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Write(c.name, c.compressed, c.password);
    TQXIzvjestaj model;
    // An entry from an earlier scan; it is in none of the expected texts, so Ucitaj has to clear
    // the model before filling it.
    model.AddTable("Left over");
    TQXIzvjestajLoader loader;
    loader.Ucitaj(path, model);
    EXPECT_EQ(ModelText(model), c.model);
    // Both sides are booleans: errors must be absent exactly when the case has no password. The
    // encrypted file therefore has to leave an error behind as well as an empty model.
    EXPECT_EQ(loader.LoadErrors().isEmpty(), *c.password == 0) << loader.LoadErrors().join('|').toStdString();
  }
  EXPECT_TRUE(ui_.passwordRequests.empty()) << "the scanner asks for no password";
  EXPECT_TRUE(ui_.messages.empty()) << "and shows no message";
}

TEST_F(TemplateScanner, PassesAgreeWithPcre2grep) {
  if (!qlx::test::HaveTool("pcre2grep"))
    GTEST_SKIP() << "pcre2grep is not installed";
  const QString path = Write("plain.qx3", false, "");
  const std::string text = qlx::test::ReadFile(path);
  auto patternFile = [this](const char *name, const char *pattern) {
    qlx::test::WriteFile(dir_.File(name), std::string(pattern) + "\n");
    return dir_.File(name);
  };
  const QString dataBound = patternFile("bound.pat", TQXIzvjestajLoader::DataBoundPattern);
  const QString number = patternFile("number.pat", TQXIzvjestajLoader::NumberPattern);
  const QString field = patternFile("field.pat", TQXIzvjestajLoader::FieldPattern);

  // The model the three passes make from pcre2grep's matches, after the
  // report's own list.
  TQXIzvjestaj expected;
  expected.AddTable("Orders");
  expected.AddTable("Order Lines");
  for (const QString &name : GrepGroups({"-o1"}, dataBound, text))
    expected.AddTable(name);
  // The numeric pass takes two steps: this pattern cuts out the inside of each formatting call,
  // and the field pattern then runs over those pieces only.
  const QStringList insides = GrepGroups({"-o1"}, number, text);
  auto addFields = [&](const QStringList &references, std::uint8_t kind) {
    for (const QString &reference : references) {
      // The tab is the separator asked for in fieldArgs, so "Orders\tAmount" splits into the table
      // Orders and the field Amount.
      const int dot = reference.indexOf('\t');
      expected.AddTable(reference.left(dot))->AddField(reference.mid(dot + 1), kind);
    }
  };
  const QStringList fieldArgs = {"-o1", "-o2", "--om-separator=\t"};
  // Numeric references go in before the run over the whole text, which finds the same fields
  // again. Reversed, City would first be entered as text and lose its "#".
  addFields(GrepGroups(fieldArgs, field, (insides.join('\n') + "\n").toStdString()), TQXPolje::KindNumber);
  addFields(GrepGroups(fieldArgs, field, text), TQXPolje::KindText);
  // Two tables come from the fixed list above, so more than three means the patterns matched
  // something. Without this, two nearly empty models could agree and prove nothing.
  ASSERT_GT(expected.Count(), 3);

  TQXIzvjestaj model;
  TQXIzvjestajLoader().Ucitaj(path, model);
  EXPECT_EQ(ModelText(model), ModelText(expected));
}

TEST_F(TemplateScanner, PatternEdgeCases) {
  TQXIzvjestaj model;
  TQXIzvjestajLoader loader;
  qlx::test::WriteFile(dir_.File("empty.qx3"), "");
  // DodajPolja takes no model argument: it adds to the one last given to Ucitaj. Scanning an empty
  // file first ties the loader to model without putting anything in it.
  loader.Ucitaj(dir_.File("empty.qx3"), model);
  // A reference needs a character before the data-set name.
  loader.DodajPolja("A.&#34;x&#34; (B.&#34;y z.w&#34;) C.&#34;q&#34;", TQXPolje::KindText);
  // The same table and field in other case and as a number: neither is added twice, and the first
  // spelling and kind stay, so the line reads "B: y z.w" without "#". In the call before, A is
  // skipped because it stands at the very start of the text.
  loader.DodajPolja("(b.&#34;Y Z.W&#34;)", TQXPolje::KindNumber);
  EXPECT_EQ(ModelText(model), "B: y z.w\nC: q");
}

TEST_F(TemplateScanner, UnreadableTemplatesLeaveTheModelEmpty) {
  TQXIzvjestaj model;
  model.AddTable("Left over");
  TQXIzvjestajLoader loader;
  EXPECT_THROW(loader.Ucitaj(dir_.File("missing.qx3"), model), EFOpenError);
  // The file could not be opened, yet "Left over" is gone: the model is emptied before the
  // template is read.
  EXPECT_EQ(model.Count(), 0);

  // The data begins with the gzip signature but is no valid stream. The length is given because
  // the bytes contain a zero, at which a plain C string would end. Unlike a missing file, such
  // content does not throw; it is reported through LoadErrors.
  qlx::test::WriteFile(dir_.File("garbage.qx3"), std::string("\x1f\x8b\x08garbage\0\xff<TqlxReport", 22));
  loader.Ucitaj(dir_.File("garbage.qx3"), model);
  EXPECT_EQ(model.Count(), 0);
  EXPECT_FALSE(loader.LoadErrors().isEmpty());
  EXPECT_TRUE(ui_.messages.empty());
}

} // namespace
