// Script front-end benchmark: tokenizing a large script, turning positions into
// "line:col" texts, looking names up in a script holding 10,000 items, loading
// a dialect grammar, and evaluating a built expression tree over variables
// (built once, evaluated many times, as statements do).
#include "script/designator.h"
#include "script/expression.h"
#include "script/grammar.h"
#include "script/lexer.h"
#include "script/script.h"
#include "script/xml_document.h"
#include "startup/startup.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kLines = 10000;
constexpr int kItems = 10000;

// A PascalScript text of kLines lines mixing every kind of token.
AnsiString GeneratedScript() {
  AnsiString text = "begin\r\n";
  for (int i = 0; i < kLines; ++i) {
    const std::string n = std::to_string(i);
    text += "  Total" + n + " := (Value" + n + " + $1F) * 2.5e3 div 7; // line " + n + "\r\n";
    // Adds a line on top of the counted ones for each tenth i, 1,000 in all, so the text has
    // 11,000 lines between begin and end.
    if (i % 10 == 0)
      text += "  { block comment } s := 'It''s '#13#10'text ' + IntToStr(" + n + ");\r\n";
  }
  return text + "end.\r\n";
}

// Sets the lexer up with a dialect's token rules. The grammar's root must have a "parser" item,
// since the result of FindItem is dereferenced directly. The flag is there because the call needs
// it; its value is not used here.
void ApplyDialect(TvnParser &lexer, const AnsiString &dialect) {
  TvnXMLDocument grammar;
  LoadLanguageGrammar(dialect, grammar);
  bool declarationsRequired = true;
  ApplyGrammarSettings(lexer, *grammar.Root()->FindItem("parser"), declarationsRequired);
}

