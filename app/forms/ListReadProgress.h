// The progress of reading a long list into a page's grid: "N of M read" on the page's status
// label, with the window painting while the rows come in, as a placing run shows its progress.
#pragma once

#include <chrono>

class TCustomADODataSet;
class TLabel;

namespace vt {

class ListReadProgress {
public:
  // Until it ends, the list's reads show on status. The status shows first after a tenth of a
  // second.
  ListReadProgress(TLabel* status, TCustomADODataSet* list);
  // The read is over: the status is cleared.
  ~ListReadProgress();
  ListReadProgress(const ListReadProgress&) = delete;
  ListReadProgress& operator=(const ListReadProgress&) = delete;

private:
  void Read(int count, int total);

  TLabel* status_;
  TCustomADODataSet* list_;
  std::chrono::steady_clock::time_point shown_;
};

}  // namespace vt
