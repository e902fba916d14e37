// Paged output of a report: a printer from the print dialog, or a PDF file.
#include "reports/ReportOutput.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include "reports/BandRenderer.h"
#include "reports/ReportDefinition.h"
#include "rtl/Exceptions.h"

namespace vt {

namespace {

using PagePainter = std::function<void(QPainter& painter, int page)>;

void PaintPages(QPagedPaintDevice& device, bool landscape, int first, int last, const PagePainter& paintPage,
                const PageProgress& progress) {
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                   landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&device)) throw EReportError("The report could not be printed.");
  const double scale = device.logicalDpiX() / 72.0;
  painter.scale(scale, scale);
  try {
    for (int page = first; page <= last; ++page) {
      if (page > first) device.newPage();
      paintPage(painter, page);
      if (progress) progress(page - first + 1, last - first + 1);
    }
  } catch (...) {
    // Ending the painter would send a printer what was painted so far.
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) printer->abort();
    throw;
  }
  painter.end();
}

// Written beside the file under another name and put in its place when whole, so that a stopped
// or failed output leaves no part of a report, and an older file of that name as it was.
void SavePdf(const String& fileName, const std::function<void(QPagedPaintDevice& device)>& print) {
  QSaveFile file(QString::fromStdString(fileName));
  if (!file.open(QIODevice::WriteOnly))
    throw EReportError("The report could not be saved as " + fileName + ": " + file.errorString().toStdString());
  {
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setCreator("Vantrel");
    print(writer);
  }
  if (!file.commit())
    throw EReportError("The report could not be saved as " + fileName + ": " + file.errorString().toStdString());
}

}  // namespace

void PrintPages(BandRenderer& renderer, QPagedPaintDevice& device, int first, int last, const PageProgress& progress) {
  const int count = renderer.PageCount();
  if (last < 0 || last >= count) last = count - 1;
  PaintPages(device, renderer.Landscape(), first, last,
             [&renderer](QPainter& painter, int page) { renderer.PaintPage(painter, page); }, progress);
}

void WritePdf(BandRenderer& renderer, const String& fileName, const PageProgress& progress) {
  SavePdf(fileName, [&](QPagedPaintDevice& device) { PrintPages(renderer, device, 0, -1, progress); });
}

BackgroundPdf::BackgroundPdf(const BandRenderer& renderer, const String& fileName)
    : renderer_(renderer), fileName_(fileName), thread_([this] { Save(); }) {}

BackgroundPdf::~BackgroundPdf() {
  Cancel();
  thread_.join();
}

// Ending the painter writes the document's tail, which takes long for a long report: a cancel
// meanwhile still keeps the file from its place.
void BackgroundPdf::Save() {
  try {
    const BandRenderer::Fonts fonts;
    SavePdf(fileName_, [&](QPagedPaintDevice& device) {
      const auto paintPage = [&](QPainter& painter, int page) { renderer_.PaintLaidOutPage(painter, page, fonts); };
      const auto step = [this](int done, int) {
        saved_ = done;
        StopIfCancelled();
      };
      PaintPages(device, renderer_.Landscape(), 0, renderer_.PagesLaidOut() - 1, paintPage, step);
      StopIfCancelled();
    });
  } catch (...) {
    failure_ = std::current_exception();
  }
  finished_ = true;
}

void BackgroundPdf::StopIfCancelled() const {
  if (cancelled_) Abort();
}

void BackgroundPdf::Check() const {
  if (failure_) std::rethrow_exception(failure_);
}

}  // namespace vt
