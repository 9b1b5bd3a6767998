// XML document model benchmark: our reader and writer against libxml2's
// xmlReadMemory on the same generated prepared report, with the read ratio.
//
// Usage: xml_bench [--size_mb=N] [Google Benchmark options]
//   --size_mb=N   size of the generated document in megabytes (default 50)
#include "bench_run.h"
#include "platform/rtl/streams.h"
#include "report/xml/xml_document.h"
#include "report/xml/xml_item.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Generates one large XML text and times reading it with the model's reader, whole and in partial
// mode, writing it back, and reading it with libxml2. main sets this size from the command line
// before the first call of Document(), which builds the text once and hands the same string to
// every benchmark. The reporter collects the times, and main prints the read ratio after the runs.
size_t gTargetBytes = size_t(50) << 20;

// A prepared report: pages of built objects, each an element with 3 to 6 short
// attributes (positions, sizes, a text now and then), a few nested ones.
const std::string &Document() {
  // Runs on the first call only, so a later change of gTargetBytes has no effect.
  static const std::string text = [] {
    // The fixed seed makes runs of the same size comparable, since they parse the same document.
    std::mt19937 random(20240601);
    // Some words hold character references, which gives the readers something to decode.
    const char *words[] = {"Total", "Customer", "AT&#38;T", "Invoice", "&#34;Quoted&#34;", "Sum", "Page", "Net"};
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?><preparedreport><previewpages>";
    out.reserve(gTargetBytes + 4096);
    // The size is checked between pages only, so the text ends somewhat past the target, by the
    // rest of the last page and the closing tags.
    for (int page = 0; out.size() < gTargetBytes; ++page) {
      out += page < 2 ? "<page0>" : "<page0 ld=\"0\">";
      for (int object = 0; object < 400; ++object) {
        // Gives 3 to 6. l, t and w are on every object, and the others join in a fixed order: 5
        // adds h and Font.Style, and only 6 adds u as well.
        const int attributes = 3 + int(random() % 4);
        const std::string name = "m" + std::to_string(random() % 60);
        out += "<" + name;
        out += " l=\"" + std::to_string(random() % 700) + "." + std::to_string(random() % 100) + "\"";
        out += " t=\"" + std::to_string(random() % 1100) + "\"";
        out += " w=\"" + std::to_string(20 + random() % 300) + "\"";
        if (attributes > 3)
          out += " h=\"18.8976377952756\"";
        if (attributes > 4)
          out += " Font.Style=\"1\"";
        if (attributes > 5)
          out += std::string(" u=\"") + words[random() % 8] + " " + std::to_string(random()) + "\"";
        // Objects 0, 50, 100 and so on to 350 get a child element, 8 of the 400 on a page. The
        // rest close themselves.
        if (object % 50 == 0)
          out += "><c0 l=\"1\" t=\"2\" w=\"3\"/></" + name + ">";
        else
          out += "/>";
      }
      out += "</page0>";
    }
    out += "</previewpages></preparedreport>";
    return out;
  }();
  return text;
}

void BM_QlxRead(benchmark::State &state) {
  const std::string &text = Document();
  TMemoryStream stream(text);
  for (auto _ : state) {
    // The stream is shared by all iterations and stands past the text after a read, so it has to
    // be rewound.
    stream.SetPosition(0);
    TqlxXMLDocument doc;
    doc.LoadFromStream(stream);
    benchmark::DoNotOptimize(doc.Root()->Count());
  }
  state.SetBytesProcessed(Int64(state.iterations()) * Int64(text.size()));
}

void BM_QlxReadPartial(benchmark::State &state) {
  const std::string &text = Document();
  TqlxXMLDocument doc;
  for (auto _ : state) {
    state.PauseTiming(); // the copy of the text handed over is not part of reading
    auto stream = std::make_unique<TMemoryStream>(text);
    state.ResumeTiming();
    // The document takes ownership of the stream, which is why each iteration needs a new one.
    doc.LoadFromStream(std::move(stream), true);
    benchmark::DoNotOptimize(doc.Root()->Count());
  }
  state.SetBytesProcessed(Int64(state.iterations()) * Int64(text.size()));
}

void BM_QlxWrite(benchmark::State &state) {
  const std::string &text = Document();
  TqlxXMLDocument doc;
  {
    // Loading is preparation and stays outside the timed loop.
    TMemoryStream source(text);
    doc.LoadFromStream(source);
  }
  Int64 written = 0;
  for (auto _ : state) {
    TMemoryStream out;
    doc.SaveToStream(out);
    // The rate is based on the bytes really written, which need not equal the size of the source
    // text. Each iteration saves the same document, so the last size stands for all.
    written = out.Size();
    benchmark::DoNotOptimize(written);
  }
  state.SetBytesProcessed(Int64(state.iterations()) * written);
}

void BM_Libxml2Read(benchmark::State &state) {
  const std::string &text = Document();
  for (auto _ : state) {
    xmlDocPtr doc = xmlReadMemory(text.data(), int(text.size()), "bench.xml", nullptr, XML_PARSE_NONET);
    if (!doc) {
      state.SkipWithError("libxml2 could not parse the document");
      break;
    }
    benchmark::DoNotOptimize(xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
  }
  state.SetBytesProcessed(Int64(state.iterations()) * Int64(text.size()));
}

BENCHMARK(BM_QlxRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QlxReadPartial)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_QlxWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Libxml2Read)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class TSummaryReporter : public qlx::bench::TTimesReporter {
public:
  void PrintSummary() const {
    // The names must match the functions registered above, or no ratio is printed.
    auto ours = Seconds("BM_QlxRead");
    auto theirs = Seconds("BM_Libxml2Read");
    std::printf("\ndocument: %.1f MB\n", double(Document().size()) / (1 << 20));
    for (const auto &[name, seconds] : AllSeconds())
      std::printf("%-18s %9.1f ms\n", name.c_str(), seconds * 1000.0);
    // Below 1 the model's reader is the faster one: 200 ms against 400 ms prints 0.50.
    if (ours && theirs)
      std::printf("read ratio (ours / libxml2): %.2f\n", *ours / *theirs);
  }
};

} // namespace

int main(int argc, char **argv) {
  // Collects the program name and the options meant for Google Benchmark, which would reject
  // --size_mb as unrecognized.
  std::vector<char *> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--size_mb=", 10) == 0) {
      const long mb = std::strtol(argv[i] + 10, nullptr, 10);
      // strtol returns 0 for text that does not start with a number, so this check catches that
      // too.
      if (mb <= 0) {
        std::fprintf(stderr, "xml_bench: --size_mb needs a positive number, got \"%s\"\n", argv[i] + 10);
        return 2;
      }
      gTargetBytes = size_t(mb) << 20;
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = int(args.size());
  // Removes the options it knows and lowers count, so whatever is left is unknown and ends the
  // program with code 2.
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data()))
    return 2;
  xmlInitParser();
  Document(); // generated once, before any timing
  TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  xmlCleanupParser();
  return 0;
}
