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

namespace vt {

void PrintPages(BandRenderer& renderer, QPagedPaintDevice& device, int first, int last, const PageProgress& progress) {
  const int count = renderer.PageCount();
  if (last < 0 || last >= count) last = count - 1;
  device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                   renderer.Landscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&device)) throw EReportError("The report could not be printed.");
  const double scale = device.logicalDpiX() / 72.0;
  painter.scale(scale, scale);
  try {
    for (int page = first; page <= last; ++page) {
      if (page > first) device.newPage();
      renderer.PaintPage(painter, page);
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
void WritePdf(BandRenderer& renderer, const String& fileName, const PageProgress& progress) {
  QSaveFile file(QString::fromStdString(fileName));
  if (!file.open(QIODevice::WriteOnly))
    throw EReportError("The report could not be saved as " + fileName + ": " + file.errorString().toStdString());
  {
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setCreator("Vantrel");
    PrintPages(renderer, writer, 0, -1, progress);
  }
  if (!file.commit())
    throw EReportError("The report could not be saved as " + fileName + ": " + file.errorString().toStdString());
}

}  // namespace vt
