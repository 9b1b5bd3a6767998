// The shell grid's sort list and the data set's order it builds, its layout
// storage and its top-left menu.
#include "shell/grid/zr_grid.h"

#include "shell/grid/zr_import_export.h"

#include "platform/db/ado/ado_data_set.h"
#include "platform/db/client_data_set.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/exceptions.h"
#include "support/test_support.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace {

// Fields A..I (strings of 10), Memo (a BLOB) and Wide (a string of 1001).
class GridFixture : public testing::Test {
protected:
  // Natural order is b, A, c, a. Field B holds 2 for both "A" and "a" and 1 for the others, so the
  // two records that tie on A without case tie on B too, and only their natural order can separate
  // them.
  GridFixture() {
    for (const char *name : {"A", "B", "C", "D", "E", "F", "G", "H", "I"})
      table_.FieldDefs().Add(name, ftString, 10);
    table_.FieldDefs().Add("Memo", ftMemo);
    table_.FieldDefs().Add("Wide", ftString, 1001);
    table_.CreateDataSet();
    for (const char *a : {"b", "A", "c", "a"}) {
      table_.Append();
      table_.FieldByName("A")->SetAsString(a);
      table_.FieldByName("B")->SetAsString(QString(a).toUpper() == "A" ? "2" : "1");
      table_.Post();
    }
    source_.SetDataSet(&table_);
    grid_.SetDataSource(&source_);
  }
  // Reads the field in the data set's current order. It moves the cursor and leaves it at the end
  // of the table.
  QString Column(const char *field) {
    QStringList values;
    for (table_.First(); !table_.Eof(); table_.Next())
      values << table_.FieldByName(field)->AsString();
    return values.join(' ');
  }

  // The table is declared first and so destroyed last, after the source and the grid that point to
  // it.
  TClientDataSet table_{nullptr};
  TDataSource source_{nullptr};
  TzrGrid grid_;
};

// Each step goes on from the list the step before left. A click on the head field turns its
// direction; a click on another field puts it at the head, ascending. In the first step A, B, C, A
// gives A, then B A, then C B A, then A C B.
TEST_F(GridFixture, TitleClicksBuildTheSortList) {
  struct Step {
    std::vector<const char *> clicks;
    bool ctrl;
    const char *expected;
  };
  // Memo is a BLOB, Wide is longer than the other strings and Nope is no field: these clicks still
  // return taSorted but leave the list alone. In the last step six new fields join three, and C
  // drops off the end because the list keeps eight.
  const Step steps[] = {
      {{"A", "B", "C", "A"}, false, "[A] ASC,[C] ASC,[B] ASC"},
      {{"A"}, false, "[A] DESC,[C] ASC,[B] ASC"},
      {{"a"}, false, "[A] ASC,[C] ASC,[B] ASC"}, // names ignore case
      {{"B"}, false, "[B] ASC,[A] ASC,[C] ASC"}, // moved to the head: ascending
      {{"Memo", "Wide", "Nope"}, false, "[B] ASC,[A] ASC,[C] ASC"},
      {{"D"}, true, "[B] ASC,[A] ASC,[C] ASC"}, // Ctrl alone asks for the column settings
      {{"D", "E", "F", "G", "H", "I"}, false, "[I] ASC,[H] ASC,[G] ASC,[F] ASC,[E] ASC,[D] ASC,[B] ASC,[A] ASC"},
  };
  for (const Step &step : steps) {
    for (const char *click : step.clicks)
      EXPECT_EQ(grid_.TitleButtonClicked(click, step.ctrl),
                step.ctrl ? TzrGrid::taColumnSettings : TzrGrid::taSorted);
    EXPECT_EQ(grid_.SortText(), step.expected);
  }
  // Positions count from 0, so 7 is the last of the eight and 8 gives an empty name instead of an
  // error.
  EXPECT_EQ(grid_.SortField(7), "A");
  EXPECT_EQ(grid_.SortField(8), "");

  // Not in browse state: the click does nothing.
  table_.Edit();
  EXPECT_EQ(grid_.TitleButtonClicked("C", false), TzrGrid::taNothing);
  // Back in browse state, so the next taNothing comes from the inactive sort alone.
  table_.Cancel();
  grid_.SetSortActive(false);
  EXPECT_EQ(grid_.TitleButtonClicked("C", false), TzrGrid::taNothing);
}

