// The table editor's logic: adding, importing, exporting and deleting tables
// in the main window's list, and structure edits typed as rows of the field
// grid's data set that rebuild a table or, refused, leave it as it was.
#include "shell/tablice_controller.h"

#include "platform/db/client_data_set.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "report/data/global_data_sets.h"
#include "support/test_support.h"
#include "support/qt_print.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;

class TabliceFixture : public testing::Test {
protected:
  // orders_changes.xml as name: OrderNo, Customer, Amount, SaleDate, Notes; 4 records.
  QString Packet(const QString &name) {
    const QString path = dir_.File(name);
    QFile::copy(FixturePath("data/orders_changes.xml"), path);
    return path;
  }
  // The field grid's rows, "Name:DataType:Size".
  QStringList FieldRows() {
    QStringList rows;
    TClientDataSet &polja = editor_.cdsPolja();
    for (polja.First(); !polja.Eof(); polja.Next())
      rows << QStringLiteral("%1:%2:%3").arg(polja.FieldByName("Name")->AsString(),
                                              polja.FieldByName("DataType")->AsString(),
                                              polja.FieldByName("Size")->AsString());
    return rows;
  }
  QStringList FieldNames() {
    QStringList names;
    for (const QString &row : FieldRows())
      names << row.section(':', 0, 0);
    return names;
  }
  QStringList TableFields(int table = 0) const {
    QStringList names;
    const TFieldDefs &defs = tables_[std::size_t(table)]->CDS()->FieldDefs();
    for (int i = 0; i < defs.Count(); ++i)
      names << defs.Items(i).Name;
    return names;
  }
  // Types row into the field grid's row recNo (0: a new row) and posts it.
  // Empty when posted; else the error, after checking that the row stayed in
  // editing (it is cancelled then).
  QString PostRow(int recNo, const TQXFieldRow &row) {
    TClientDataSet &polja = editor_.cdsPolja();
    if (recNo > 0) {
      polja.SetRecNo(recNo);
      polja.Edit();
    } else {
      polja.Append();
    }
    polja.FieldByName("Name")->SetAsString(row.Name);
    polja.FieldByName("DataType")->SetAsString(row.DataType);
    polja.FieldByName("Precision")->SetAsInteger(row.Precision);
    polja.FieldByName("Size")->SetAsInteger(row.Size);
    try {
      polja.Post();
      return {};
    } catch (const std::exception &e) {
      EXPECT_EQ(polja.State(), recNo > 0 ? dsEdit : dsInsert);
      polja.Cancel();
      return QString::fromUtf8(e.what());
    }
  }
  QString DeleteRow(int recNo) {
    TClientDataSet &polja = editor_.cdsPolja();
    polja.SetRecNo(recNo);
    try {
      polja.Delete();
      return {};
    } catch (const std::exception &e) {
      return QString::fromUtf8(e.what());
    }
  }
  static QStringList LiveTables() {
    TStringList names;
    ListGlobalDataSets(names);
    return names.Text().split("\r\n", Qt::SkipEmptyParts);
  }
  QString LastMessage() { return ui_->messages.empty() ? QString() : ui_->messages.back().text; }

  TScopedHeadlessUI ui_;
  qlx::test::ScratchDir dir_;
  TQXTabliceController::TTables tables_;
  TQXTabliceController editor_{tables_, "Quillax Designer - kupci"};
};

TEST_F(TabliceFixture, OffersThePlatformsFortyTwoTypeNames) {
  const QStringList names = TQXTabliceController::FieldTypeNames();
  ASSERT_EQ(names.size(), 42);
  EXPECT_EQ(names.first(), "ftUnknown");
  EXPECT_EQ(names[24], "ftWideString");
  EXPECT_EQ(names.last(), "ftOraInterval");
}

