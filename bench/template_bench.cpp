// Template benchmark: a report of 20,000 text objects in 20 bands written as a
// template and read back, plain and gzip-compressed, beside the bare XML parse
// of the same document. Prints MB/s and objects/s of each and the ratio of a
// template read to the bare parse, both by the model's own XML reader (which
// keeps each element's attributes as one raw text) and by libxml2 (which
// splits them, as a general XML parser does).
//
// The report, page, band and text object classes here are stand-ins with the
// published properties a text object of a real template carries (bounds, font,
// alignment, data binding, frame, colour, text); the serializer sees them
// exactly as it sees the model's own classes.
#include "bench_run.h"
#include "platform/rtl/property_metadata.h"
#include "platform/rtl/string_lists.h"
#include "report/components/component.h"
#include "report/components/report_classes.h"
#include "report/components/report_component.h"
#include "report/components/report_services.h"
#include "report/document/compressor.h"
#include "report/streams/gzip_member.h"
#include "report/text/wide_strings.h"
#include "report/xml/xml_document.h"
#include "startup/startup.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Builds one report tree in memory and times saving it, loading it and parsing its XML alone. The
// class infos list the properties through which the tree is saved and loaded, and main registers
// them before anything is built. Templates() saves the tree once, plain and gzipped, and the read
// and parse benchmarks take their input from those bytes, while the write benchmarks save a tree
// of their own. Count() turns each run into rates, and the reporter keeps the times so that the
// ratios can be printed after the last benchmark.
constexpr int kBands = 20;
constexpr int kObjectsPerBand = 1000;
// Counts the text objects only, 20 * 1000 = 20,000. The bands and the page are added where a
// loaded report is checked.
constexpr int kObjects = kBands * kObjectsPerBand;

enum TBenchAlign { haLeft, haRight, haCenter, haBlock };
enum TBenchFrameSide { ftLeft, ftRight, ftTop, ftBottom };

// The unnamed parameter only selects the overload by its enum type. The names stand in the order
// of the enumerators, so a new enumerator needs its name at the same place.
const TEnumInfo &GetEnumInfo(TBenchAlign) {
  static const TEnumInfo info("TqlxHAlign", {"haLeft", "haRight", "haCenter", "haBlock"});
  return info;
}
// Also gives a name for the set type, because TBenchFrame::Typ holds a set of these sides and not
// a single one.
const TEnumInfo &GetEnumInfo(TBenchFrameSide) {
  static const TEnumInfo info("TqlxFrameType", {"ftLeft", "ftRight", "ftTop", "ftBottom"}, "TqlxFrameTypes");
  return info;
}

class TBenchReport : public TqlxComponent, public IqlxReportServices {
  QLX_CLASS_INFO(TBenchReport)
public:
  explicit TBenchReport(TComponent *owner = nullptr) : TqlxComponent(owner) {
    // The list is sorted and ignores duplicates, so a message that comes up again is not listed
    // twice. ReadTemplate only asks whether the list is empty.
    errors_.SetSorted(true);
    errors_.SetDuplicates(dupIgnore);
  }
  // The owned objects are torn down here, while errors_, loading_ and the overrides of this class
  // still exist. Left to the base destructor, this would run after those members are gone.
  ~TBenchReport() override {
    Clear();
    Destroying();
    DestroyComponents();
  }
  TStringList &Errors() override { return errors_; }
  bool ThreadSafeMode() const override { return false; }
  // Only the pointer is stored. The report does not own the serializer and never deletes it.
  TqlxXMLSerializer *LoadingSerializer() const override { return loading_; }
  void SetLoadingSerializer(TqlxXMLSerializer *serializer) override { loading_ = serializer; }
  TPersistent *GetAncestor(const QString &) override { return nullptr; }

private:
  TStringList errors_;
  TqlxXMLSerializer *loading_ = nullptr;
};

class TBenchPage : public TqlxComponent {
  QLX_CLASS_INFO(TBenchPage)
public:
  using TqlxComponent::TqlxComponent;
};

