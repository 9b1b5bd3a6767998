// Client-data-set indexes: the order of mixed keys against SQLite's ORDER BY,
// records posted into an indexed view, reopening, and saving in natural order.
#include "platform/db/client_data_set.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/rtl_test_helpers.h"
#include "support/test_support.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

// Checks client-data-set indexes on a table of mixed types, nulls and equal keys. The table comes
// from a fixed generator, so its 60 records are the same on each run. The ids, read by walking the
// cursor under an index, are compared as one string with the order SQLite gives for a matching
// ORDER BY. The posting test compares the places records took on Post with a second index sorted
// from scratch. Equal keys fall back on the natural order, so that order must be current when rows
// are handed to SQLite.
const char *const kNames[] = {"alpha", "Alpha", "BETA", "beta2", "Gamma", "delta", "ZULU", "zeta", "b", "A1", "a10", "a9"};

// 60 records of a string, an integer, a float, a date and a Boolean, with
// nulls and many equal keys, in a fixed pseudo-random order.
std::unique_ptr<TClientDataSet> MixedTable() {
  auto table = std::make_unique<TClientDataSet>(nullptr);
  table->FieldDefs().Add("Id", ftInteger);
  table->FieldDefs().Add("Name", ftString, 20);
  table->FieldDefs().Add("Qty", ftInteger);
  table->FieldDefs().Add("Price", ftFloat);
  table->FieldDefs().Add("Day", ftDate);
  table->FieldDefs().Add("Paid", ftBoolean);
  table->CreateDataSet();
  // The product wraps modulo 2^32, which is defined for unsigned numbers, so the sequence is
  // repeatable. Draws use the upper 16 bits because the low bits of such a generator repeat after
  // short periods. Adding or reordering a draw changes the values that follow it.
  unsigned seed = 7;
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int id = 1; id <= 60; ++id) {
    table->Append();
    table->FieldByName("Id")->SetAsInteger(id);
    // A draw has more outcomes than there are values, and the surplus leaves the field null: 12
    // and 13 set no name here. Likewise Qty gets -2 to 2 or null, and Price -3 to 4.5 in steps of
    // 1.25.
    if (unsigned n = next(14); n < 12)
      table->FieldByName("Name")->SetAsString(kNames[n]);
    if (unsigned q = next(6); q < 5)
      table->FieldByName("Qty")->SetAsInteger(int(q) - 2);
    if (unsigned p = next(8); p < 7)
      table->FieldByName("Price")->SetAsFloat(p * 1.25 - 3);
    if (unsigned d = next(5); d < 4)
      table->FieldByName("Day")->SetAsDateTime(45000 + d);
    if (unsigned b = next(3); b < 2)
      table->FieldByName("Paid")->SetAsBoolean(b == 1);
    table->Post();
  }
  return table;
}

// Follows whatever index is current and leaves the cursor at the end, so a caller that needs a
// certain record must move to it afterwards.
QString Ids(TDataSet &table) {
  QStringList ids;
  for (table.First(); !table.Eof(); table.Next())
    ids << table.FieldByName("Id")->AsString();
  return ids.join(' ');
}

// The Id order SQLite gives for ORDER BY orderBy over the table's rows.
QString SqliteOrder(TDataSet &table, const QString &orderBy) {
  QString rows;
  for (table.First(); !table.Eof(); table.Next()) {
    QStringList cells;
    for (const char *name : {"Id", "Name", "Qty", "Price", "Day", "Paid"}) {
      TField *field = table.FieldByName(name);
      // Dates and Booleans travel as plain numbers, since their texts would not sort as values in
      // SQLite. The marker \N keeps a null apart from an empty string.
      cells << (field->IsNull() ? QStringLiteral("\\N")
                                : field->DataType() == ftDate    ? QString::number(field->AsFloat())
                                  : field->DataType() == ftBoolean ? QString::number(field->AsBoolean() ? 1 : 0)
                                                                   : field->AsString());
    }
    rows += cells.join('\t') + '\n';
  }
  // Rows are inserted in the order they arrive, so the closing rowid in the ORDER BY settles equal
  // keys by the table's natural order. The doubled escapes leave Python comparing each cell with
  // \N.
  const QString script = QStringLiteral(
      "import sys, sqlite3\n"
      "db = sqlite3.connect(':memory:')\n"
      "db.execute('create table t (Id integer, Name text, Qty integer, Price real, Day real, Paid integer)')\n"
      "for line in sys.stdin.read().splitlines():\n"
      "    v = [None if c == '\\\\N' else c for c in line.split('\\t')]\n"
      "    db.execute('insert into t values (?,?,?,?,?,?)', [v[0], v[1]] + [None if c is None else float(c) for c in v[2:]])\n"
      "print(' '.join(str(r[0]) for r in db.execute('select Id from t order by %1, rowid')))\n")
                             .arg(orderBy);
  const auto result = qlx::test::RunTool("python3", {"-c", script}, rows.toStdString());
  EXPECT_EQ(result.exitCode, 0) << result.err;
  return QString::fromStdString(result.out).trimmed();
}

