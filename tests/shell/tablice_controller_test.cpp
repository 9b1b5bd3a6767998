// The table editor's logic: adding, importing, exporting and deleting tables
// in the main window's list, and structure edits that rebuild a table or,
// refused, leave it as it was.
#include "shell/tablice_controller.h"

#include "platform/db/client_data_set.h"
#include "platform/forms/ui_services.h"
#include "platform/rtl/exceptions.h"
#include "report/data/global_data_sets.h"
#include "support/test_support.h"

#include <QFile>
#include <gtest/gtest.h>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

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
  QStringList FieldNames() const {
    QStringList names;
    for (const TQXFieldRow &row : editor_.FieldRows())
      names << row.Name;
    return names;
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
  EXPECT_EQ(editor_.FieldRows(), std::vector<TQXFieldRow>({{"dummy", "ftInteger", 0, 0}}));
  EXPECT_EQ(editor_.DataSource().DataSet(), tables_[1]->CDS());
  EXPECT_EQ(LiveTables(), QStringList({"qlxDB1", "Racuni"})); // templates find them at once
  ASSERT_EQ(ui_->inputPrompts.size(), 2u);
  EXPECT_TRUE(ui_->messages.empty());

  editor_.aiDodajTablicuExecute(); // proposes qlxDB3, gets a name that is no identifier
  EXPECT_EQ(editor_.TreeNames(), QStringList({"qlxDB1", "Racuni"}));
  EXPECT_TRUE(LastMessage().contains("1 nije ime")) << LastMessage().toStdString();
}

TEST_F(TabliceFixture, ImportsAPacketAsASelectedTableAndExportsItAsChosen) {
  ui_->fileAnswers = {Packet("Orders.xml")};
  editor_.aiImportFromXmlExecute();
  ASSERT_EQ(editor_.TreeNames(), QStringList({"Orders"}));
  EXPECT_EQ(editor_.Selected(), 0);
  EXPECT_EQ(editor_.DataSource().DataSet()->RecordCount(), 4);
  EXPECT_EQ(FieldNames(), QStringList({"OrderNo", "Customer", "Amount", "SaleDate", "Notes"}));
  EXPECT_EQ(editor_.FieldRows()[1], (TQXFieldRow{"Customer", "ftString", 0, 20}));

  // Cancelled, or a file that is no packet: nothing added.
  editor_.aiImportFromXmlExecute();
  QFile::copy(FixturePath("data/orders_list.qx3"), dir_.File("Report.xml"));
  ui_->fileAnswers = {dir_.File("Report.xml")};
  editor_.aiImportFromXmlExecute();
  EXPECT_EQ(editor_.TreeNames(), QStringList({"Orders"}));
  ASSERT_EQ(ui_->messages.size(), 1u);

  ui_->fileAnswers = {dir_.File("Out.XML"), dir_.File("Out.cds")};
  editor_.aiExportToXmlExecute();
  editor_.aiExportToXmlExecute();
  EXPECT_EQ(ui_->fileRequests.back().fileName, "Orders.xml");
  EXPECT_TRUE(ui_->fileRequests.back().save);
  EXPECT_EQ(qlx::test::ReadFile(dir_.File("Out.XML")).rfind("<?xml", 0), 0u);
  EXPECT_EQ(qlx::test::ReadFile(dir_.File("Out.cds")).find("<?xml"), std::string::npos);
  EXPECT_EQ(TqlxTablica::CreateFromFile(dir_.File("Out.cds"))->CDS()->RecordCount(), 4);
}

