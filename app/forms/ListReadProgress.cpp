// Progress of a list read on a status label; paints are let through a few times a second, the
// user's input waits until the list is read.
#include "app/forms/ListReadProgress.h"

#include "db/ADODB.h"
#include "rtl/FloatFormat.h"
#include "ui/controls/StdCtrls.h"
#include "ui/forms/Forms.h"

namespace vt {

namespace {

constexpr std::chrono::milliseconds kShowEvery{100};

String Count(int count) { return FormatFloat(",0", count); }

}  // namespace

ListReadProgress::ListReadProgress(TLabel* status, TCustomADODataSet* list)
    : status_(status), list_(list), shown_(std::chrono::steady_clock::now()) {
  list_->OnFetchProgress = [this](TCustomADODataSet*, int count, int total) { Read(count, total); };
}

ListReadProgress::~ListReadProgress() {
  list_->OnFetchProgress = nullptr;
  status_->SetCaption("");
}

void ListReadProgress::Read(int count, int total) {
  const auto now = std::chrono::steady_clock::now();
  if (now - shown_ < kShowEvery) return;
  shown_ = now;
  status_->SetCaption(Count(count) + (total > 0 ? " of " + Count(total) : String()) + " read");
  Application->ProcessPaintMessages();
}

}  // namespace vt
