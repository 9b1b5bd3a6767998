// Sample-data benchmark: a 100,000-row table of 10 mixed fields loaded from
// its binary and its XML packet (beside libxml2's bare parse of the same XML),
// and walked through the data-set adapter reading every field's display text.
// Prints MB/s and rows/s of each load and field values/s of the walk.
//
// Usage: data_set_bench [--rows=N] [Google Benchmark options]
#include "bench_run.h"
#include "objects/db/db_data_set.h"
#include "platform/db/client_data_set.h"
#include "platform/rtl/date_time.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

// Builds one random table, saves it as two byte strings and times reading them back, so both loads
// and the bare libxml2 parse work from the same rows. The walk loads the binary packet once,
// untimed, and then reads it through the adapter by field name. Packets() builds the strings on
// its first call and keeps them, so gRows must have its final value before that; main therefore
// reads --rows first, starts the libraries and then calls Packets(). The reporter turns seconds
// per pass into rates, using gRows and the packet sizes.
int gRows = 100000;
// The same names as the definitions in Packets(), used by the walk for its look-ups. A new field
// has to be added in both places, and the 10s in the walk and the summary changed with it.
const char *const kFields[] = {"Id", "Customer", "City", "Amount", "Price", "Quantity", "Ordered", "Shipped", "Paid", "Notes"};

struct TPackets {
  std::string binary;
  std::string xml;
};

// A function-local static: later calls return the same strings, and the table they came from is
// already gone.
const TPackets &Packets() {
  static const TPackets packets = [] {
    TClientDataSet table(nullptr);
    TFieldDefs &defs = table.FieldDefs();
    defs.Add("Id", ftInteger);
    defs.Add("Customer", ftString, 30);
    defs.Add("City", ftWideString, 20);
    defs.Add("Amount", ftFloat);
    defs.Add("Price", ftCurrency);
    defs.Add("Quantity", ftSmallint);
    defs.Add("Ordered", ftDateTime);
    defs.Add("Shipped", ftDate);
    defs.Add("Paid", ftBoolean);
    defs.Add("Notes", ftMemo);
    table.CreateDataSet();
    // The seed is fixed, so one build makes the same packets on every run and its times can be
    // compared.
    std::mt19937 random(20261213);
    const char *names[] = {"Kauai Dive Shoppe", "Unisco", "Sight Diver", "Cayman Divers World Unlimited", "Tom Sawyer"};
    const char *cities[] = {"Zagreb", "Split", "Rijeka", "Osijek", "Kailua-Kona"};
    for (int i = 0; i < gRows; ++i) {
      table.Append();
      table.Fields()[0]->SetAsInteger(i + 1);
      table.Fields()[1]->SetAsString(names[random() % 5]);
      table.Fields()[2]->SetAsString(cities[random() % 5]);
      table.Fields()[3]->SetAsFloat(double(random() % 1000000) / 100.0);
      table.Fields()[4]->SetAsFloat(double(random() % 100000) / 100.0);
      table.Fields()[5]->SetAsInteger(int(random() % 500));
      // Days stop at 28, so each month and year drawn gives a valid date. The time is a fraction
      // of a day: 43,200 of 86,400 seconds adds 0.5, which is noon.
      table.Fields()[6]->SetAsDateTime(EncodeDate(1990 + int(random() % 30), 1 + int(random() % 12), 1 + int(random() % 28)) +
                                       double(random() % 86400) / 86400.0);
      table.Fields()[7]->SetAsDateTime(EncodeDate(1990 + int(random() % 30), 1 + int(random() % 12), 1 + int(random() % 28)));
      table.Fields()[8]->SetAsBoolean(random() % 2);
      // About one row in three gets no note, so the packets also hold memo fields that were not
      // set.
      if (random() % 3)
        table.Fields()[9]->SetAsString("Deliver before noon\r\nCall first");
      table.Post();
    }
    return TPackets{table.SaveToBytes(dfBinary), table.SaveToBytes(dfXMLUTF8)};
  }();
  return packets;
}

// One table takes all the loads in turn. The bytes are handed over by move, so each pass needs a
// copy of its own.
void Load(benchmark::State &state, const std::string &bytes) {
  TClientDataSet table(nullptr);
  for (auto _ : state) {
    state.PauseTiming(); // the copy handed over is not part of loading
    std::string copy = bytes;
    state.ResumeTiming();
    table.LoadFromBytes(std::move(copy));
    benchmark::DoNotOptimize(table.RecordCount());
  }
  // Totals over all passes; the library divides them by the measured time to show bytes/s and
  // rows/s.
  state.SetBytesProcessed(Int64(state.iterations()) * Int64(bytes.size()));
  state.SetItemsProcessed(Int64(state.iterations()) * gRows);
}

void BM_LoadBinary(benchmark::State &state) { Load(state, Packets().binary); }
void BM_LoadXml(benchmark::State &state) { Load(state, Packets().xml); }

