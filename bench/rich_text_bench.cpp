// Rich text benchmark. Reading and writing a 5 MB RTF document that
// LibreOffice made from lists and Central European text (aim: 20 MB/s each
// way), and 10,000 records of a rich text object of about 1 KB with two
// expressions, each loaded, expanded, measured and drawn on a page (aim:
// 2,000 objects/s). Without LibreOffice the document benchmarks are skipped.
#include "bench_run.h"
#include "objects/rich/rich_view.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/richtext/rich_text.h"
#include "report/document/report.h"
#include "report/objects/bands.h"
#include "report/objects/report_page.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// LibreOffice's RTF of an HTML document of about 5 MB of RTF; empty without it.
QByteArray LibreOfficeDocument() {
  // The static holds the result of a lambda that runs on the first call, so reading and writing
  // benchmarks share one conversion. An empty result is kept as well and the conversion is not
  // tried again.
  static const QByteArray document = [] {
    if (QStandardPaths::findExecutable("soffice").isEmpty())
      return QByteArray();
    // The folder is removed when the lambda returns, so the RTF is read into memory before that.
    QTemporaryDir dir;
    QString html = "<html><head><meta charset=\"utf-8\"></head><body>";
    for (int i = 0; i < 7000; ++i) {
      html += QString("<p style=\"text-align:%1\"><b>Příliš žluťoučký kůň %2</b> úpěl <i>ďábelské</i> ódy. Zażółć "
                      "gęślą jaźń.</p>")
                  .arg(i % 3 == 0 ? "left" : i % 3 == 1 ? "center" : "justify")
                  .arg(i);
      // Every tenth paragraph is followed by a bulleted and a numbered list: 7,000 paragraphs give
      // 700 of each.
      if (i % 10 == 0)
        html += "<ul><li>první položka</li><li>druhá položka</li></ul><ol><li>one</li><li>two</li></ol>";
    }
    QFile file(dir.filePath("doc.html"));
    if (!file.open(QIODevice::WriteOnly))
      return QByteArray();
    file.write((html + "</body></html>").toUtf8());
    // Closing flushes the buffered text to disk; the converter is another process and would
    // otherwise find an incomplete file.
    file.close();
    // A profile inside the temporary folder keeps this run apart from the user's own LibreOffice
    // settings and from an instance already open. The call waits for the conversion to end. The
    // output takes the input's base name, so doc.html becomes doc.rtf; if no such file appears,
    // opening it fails and the result is empty.
    QProcess::execute("soffice", {"--headless", "-env:UserInstallation=file://" + dir.filePath("profile"),
                                  "--convert-to", "rtf:Rich Text Format", "--outdir", dir.path(), file.fileName()});
    QFile rtf(dir.filePath("doc.rtf"));
    return rtf.open(QIODevice::ReadOnly) ? rtf.readAll() : QByteArray();
  }();
  return document;
}

void BM_ReadRtf(benchmark::State &state) {
  const QByteArray rtf = LibreOfficeDocument();
  if (rtf.isEmpty()) {
    state.SkipWithError("LibreOffice is not installed");
    return;
  }
  // A new text object in each iteration means that loading starts from an empty one; creating and
  // destroying it is part of the measured time.
  for (auto _ : state) {
    qlx::richtext::TRichText text;
    text.Load(rtf);
    benchmark::DoNotOptimize(text.Length());
  }
  // The counter takes the amount of one iteration, and the library multiplies it by the iterations
  // and divides by the time: 5,000,000 bytes read in 0.25 s show as 20 MB/s.
  state.counters["MB/s"] = benchmark::Counter(rtf.size() / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_WriteRtf(benchmark::State &state) {
  const QByteArray rtf = LibreOfficeDocument();
  if (rtf.isEmpty()) {
    state.SkipWithError("LibreOffice is not installed");
    return;
  }
  // Loaded once before the loop, so only saving is timed.
  qlx::richtext::TRichText text;
  text.Load(rtf);
  qsizetype written = 0;
  for (auto _ : state) {
    written = text.SaveRtf().size();
    benchmark::DoNotOptimize(written);
  }
  // The rate is based on the bytes written, not on the size of LibreOffice's input, as the two can
  // differ.
  state.counters["MB/s"] = benchmark::Counter(written / 1e6, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["MB"] = written / 1e6;
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

// About 1 KB of RTF with two expressions.
QByteArray RecordRtf() {
  QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\\f0\\fs20 Dear "
                   "\\b [1 + 2]\\b0 ,\\par ";
  // Whole sentences are added until 900 bytes are reached, so no escape or group is cut in the
  // middle; the result passes 900 by less than one sentence before the closing part is added.
  while (rtf.size() < 900)
    rtf += "P\\'f8\\'edli\\'9a \\'9elu\\'9dou\\'e8k\\'fd k\\'f9\\'f2 \\i \\'fap\\'ecl\\i0  \\'efabelsk\\'e9 \\'f3dy. ";
  return rtf + "\\par Total: ['abc' + 'def']\\par}";
}

void BM_RichTextRecords(benchmark::State &state) {
  TqlxReport report;
  report.SetScriptLanguage("PascalScript");
  report.CompileScript();
  auto *page = new TqlxReportPage(&report);
  auto *band = new TqlxMasterData(page);
  auto *view = new TqlxRichView(band);
  // The height of 40 is only a start value, replaced for each record by the measured one; the
  // width of 500 stays.
  view->SetBounds(20, 20, 500, 40);
  const QByteArray rtf = RecordRtf();
  TBitmap bitmap;
  bitmap.SetPixelFormat(pf32bit);
  // An A4 page at 96 dpi: 210 mm / 25.4 * 96 is about 794 pixels, and 297 mm gives about 1123.
  bitmap.SetSize(794, 1123);
  constexpr int Records = 10000;
  for (auto _ : state) {
    for (int i = 0; i < Records; ++i) {
      // The order matters: loading brings back the text with its expressions, which the previous
      // record's pass had expanded, and the height is measured after expansion because the values
      // differ in length from the expressions, as 3 does from [1 + 2].
      view->LoadContent(rtf);
      view->ExpandExpressions();
      view->SetHeight(view->CalcHeight());
      view->Draw(bitmap.Canvas(), 1, 1, 0, 0);
    }
  }
  state.counters["objects/s"] = benchmark::Counter(Records, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["RTF bytes"] = rtf.size();
}
// One iteration already draws 10,000 records, about 5 s at the aimed 2,000 objects/s, so the
// library is kept from repeating it.
BENCHMARK(BM_RichTextRecords)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv) {
  qlx::bench::TReportModelRun run(argc, argv);
  if (!run.ArgumentsUnderstood())
    return 2;
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