class TBenchBand : public TqlxReportComponent {
  QLX_CLASS_INFO(TBenchBand)
public:
  using TqlxReportComponent::TqlxReportComponent;
  void Draw(TCanvas *, double, double, double, double) override {}
};

class TBenchFrame : public TPersistent {
  QLX_CLASS_INFO(TBenchFrame)
public:
  TSet<TBenchFrameSide> Typ() const { return typ_; }
  void SetTyp(TSet<TBenchFrameSide> value) { typ_ = value; }
  double Width() const { return width_; }
  void SetWidth(double value) { width_ = value; }

private:
  TSet<TBenchFrameSide> typ_;
  double width_ = 1;
};

// Named as the text-object base, which the serializer writes with its UTF-8 text;
// the leaf class has a name of its own beside the model's registered text objects.
class TBenchCustomMemo : public TqlxReportComponent {
  QLX_CLASS_INFO(TBenchCustomMemo)
public:
  explicit TBenchCustomMemo(TComponent *owner) : TqlxReportComponent(owner) {}
  void Draw(TCanvas *, double, double, double, double) override {}
  TBenchAlign HAlign() const { return hAlign_; }
  void SetHAlign(TBenchAlign value) { hAlign_ = value; }
  const QString &DataSetName() const { return dataSetName_; }
  void SetDataSetName(const QString &value) { dataSetName_ = value; }
  const QString &DataField() const { return dataField_; }
  void SetDataField(const QString &value) { dataField_ = value; }
  int Color() const { return color_; }
  void SetColor(int value) { color_ = value; }
  // Returns the embedded frame itself, so callers change it in place, as BuildReport does with
  // SetTyp and SetWidth. The memo keeps ownership, and the pointer is valid only as long as the
  // memo. Memo() works the same way.
  TBenchFrame *Frame() const { return const_cast<TBenchFrame *>(&frame_); }
  void SetFrame(TBenchFrame *) {}
  TqlxWideStrings *Memo() const { return const_cast<TqlxWideStrings *>(&memo_); }
  // Takes over the content, not the pointer, so memo_ stays the one list of this object. Null
  // leaves the text unchanged.
  void SetMemo(TqlxWideStrings *value) {
    if (value)
      memo_.Assign(*value);
  }

private:
  TBenchAlign hAlign_ = haLeft;
  QString dataSetName_, dataField_;
  // Must equal the Default declared for Color in StaticClassInfo, so that an untouched object
  // really has the declared default. The same goes for hAlign_ and haLeft.
  int color_ = 0x1FFFFFFF;
  TBenchFrame frame_;
  TqlxWideStrings memo_;
};

class TBenchMemoView : public TBenchCustomMemo {
  QLX_CLASS_INFO(TBenchMemoView)
public:
  using TBenchCustomMemo::TBenchCustomMemo;
};

// Takes the builder by value and returns the extended one, so a caller can go on chaining, as
// TBenchCustomMemo does. T is the class described and P its parent, which lets pages, bands and
// memos share these four properties.
template <typename T, typename P> TClassBuilder<T, P> WithBounds(TClassBuilder<T, P> builder) {
  return builder.Property("Left", &T::Left, &T::SetLeft)
      .Property("Top", &T::Top, &T::SetTop)
      .Property("Width", &T::Width, &T::SetWidth)
      .Property("Height", &T::Height, &T::SetHeight);
}