TEST_F(TabliceFixture, AddsATableUnderTheProposedNameAlsoWhenThePromptIsCancelled) {
  ui_->inputAnswers = {{false, "Ignored"}, {true, "Racuni"}, {true, "1 nije ime"}};
  editor_.aiDodajTablicuExecute();
  editor_.aiDodajTablicuExecute();
  EXPECT_EQ(editor_.TreeNames(), QStringList({"qlxDB1", "Racuni"}));
  EXPECT_EQ(editor_.Selected(), 1);
  EXPECT_EQ(FieldRows(), QStringList({"dummy:ftInteger:0"}));
  EXPECT_EQ(editor_.DataSource().DataSet(), tables_[1]->CDS());
  EXPECT_EQ(LiveTables(), QStringList({"qlxDB1", "Racuni"})); // templates find them at once
  ASSERT_EQ(ui_->inputPrompts.size(), 2u);
  EXPECT_TRUE(ui_->messages.empty());

  editor_.aiDodajTablicuExecute(); // proposes qlxDB3, gets a name that is no identifier
  EXPECT_EQ(editor_.TreeNames(), QStringList({"qlxDB1", "Racuni"}));
  EXPECT_TRUE(LastMessage().contains("1 nije ime")) << LastMessage().toStdString();

  // No name at all: the user is told so, nothing is added.
  ui_->inputAnswers = {{true, ""}};
  editor_.aiDodajTablicuExecute();
  EXPECT_EQ(editor_.TreeNames(), QStringList({"qlxDB1", "Racuni"}));
  EXPECT_EQ(LastMessage(), "Niste upisali ime tablice");
}

TEST_F(TabliceFixture, ImportsAPacketAsASelectedTableAndExportsItAsChosen) {
  ui_->fileAnswers = {Packet("Orders.xml")};
  editor_.aiImportFromXmlExecute();
  ASSERT_EQ(editor_.TreeNames(), QStringList({"Orders"}));
  EXPECT_EQ(editor_.Selected(), 0);
  EXPECT_EQ(editor_.DataSource().DataSet()->RecordCount(), 4);
  EXPECT_EQ(FieldNames(), QStringList({"OrderNo", "Customer", "Amount", "SaleDate", "Notes"}));
  EXPECT_EQ(FieldRows()[1], "Customer:ftString:20");

  // Cancelled, or a file that is no packet: nothing added.
  editor_.aiImportFromXmlExecute();
  QFile::copy(FixturePath("data/orders_list.qx3"), dir_.File("Report.xml"));
  ui_->fileAnswers = {dir_.File("Report.xml")};
  editor_.aiImportFromXmlExecute();
  EXPECT_EQ(editor_.TreeNames(), QStringList({"Orders"}));
  ASSERT_EQ(ui_->messages.size(), 1u);

  // An export that fails leaves the changed table unsaved; one that is written saves it.
  TClientDataSet &cds = *tables_[0]->CDS();
  cds.First();
  cds.Edit();
  cds.FieldByName("Customer")->SetAsString("Novi");
  cds.Post();
  ASSERT_TRUE(tables_[0]->Modified());
  ui_->fileAnswers = {dir_.File("missing/Out.xml"), dir_.File("Out.XML"), dir_.File("Out.cds")};
  editor_.aiExportToXmlExecute();
  EXPECT_EQ(ui_->messages.size(), 2u);
  EXPECT_TRUE(tables_[0]->Modified());
  editor_.aiExportToXmlExecute();
  EXPECT_FALSE(tables_[0]->Modified());
  editor_.aiExportToXmlExecute();
  EXPECT_EQ(ui_->fileRequests.back().fileName, "Orders.xml");
  EXPECT_TRUE(ui_->fileRequests.back().save);
  EXPECT_EQ(ui_->fileRequests.back().defaultSuffix, "xml") << "a name typed without extension is written as XML";
  EXPECT_EQ(qlx::test::ReadFile(dir_.File("Out.XML")).rfind("<?xml", 0), 0u);
  EXPECT_EQ(qlx::test::ReadFile(dir_.File("Out.cds")).find("<?xml"), std::string::npos);
  EXPECT_EQ(TqlxTablica::CreateFromFile(dir_.File("Out.cds"))->CDS()->RecordCount(), 4);
}

