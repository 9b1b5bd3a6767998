// What the benchmark programs share: the Qt application they draw with, the
// report model started around the run, and a reporter that keeps each
// benchmark's time for the summary a program prints after its table.
#pragma once

#include "startup/startup.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qlx::bench {

// Qt picks its platform when the application starts; benchmarks run without a
// display use the offscreen one unless QT_QPA_PLATFORM names another.
inline int &WithOffscreenPlatformByDefault(int &argc) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  return argc;
}

// A GUI application with the benchmark library set up from the command line;
// benchmarks of widgets run a QApplication.
template <typename TApplication = QGuiApplication> class TGuiBenchmarkRun {
public:
  TGuiBenchmarkRun(int &argc, char **argv) : application_(WithOffscreenPlatformByDefault(argc), argv) {
    benchmark::Initialize(&argc, argv);
    argumentsUnderstood_ = !benchmark::ReportUnrecognizedArguments(argc, argv);
  }
  ~TGuiBenchmarkRun() { benchmark::Shutdown(); }
  TGuiBenchmarkRun(const TGuiBenchmarkRun &) = delete;
  TGuiBenchmarkRun &operator=(const TGuiBenchmarkRun &) = delete;

  // False when the command line holds an argument the benchmark library does not know.
  bool ArgumentsUnderstood() const { return argumentsUnderstood_; }

private:
  TApplication application_;
  bool argumentsUnderstood_ = true;
};

// The same, with every library of the model started for the run and shut down after it.
template <typename TApplication = QGuiApplication> class TReportModelRun : public TGuiBenchmarkRun<TApplication> {
public:
  TReportModelRun(int &argc, char **argv) : TGuiBenchmarkRun<TApplication>(argc, argv) { StartupAll(); }
  ~TReportModelRun() { ShutdownAll(); }
};

// Shows the usual table and keeps the seconds per iteration of each benchmark.
// Of repeated runs (--benchmark_repetitions) the fastest is kept: on a shared
// machine the other runs measure the neighbours as much as the code.
class TTimesReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run> &runs) override {
    for (const Run &run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
        const double seconds = run.real_accumulated_time / double(run.iterations);
        auto [it, added] = seconds_.try_emplace(run.run_name.function_name, seconds);
        if (!added && seconds < it->second)
          it->second = seconds;
      }
    ConsoleReporter::ReportRuns(runs);
  }

  // Seconds per iteration of a benchmark that ran (the fastest of its repetitions).
  std::optional<double> Seconds(const std::string &benchmark) const {
    auto it = seconds_.find(benchmark);
    return it == seconds_.end() ? std::nullopt : std::optional<double>(it->second);
  }
  const std::map<std::string, double> &AllSeconds() const { return seconds_; }

private:
  std::map<std::string, double> seconds_;
};

} // namespace qlx::bench
