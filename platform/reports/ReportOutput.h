// Printing a laid-out report: every page (or a range) onto a paged device, such as a printer or
// a PDF file, each page scaled from points to the device's resolution.
#pragma once

#include <functional>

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

}  // namespace vt
