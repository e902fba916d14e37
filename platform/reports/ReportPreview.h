// The print preview window of a report: pages painted when shown (the first before the rest
// are laid out, which continues while the window is idle), zoom, page navigation, Print (the
// platform's print dialog) and Save as PDF. Every command has a button reached by Tab and its
// usual key; long work tells its progress below the page and may be cancelled there.
#pragma once

#include <memory>

#include <QWidget>

#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolBar;

namespace vt {

class BandRenderer;
class ReportDocument;
class RunProgress;

class ReportPreview : public QWidget {
public:
  explicit ReportPreview(std::unique_ptr<ReportDocument> document);
  ~ReportPreview() override;

  const ReportDocument& Document() const { return *document_; }
  BandRenderer& Renderer() { return *renderer_; }
  int PageIndex() const { return page_; }  // 0-based
  void ShowPage(int index);
  int ZoomPercent() const { return zoom_; }
  void SetZoomPercent(int percent);
  // Asks for a file name through the platform's save dialog and writes the report there.
  void SaveAsPdf();
  void Print();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  class PageView;
  class OutputRun;

  void AddButton(const char* caption, const QList<QKeySequence>& keys, void (ReportPreview::*command)());
  void SetTabOrder();
  void Run(void (ReportPreview::*command)());
  void First() { ShowPage(0); }
  void Prior() { ShowPage(page_ - 1); }
  void Next() { ShowPage(page_ + 1); }
  void Last();
  void CloseWindow() { close(); }
  void ZoomIn();
  void ZoomOut();
  void LayOutMore();
  void LayOutRest();
  void UpdateControls();
  void ShowStatus(const String& text);
  void ReportFailure(const Exception& error);

  std::unique_ptr<ReportDocument> document_;
  std::unique_ptr<BandRenderer> renderer_;
  QToolBar* tools_;
  PageView* view_;
  QScrollArea* scroll_;
  QLabel* pageLabel_ = nullptr;
  QComboBox* zoomBox_ = nullptr;
  QLabel* status_;
  QPushButton* cancel_;
  QTimer* layoutTimer_;
  std::unique_ptr<RunProgress> layoutProgress_;
  OutputRun* run_ = nullptr;  // the long command under way, if any
  int page_ = 0;
  int zoom_ = 100;
};

}  // namespace vt
