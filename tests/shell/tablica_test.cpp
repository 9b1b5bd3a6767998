// Sample tables: packets of both forms, naming, copies of a data set and the
// live data-set list over a table's life.
#include "shell/tablica.h"

#include "platform/db/db_errors.h"
#include "platform/rtl/exceptions.h"
#include "report/data/global_data_sets.h"
#include "report/document/report.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

using qlx::test::FixturePath;

// Compares addresses only and does not follow dataSet, so the lifetime test may pass a pointer
// whose table is already destroyed.
bool IsLive(TqlxDataSet *dataSet) {
  for (TqlxDataSet *item : GlobalDataSets().Items())
    if (item == dataSet)
      return true;
  return false;
}

TEST(Tablica, LoadsBothPacketFormsNamedAfterTheFile) {
  struct Case {
    const char *file;
    const char *name;
    int records;
  } cases[] = {{"data/orders_changes.xml", "orders_changes", 4}, {"data/all_types.cds", "all_types", 3}};
  for (const Case &c : cases) {
    // The name comes from the file name without folder and extension: "data/orders_changes.xml"
    // gives "orders_changes". One creation call reads both the XML and the .cds packet, so the
    // loop checks both with the same expectations.
    auto table = TqlxTablica::CreateFromFile(FixturePath(c.file));
    EXPECT_EQ(table->Name(), c.name);
    EXPECT_EQ(table->FileName(), FixturePath(c.file));
    EXPECT_EQ(table->DBDataset()->Name(), c.name);
    EXPECT_EQ(table->DBDataset()->UserName(), c.name);
    EXPECT_EQ(table->DBDataset()->DataSet(), table->CDS());
    EXPECT_EQ(table->DataSource()->DataSet(), table->CDS());
    EXPECT_TRUE(table->CDS()->Active());
    EXPECT_EQ(table->CDS()->RecordCount(), c.records) << c.file;
  }
}

TEST(Tablica, NameThatIsNoIdentifierIsRefusedAndChangesNothing) {
  auto table = TqlxTablica::Create();
  table->SetName("Kupci");
  // Each name breaks one identifier rule: a space, a leading digit, a hyphen. The table already
  // has a valid name, so a change made before the refusal would show up in Name or UserName.
  for (const char *bad : {"Order Lines", "1kupci", "kupci-2"}) {
    EXPECT_THROW(table->SetName(bad), EComponentError) << bad;
    EXPECT_EQ(table->Name(), "Kupci");
    EXPECT_EQ(table->DBDataset()->UserName(), "Kupci");
  }
  qlx::test::ScratchDir dir;
  // The bytes are a valid packet copied under a bad file name, so only the name can cause the
  // EComponentError expected here, not the content.
  qlx::test::WriteFile(dir.File("bad name.cds"), qlx::test::ReadFile(FixturePath("data/all_types.cds")));
  EXPECT_THROW(TqlxTablica::CreateFromFile(dir.File("bad name.cds")), EComponentError);
}

// Of several files inserted at once, the error names the one that is no packet.
TEST(Tablica, AFileThatIsNoPacketIsNamedInTheError) {
  struct Case {
    const char *file, *bytes, *why;
  } cases[] = {{"notes.xml", "Kupci: Ana, Bor", "not a client-data-set packet"},
               {"cut.xml", "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>", "packet"}};
  qlx::test::ScratchDir dir;
  for (const Case &c : cases) {
    qlx::test::WriteFile(dir.File(c.file), c.bytes);
    try {
      TqlxTablica::CreateFromFile(dir.File(c.file));
      ADD_FAILURE() << c.file << " loaded";
    } catch (const EPacketError &e) {
      // The message has to begin with the full path, a colon and a space, so that a user who
      // inserted several files can tell which one failed. The reason follows and is matched only
      // in part.
      EXPECT_TRUE(e.Message().startsWith(dir.File(c.file) + ": ")) << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(c.why)) << e.Message().toStdString();
    }
  }
}

