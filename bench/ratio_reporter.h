// The console reporter of the benchmarks that keeps each run's figures, so that a benchmark's
// main can print them against the plain SQLite run with their goals; the one place that says
// how a figure and its goal are printed.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "instruction_counter.h"

namespace vt {

// A benchmark measured so that other load on the machine leaves its figures alone: by the CPU
// time of the whole process (and its instructions where they are counted), the median of three
// runs: BENCHMARK(BM_SignUp)->Apply(vt::Steadily).
inline void Steadily(benchmark::internal::Benchmark* run) {
  run->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Repetitions(3)->DisplayAggregatesOnly();
}

// Steadily, with nine runs taking turns with the other benchmarks' runs (see InitializeInTurns):
// CPU time moves with the load on the machine, alike for the program's runs and the plain runs
// they are compared with when they meet the same load.
inline void SteadilyInTurns(benchmark::internal::Benchmark* run) {
  Steadily(run);
  run->Repetitions(9);
}

// benchmark::Initialize with the runs of all benchmarks in a random order.
inline void InitializeInTurns(int argc, char** argv) {
  static char inTurns[] = "--benchmark_enable_random_interleaving=true";
  std::vector<char*> arguments(argv, argv + argc);
  arguments.insert(arguments.begin() + 1, inTurns);
  int count = int(arguments.size());
  benchmark::Initialize(&count, arguments.data());
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // A benchmark's figures: of its one run, or the median of its repetitions.
  struct Figures {
    double time = 0;          // real time of an iteration, in the benchmark's unit
    double cpuTime = 0;       // CPU time of an iteration, in the benchmark's unit
    double instructions = 0;  // of an iteration; 0 where they could not be counted
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) Keep(run);
    ConsoleReporter::ReportRuns(runs);
  }

  // By the benchmark's name and arguments ("BM_ProcessRooms/2000"): its real time per iteration.
  std::map<std::string, double> times;
  std::map<std::string, Figures> figures;

  // The work of a over the work of b, measured so that other load on the machine does not
  // change it: instructions where both runs counted them, otherwise CPU time. 0 when a run is
  // missing.
  double WorkRatio(const std::string& a, const std::string& b) const {
    const Figures x = Of(a), y = Of(b);
    if (x.instructions > 0 && y.instructions > 0) return x.instructions / y.instructions;
    return x.cpuTime > 0 && y.cpuTime > 0 ? x.cpuTime / y.cpuTime : 0;
  }
  Figures Of(const std::string& name) const {
    const auto found = figures.find(name);
    return found == figures.end() ? Figures{} : found->second;
  }

 private:
  void Keep(const Run& run) {
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    if (run.error_occurred || !(median || single)) return;
    const std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
    const auto counted = run.counters.find(kInstructions);
    figures[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime(),
                     counted == run.counters.end() ? 0 : double(counted->second)};
    times[name] = figures[name].time;
  }
};

// How a figure and its goal are printed; nothing is printed for a figure that is missing (0).
// "name = 0.42 s (goal: under 0.5 s)"
inline void PrintSeconds(const std::string& name, double seconds, double goal) {
  if (seconds > 0) std::printf("%s = %.2f s (goal: under %g s)\n", name.c_str(), seconds, goal);
}
// "name = 12.5 ms (goal: under 20 ms)"
inline void PrintMilliseconds(const std::string& name, double milliseconds, double goal) {
  if (milliseconds > 0) std::printf("%s = %.1f ms (goal: under %g ms)\n", name.c_str(), milliseconds, goal);
}
// "name = 1.30 (goal: at most 3.00)"
inline void PrintRatio(const std::string& name, double ratio, double goal) {
  if (ratio > 0) std::printf("%s = %.2f (goal: at most %.2f)\n", name.c_str(), ratio, goal);
}

}  // namespace vt
