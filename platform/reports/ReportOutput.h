// Printing a laid-out report: every page (or a range) onto a paged device, such as a printer or
// a PDF file, each page scaled from points to the device's resolution.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

#include "rtl/StrUtils.h"

class QPagedPaintDevice;

namespace vt {

class BandRenderer;

// Told after each page, with the pages done and the pages to do. What it raises stops the
// output: a printer's job is aborted, a PDF file is left as it was before.
using PageProgress = std::function<void(int done, int total)>;

// Pages first to last (0-based, inclusive; -1: the last page) onto the device.
void PrintPages(BandRenderer& renderer, QPagedPaintDevice& device, int first = 0, int last = -1,
                const PageProgress& progress = {});
// The whole report as a PDF file, which appears only once it is whole; raises EReportError when
// the file cannot be written.
void WritePdf(BandRenderer& renderer, const String& fileName, const PageProgress& progress = {});

// A report laid out whole, saved as a PDF file on a thread of its own (its pages painted in
// fonts of its own), so that the window's thread only looks in on it between its events. The
// file appears only once it is whole; a cancelled or failed saving leaves no part of it, and an
// older file of that name as it was. The renderer must lay out nothing while it runs.
class BackgroundPdf {
public:
  BackgroundPdf(const BandRenderer& renderer, const String& fileName);
  // Stops the saving if it still runs, and waits for its thread.
  ~BackgroundPdf();
  BackgroundPdf(const BackgroundPdf&) = delete;
  BackgroundPdf& operator=(const BackgroundPdf&) = delete;

  int PagesSaved() const { return saved_; }
  bool Finished() const { return finished_; }
  // The saving stops at its next page; a file not yet in its place never gets there.
  void Cancel() { cancelled_ = true; }
  // Once finished: raises what stopped the saving (EAbort when it was cancelled).
  void Check() const;

private:
  void Save();
  void StopIfCancelled() const;

  const BandRenderer& renderer_;
  const String fileName_;
  std::atomic<int> saved_ = 0;
  std::atomic<bool> cancelled_ = false;
  std::atomic<bool> finished_ = false;
  std::exception_ptr failure_;  // written before finished_
  std::thread thread_;          // last: it starts once the rest is there
};

}  // namespace vt