TEST(Tablica, ADataSetNameThatIsNoIdentifierNamesTheTableAndItsUserName) {
  struct Case {
    const char *name, *component;
  } cases[] = {{"Kupci", "Kupci"}, {"Order Lines", "Order_Lines"}, {"1kupci", "_1kupci"}, {"Računi-2", "Ra_uni_2"}};
  for (const Case &c : cases) {
    auto table = TqlxTablica::Create();
    table->SetDataSetName(c.name);
    EXPECT_EQ(table->Name(), c.name);
    EXPECT_EQ(table->DBDataset()->UserName(), c.name);
    EXPECT_EQ(table->DBDataset()->Name(), c.component);
  }
  // A blank name is no data-set name either: refused, nothing changed.
  auto table = TqlxTablica::Create();
  table->SetName("Kupci");
  EXPECT_ANY_THROW(table->SetDataSetName("  "));
  EXPECT_EQ(table->Name(), "Kupci");
  EXPECT_EQ(table->DBDataset()->Name(), "Kupci");
  EXPECT_EQ(table->DBDataset()->UserName(), "Kupci");
}

TEST(Tablica, EmptyTableAndCopyOfADataSet) {
  auto empty = TqlxTablica::Create();
  EXPECT_TRUE(empty->Name().isEmpty());
  EXPECT_TRUE(empty->FileName().isEmpty());
  // A table made from nothing still has one integer field, because a client data set needs at
  // least one field before it can be created.
  ASSERT_EQ(empty->CDS()->Fields().Count(), 1);
  EXPECT_EQ(empty->CDS()->Fields()[0]->FieldName(), "dummy");
  EXPECT_EQ(empty->CDS()->Fields()[0]->DataType(), ftInteger);

  auto source = TqlxTablica::CreateFromFile(FixturePath("data/orders_changes.xml"));
  auto copy = TqlxTablica::CreateFromDataSet(*source->CDS());
  ASSERT_EQ(copy->CDS()->RecordCount(), 4);
  EXPECT_EQ(copy->CDS()->FieldByName("Customer")->AsString(), "Kauai Dive Shoppe");
  // Editing the copy and then reading the source shows whether the two share records. The source
  // is moved to its first record before the check, so the result does not depend on where copying
  // left its cursor.
  copy->CDS()->Edit();
  copy->CDS()->FieldByName("Customer")->SetAsString("changed");
  copy->CDS()->Post();
  source->CDS()->First();
  EXPECT_EQ(source->CDS()->FieldByName("Customer")->AsString(), "Kauai Dive Shoppe");

  // A placeholder's fields are named as the template names them, in any script.
  TClientDataSet named(nullptr);
  named.FieldDefs().Add(QString::fromUtf8("Količina"), ftFloat);
  named.FieldDefs().Add(QString::fromUtf8("Šifra"), ftString, 20);
  // The data set has a structure but no records, so what the copy has to carry over is the field
  // definitions: their order, the names with letters outside ASCII, and the size 20.
  named.CreateDataSet();
  auto placeholder = TqlxTablica::CreateFromDataSet(named);
  ASSERT_EQ(placeholder->CDS()->FieldDefs().Count(), 2);
  EXPECT_EQ(placeholder->CDS()->FieldDefs().Items(0).Name, QString::fromUtf8("Količina"));
  EXPECT_EQ(placeholder->CDS()->FieldDefs().Items(1).Name, QString::fromUtf8("Šifra"));
  EXPECT_EQ(placeholder->CDS()->FieldDefs().Items(1).Size, 20);
}

TEST(Tablica, ReportDataSetIsLiveForTheTablesLifetime) {
  auto table = TqlxTablica::CreateFromFile(FixturePath("data/all_types.cds"));
  TqlxDataSet *dataSet = table->DBDataset();
  EXPECT_TRUE(IsLive(dataSet));
  TqlxReport report;
  // The lookup ignores case: "ALL_TYPES" finds the data set named "all_types" after its file.
  EXPECT_EQ(FindGlobalDataSet(nullptr, "ALL_TYPES", &report), dataSet);
  // Destroying the table must also take its data set off the global list. From here on dataSet
  // dangles and may only be compared, which is all IsLive does.
  table.reset();
  EXPECT_FALSE(IsLive(dataSet));
}

} // namespace