const TClassInfo &TBenchReport::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TBenchReport, TqlxComponent>("TqlxBenchReport");
  return info;
}
const TClassInfo &TBenchPage::StaticClassInfo() {
  static const TClassInfo info = WithBounds(TClassBuilder<TBenchPage, TqlxComponent>("TqlxBenchPage"));
  return info;
}
const TClassInfo &TBenchBand::StaticClassInfo() {
  static const TClassInfo info = WithBounds(TClassBuilder<TBenchBand, TqlxReportComponent>("TqlxBenchBand"));
  return info;
}
const TClassInfo &TBenchFrame::StaticClassInfo() {
  using T = TBenchFrame;
  // Default() applies to the property named just before it, here Typ, so the order of the chain
  // matters.
  static const TClassInfo info = TClassBuilder<T, TPersistent>("TqlxBenchFrame")
                                     .Property("Typ", &T::Typ, &T::SetTyp)
                                     .Default(TSet<TBenchFrameSide>())
                                     .Property("Width", &T::Width, &T::SetWidth);
  return info;
}
const TClassInfo &TBenchCustomMemo::StaticClassInfo() {
  using T = TBenchCustomMemo;
  // Stored() and Default() qualify the property just before them: whether Font is stored is
  // decided by IsFontStored, and ParentFont, HAlign and Color have fixed defaults. A property
  // inserted between a Property() call and its qualifier would take that qualifier over.
  static const TClassInfo info = WithBounds(TClassBuilder<T, TqlxReportComponent>("TqlxCustomMemoView"))
                                     .Property("Font", &T::Font, &T::SetFont)
                                     .Stored(&T::IsFontStored)
                                     .Property("ParentFont", &T::ParentFont, &T::SetParentFont)
                                     .Default(true)
                                     .Property("HAlign", &T::HAlign, &T::SetHAlign)
                                     .Default(haLeft)
                                     .Property("DataSetName", &T::DataSetName, &T::SetDataSetName)
                                     .Property("DataField", &T::DataField, &T::SetDataField)
                                     .Property("Color", &T::Color, &T::SetColor)
                                     .Default(0x1FFFFFFF)
                                     .Property("Frame", &T::Frame, &T::SetFrame)
                                     .Property("Memo", &T::Memo, &T::SetMemo)
                                     .Event("OnBeforePrint", "TqlxNotifyEvent", &T::OnBeforePrint,
                                            &T::SetOnBeforePrint)
                                     .Abstract();
  return info;
}
const TClassInfo &TBenchMemoView::StaticClassInfo() {
  // Adds no properties. Those of the memo come from TBenchCustomMemo, named as the parent in the
  // second template argument.
  static const TClassInfo info = TClassBuilder<TBenchMemoView, TBenchCustomMemo>("TqlxBenchMemo");
  return info;
}

// The report: one page, 20 bands of 1,000 text objects of mixed kinds.
std::unique_ptr<TBenchReport> BuildReport() {
  // Only the report is held by a smart pointer. The page, bands and memos are created with an
  // owner and are freed through it when the report is destroyed.
  auto report = std::make_unique<TBenchReport>();
  auto *page = new TBenchPage(report.get());
  page->SetName("Page1");
  page->SetBounds(0, 0, 793.7, 1122.52);
  int n = 0;
  for (int b = 0; b < kBands; ++b) {
    auto *band = new TBenchBand(page);
    band->SetName(QString("MasterData%1").arg(b + 1));
    band->SetBounds(0, 20 + b * 40.5, 718.11, 18.9);
    // n runs on across the bands while i restarts, so the names go from Memo1 to Memo20000 without
    // a repeat.
    for (int i = 0; i < kObjectsPerBand; ++i, ++n) {
      auto *memo = new TBenchMemoView(band);
      memo->SetName(QString("Memo%1").arg(n + 1));
      // Ten memos make a row, each a tenth of the band's width, and i / 10 is an integer division.
      // For i = 999 the column is 9 and the row 99, which gives Left 646.29 and Top 49.5.
      memo->SetBounds((i % 10) * 71.81, (i / 10) * 0.5, 71.81, 18.9);
      // Four kinds of memo in turn. As 1,000 is divisible by 4, each band gets 250 of each kind,
      // 5,000 in the whole report.
      switch (n % 4) {
      case 0:
        memo->SetDataSetName("Customers");
        memo->SetDataField("Company");
        memo->Memo()->SetTextStr("[Customers.\"Company\"]");
        break;
      case 1:
        // Non-ASCII letters, the markup characters & < > and a line break make the writer escape
        // text and the readers decode it.
        memo->Memo()->SetTextStr(QString::fromUtf8("Stra\u00dfe & Gr\u00f6\u00dfe <%1>\r\nline two").arg(n));
        memo->SetHAlign(haRight);
        break;
      case 2:
        // Names the band that holds the memo: b = 0 gives MasterData1, the name set above.
        memo->Memo()->SetTextStr(QString("[SUM(<Orders.\"Amount\">,MasterData%1)]").arg(b + 1));
        memo->Frame()->SetTyp({ftLeft, ftRight, ftTop, ftBottom});
        memo->Frame()->SetWidth(0.5);
        memo->SetColor(0xE0E0E0);
        break;
      default:
        memo->Memo()->SetTextStr(QString("Page [Page#] of [TotalPages#]"));
        memo->Font()->SetStyle({fsBold});
        memo->SetOnBeforePrint("Memo4OnBeforePrint");
        break;
      }
    }
  }
  return report;
}