void BM_TokenizeScript(benchmark::State &state) {
  TvnParser lexer;
  ApplyDialect(lexer, "PascalScript");
  const AnsiString text = GeneratedScript();
  std::int64_t tokens = 0;
  for (auto _ : state) {
    // The loop below relies on this putting the position back to the start; otherwise later
    // iterations would have nothing left to read.
    lexer.SetText(text);
    for (;;) {
      lexer.SkipSpaces();
      // Positions count from 1, so the last character is at Size and the end is reached only
      // beyond it. Spaces are skipped first, so that the line break after the final "end." is not
      // counted as a token.
      if (lexer.Position() > lexer.Size())
        break;
      // The first reader that returns text ends the chain, so the others are not called for that
      // token. If all four return nothing, one character is stepped over, which keeps the loop
      // from standing still; that step is counted as a token too.
      if (lexer.GetNumber().empty() && lexer.GetString().empty() && lexer.GetWord().empty() &&
          lexer.GetChar().empty())
        lexer.SetPosition(lexer.Position() + 1);
      ++tokens;
    }
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
  // tokens adds up over all iterations, so it is a plain rate, unlike the counters elsewhere that
  // give the amount of one iteration.
  state.counters["tokens/s"] = benchmark::Counter(double(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TokenizeScript)->Unit(benchmark::kMillisecond);

void BM_SourcePosText(benchmark::State &state) {
  TvnParser lexer;
  const AnsiString text = GeneratedScript();
  lexer.SetText(text);
  // Spreads about 1,000 positions evenly over the text. The text must have at least 1,000 bytes,
  // or the step would be 0 and the loop would not end; kLines keeps it well above that.
  const int step = int(text.size() / 1000);
  for (auto _ : state)
    for (int pos = 1; pos < int(text.size()); pos += step) {
      lexer.SetPosition(pos);
      benchmark::DoNotOptimize(lexer.SourcePosText());
    }
  state.counters["positions/s"] = benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SourcePosText);

void BM_LoadGrammar(benchmark::State &state) {
  for (auto _ : state) {
    TvnXMLDocument grammar;
    LoadLanguageGrammar("BasicScript", grammar);
    benchmark::DoNotOptimize(grammar.Root()->Count());
  }
}
BENCHMARK(BM_LoadGrammar)->Unit(benchmark::kMicrosecond);

AnsiString ItemName(int i) { return "Variable" + std::to_string(i); }

void BM_FindName(benchmark::State &state) {
  TvnScript script(nullptr);
  for (int i = 0; i < kItems; ++i)
    script.AddVariable(ItemName(i), "Variant", Variant(i));
  // The names are looked up through an empty child script, so each search has to go on to the
  // parent that holds the items. Declared after the parent, the child is destroyed before it.
  TvnScript local(nullptr);
  local.SetParentScript(&script);
  std::vector<AnsiString> lookups;
  for (int i = 0; i < kItems; ++i) {
    AnsiString name = ItemName(i);
    // Variable42 is asked for as VARIABLE42, so the lookup has to match names regardless of case.
    // The cast is needed because toupper is undefined for negative char values.
    for (char &c : name)
      c = char(std::toupper(static_cast<unsigned char>(c)));
    lookups.push_back(name);
  }
  for (auto _ : state)
    for (const AnsiString &name : lookups)
      benchmark::DoNotOptimize(local.Find(name));
  state.counters["lookups/s"] = benchmark::Counter(kItems, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FindName)->Unit(benchmark::kMillisecond);

// A plain variable operand, as the builder makes it.
std::unique_ptr<TvnDesignator> VariableOperand(TvnScript &script, const AnsiString &name) {
  auto designator = std::make_unique<TvnDesignator>(&script);
  designator->AddStep(std::make_unique<TvnDesignatorItem>(script.Find(name), "1:1"));
  // Ownership passes to the call, and the designator it returns is the one to use from here on.
  return FinalizeDesignator(std::move(designator));
}

// (a + b * 3 - c div 2 > 10) and (a <> b): arithmetic, comparison and a Boolean shortcut.
void BM_EvaluateExpression(benchmark::State &state) {
  TvnScript script(nullptr);
  // The types come before the variables that name them.
  script.AddType("Integer", fvtInt);
  script.AddType("Boolean", fvtBool);
  script.AddVariable("a", "Integer", Variant(7));
  script.AddVariable("b", "Integer", Variant(5));
  script.AddVariable("c", "Integer", Variant(9));
  TvnExpression e(&script);
  // With a = 7, b = 5 and c = 9 the left side is 7 + 15 - 4 = 18, which is greater than 10, and 7
  // <> 5 holds too, so the result is true. As the left side is true, the shortcut cannot skip the
  // right one and both are evaluated each time.
  e.InsertOperator("(");
  e.AddDesignatorNode(VariableOperand(script, "a"));
  e.InsertOperator("+");
  e.AddDesignatorNode(VariableOperand(script, "b"));
  e.InsertOperator("*");
  e.AddConstantNode(Variant(3));
  e.InsertOperator("-");
  e.AddDesignatorNode(VariableOperand(script, "c"));
  e.InsertOperator("div");
  e.AddConstantNode(Variant(2));
  e.InsertOperator(">");
  e.AddConstantNode(Variant(10));
  e.InsertOperator(")");
  e.InsertOperator("and");
  e.InsertOperator("(");
  e.AddDesignatorNode(VariableOperand(script, "a"));
  e.InsertOperator("<>");
  e.AddDesignatorNode(VariableOperand(script, "b"));
  e.InsertOperator(")");
  // Complete returns an error text, empty on success. It has to come first: the || then keeps
  // ReadValue from running on an expression that did not build.
  if (!e.Complete().empty() || !e.ReadValue().ToBool()) {
    state.SkipWithError("the benchmark expression does not build or gives the wrong value");
    return;
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(e.ReadValue());
  state.counters["evaluations/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_EvaluateExpression);

} // namespace

int main(int argc, char **argv) {
  QCoreApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  // The script layer is started before the benchmarks and shut down after them; the scripts and
  // lexers are local to the benchmark functions, so they are gone by then.
  qlx::StartupUpTo(qlx::TLayer::Script);
  benchmark::RunSpecifiedBenchmarks();
  qlx::ShutdownFrom(qlx::TLayer::Script);
  return 0;
}