TEST_F(TabliceFixture, StructureEditsRebuildTheTableAndRefusedOnesLeaveItAsItWas) {
  ui_->fileAnswers = {Packet("Orders.xml")};
  editor_.aiImportFromXmlExecute();
  TClientDataSet &cds = *tables_[0]->CDS();
  const QStringList orders{"OrderNo", "Customer", "Amount", "SaleDate", "Notes"};
  const struct {
    const char *what;
    int recNo;
    TQXFieldRow row;
    const char *error;
  } refused[] = {
      {"unknown type", 0, {"Iznos", "ftNovac", 0, 0}, "ftNovac"},
      {"duplicate", 0, {"customer", "ftString", 0, 10}, "customer"},
      {"empty name", 1, {"", "ftInteger", 0, 0}, "name"},
      // The definition is taken, the data set cannot be made: everything goes back.
      {"type no packet holds", 0, {"Kursor", "ftCursor", 0, 0}, "ftCursor"},
  };
  for (const auto &r : refused) {
    const QString error = PostRow(r.recNo, r.row);
    EXPECT_TRUE(error.contains(r.error)) << r.what << ": " << error.toStdString();
    EXPECT_EQ(FieldNames(), orders) << r.what;
    EXPECT_EQ(TableFields(), orders) << r.what;
    ASSERT_TRUE(cds.Active()) << r.what;
    EXPECT_EQ(cds.RecordCount(), 4) << r.what;
  }

  // A renamed field moves to the end of the table, and its row with it.
  ASSERT_EQ(PostRow(2, {"Kupac", "ftWideString", 0, 30}), "");
  EXPECT_EQ(TableFields(), QStringList({"OrderNo", "Amount", "SaleDate", "Notes", "Kupac"}));
  EXPECT_EQ(FieldNames(), TableFields());
  EXPECT_EQ(FieldRows()[4], "Kupac:ftWideString:30");
  editor_.cdsPolja().Last();
  const int kupacRow = editor_.cdsPolja().RecNo();
  ASSERT_EQ(PostRow(5, {"Kupac", "ftWideString", 0, 40}), "");
  EXPECT_EQ(editor_.cdsPolja().RecNo(), kupacRow) << "the changed row stays current";
  EXPECT_EQ(cds.RecordCount(), 4);
  ASSERT_TRUE(cds.Active());
  EXPECT_EQ(cds.FieldByName("Kupac")->DataType(), ftWideString);

  ASSERT_EQ(PostRow(0, {"Iznos", "ftfloat", 5, 0}), ""); // precision shown, not applied
  ASSERT_EQ(DeleteRow(1), "");
  EXPECT_EQ(TableFields(), QStringList({"Amount", "SaleDate", "Notes", "Kupac", "Iznos"}));
  EXPECT_EQ(FieldNames(), TableFields());
  EXPECT_TRUE(ui_->messages.empty()) << "the errors reach whoever posted";

  // Nothing selected: every change is refused with the editor's own message,
  // the rows shown stay.
  editor_.treeViewChange(-1);
  EXPECT_EQ(PostRow(0, {"X", "ftInteger", 0, 0}), "Niste odabrali tablicu");
  EXPECT_EQ(DeleteRow(1), "Niste odabrali tablicu");
  EXPECT_EQ(FieldNames().size(), 5);
  EXPECT_EQ(cds.Fields().Count(), 5);
}

