// The progress of a long run as every window of the program tells it: "n of N <done>" on a
// status label ("1,200 of 20,000 placed", "12 of 340 pages saved"), shown first after a tenth of
// a second and brought up to date a few times a second, cleared when the run is over.
#pragma once

#include <chrono>
#include <functional>

#include "rtl/StrUtils.h"

namespace vt {

class RunProgress {
public:
  // show puts a text on the status label ("" clears it); done names what the count counts.
  RunProgress(std::function<void(const String&)> show, int total, String done);
  // The run is over: the status is cleared.
  ~RunProgress();
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

  // The run has come to count of the total; true when the status was brought up to date now,
  // the moment for the caller to let the window paint (and, where it may be stopped, answer).
  bool Reached(int count);
  int Count() const { return count_; }
  int Total() const { return total_; }

private:
  std::function<void(const String&)> show_;
  int total_;
  String done_;
  int count_ = 0;
  std::chrono::steady_clock::time_point shown_;
};

}  // namespace vt
