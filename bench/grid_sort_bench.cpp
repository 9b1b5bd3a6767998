// The shell grid on a 100,000-row table of 10 fields: sorted by a string
// (ascending, case-insensitive) and by a float (descending) through the
// grid's index, beside SQLite running the same ORDER BY on an in-memory table
// of the same rows; the records copied as clipboard text, and that text
// pasted into an empty copy of the table. Prints ms per sort and values/s of
// copy and paste.
#include "bench_run.h"
#include "platform/db/client_data_set.h"
#include "platform/rtl/date_time.h"
#include "shell/grid/zr_grid.h"
#include "shell/grid/zr_import_export.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <random>

namespace {

// Times the grid's sorting, copying and pasting on one shared table of generated rows, with SQLite
// sorting the same two columns for comparison. Table() fills that table on its first call; the
// benchmarks read it through a TGridOn or by walking its records, and the paste writes to a fresh
// EmptyTable() instead. BM_Copy leaves its text in CopiedText() for BM_Paste, which makes the text
// itself if there is none. The summary then pairs the grid's times with SQLite's by benchmark
// name.
constexpr int kRows = 100000;
constexpr int kFields = 10;

// The order of the definitions fixes the field indices used elsewhere: 1 is Customer and 3 is
// Amount, the two sort keys. The definitions must all be added before CreateDataSet.
std::unique_ptr<TClientDataSet> EmptyTable() {
  auto table = std::make_unique<TClientDataSet>(nullptr);
  TFieldDefs &defs = table->FieldDefs();
  defs.Add("Id", ftInteger);
  defs.Add("Customer", ftString, 30);
  defs.Add("City", ftString, 20);
  defs.Add("Amount", ftFloat);
  defs.Add("Price", ftFloat);
  defs.Add("Quantity", ftInteger);
  defs.Add("Ordered", ftDate);
  defs.Add("Code", ftString, 10);
  defs.Add("Paid", ftBoolean);
  defs.Add("Note", ftString, 40);
  table->CreateDataSet();
  return table;
}

TClientDataSet &Table() {
  // A local static, so the filling runs on the first call only and every later call returns the
  // same table.
  static std::unique_ptr<TClientDataSet> table = [] {
    auto t = EmptyTable();
    // The fixed seed repeats the same number sequence in each run, which keeps timings comparable.
    std::mt19937 random(20261213);
    const char *syllables[] = {"ka", "Zo", "ri", "BE", "lu", "ma", "Ne", "to", "vi", "Sa"};
    for (int i = 0; i < kRows; ++i) {
      t->Append();
      QString name;
      // Four of ten syllables give 10,000 possible names, so about ten rows share each one and the
      // sort meets many ties. The mixed case makes case folding matter.
      for (int s = 0; s < 4; ++s)
        name += syllables[random() % 10];
      t->Fields()[0]->SetAsInteger(i + 1);
      t->Fields()[1]->SetAsString(name);
      t->Fields()[2]->SetAsString(syllables[random() % 10]);
      t->Fields()[3]->SetAsFloat(double(random() % 1000000) / 100.0);
      t->Fields()[4]->SetAsFloat(double(random() % 100000) / 100.0);
      t->Fields()[5]->SetAsInteger(int(random() % 500));
      // Days stop at 28, so the date is valid in every month; years run from 1990 to 2019.
      t->Fields()[6]->SetAsDateTime(EncodeDate(1990 + int(random() % 30), 1 + int(random() % 12), 1 + int(random() % 28)));
      t->Fields()[7]->SetAsString(QString::number(random() % 100000));
      t->Fields()[8]->SetAsBoolean(random() % 2);
      t->Fields()[9]->SetAsString("Deliver before noon");
      t->Post();
    }
    return t;
  }();
  return *table;
}

// Puts a grid on a table it does not own, so the table must outlive it. The source is declared
// before the grid and is therefore destroyed after it.
struct TGridOn {
  explicit TGridOn(TClientDataSet &table) {
    source.SetDataSet(&table);
    grid.SetDataSource(&source);
    grid.DefaultLayout();
  }
  TDataSource source{nullptr};
  TzrGrid grid;
};

void Sort(benchmark::State &state, const char *field, TzrSortDirection direction) {
  TGridOn on(Table());
  for (auto _ : state) {
    on.grid.ToggleSort(field, direction);
    state.PauseTiming();
    // Takes the sort off again, outside the timing, so each iteration sorts an unsorted grid
    // instead of toggling a field that is already sorted.
    on.grid.RemoveSortField(field);
    state.ResumeTiming();
  }
}

void BM_SortString(benchmark::State &state) { Sort(state, "Customer", sdAscending); }
void BM_SortFloatDesc(benchmark::State &state) { Sort(state, "Amount", sdDescending); }

void SqliteSort(benchmark::State &state, const char *orderBy) {
  sqlite3 *db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, "create table t (Customer text, Amount real)", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
  sqlite3_stmt *insert = nullptr;
  sqlite3_prepare_v2(db, "insert into t values (?, ?)", -1, &insert, nullptr);
  TClientDataSet &table = Table();
  for (table.First(); !table.Eof(); table.Next()) {
    const QByteArray name = table.Fields()[1]->AsString().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because name is gone after this
    // pass of the loop.
    sqlite3_bind_text(insert, 1, name.data(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 2, table.Fields()[3]->AsFloat());
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
  sqlite3_stmt *select = nullptr;
  const std::string sql = std::string("select rowid from t order by ") + orderBy;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr);
  for (auto _ : state) {
    Int64 sum = 0;
    // The table has no index on the sort column, so SQLite sorts while the statement is stepped.
    // Reading every rowid runs the query to its end, and the reset makes the next iteration sort
    // again.
    while (sqlite3_step(select) == SQLITE_ROW)
      sum += sqlite3_column_int64(select, 0);
    sqlite3_reset(select);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
}

// The nocase collation folds only ASCII letters, which is enough for the generated names.
void BM_SqliteSortString(benchmark::State &state) { SqliteSort(state, "Customer collate nocase"); }
void BM_SqliteSortFloatDesc(benchmark::State &state) { SqliteSort(state, "Amount desc"); }

QString &CopiedText() {
  static QString text;
  return text;
}

void BM_Copy(benchmark::State &state) {
  TGridOn on(Table());
  TzrExporter exporter;
  exporter.SetGrid(&on.grid);
  for (auto _ : state)
    CopiedText() = exporter.ExportText();
  state.SetItemsProcessed(Int64(state.iterations()) * kRows * kFields);
}

void BM_Paste(benchmark::State &state) {
  // Happens when BM_Copy was filtered out. The text is made before the loop, so it is not timed as
  // part of the paste.
  if (CopiedText().isEmpty()) {
    TGridOn on(Table());
    TzrExporter exporter;
    exporter.SetGrid(&on.grid);
    CopiedText() = exporter.ExportText();
  }
  for (auto _ : state) {
    // Creating the empty table, its grid and the importer is kept out of the timing.
    state.PauseTiming();
    auto target = EmptyTable();
    TGridOn on(*target);
    TzrImporter importer;
    importer.SetGrid(&on.grid);
    // Chooses every target column in its own order, which fits because the copied table and the
    // target share the same definitions.
    importer.Mapper = [](const QStringList &, const QStringList &targets, QStringList &chosen) {
      chosen = targets;
      return true;
    };
    state.ResumeTiming();
    importer.ImportText(CopiedText());
    // Exactly kRows records must arrive; a different count marks the benchmark as failed, so a
    // fast but incomplete paste gives no figure.
    if (target->RecordCount() != kRows)
      state.SkipWithError("the paste lost records");
  }
  state.SetItemsProcessed(Int64(state.iterations()) * kRows * kFields);
}

BENCHMARK(BM_SortString)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SqliteSortString)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SortFloatDesc)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SqliteSortFloatDesc)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// Registered ahead of BM_Paste, so in the default order the paste finds the text ready.
BENCHMARK(BM_Copy)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Paste)->Unit(benchmark::kMillisecond)->MinTime(1.0);

