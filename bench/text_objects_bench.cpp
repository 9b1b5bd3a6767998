// Text object benchmark: draws 1,000 mixed text objects (plain, framed,
// highlighted, tagged, rotated, underlined, dot-matrix) onto a 96-dpi image
// canvas of an A4 page with the real substituted fonts; formats 10,000 values
// by numeric, date and Boolean display formats; and splits a 2,000-line text
// and texts of 20,000 and 200,000 short lines into page-high pieces. Prints
// objects, values and pieces per second.
#include "bench_run.h"
#include "draw_on_page.h"
#include "platform/rtl/date_time.h"
#include "report/objects/dot_matrix_objects.h"
#include "report/objects/memo_view.h"
#include "startup/startup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int ObjectCount = 1000;
using qlx::bench::PageHeight;
using qlx::bench::PageWidth;

std::vector<std::unique_ptr<TqlxCustomMemoView>> MakeTextObjects() {
  std::mt19937 random(42);
  std::uniform_int_distribution<int> x(0, PageWidth - 200), y(0, PageHeight - 80), width(40, 200), height(18, 80);
  std::vector<std::unique_ptr<TqlxCustomMemoView>> objects;
  for (int i = 0; i < ObjectCount; ++i) {
    std::unique_ptr<TqlxCustomMemoView> object;
    if (i % 10 == 9)
      object = std::make_unique<TqlxDMPMemoView>(nullptr);
    else
      object = std::make_unique<TqlxMemoView>(nullptr);
    object->Font()->SetName(i % 2 ? "Arial" : "Times New Roman");
    object->Font()->SetSize(8 + i % 6);
    object->Memo()->SetText(QStringLiteral("Invoice %1: total amount due within thirty days\nCustomer number %2")
                                .arg(i)
                                .arg(i * 7));
    switch (i % 10) {
    case 1: object->Frame()->SetTyp(TqlxFrameTypes{ftLeft, ftRight, ftTop, ftBottom}); break;
    case 2:
      object->Highlight()->SetActive(true);
      object->Highlight()->SetColor(clYellow);
      break;
    case 3:
      object->SetAllowHTMLTags(true);
      object->Memo()->SetText("<b>Bold</b> and <i>italic</i> and <font color=\"#FF0000\">red</font> text");
      break;
    case 4: object->SetRotation(90); break;
    case 5: object->SetUnderlines(true); break;
    case 6: object->SetHAlign(haBlock); break;
    case 7: object->SetHAlign(haCenter), object->SetVAlign(vaCenter); break;
    default: break;
    }
    object->SetBounds(x(random), y(random), width(random), height(random));
    objects.push_back(std::move(object));
  }
  return objects;
}

void BM_DrawTextObjects(benchmark::State &state) { qlx::bench::DrawObjectsOnPage(state, MakeTextObjects()); }
BENCHMARK(BM_DrawTextObjects)->Unit(benchmark::kMillisecond);

void BM_FormatValues(benchmark::State &state) {
  constexpr int ValueCount = 10000;
  TqlxMemoView memo(nullptr);
  TqlxFormat formats[4];
  formats[0].SetKind(fkNumeric), formats[0].SetFormatStr("#,##0.00");
  formats[1].SetKind(fkNumeric), formats[1].SetFormatStr("%2.2f Euro"), formats[1].SetDecimalSeparator(",");
  formats[2].SetKind(fkDateTime), formats[2].SetFormatStr("dd.mm.yyyy hh:nn");
  formats[3].SetKind(fkBoolean), formats[3].SetFormatStr("No,Yes");
  std::vector<Variant> values;
  for (int i = 0; i < ValueCount; ++i)
    values.push_back(i % 4 == 2 ? Variant::FromDate(40000 + i / 7.0) : i % 4 == 3 ? Variant(i % 2 == 0)
                                                                                  : Variant(i * 12.375));
  for (auto _ : state) {
    for (int i = 0; i < ValueCount; ++i)
      benchmark::DoNotOptimize(memo.FormatValue(values[i], &formats[i % 4]));
  }
  state.counters["values/s"] = benchmark::Counter(double(ValueCount), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FormatValues)->Unit(benchmark::kMillisecond);

// Draws text in page-high pieces until none is left, as a text object split
// across pages does, and reports the pieces per second.
void SplitIntoPieces(benchmark::State &state, const QString &text, int maxPieces) {
  TqlxMemoView memo(nullptr);
  memo.Font()->SetName("Arial");
  memo.Font()->SetSize(10);
  int pieces = 0;
  for (auto _ : state) {
    memo.SetBounds(0, 0, 700, 1000);
    memo.Memo()->SetText(text);
    memo.InitPart();
    pieces = 0;
    do {
      memo.DrawPart();
      ++pieces;
    } while (memo.HasPendingText() && pieces < maxPieces);
  }
  state.counters["pieces"] = pieces;
  state.counters["pieces/s"] = benchmark::Counter(double(pieces), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SplitLongText(benchmark::State &state) {
  constexpr int LineCount = 2000;
  QString text;
  for (int i = 0; i < LineCount; ++i)
    text += QStringLiteral("Line %1 of a long text that is split across many pages of the report\n").arg(i);
  SplitIntoPieces(state, text, LineCount);
}
BENCHMARK(BM_SplitLongText)->Unit(benchmark::kMillisecond);

// Many short one-line paragraphs split into page-high pieces: each piece costs
// about its own lines, not the whole rest of the text.
void BM_SplitManyLines(benchmark::State &state) {
  const int lineCount = int(state.range(0));
  QString text;
  for (int i = 0; i < lineCount; ++i)
    text += QStringLiteral("Entry %1\n").arg(i);
  SplitIntoPieces(state, text, lineCount);
}
BENCHMARK(BM_SplitManyLines)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
