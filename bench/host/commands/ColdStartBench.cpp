// Cold start of the headless commands, from exec to exit, against an empty
// program linked to fmt and the C++ library only; and the shared objects
// each maps.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace nuko::bench {
namespace {

// Runs the program with its output discarded; false unless it exits 0.
bool runOnce(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execv(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The shared objects the dynamic loader maps for `binary`, counted as ldd lists them.
int sharedObjects(const std::string& binary) {
  std::string cmd = "ldd " + binary + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  int lines = 0;
  for (int c; (c = std::fgetc(p)) != EOF;) lines += c == '\n';
  pclose(p);
  return lines;
}

// `nuko check` on the demo content, exec to exit.
constexpr double kCheckGoalMs = 40;

void ColdStart(benchmark::State& state, std::vector<std::string> argv, double goalMs = 0) {
  if (!std::filesystem::exists(argv[0])) {
    state.SkipWithError("not built");
    return;
  }
  using Clock = std::chrono::steady_clock;
  // The empty program's start in the same run: the ratio is to it.
  const std::vector<std::string> empty = {NUKO_EMPTY_PROGRAM};
  for (int i = 0; i < 5; ++i) runOnce(empty);  // the page cache warm for both
  runOnce(argv);
  Clock::duration emptyTime{};
  for (int i = 0; i < 20; ++i) {
    const auto t0 = Clock::now();
    runOnce(empty);
    emptyTime += Clock::now() - t0;
  }
  Clock::duration taken{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (!runOnce(argv)) state.SkipWithError("the command failed");
    taken += Clock::now() - t0;
  }
  auto ms = [](Clock::duration d, double n) {
    return std::chrono::duration<double, std::milli>(d).count() / n;
  };
  const double emptyMs = ms(emptyTime, 20);
  const double commandMs = ms(taken, static_cast<double>(state.iterations()));
  state.counters["ms"] = commandMs;
  state.counters["empty_ms"] = emptyMs;
  state.counters["x_empty"] = commandMs / emptyMs;
  state.counters["shared_objects"] = sharedObjects(argv[0]);
  if (goalMs > 0) state.counters["goal_ratio"] = commandMs / goalMs;
}
BENCHMARK_CAPTURE(ColdStart, Empty, std::vector<std::string>{NUKO_EMPTY_PROGRAM})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();
BENCHMARK_CAPTURE(ColdStart, Help, std::vector<std::string>{NUKO_BINARY, "--help"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();
BENCHMARK_CAPTURE(ColdStart, Curves, std::vector<std::string>{NUKO_BINARY, "curves"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();
BENCHMARK_CAPTURE(ColdStart, Components, std::vector<std::string>{NUKO_BINARY, "components"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->UseRealTime();
BENCHMARK_CAPTURE(ColdStart, CheckTheDemo,
                  std::vector<std::string>{NUKO_BINARY, "check", NUKO_CONTENT_DIR}, kCheckGoalMs)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

}  // namespace
}  // namespace nuko::bench
