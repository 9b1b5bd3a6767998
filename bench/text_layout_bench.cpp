// Text layout benchmark: lays out and measures text objects with the real
// substituted fonts (word wrap on), as text objects do when they compute their
// height and width: short one-line objects, long 2,000-character objects and a
// mix of 10 to 2,000 characters, Hebrew and Arabic objects of 10 to 400
// characters, which are shaped, and the height of one object holding a single
// word of 80,000 or 120,000 characters. Prints objects per second against the targets.
#include "bench_run.h"
#include "platform/graphics/graphics_objects.h"
#include "report/text/draw_text.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int ObjectCount = 10000;

// Texts of lengths drawn from [minLength, maxLength], made of words of 1 to 12
// letters from [firstLetter, lastLetter].
std::vector<TqlxWideStrings> MakeTexts(int minLength, int maxLength, unsigned seed, char16_t firstLetter = 'a',
                                       char16_t lastLetter = 'z') {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> length(minLength, maxLength);
  std::uniform_int_distribution<int> wordLength(1, 12);
  std::uniform_int_distribution<int> letter(firstLetter, lastLetter);
  std::vector<TqlxWideStrings> texts(ObjectCount);
  for (TqlxWideStrings &text : texts) {
    int target = length(random);
    QString line;
    line.reserve(target);
    while (line.size() < target) {
      if (!line.isEmpty())
        line += ' ';
      for (int n = wordLength(random); n > 0 && line.size() < target; --n)
        line += QChar(letter(random));
    }
    text.Add(line);
  }
  return texts;
}

std::map<std::string, double> &Figures() {
  static std::map<std::string, double> figures;
  return figures;
}

// Lays out every object with the calling order of a text object's height and
// width computation and reports objects per second.
void LayOut(benchmark::State &state, const std::vector<TqlxWideStrings> &texts, int width) {
  TqlxDrawText renderer;
  TFont font;
  font.SetName(QStringLiteral("Arial"));
  font.SetSize(10);
  double checksum = 0;
  std::size_t next = 0;
  for (auto _ : state) {
    const TqlxWideStrings &text = texts[next];
    next = (next + 1) % texts.size();
    renderer.Lock();
    renderer.SetFont(font);
    renderer.SetLayoutOptions(true, false, 0, true, false, false, false);
    renderer.SetSpacing(0, 0, 0);
    renderer.SetGeometry(Rect(0, 0, width, 10000), Rect(0, 0, width, 10000), 1, 1, 1);
    renderer.LayoutText(text);
    checksum += renderer.TextHeight() + renderer.TextWidth();
    renderer.Unlock();
  }
  benchmark::DoNotOptimize(checksum);
  state.SetItemsProcessed(state.iterations());
  state.counters["objects/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_ShortObjects(benchmark::State &state) {
  static const std::vector<TqlxWideStrings> texts = MakeTexts(10, 40, 1);
  LayOut(state, texts, 400);
}

void BM_LongObjects(benchmark::State &state) {
  static const std::vector<TqlxWideStrings> texts = MakeTexts(2000, 2000, 2);
  LayOut(state, texts, 200);
}

void BM_MixedObjects(benchmark::State &state) {
  static const std::vector<TqlxWideStrings> texts = MakeTexts(10, 2000, 3);
  LayOut(state, texts, 200);
}

// Hebrew and Arabic letters go through bidirectional ordering and shaping.
void BM_HebrewObjects(benchmark::State &state) {
  static const std::vector<TqlxWideStrings> texts = MakeTexts(10, 400, 4, u'\u05D0', u'\u05EA');
  LayOut(state, texts, 200);
}

void BM_ArabicObjects(benchmark::State &state) {
  static const std::vector<TqlxWideStrings> texts = MakeTexts(10, 400, 5, u'\u0628', u'\u064A');
  LayOut(state, texts, 200);
}

// One word without blanks, far longer than a line (a base64 field, a long
// URL, a long Russian word): the height of one object with word break on and off.
QString LongWord(bool russian, int length) {
  static const QString base64 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  static const QString russianLetters = QString::fromUtf8("молоко");
  std::mt19937 random(4);
  QString word;
  word.reserve(length);
  for (int i = 0; i < length; ++i)
    word += russian ? russianLetters[i % russianLetters.size()] : base64[int(random() % 64)];
  return word;
}

void BM_LongWordHeight(benchmark::State &state) {
  const bool russian = state.range(0) != 0;
  const bool wordBreak = state.range(1) != 0;
  TqlxWideStrings text;
  text.Add(LongWord(russian, russian ? 120000 : 80000));
  TqlxDrawText renderer;
  TFont font;
  font.SetName(QStringLiteral("Arial"));
  font.SetSize(10);
  double height = 0;
  for (auto _ : state) {
    renderer.Lock();
    renderer.SetFont(font);
    renderer.SetLayoutOptions(true, false, 0, true, false, wordBreak, false);
    renderer.SetSpacing(2, 0, 0);
    renderer.SetGeometry(Rect(0, 0, 200, 10000), Rect(0, 0, 200, 10000), 1, 1, 1);
    renderer.LayoutText(text);
    height = renderer.TextHeight();
    renderer.Unlock();
  }
  benchmark::DoNotOptimize(height);
  state.SetLabel(std::string(russian ? "120,000-letter Russian word" : "80,000-character base64 word") +
                 (wordBreak ? ", word break on" : ", word break off"));
}

BENCHMARK(BM_ShortObjects)->Iterations(ObjectCount * 5);
BENCHMARK(BM_HebrewObjects)->Iterations(ObjectCount);
BENCHMARK(BM_ArabicObjects)->Iterations(ObjectCount);
BENCHMARK(BM_LongObjects)->Iterations(ObjectCount);
BENCHMARK(BM_MixedObjects)->Iterations(ObjectCount);
BENCHMARK(BM_LongWordHeight)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"russian", "wordBreak"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.2);

// Keeps the objects/s of each run for the summary.
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs) {
      auto it = run.counters.find("objects/s");
      if (it != run.counters.end())
        Figures()[run.benchmark_name()] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TGuiBenchmarkRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nText layout, one core, Arial 10 pt (Liberation Sans), word wrap on:\n");
  struct Target {
    const char *benchmark;
    const char *label;
    double target;
  } targets[] = {{"BM_ShortObjects/iterations:50000", "short (one-line) objects", 50000},
                 {"BM_LongObjects/iterations:10000", "long (2,000-character) objects", 5000},
                 {"BM_MixedObjects/iterations:10000", "mixed (10 to 2,000 characters)", 0},
                 {"BM_HebrewObjects/iterations:10000", "Hebrew (10 to 400 characters)", 0},
                 {"BM_ArabicObjects/iterations:10000", "Arabic (10 to 400 characters)", 0}};
  for (const Target &t : targets) {
    auto it = Figures().find(t.benchmark);
    if (it == Figures().end())
      continue;
    if (t.target > 0)
      std::printf("  %-32s %10.0f objects/s (target >= %.0f: %s)\n", t.label, it->second, t.target,
                  it->second >= t.target ? "met" : "NOT met");
    else
      std::printf("  %-32s %10.0f objects/s\n", t.label, it->second);
  }
  return 0;
}
