// The instructions a benchmark's step runs in user space, on every thread of the process: a
// measure of its work that other load on the machine leaves alone. Where the machine lets no
// program count them (no counters in a virtual machine, a strict perf_event_paranoid), the
// benchmarks fall back to the process's CPU time.
#pragma once

#include <benchmark/benchmark.h>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace vt {

inline constexpr const char* kInstructions = "instructions";

class InstructionCounter {
 public:
  InstructionCounter() {
    perf_event_attr attr;
    std::memset(&attr, 0, sizeof attr);
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_HARDWARE;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    attr.inherit = 1;  // the threads the step starts count once they end
    counter_ = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
  }
  ~InstructionCounter() {
    if (counter_ >= 0) close(counter_);
  }
  InstructionCounter(const InstructionCounter&) = delete;
  InstructionCounter& operator=(const InstructionCounter&) = delete;

  // Runs step, adding its instructions to the run's figure when they can be counted.
  template <class Step>
  void Count(Step&& step) {
    const std::uint64_t before = Read();
    step();
    total_ += double(Read() - before);
  }

  // The run's figure, per iteration, under kInstructions; none where nothing was counted.
  void Report(benchmark::State& state) const {
    if (counter_ >= 0) state.counters[kInstructions] = benchmark::Counter(total_, benchmark::Counter::kAvgIterations);
  }

 private:
  std::uint64_t Read() const {
    std::uint64_t value = 0;
    if (counter_ >= 0 && read(counter_, &value, sizeof value) != ssize_t(sizeof value)) value = 0;
    return value;
  }

  int counter_ = -1;
  double total_ = 0;
};

}  // namespace vt