TEST_F(GridFixture, TheSortIsTheDataSetsOrderAndSurvivesReopening) {
  // A is toggled last and leads the list: A descending, then B ascending.
  grid_.ToggleSort("B", sdAscending);
  grid_.ToggleSort("A", sdDescending);
  EXPECT_EQ(table_.IndexName(), "ZeroltIndex");
  EXPECT_EQ(Column("A"), "c b A a"); // case-insensitive, ties in natural order
  // Closing takes the index away from the data set, but the grid keeps its sort list and builds
  // the order again on opening.
  table_.Close();
  EXPECT_EQ(table_.IndexName(), "");
  table_.Open();
  EXPECT_EQ(Column("A"), "c b A a");
  // Without sort fields the natural order comes back.
  grid_.RemoveSortField("A");
  // With A gone the records are still sorted by B; the natural order returns only once the list is
  // empty.
  grid_.RemoveSortField("B");
  EXPECT_EQ(Column("A"), "b A c a");
}

TEST_F(GridFixture, ASortTheDataSetRefusesLeavesTheList) {
  grid_.ToggleSort("A", sdAscending);
  // The handler is given the text of the new list, where C is already at the head. Its exception
  // reaches the caller, and the list is again as it was before the toggle.
  grid_.BeforeSort = [&](const QString &text, bool &) {
    if (text.startsWith("[C]"))
      throw Exception("refused");
  };
  EXPECT_THROW(grid_.ToggleSort("C", sdAscending), Exception);
  EXPECT_EQ(grid_.SortText(), "[A] ASC");
}

TEST_F(GridFixture, LayoutStorageHidesZeroWidthsAndAppendsUnstoredFields) {
  grid_.SetColumns({"A\t10\tA\tF", "B\t10\tB\tF", "C\t10\tC\tF"});
  TMemIniFile ini("");
  // A stored value is the position, then the width. C comes first with 7, B keeps 10 because "x"
  // is no number, and A is hidden by its width of 0. Fields without an entry follow in table
  // order.
  ini.WriteString("g", "C", "1,7");
  ini.WriteString("g", "A", "3,0");
  ini.WriteString("g", "B", "2,x");
  grid_.LoadLayout(ini, "g");
  QStringList names;
  for (const QString &line : grid_.Columns())
    names << line.section('\t', 0, 0) + ":" + line.section('\t', 1, 1);
  EXPECT_EQ(names.join(' '), "C:7 B:10 D:10 E:10 F:10 G:10 H:10 I:10 Memo:10 Wide:1001");

  TMemIniFile saved("");
  // Positions are saved counting from 1, and a field that is not shown is saved as "0,0", which
  // hides it again on loading.
  grid_.SaveLayout(saved, "g");
  EXPECT_EQ(saved.ReadString("g", "C", ""), "1,7");
  EXPECT_EQ(saved.ReadString("g", "A", ""), "0,0");
}

TEST(GridLayout, ManyUnstoredFieldsKeepTheirOrder) {
  TClientDataSet table(nullptr);
  for (int i = 0; i < 120; ++i)
    table.FieldDefs().Add(QStringLiteral("F%1").arg(i), ftInteger);
  table.CreateDataSet();
  TDataSource source(nullptr);
  source.SetDataSet(&table);
  TzrGrid grid;
  grid.SetDataSource(&source);
  TMemIniFile ini("");
  ini.WriteString("g", "F119", "1,5");
  grid.LoadLayout(ini, "g");
  ASSERT_EQ(grid.Columns().size(), 120);
  EXPECT_EQ(grid.Columns()[0].section('\t', 0, 0), "F119");
  // The one stored field leads and the rest must follow in table order; an order by name would put
  // F10 before F2.
  for (int i = 0; i < 119; ++i)
    EXPECT_EQ(grid.Columns()[i + 1].section('\t', 0, 0), QStringLiteral("F%1").arg(i));
}

