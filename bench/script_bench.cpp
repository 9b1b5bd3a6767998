// script_bench: three script workloads run by qx-script (compile and run of a
// PascalScript file, process start included) beside the same programs run by
// Lua 5.4 in the same process of measurement: an integer loop (10^7 iterations
// of arithmetic and a comparison), string building (10^5 concatenations with
// Copy and Pos) and recursive calls (fib(27)); and an empty script, which is
// the start-up alone. Each benchmark's time is qx-script's; the counters give
// Lua's time and the ratio, and a table of all four follows the benchmark
// output. Both programs are started directly, as a user's shell would start
// them, without a shell of their own in between. Targets: each workload at most 1.5 times Lua's time, the empty
// script at most 10 ms (on a quiet core: process start-up is what the load
// slows most).
#include "bench_paths.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct TRun {
  bool ok = false;
  std::string output;
  double seconds = 0;
};

// Runs a program with its arguments, collecting its standard output and its
// wall time. Started directly, not through a shell: a shell's own start-up
// would be counted on both sides and hide what the programs take.
TRun Run(const std::vector<std::string> &command) {
  TRun run;
  std::vector<char *> argv;
  for (const std::string &argument : command)
    argv.push_back(const_cast<char *>(argument.c_str()));
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0)
    return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  char buffer[4096];
  ssize_t count;
  while ((count = read(out[0], buffer, sizeof buffer)) > 0)
    run.output.append(buffer, std::size_t(count));
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(child, &status, 0) != child)
    return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

std::vector<std::string> ScriptCommand(const std::string &workload) {
  return {qlx::bench::paths::kScriptDriver, std::string(qlx::bench::paths::kScripts) + "/" + workload + ".pas"};
}

std::vector<std::string> LuaCommand(const std::string &workload) {
  return {"lua5.4", std::string(qlx::bench::paths::kScripts) + "/" + workload + ".lua"};
}

struct TTotals {
  double script = 0;
  double lua = 0;
  int runs = 0;
};

std::map<std::string, TTotals> &Totals() {
  static std::map<std::string, TTotals> totals;
  return totals;
}

void BM_ScriptBesideLua(benchmark::State &state, const std::string &workload) {
  if (!Run({"lua5.4", "-e", ""}).ok) {
    state.SkipWithError("lua5.4 is not installed (tools/install-deps installs it)");
    return;
  }
  // Both must print the same before their times mean anything.
  const TRun script = Run(ScriptCommand(workload));
  const TRun lua = Run(LuaCommand(workload));
  if (!script.ok || !lua.ok || script.output != lua.output) {
    state.SkipWithError(("the workload's outputs differ: qx-script '" + script.output + "', lua5.4 '" + lua.output + "'")
                            .c_str());
    return;
  }
  TTotals &totals = Totals()[workload];
  for (auto _ : state) {
    const double scriptSeconds = Run(ScriptCommand(workload)).seconds;
    const double luaSeconds = Run(LuaCommand(workload)).seconds;
    state.SetIterationTime(scriptSeconds);
    totals.script += scriptSeconds;
    totals.lua += luaSeconds;
    ++totals.runs;
  }
  state.counters["lua_ms"] = benchmark::Counter(1000 * totals.lua / totals.runs);
  state.counters["ratio_to_lua"] = benchmark::Counter(totals.script / totals.lua);
}

constexpr double kLuaRatioTarget = 1.5;
constexpr double kEmptyScriptTargetMs = 10;

void PrintSummary() {
  std::printf("\n%-16s %14s %14s %8s\n", "workload", "qx-script (ms)", "lua5.4 (ms)", "ratio");
  for (const auto &[workload, totals] : Totals()) {
    if (totals.runs == 0)
      continue;
    const double scriptMs = 1000 * totals.script / totals.runs;
    const double ratio = totals.script / totals.lua;
    const char *verdict = "";
    if (workload == "empty")
      verdict = scriptMs > kEmptyScriptTargetMs ? "  (over the 10 ms start-up target)" : "";
    else if (ratio > kLuaRatioTarget)
      verdict = "  (over the 1.5x target)";
    std::printf("%-16s %14.1f %14.1f %7.1fx%s\n", workload.c_str(), scriptMs, 1000 * totals.lua / totals.runs, ratio,
                verdict);
  }
}

} // namespace

BENCHMARK_CAPTURE(BM_ScriptBesideLua, empty, std::string("empty"))
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScriptBesideLua, int_loop, std::string("int_loop"))
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScriptBesideLua, string_building, std::string("string_building"))
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ScriptBesideLua, recursion, std::string("recursion"))
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  return 0;
}