TEST_F(TabliceFixture, StructureEditsRebuildTheTableAndRefusedOnesLeaveItAsItWas) {
  ui_->fileAnswers = {Packet("Orders.xml")};
  editor_.aiImportFromXmlExecute();
  TClientDataSet &cds = *tables_[0]->CDS();
  const std::size_t messages = ui_->messages.size();
  struct Refused {
    const char *what;
    std::function<bool()> edit;
    const char *error;
  } refused[] = {
      {"unknown type", [&] { return editor_.InsertFieldDef({"Iznos", "ftNovac", 0, 0}); }, "ftNovac"},
      {"duplicate", [&] { return editor_.InsertFieldDef({"customer", "ftString", 0, 10}); }, "customer"},
      {"empty name", [&] { return editor_.ReplaceFieldDef(0, {"", "ftInteger", 0, 0}); }, "name"},
      // The definition is taken, the data set cannot be made: everything goes back.
      {"type no packet holds", [&] { return editor_.InsertFieldDef({"Kursor", "ftCursor", 0, 0}); }, "ftCursor"},
  };
  for (const Refused &r : refused) {
    EXPECT_FALSE(r.edit()) << r.what;
    EXPECT_TRUE(LastMessage().contains(r.error)) << r.what << ": " << LastMessage().toStdString();
    EXPECT_EQ(FieldNames(), QStringList({"OrderNo", "Customer", "Amount", "SaleDate", "Notes"})) << r.what;
    ASSERT_TRUE(cds.Active()) << r.what;
    EXPECT_EQ(cds.Fields().Count(), 5) << r.what;
    EXPECT_EQ(cds.RecordCount(), 4) << r.what;
  }
  EXPECT_EQ(ui_->messages.size(), messages + std::size(refused));

  // A renamed field moves to the end.
  ASSERT_TRUE(editor_.ReplaceFieldDef(1, {"Kupac", "ftWideString", 0, 30}));
  EXPECT_EQ(FieldNames(), QStringList({"OrderNo", "Amount", "SaleDate", "Notes", "Kupac"}));
  EXPECT_EQ(editor_.FieldRows().back(), (TQXFieldRow{"Kupac", "ftWideString", 0, 30}));
  EXPECT_EQ(cds.RecordCount(), 4);
  ASSERT_TRUE(cds.Active());
  EXPECT_EQ(cds.FieldByName("Kupac")->DataType(), ftWideString);

  ASSERT_TRUE(editor_.InsertFieldDef({"Iznos", "ftfloat", 5, 0})); // precision shown, not applied
  ASSERT_TRUE(editor_.DropFieldDef(0));
  EXPECT_EQ(FieldNames(), QStringList({"Amount", "SaleDate", "Notes", "Kupac", "Iznos"}));
  EXPECT_EQ(cds.Fields().Count(), 5);
  EXPECT_EQ(ui_->messages.size(), messages + std::size(refused));

  // Nothing selected: every change is refused with the editor's own message.
  editor_.treeViewChange(-1);
  EXPECT_FALSE(editor_.InsertFieldDef({"X", "ftInteger", 0, 0}));
  EXPECT_EQ(LastMessage(), "Niste odabrali tablicu");
  EXPECT_THROW(editor_.DeleteFieldDef("Amount"), Exception);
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
    std::function<bool()> edit;
    const char *field, *expected;
  } steps[] = {
      {"add", [&] { return editor_.InsertFieldDef({"Extra", "ftInteger", 0, 0}); }, "Extra", "~|~|~|~"},
      {"rename", [&] { return editor_.ReplaceFieldDef(1, {"Kupac", "ftString", 0, 30}); }, "Kupac", nullptr},
      {"retype", [&] { return editor_.ReplaceFieldDef(1, {"Amount", "ftString", 0, 20}); }, "Amount", nullptr},
      {"rename and retype", [&] { return editor_.ReplaceFieldDef(0, {"Broj", "ftString", 0, 9}); }, "Broj",
       "~|~|~|~"},
      {"drop", [&] { return editor_.DropFieldDef(0); }, "Kupac", nullptr},
  };
  for (const auto &step : steps) {
    ASSERT_TRUE(step.edit()) << step.what << ": " << LastMessage().toStdString();
    ASSERT_EQ(cds.RecordCount(), 4) << step.what;
    EXPECT_EQ(column(step.field), step.expected ? QString(step.expected)
                                  : QString(step.field) == "Amount" ? amounts
                                                                    : customers)
        << step.what;
  }
  EXPECT_EQ(cds.FieldByName("Amount")->DataType(), ftString);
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