class TSummaryReporter : public qlx::bench::TTimesReporter {
public:
  void PrintSummary() const {
    std::printf("\n%d rows of %d fields\n", kRows, kFields);
    // The last figure is the grid's time over SQLite's: 50 ms against 100 ms prints 0.50x, so
    // below 1 the grid is faster. Both times are needed, otherwise the line is left out.
    auto sort = [&](const char *label, const char *ours, const char *sqlite) {
      auto a = Seconds(ours), b = Seconds(sqlite);
      if (a && b)
        std::printf("%-36s %8.1f ms (SQLite %.1f ms, %.2fx)\n", label, *a * 1000, *b * 1000, *a / *b);
    };
    sort("sort by string, ascending, no case", "BM_SortString", "BM_SqliteSortString");
    sort("sort by float, descending", "BM_SortFloatDesc", "BM_SqliteSortFloatDesc");
    // One run handles 100,000 * 10 = 1,000,000 values, so half a second prints as 2,000,000
    // values/s.
    for (auto [label, name] : {std::pair{"copy as clipboard text", "BM_Copy"}, {"paste into an empty copy", "BM_Paste"}})
      if (auto seconds = Seconds(name))
        std::printf("%-36s %12.0f values/s\n", label, kRows * kFields / *seconds);
  }
};

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  Table(); // made once, before any timing
  TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  return 0;
}