TEST_F(TabliceFixture, StructureEditsKeepTheRecords) {
  ui_->fileAnswers = {Packet("Orders.xml")};
  editor_.aiImportFromXmlExecute();
  TClientDataSet &cds = *tables_[0]->CDS();
  auto column = [&](const char *name) {
    QStringList values;
    for (cds.First(); !cds.Eof(); cds.Next())
      values << (cds.FieldByName(name)->IsNull() ? "~" : cds.FieldByName(name)->AsString());
    return values.join('|');
  };
  const QString customers = column("Customer"), amounts = column("Amount");
  const struct {
    const char *what;
    std::function<QString()> edit;
    const char *field, *expected;
  } steps[] = {
      {"add", [&] { return PostRow(0, {"Extra", "ftInteger", 0, 0}); }, "Extra", "~|~|~|~"},
      {"rename", [&] { return PostRow(2, {"Kupac", "ftString", 0, 30}); }, "Kupac", nullptr},
      // The rows follow the table's order: Amount is the second now.
      {"retype", [&] { return PostRow(2, {"Amount", "ftString", 0, 20}); }, "Amount", nullptr},
      {"rename and retype", [&] { return PostRow(1, {"Broj", "ftString", 0, 9}); }, "Broj", "~|~|~|~"},
      {"drop", [&] { return DeleteRow(6); }, "Kupac", nullptr},
  };
  for (const auto &step : steps) {
    ASSERT_EQ(step.edit(), "") << step.what;
    ASSERT_EQ(cds.RecordCount(), 4) << step.what;
    EXPECT_EQ(column(step.field), step.expected ? QString(step.expected)
                                  : QString(step.field) == "Amount" ? amounts
                                                                    : customers)
        << step.what;
  }
  EXPECT_EQ(cds.FieldByName("Amount")->DataType(), ftString);
}

// A decimal field keeps every digit through structure changes, beyond what a
// double holds: when another field comes, and when it is renamed itself.
TEST_F(TabliceFixture, StructureEditsKeepEveryDigitOfADecimal) {
  {
    TClientDataSet sums(nullptr);
    sums.FieldDefs().Add("Iznos", ftFMTBcd, 10).Precision = 30;
    sums.CreateDataSet();
    sums.Append();
    sums.Fields()[0]->SetAsString("12345678901234567890.1234567891");
    sums.Post();
    sums.SaveToFile(dir_.File("Zbroj.xml"));
  }
  ui_->fileAnswers = {dir_.File("Zbroj.xml")};
  editor_.aiImportFromXmlExecute();
  TClientDataSet &cds = *tables_[0]->CDS();
  const struct {
    const char *what;
    TQXFieldRow row;
    int recNo;
    const char *field;
  } steps[] = {
      {"another field", {"Opis", "ftString", 0, 10}, 0, "Iznos"},
      {"renamed", {"Ukupno", "ftFMTBcd", 30, 10}, 1, "Ukupno"},
  };
  for (const auto &step : steps) {
    ASSERT_EQ(PostRow(step.recNo, step.row), "") << step.what;
    cds.First();
    EXPECT_EQ(cds.FieldByName(step.field)->AsString(), "12345678901234567890.1234567891") << step.what;
  }
}

// A packet's field names may hold characters the system code page lacks: the
// field grid shows them as they are, and a field so named can be renamed.
TEST_F(TabliceFixture, FieldNamesBeyondTheSystemCodePageShowAndRename) {
  {
    TClientDataSet items(nullptr);
    items.FieldDefs().Add(QString::fromUtf8("Količina"), ftInteger);
    items.FieldDefs().Add(QString::fromUtf8("Šifra"), ftString, 10);
    items.CreateDataSet();
    items.Append();
    items.Fields()[0]->SetAsInteger(7);
    items.Fields()[1]->SetAsString("A-1");
    items.Post();
    items.SaveToFile(dir_.File("Stavke.xml"));
  }
  ui_->fileAnswers = {dir_.File("Stavke.xml")};
  editor_.aiImportFromXmlExecute();
  EXPECT_TRUE(ui_->messages.empty()) << LastMessage().toStdString();
  ASSERT_EQ(editor_.TreeNames(), QStringList({"Stavke"}));
  EXPECT_EQ(FieldRows(), QStringList({QString::fromUtf8("Količina:ftInteger:0"), QString::fromUtf8("Šifra:ftString:10")}));

  ASSERT_EQ(PostRow(1, {QString::fromUtf8("Komađa"), "ftInteger", 0, 0}), "");
  EXPECT_EQ(TableFields(), QStringList({QString::fromUtf8("Šifra"), QString::fromUtf8("Komađa")}));
  TClientDataSet &cds = *tables_[0]->CDS();
  cds.First();
  EXPECT_EQ(cds.FieldByName(QString::fromUtf8("Komađa"))->AsInteger(), 7);
}