// The yardstick for BM_LoadXml: libxml2 builds its tree from the same text and frees it again,
// both inside the timing, and no table is filled.
void BM_Libxml2ParseXml(benchmark::State &state) {
  const std::string &text = Packets().xml;
  for (auto _ : state) {
    // XML_PARSE_HUGE lifts libxml2's built-in size limits, which a large packet could exceed. The
    // name bench.xml only labels the document; no file of that name is opened.
    xmlDocPtr doc = xmlReadMemory(text.data(), int(text.size()), "bench.xml", nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    if (!doc) {
      state.SkipWithError("libxml2 could not parse the packet");
      break;
    }
    benchmark::DoNotOptimize(xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
  }
  state.SetBytesProcessed(Int64(state.iterations()) * Int64(text.size()));
  state.SetItemsProcessed(Int64(state.iterations()) * gRows);
}

void BM_WalkAdapter(benchmark::State &state) {
  TClientDataSet table(nullptr);
  table.LoadFromBytes(Packets().binary);
  // Declared after the table, so it is destroyed first, while the table it reads still exists.
  TqlxDBDataset adapter(nullptr);
  adapter.SetDataSet(&table);
  adapter.SetUserName("Orders");
  // The names become QStrings once, before timing, so the walk does not pay for the conversion.
  QString field[10];
  for (int i = 0; i < 10; ++i)
    field[i] = kFields[i];
  Int64 values = 0;
  for (auto _ : state) {
    adapter.Initialize();
    for (adapter.First(); !adapter.Eof(); adapter.Next())
      for (const QString &name : field) {
        benchmark::DoNotOptimize(adapter.FieldDisplayText(name));
        ++values;
      }
    adapter.Finalize();
  }
  // Items here are field values, 10 to a row, whereas the loads count rows.
  state.SetItemsProcessed(values);
}

BENCHMARK(BM_LoadBinary)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LoadXml)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Libxml2ParseXml)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WalkAdapter)->Unit(benchmark::kMillisecond)->MinTime(1.0);

class TSummaryReporter : public qlx::bench::TTimesReporter {
public:
  void PrintSummary() const {
    const double mb = 1 << 20;
    std::printf("\n%d rows of 10 fields; binary packet %.1f MB, XML packet %.1f MB\n", gRows,
                double(Packets().binary.size()) / mb, double(Packets().xml.size()) / mb);
    auto load = [&](const char *label, const char *name, std::size_t bytes) {
      // A benchmark left out by a filter has no time, so its line is not printed. Otherwise
      // 100,000 rows in 0.05 s show as 2,000,000 rows/s.
      if (auto seconds = Seconds(name))
        std::printf("%-26s %8.1f MB/s %12.0f rows/s\n", label, double(bytes) / mb / *seconds, gRows / *seconds);
    };
    load("binary packet load", "BM_LoadBinary", Packets().binary.size());
    load("XML packet load", "BM_LoadXml", Packets().xml.size());
    load("libxml2 parse of the XML", "BM_Libxml2ParseXml", Packets().xml.size());
    if (auto seconds = Seconds("BM_WalkAdapter"))
      std::printf("%-26s %12.0f field values/s %12.0f rows/s\n", "adapter walk", gRows * 10 / *seconds,
                  gRows / *seconds);
    auto ours = Seconds("BM_LoadXml");
    auto theirs = Seconds("BM_Libxml2ParseXml");
    // A ratio needs both times; 0.80 means the XML load takes four fifths of the time of libxml2's
    // parse.
    if (ours && theirs)
      std::printf("XML load time / libxml2 parse time: %.2f (target <= 1)\n", *ours / *theirs);
    std::printf("targets: binary >= 200 MB/s, walk >= 2,000,000 field values/s\n");
  }
};

} // namespace

int main(int argc, char **argv) {
  std::vector<char *> args;
  for (int i = 0; i < argc; ++i) {
    // Taken out of the list here, because the benchmark library would reject it as unknown. The 7
    // is the length of the prefix.
    if (std::strncmp(argv[i], "--rows=", 7) == 0) {
      gRows = int(std::strtol(argv[i] + 7, nullptr, 10));
      // strtol gives 0 for text that does not start with a number, so --rows=abc is refused along
      // with zero and negative counts.
      if (gRows <= 0) {
        std::fprintf(stderr, "data_set_bench: --rows needs a positive number, got \"%s\"\n", argv[i] + 7);
        return 2;
      }
    } else {
      args.push_back(argv[i]);
    }
  }
  // Qt refers to the count and the array for as long as the application object lives, so both are
  // declared before run and outlive it.
  int count = int(args.size());
  qlx::bench::TReportModelRun run(count, args.data());
  if (!run.ArgumentsUnderstood())
    return 2;
  // Done up front, so that libxml2's one-time set-up does not fall into the first timed parse.
  xmlInitParser();
  Packets(); // made once, before any timing
  TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  xmlCleanupParser();
  return 0;
}
