// Database benchmark: a 1,000,000-row SQLite table of the customer list's four
// columns, opened as a TqlxADOQuery (every row fetched), walked through the
// adapter reading every value, and printed as the customer list into the
// counting store; beside a bare sqlite3_step loop over the same columns.
// Prints rows/s of each, the memory the fetched rows take against the database
// file, and the peak memory.
//
// Usage: database_bench [--rows=N]
#include "bench_paths.h"
#include "bench_run.h"
#include "counting_pages.h"
#include "objects/db/ado_components.h"
#include "process_memory.h"
#include "report/data/report_data_sets.h"
#include "report/data/report_options.h"
#include "report/document/report.h"
#include "report/objects/bands.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sqlite3.h>

using namespace qlx::bench;

namespace {

// CPU seconds of this thread: on a shared machine the wall time measures the neighbours too.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

const char *const kCities[] = {"Amsterdam", "Berlin", "Copenhagen", "Dublin", "Lisbon",
                               "Madrid",    "Paris",  "Prague",     "Rome",   "Vienna"};

// The rate by CPU time (the wall time beside it); the target is judged on the CPU rate.
void Line(const char *what, int rows, double wall, double cpu, const char *target, double goal) {
  const double rate = cpu > 0 ? rows / cpu : 0;
  std::printf("%-30s %8d rows  wall %7.3f s  cpu %7.3f s %11.0f rows/s  target %s %s\n", what, rows, wall, cpu,
              rate, target, goal <= 0 ? "" : rate >= goal ? "met" : "MISSED");
}

struct TClock {
  QElapsedTimer wall;
  double cpu = 0;
  void Start() {
    wall.restart();
    cpu = CpuSeconds();
  }
  double Wall() const { return double(wall.nsecsElapsed()) / 1e9; }
  double Cpu() const { return CpuSeconds() - cpu; }
};


void MakeDatabase(const QString &file, int rows) {
  sqlite3 *db = nullptr;
  sqlite3_open(file.toUtf8().constData(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
                   "CREATE TABLE customers(id INTEGER, name TEXT, city TEXT, amount REAL);",
               nullptr, nullptr, nullptr);
  sqlite3_stmt *insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO customers VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
  for (int i = 1; i <= rows; ++i) {
    const QByteArray name = "Customer " + QByteArray::number(i);
    sqlite3_bind_int(insert, 1, i);
    sqlite3_bind_text(insert, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, kCities[i % 10], -1, SQLITE_STATIC);
    sqlite3_bind_double(insert, 4, double(i * 37 % 10000) / 100.0);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// Reads every column of every row with sqlite3 alone.
void BareStep(const QString &file, int rows, long long &checksum) {
  TClock clock;
  clock.Start();
  sqlite3 *db = nullptr;
  sqlite3_open(file.toUtf8().constData(), &db);
  sqlite3_stmt *select = nullptr;
  sqlite3_prepare_v2(db, "SELECT id, name, city, amount FROM customers", -1, &select, nullptr);
  while (sqlite3_step(select) == SQLITE_ROW) {
    checksum += sqlite3_column_int64(select, 0) + sqlite3_column_bytes(select, 1) + sqlite3_column_bytes(select, 2) +
                (long long)sqlite3_column_double(select, 3);
    (void)sqlite3_column_text(select, 1);
    (void)sqlite3_column_text(select, 2);
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  Line("bare sqlite3_step loop", rows, clock.Wall(), clock.Cpu(), "-", 0);
}

} // namespace

int main(int argc, char **argv) {
  int rows = 1000000;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--rows=", 7) == 0)
      rows = std::atoi(argv[i] + 7);
  TReportModelRun run(argc, argv);
  QTemporaryDir dir;
  const QString file = dir.filePath("customers.db");
  MakeDatabase(file, rows);
  const double fileMB = double(QFile(file).size()) / (1024 * 1024);

  long long checksum = 0;
  BareStep(file, rows, checksum);

  TqlxADODatabase database(nullptr);
  database.SetConnectionText("Provider=SQLite;Data Source=" + file);
  TqlxADOQuery query(nullptr);
  query.SetDatabase(&database);
  query.SetUserName("Customers");
  query.SQL()->SetText("SELECT id, name, city, amount FROM customers");

  const long before = StatusKilobytes("VmRSS:");
  TClock clock;
  clock.Start();
  query.Initialize();
  query.Open();
  Line("TqlxADOQuery open (fetch)", rows, clock.Wall(), clock.Cpu(), ">= 750,000", 750000);
  const double fetchedMB = double(StatusKilobytes("VmRSS:") - before) / 1024;

  clock.Start();
  long long values = 0;
  for (query.First(); !query.Eof(); query.Next())
    for (const char *field : {"id", "name", "city", "amount"})
      values += query.FieldValue(QString::fromLatin1(field)).IsNull() ? 0 : 1;
  Line("walk through the adapter", rows, clock.Wall(), clock.Cpu(), ">= 1,000,000", 1000000);
  query.Close();

  // The customer list over the query, into a store that only counts.
  SetPreviewPagesClass([](TqlxReport *report) -> std::unique_ptr<TqlxCustomPreviewPages> {
    return std::make_unique<TCountingPages>(report);
  });
  SetOutlineClass(nullptr);
  {
    TqlxReport report(nullptr);
    report.LoadFromFile(QString::fromUtf8(qlx::bench::paths::kListTemplate), true);
    report.EngineOptions().SetNewSilentMode(simSilent);
    report.EngineOptions().SetDestroyForms(false);
    report.DataSets().Clear();
    report.DataSets().AddDataSet(&query);
    static_cast<TqlxDataBand *>(report.FindObject("MasterData1"))->SetDataSet(&query);
    clock.Start();
    const bool built = report.Prepare(true);
    Line("list report over the query", rows, clock.Wall(), clock.Cpu(), "-", 0);
    if (!built)
      std::fprintf(stderr, "%s\n", qPrintable(report.Errors().Text()));
    std::printf("pages: %d\n", report.PreviewPages()->PageCount());
  }
  std::printf("database file %.1f MB; fetched rows resident %.1f MB (%.2f x the file, target <= 1.5 %s); values read %lld\n",
              fileMB, fetchedMB, fetchedMB / fileMB, fetchedMB / fileMB <= 1.5 ? "met" : "MISSED", values);
  std::printf("peak resident memory %.1f MB\n", double(StatusKilobytes("VmHWM:")) / 1024);
  return checksum == 0;
}