TEST(ClientIndex, OrdersLikeSqlite) {
  if (!qlx::test::HaveTool("python3"))
    GTEST_SKIP() << "python3 is not installed";
  auto table = MixedTable();
  const struct {
    const char *fields, *desc, *orderBy;
  } cases[] = {
      {"Name", "", "Name collate nocase"},
      {"Price", "Price", "Price desc"},
      {"Name;Price", "Price", "Name collate nocase, Price desc"},
      {"Paid;Day;Qty", "Day", "Paid, Day desc, Qty"},
      {"Qty;Name", "Qty;Name", "Qty desc, Name collate nocase desc"},
  };
  int n = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fields);
    // Without this, the second case would feed SQLite the rows in the first index's order, and its
    // rowids would no longer stand for the natural order.
    table->SetIndexName(QString());
    const QString expected = SqliteOrder(*table, c.orderBy);
    const QString name = QStringLiteral("I%1").arg(n++);
    table->AddIndex(name, c.fields, TIndexOptions{ixCaseInsensitive}, c.desc);
    table->SetIndexName(name);
    EXPECT_EQ(Ids(*table).toStdString(), expected.toStdString());
  }
}

TEST(ClientIndex, PostedRecordsTakeTheirPlaceAndSavingKeepsTheNaturalOrder) {
  auto table = MixedTable();
  const std::string natural = table->SaveToBytes(dfXMLUTF8);
  table->AddIndex("ByQty", "Qty;Name", TIndexOptions{ixCaseInsensitive});
  // The index was added as "ByQty", so this also shows that names are found without regard to
  // case.
  table->SetIndexName("byqty");
  EXPECT_EQ(table->SaveToBytes(dfXMLUTF8), natural);

  // An appended and an edited record move to their places; equal keys keep
  // the natural order (the appended one last among its equals).
  table->Append();
  // With Qty 0 and a name that equals "alpha" and "Alpha" when case is ignored, the new record can
  // tie with existing ones, and only the natural order places it.
  table->FieldByName("Id")->SetAsInteger(61);
  table->FieldByName("Qty")->SetAsInteger(0);
  table->FieldByName("Name")->SetAsString("ALPHA");
  table->Post();
  ASSERT_TRUE(table->Locate("Id", Variant(5), {}));
  table->Edit();
  // The generated quantities go no lower than -2, so -100 forces the record to move. The cursor
  // must move with it, which the check of Id 5 after Post shows.
  table->FieldByName("Qty")->SetAsInteger(-100);
  table->Post();
  EXPECT_EQ(table->FieldByName("Id")->AsInteger(), 5);
  const QString indexed = Ids(*table);

  table->SetIndexName(QString());
  table->AddIndex("Check", "Qty;Name", TIndexOptions{ixCaseInsensitive});
  table->SetIndexName("Check");
  EXPECT_EQ(Ids(*table), indexed) << "a fresh sort agrees with the places posts found";

  // Reopening keeps the current index; a deleted record leaves it.
  table->Close();
  table->Open();
  EXPECT_EQ(Ids(*table), indexed);
  table->First();
  // Removes the first record in index order, so the expected list is the old one without its first
  // id.
  table->Delete();
  EXPECT_EQ(Ids(*table), indexed.section(' ', 1));
}

TEST(ClientIndex, RefusesWhatCannotBeIndexed) {
  auto table = std::make_unique<TClientDataSet>(nullptr);
  table->FieldDefs().Add("Text", ftString, 10);
  table->FieldDefs().Add("Notes", ftMemo);
  table->CreateDataSet();
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { table->AddIndex("A", "Notes", {}); }),
            "Field 'Notes' cannot be used in an index");
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { table->AddIndex("A", "Nope", {}); }), "Field 'Nope' not found");
  // The two refused calls above also used the name "A", so this shows that a failed AddIndex
  // leaves no index behind.
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { table->SetIndexName("A"); }), "Index 'A' not found");
  table->AddIndex("A", "Text", {});
  EXPECT_EQ(MessageOf<EDatabaseError>([&] { table->AddIndex("a", "Text", {}); }),
            "Index name 'a' is empty or already used");
  table->SetIndexName("A");
  // Deleting the index in use falls back to the natural order, seen as an empty index name.
  table->DeleteIndex("A");
  EXPECT_EQ(table->IndexName(), "");
}

} // namespace