// A row still being typed when another table is chosen goes to the table it
// was typed for; one that table refuses is dropped with its error shown. A
// record being typed survives a structure change.
TEST_F(TabliceFixture, ChoosingAnotherTableFinishesTheRowBeingTyped) {
  ui_->inputAnswers = {{true, "Prva"}, {true, "Druga"}};
  editor_.aiDodajTablicuExecute();
  editor_.aiDodajTablicuExecute();
  editor_.treeViewChange(0);
  TClientDataSet &polja = editor_.cdsPolja();
  polja.Append();
  polja.FieldByName("Name")->SetAsString("Grad");
  polja.FieldByName("DataType")->SetAsString("ftString");
  polja.FieldByName("Size")->SetAsInteger(12);
  editor_.treeViewChange(1);
  EXPECT_EQ(TableFields(0), QStringList({"dummy", "Grad"}));
  EXPECT_EQ(FieldNames(), QStringList({"dummy"}));

  polja.Append();
  polja.FieldByName("Name")->SetAsString("dummy");
  polja.FieldByName("DataType")->SetAsString("ftInteger");
  TClientDataSet &records = *tables_[1]->CDS();
  records.Append();
  records.FieldByName("dummy")->SetAsInteger(7);
  editor_.treeViewChange(0);
  EXPECT_EQ(TableFields(1), QStringList({"dummy"}));
  EXPECT_EQ(records.State(), dsBrowse);
  EXPECT_EQ(records.RecordCount(), 1);
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_TRUE(LastMessage().contains("dummy")) << LastMessage().toStdString();
  EXPECT_EQ(polja.State(), dsBrowse);

  // A field added while a record is being typed keeps that record.
  editor_.treeViewChange(1);
  records.Append();
  records.FieldByName("dummy")->SetAsInteger(8);
  ASSERT_EQ(PostRow(0, {"Grad", "ftString", 0, 5}), "");
  EXPECT_EQ(records.RecordCount(), 2);
}

TEST_F(TabliceFixture, DeletesTheSelectedTableAfterTheQuestion) {
  ui_->inputAnswers = {{true, "Isto"}, {true, "Isto"}};
  editor_.aiDodajTablicuExecute();
  editor_.aiDodajTablicuExecute();
  TqlxTablica *first = tables_[0].get();
  editor_.treeViewChange(1);
  ui_->messageAnswers = {IDCANCEL, IDOK};
  editor_.aiIzbrisiTablicuExecute();
  EXPECT_EQ(tables_.size(), 2u);
  editor_.aiIzbrisiTablicuExecute();
  ASSERT_EQ(ui_->messages.size(), 2u);
  EXPECT_EQ(ui_->messages[0].text, "Izbrisati tablicu Isto?");
  EXPECT_EQ(ui_->messages[0].caption, "Quillax Designer - kupci");
  EXPECT_EQ(ui_->messages[0].flags, unsigned(MB_OKCANCEL | MB_ICONWARNING));
  // The selected one went, not the first of that name.
  ASSERT_EQ(tables_.size(), 1u);
  EXPECT_EQ(tables_[0].get(), first);
  EXPECT_EQ(editor_.Selected(), -1);
  EXPECT_EQ(editor_.DataSource().DataSet(), nullptr);
  EXPECT_EQ(LiveTables(), QStringList({"Isto"}));
  editor_.aiIzbrisiTablicuExecute(); // nothing selected: no question
  EXPECT_EQ(ui_->messages.size(), 2u);
}

} // namespace
