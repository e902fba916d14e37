// The status text of a long run and how often it is brought up to date.
#include "ui/forms/RunProgress.h"

#include "rtl/FloatFormat.h"

namespace vt {

namespace {

constexpr std::chrono::milliseconds kShowEvery{100};

String Counted(int count) { return FormatFloat(",0", count); }

}  // namespace

RunProgress::RunProgress(std::function<void(const String&)> show, int total, String done)
    : show_(std::move(show)), total_(total), done_(std::move(done)), shown_(std::chrono::steady_clock::now()) {}

RunProgress::~RunProgress() { show_(""); }

bool RunProgress::Reached(int count) {
  count_ = count;
  const auto now = std::chrono::steady_clock::now();
  if (now - shown_ < kShowEvery) return false;
  shown_ = now;
  show_(Counted(count_) + " of " + Counted(total_) + " " + done_);
  return true;
}

}  // namespace vt