struct TTemplates {
  std::string plain;
  std::string gzip;
};

const TTemplates &Templates() {
  // The lambda runs on the first call only, and later calls return the same bytes. The report and
  // the streams used to make them are freed when it ends.
  static const TTemplates templates = [] {
    TTemplates t;
    std::unique_ptr<TBenchReport> report = BuildReport();
    TMemoryStream plain;
    report->SaveToStream(plain);
    t.plain = plain.Bytes();
    TMemoryStream source(t.plain), packed;
    // Same level and name as in BM_WriteGzip, so the gzip read gets what that benchmark produces.
    GZipCompressStream(source, packed, 9, "1.qx3");
    t.gzip = packed.Bytes();
    return t;
  }();
  return templates;
}

void Count(benchmark::State &state, size_t bytes) {
  // Needs the final iteration count, so Count() is called after the loop. The callers pass the
  // size of the plain XML even for gzip, which keeps all MB/s figures comparable.
  state.SetBytesProcessed(Int64(state.iterations()) * Int64(bytes));
  // The value is per iteration, and the library scales it by iterations and time: 20,000 objects
  // in 0.1 s each give 200,000 objects/s.
  state.counters["objects/s"] = benchmark::Counter(double(kObjects), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_WritePlain(benchmark::State &state) {
  // Built before the loop, so only saving is timed. Each iteration starts with an empty stream,
  // and the growth of its memory is part of the time.
  std::unique_ptr<TBenchReport> report = BuildReport();
  for (auto _ : state) {
    TMemoryStream out;
    report->SaveToStream(out);
    benchmark::DoNotOptimize(out.Size());
  }
  Count(state, Templates().plain.size());
}
BENCHMARK(BM_WritePlain)->Unit(benchmark::kMillisecond);

void BM_WriteGzip(benchmark::State &state) {
  std::unique_ptr<TBenchReport> report = BuildReport();
  for (auto _ : state) {
    TMemoryStream xml, out;
    report->SaveToStream(xml);
    GZipCompressStream(xml, out, 9, "1.qx3");
    benchmark::DoNotOptimize(out.Size());
  }
  Count(state, Templates().plain.size());
}
BENCHMARK(BM_WriteGzip)->Unit(benchmark::kMillisecond);

// Reads into a fresh report each time; freeing the objects is not timed.
void ReadTemplate(benchmark::State &state, bool gzip) {
  const std::string &bytes = gzip ? Templates().gzip : Templates().plain;
  for (auto _ : state) {
    auto report = std::make_unique<TBenchReport>();
    TMemoryStream source(bytes);
    if (gzip) {
      TqlxGZipCompressor compressor(nullptr);
      compressor.SetTemplateMode(true);
      compressor.Decompress(source);
      // Loading happens inside this block because the compressor, whose stream is read here, is
      // destroyed at its end. Decompression is part of the measured time.
      report->LoadFromStream(*compressor.Stream());
    } else {
      report->LoadFromStream(source);
    }
    // Expects 20,000 memos, 20 bands and 1 page, 20,021 in all. An incomplete load would finish
    // early and show a flattering time, so the run is marked as failed instead.
    if (report->AllObjects().size() != size_t(kObjects + kBands + 1) || report->Errors().Count() > 0) {
      state.SkipWithError("the template did not read back whole");
      return;
    }
    state.PauseTiming();
    report.reset();
    state.ResumeTiming();
  }
  Count(state, Templates().plain.size());
}

void BM_ReadPlain(benchmark::State &state) { ReadTemplate(state, false); }
BENCHMARK(BM_ReadPlain)->Unit(benchmark::kMillisecond);

void BM_ReadGzip(benchmark::State &state) { ReadTemplate(state, true); }
BENCHMARK(BM_ReadGzip)->Unit(benchmark::kMillisecond);

void BM_BareXMLParse(benchmark::State &state) {
  for (auto _ : state) {
    // The stream, the document and its destruction are all inside the timed loop, just as
    // BM_Libxml2Parse frees its tree there.
    TMemoryStream source(Templates().plain);
    TqlxXMLDocument document;
    document.LoadFromStream(source);
    benchmark::DoNotOptimize(document.Root()->Count());
  }
  Count(state, Templates().plain.size());
}
BENCHMARK(BM_BareXMLParse)->Unit(benchmark::kMillisecond);

void BM_Libxml2Parse(benchmark::State &state) {
  const std::string &text = Templates().plain;
  for (auto _ : state) {
    // The file name only serves as the document's base address and in messages; nothing is opened.
    // With no encoding given, libxml2 takes it from the document, and XML_PARSE_NONET forbids
    // network access.
    xmlDocPtr doc = xmlReadMemory(text.data(), int(text.size()), "template.qx3", nullptr, XML_PARSE_NONET);
    if (!doc) {
      state.SkipWithError("libxml2 could not parse the template");
      return;
    }
    benchmark::DoNotOptimize(xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
  }
  Count(state, text.size());
}
BENCHMARK(BM_Libxml2Parse)->Unit(benchmark::kMillisecond);

class TSummaryReporter : public qlx::bench::TTimesReporter {
public:
  // Call it after RunSpecifiedBenchmarks, since it prints the times collected during the runs.
  void PrintSummary() const {
    const double mb = double(Templates().plain.size()) / (1 << 20);
    std::printf("\ntemplate: %d objects, %.2f MB plain, %.2f MB gzip\n", kObjects, mb,
                double(Templates().gzip.size()) / (1 << 20));
    for (const auto &[name, seconds] : AllSeconds())
      std::printf("%-16s %8.1f ms %8.1f MB/s %10.0f objects/s\n", name.c_str(), seconds * 1000.0, mb / seconds,
                  kObjects / seconds);
    for (const char *parse : {"BM_BareXMLParse", "BM_Libxml2Parse"})
      for (const char *read : {"BM_ReadPlain", "BM_ReadGzip"}) {
        // A benchmark left out by a filter has no time, and its ratios are then skipped. A read of
        // 300 ms against a parse of 100 ms prints 3.00.
        auto r = Seconds(read), p = Seconds(parse);
        if (r && p)
          std::printf("%s / %s: %.2f (target for the plain read: at most 4)\n", read, parse, *r / *p);
      }
  }
};

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  // Must come before Templates(), which already saves a report. TBenchFrame and TBenchCustomMemo
  // are not in the list: a frame is a member of its memo, and the custom memo is abstract.
  RegisterReportClasses({&TBenchReport::StaticClassInfo(), &TBenchPage::StaticClassInfo(),
                         &TBenchBand::StaticClassInfo(), &TBenchMemoView::StaticClassInfo()});
  xmlInitParser();
  Templates(); // built once, before any timing
  TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  // Releases libxml2's global state, so no libxml2 call may follow.
  xmlCleanupParser();
  return 0;
}