// The layout kept in a form storage (saved and restored with the form's other
// controls) or, by the grid itself, in the ini file of its ini attributes.
TEST_F(GridFixture, KeepsItsLayoutInAFormStorageOrItsIniFile) {
  auto shown = [&] {
    QStringList names;
    for (const QString &line : grid_.Columns())
      names << line.section('\t', 0, 0) + ":" + line.section('\t', 1, 1);
    return names.join(' ');
  };
  TMemIniFile ini("");
  grid_.IniAttributes.SectionName = "zrDBGrid2";
  grid_.SetUseIniStorage(true);
  {
    // The storage lives in this inner block so that its end can be seen from the grid. The ini
    // file is declared outside and outlives it.
    TFormStorage storage;
    storage.SetAppStorage(&ini);
    grid_.SetIniStorage(&storage);
    grid_.SetColumns({"C\t7\tC\tF", "A\t4\tA\tF"});
    storage.SaveFormPlacement();
    EXPECT_FALSE(ini.SectionExists("zrDBGrid2")) << "a grid without a name keeps nothing";
    grid_.Name = "zrDBGrid2";
    storage.SaveFormPlacement();
    EXPECT_EQ(ini.ReadString("zrDBGrid2", "C", ""), "1,7");
    EXPECT_EQ(ini.ReadString("zrDBGrid2", "B", ""), "0,0");
    // Puts other columns in place first, so that "C:7 A:4" can only come from what was stored.
    grid_.DefaultLayout();
    storage.RestoreFormPlacement();
    EXPECT_EQ(shown(), "C:7 A:4");
    grid_.RestoreLayout(); // the same storage when the window is made
    EXPECT_EQ(shown(), "C:7 A:4");
  }
  EXPECT_EQ(grid_.IniStorage(), nullptr) << "a storage that goes lets go of the grid";

  qlx::test::ScratchDir dir;
  // From here the grid reads and writes the file named in its own attributes, without a form
  // storage.
  grid_.SetUseIniStorage(false);
  grid_.IniAttributes = {true, dir.File("grid.ini"), "Tablice"};
  grid_.RestoreLayout(); // no such section yet: the columns stay
  EXPECT_EQ(shown(), "C:7 A:4");
  grid_.StoreLayout();
  grid_.DefaultLayout();
  grid_.RestoreLayout();
  EXPECT_EQ(shown(), "C:7 A:4");
}

// An ADO detail table sorted by title clicks: the sort text, after the field
// that links it to its master, becomes its index field names.
TEST(GridOnADO, SortsByIndexFieldNamesAfterTheMasterLink) {
  if (!qlx::test::HaveTool("sqlite3"))
    GTEST_SKIP() << "the sqlite3 program is not installed";
  qlx::test::ScratchDir dir;
  const QString file = dir.File("shop.db");
  // Customer 1 has pen, Desk and ink, and customer 2 has only cup, so the items show which master
  // record the detail follows.
  ASSERT_EQ(qlx::test::RunTool("sqlite3", {file},
                               "CREATE TABLE customer(id INTEGER, name TEXT);"
                               "CREATE TABLE orders(no INTEGER, cust INTEGER, item TEXT);"
                               "INSERT INTO customer VALUES (1, 'Ana'), (2, 'Bor');"
                               "INSERT INTO orders VALUES (10, 1, 'pen'), (11, 1, 'Desk'), (12, 2, 'cup'), (13, 1, 'ink');")
                .exitCode,
            0);
  TADOConnection connection(nullptr);
  connection.SetConnectionString("Provider=SQLite;Data Source=" + file);
  TADOTable master(nullptr), detail(nullptr);
  TDataSource masterSource(nullptr), detailSource(nullptr);
  for (TADOTable *table : {&master, &detail})
    table->SetConnection(&connection);
  master.SetTableName("customer");
  detail.SetTableName("orders");
  // The link pairs the detail's cust with the master's id. It takes the front of the index field
  // names, and the grid has to keep it there when it adds its sort.
  detail.SetIndexFieldNames("cust");
  detail.SetMasterFields("id");
  masterSource.SetDataSet(&master);
  detail.SetMasterSource(&masterSource);
  detailSource.SetDataSet(&detail);
  master.Open();
  detail.Open();
  TzrGrid grid;
  grid.SetDataSource(&detailSource);
  QString seen;
  // Keeps the text announced before each sort, to compare it with the index field names the table
  // ends up with.
  grid.BeforeSort = [&](const QString &text, bool &) { seen = text; };
  auto items = [&] {
    QStringList list;
    for (detail.First(); !detail.Eof(); detail.Next())
      list << detail.FieldByName("item")->AsString();
    return list.join(' ');
  };

  // Toggling a field that is not in the list yet starts ascending; the second toggle turns it to
  // descending.
  grid.ToggleSort("item", sdToggle);
  EXPECT_EQ(seen, "cust,[item] ASC");
  EXPECT_EQ(detail.IndexFieldNames(), seen);
  EXPECT_EQ(items(), "Desk ink pen");
  grid.ToggleSort("item", sdToggle);
  EXPECT_EQ(items(), "pen ink Desk");
  // Moving the master to customer 2 must leave only cup, which shows that sorting did not replace
  // the link.
  master.Next();
  EXPECT_EQ(items(), "cup") << "the link holds";
  // The fetched rows cannot take pasted records.
  EXPECT_EQ(grid.CornerMenuItems().back().action, TzrCornerItem::Copy);
}

TEST_F(GridFixture, CornerMenuFollowsTheDataSet) {
  auto captions = [&] {
    QStringList list;
    for (const TzrCornerItem &item : grid_.CornerMenuItems())
      list << item.caption;
    return list.join('|');
  };
  EXPECT_EQ(captions(), "Broj zapisa: 4|Snimi u Clipboard|Očitaj iz Clipboarda");
  // Assigning the options replaces the whole set. With dgMultiSelect the menu gains the two
  // selection items between the record count and the copy item.
  grid_.Options = TzrGridOptions{dgMultiSelect};
  EXPECT_EQ(captions(), "Broj zapisa: 4|Odaberi Sve|Poništi Odabir|Snimi u Clipboard|Očitaj iz Clipboarda");
  table_.Close();
  EXPECT_EQ(captions(), "Podaci nisu aktivni");
  // The default layout is made from the data set's fields, and on a closed table it leaves no
  // columns.
  grid_.DefaultLayout();
  EXPECT_TRUE(grid_.Columns().isEmpty());
}

TEST_F(GridFixture, AutoGroupingGroupsTheRecordsByTheFirstSortField) {
  EXPECT_EQ(grid_.Options.Mask(), 0x200A18FDu) << "the grid's default options";
  grid_.ToggleSort("A", sdAscending);
  EXPECT_FALSE(grid_.IsGroupStart(0)) << "no group field yet";
  grid_.SetAutoGrouping(true);
  EXPECT_EQ(grid_.GroupField(), "A");
  // The loop runs one index beyond the last record, so four records give five marks, the last of
  // them for a position that holds no record.
  auto starts = [&] {
    QString marks;
    for (int i = 0; i <= table_.RecordCount(); ++i)
      marks += grid_.IsGroupStart(i) ? 'S' : '.';
    return marks;
  };
  EXPECT_EQ(Column("A"), "A a b c");
  EXPECT_EQ(starts(), "S.SS.") << "A and a are one group, as the sort has them; past the end nothing";
  // B is now the head of the sort list, and the grouping follows it without being set again: the
  // values 1 1 2 2 start groups at records 0 and 2.
  grid_.ToggleSort("B", sdAscending);
  EXPECT_EQ(grid_.GroupField(), "B");
  EXPECT_EQ(Column("B"), "1 1 2 2");
  EXPECT_EQ(starts(), "S.S..");
  grid_.SetAutoGrouping(false);
  EXPECT_EQ(starts(), ".....");
}

TEST_F(GridFixture, WithTFieldsTheGridShowsAndSetsTheFieldObjects) {
  // Hides every field after A and B, so these two are all the grid can show once it goes by the
  // field objects.
  for (int i = 2; i < table_.Fields().Count(); ++i)
    table_.Fields()[i]->SetVisible(false);
  table_.FieldByName("A")->SetReadOnly(true);
  table_.FieldByName("B")->SetDisplayLabel("Be");
  grid_.SetColumns({"C\t4\tCe\tF"});
  EXPECT_FALSE(grid_.UseTFields());
  EXPECT_EQ(grid_.ShownColumns(), QStringList({"C\t4\tCe\tF"}));

  grid_.SetUseTFields(true);
  // The line given for C is ignored now. A's mark T comes from its read-only setting, B's title
  // from its display label, and both widths from the fields.
  EXPECT_EQ(grid_.ShownColumns(), QStringList({"A\t10\tA\tT", "B\t10\tBe\tF"}));
  TzrExporter exporter;
  exporter.SetGrid(&grid_);
  // The export follows the same shown columns: a line of quoted titles split by tabs, then the
  // records, each line ending in CR LF.
  EXPECT_TRUE(exporter.ExportText().startsWith("\"A\"\t\"Be\"\r\n\"b\"\t\"1\"\r\n"));
  // Lines given to the grid (as the column settings do) show and size fields.
  grid_.SetColumns({"C\t6\tC\tF", "B\t7\tBe\tF"});
  // The lines changed the fields themselves: C became visible with width 6, B got 7, and A, which
  // has no line, was hidden. The order of the lines is not taken over.
  EXPECT_EQ(grid_.ShownColumns(), QStringList({"B\t7\tBe\tF", "C\t6\tC\tF"})) << "fields keep their order";
  EXPECT_FALSE(table_.FieldByName("A")->Visible());
}

} // namespace
