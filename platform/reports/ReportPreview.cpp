// The preview window. Only the page on screen is painted; the layout of the remaining pages
// runs in short slices from a zero-interval timer, so the window answers while a long report
// is still being paginated, and the page count appears once it is known. A command that needs
// every page (Last Page, Print, Save as PDF) lays out the rest a page a step, answering the window
// between steps, with its progress and a Cancel below the page; Print prints its pages so too,
// Save as PDF writes them on a thread of its own, the window answering until it is done.
#include "reports/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "reports/BandRenderer.h"
#include "reports/ReportDocument.h"
#include "reports/ReportOutput.h"
#include "rtl/Format.h"
#include "ui/dialogs/Dialogs.h"
#include "ui/forms/Forms.h"
#include "ui/forms/RunProgress.h"

namespace vt {

namespace {
constexpr int kZoomSteps[] = {50, 75, 100, 125, 150, 200};
constexpr qint64 kLayoutSliceMs = 20;
constexpr int kLookInMs = 10;

QString Q(const String& text) { return QString::fromStdString(text); }
}  // namespace

// One page at the preview's zoom, white on the grey of the scroll area.
class ReportPreview::PageView : public QWidget {
public:
  explicit PageView(ReportPreview* preview) : preview_(preview) {}

  double Scale() const { return preview_->zoom_ / 100.0 * logicalDpiX() / 72.0; }
  void Resize() {
    const double scale = Scale();
    setFixedSize(static_cast<int>(preview_->renderer_->PageWidth() * scale),
                 static_cast<int>(preview_->renderer_->PageHeight() * scale));
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(Scale(), Scale());
    try {
      preview_->renderer_->PaintPage(painter, preview_->page_);
    } catch (const Exception& error) {
      // A paint event cannot raise; the page shows why it is empty instead.
      preview_->layoutTimer_->stop();
      painter.setPen(Qt::red);
      painter.drawText(QRectF(36, 36, 540, 720), Qt::TextWordWrap, Q(error.Message()));
    }
  }

private:
  ReportPreview* preview_;
};

// A long command under way: the other commands wait, the status tells its progress, and Cancel,
// Esc or closing the window stops it (EAbort from the next step). The window answers between
// its steps.
class ReportPreview::OutputRun {
public:
  OutputRun(ReportPreview* preview, int total, const String& done)
      : preview_(preview), progress_([preview](const String& text) { preview->ShowStatus(text); }, total, done),
        focus_(QApplication::focusWidget()) {
    preview_->run_ = this;
    preview_->layoutTimer_->stop();
    preview_->tools_->setEnabled(false);
    preview_->cancel_->show();
    preview_->cancel_->setFocus();
  }
  ~OutputRun() {
    preview_->run_ = nullptr;
    preview_->tools_->setEnabled(true);
    preview_->cancel_->hide();
    if (focus_) focus_->setFocus();
    if (!preview_->renderer_->Complete()) preview_->layoutTimer_->start(0);
    if (closing_) QTimer::singleShot(0, preview_, [preview = preview_] { preview->close(); });
  }
  OutputRun(const OutputRun&) = delete;
  OutputRun& operator=(const OutputRun&) = delete;

  void Step(int done) {
    progress_.Reached(done);
    QCoreApplication::processEvents();
    if (cancelled_) Abort();
  }
  // The window answers until the saving on its own thread has finished; Cancel asks it to stop,
  // and the window answers on until it has.
  void Await(BackgroundPdf& saving) {
    QTimer lookIn;  // wakes the waiting loop to tell the progress
    lookIn.start(kLookInMs);
    while (!saving.Finished()) {
      progress_.Reached(saving.PagesSaved());
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      if (cancelled_) saving.Cancel();
    }
    saving.Check();
  }
  void Cancel(bool closing) {
    cancelled_ = true;
    closing_ = closing_ || closing;
  }

private:
  ReportPreview* preview_;
  RunProgress progress_;
  QPointer<QWidget> focus_;
  bool cancelled_ = false;
  bool closing_ = false;
};

ReportPreview::ReportPreview(std::unique_ptr<ReportDocument> document)
    : document_(std::move(document)),
      renderer_(std::make_unique<BandRenderer>(*document_)),
      tools_(new QToolBar(this)),
      view_(new PageView(this)),
      scroll_(new QScrollArea(this)),
      status_(new QLabel(this)),
      cancel_(new QPushButton("Cancel", this)),
      layoutTimer_(new QTimer(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Q(document_->Definition().Title));
  setObjectName("ReportPreview");
  tools_->setObjectName("PreviewTools");
  auto* statusRow = new QHBoxLayout;
  statusRow->setContentsMargins(8, 4, 8, 4);
  statusRow->addWidget(status_, 1);
  statusRow->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tools_);
  layout->addWidget(scroll_);
  layout->addLayout(statusRow);

  AddButton("Print...", {QKeySequence::Print}, &ReportPreview::Print);
  AddButton("Save as PDF...", {QKeySequence::Save}, &ReportPreview::SaveAsPdf);
  tools_->addSeparator();
  AddButton("First Page", {Qt::Key_Home, Qt::CTRL | Qt::Key_Home}, &ReportPreview::First);
  AddButton("Previous Page", {Qt::Key_PageUp, Qt::CTRL | Qt::Key_PageUp}, &ReportPreview::Prior);
  AddButton("Next Page", {Qt::Key_PageDown, Qt::CTRL | Qt::Key_PageDown}, &ReportPreview::Next);
  AddButton("Last Page", {Qt::Key_End, Qt::CTRL | Qt::Key_End}, &ReportPreview::Last);
  pageLabel_ = new QLabel(tools_);
  pageLabel_->setContentsMargins(8, 0, 8, 0);
  tools_->addWidget(pageLabel_);
  zoomBox_ = new QComboBox(tools_);
  zoomBox_->setAccessibleName("Zoom");
  zoomBox_->setToolTip("Zoom (Ctrl++, Ctrl+-)");
  for (int percent : kZoomSteps) zoomBox_->addItem(QString::number(percent) + "%", percent);
  zoomBox_->setCurrentIndex(zoomBox_->findData(zoom_));
  connect(zoomBox_, &QComboBox::activated, this, [this](int index) { SetZoomPercent(zoomBox_->itemData(index).toInt()); });
  tools_->addWidget(zoomBox_);
  tools_->addSeparator();
  AddButton("Close", {Qt::Key_Escape, QKeySequence::Close}, &ReportPreview::CloseWindow);
  for (auto [keys, command] : {std::pair{QKeySequence::ZoomIn, &ReportPreview::ZoomIn},
                               std::pair{QKeySequence::ZoomOut, &ReportPreview::ZoomOut}}) {
    auto* zoom = new QAction(this);
    zoom->setShortcut(keys);
    connect(zoom, &QAction::triggered, this, [this, command] { Run(command); });
    addAction(zoom);
  }

  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setAlignment(Qt::AlignHCenter);
  scroll_->setWidget(view_);
  scroll_->setAccessibleName("Page");
  view_->Resize();
  view_->setAccessibleName("Page");
  cancel_->setShortcut(Qt::Key_Escape);
  cancel_->hide();
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (run_) run_->Cancel(false);
  });
  status_->hide();
  SetTabOrder();
  scroll_->setFocus();
  resize(900, 1000);
  // The first page is laid out now, so a report that cannot be laid out fails the request.
  renderer_->LayOutNextPage();

  layoutProgress_ = std::make_unique<RunProgress>([this](const String& text) { ShowStatus(text); },
                                                  document_->RowCount(), "rows laid out");
  connect(layoutTimer_, &QTimer::timeout, this, [this] { LayOutMore(); });
  layoutTimer_->start(0);
  UpdateControls();
}

ReportPreview::~ReportPreview() = default;

// A button reached by Tab, its keys named in its tip.
void ReportPreview::AddButton(const char* caption, const QList<QKeySequence>& keys, void (ReportPreview::*command)()) {
  QAction* action = tools_->addAction(caption, this, [this, command] { Run(command); });
  action->setShortcuts(keys);
  action->setToolTip(QString(caption).remove("...") + " (" + keys.front().toString(QKeySequence::NativeText) + ")");
  tools_->widgetForAction(action)->setFocusPolicy(Qt::TabFocus);
}

// Tab goes through the tool bar left to right, then to the page.
void ReportPreview::SetTabOrder() {
  QWidget* previous = nullptr;
  for (QAction* action : tools_->actions()) {
    QWidget* widget = tools_->widgetForAction(action);
    if (!widget || widget->focusPolicy() == Qt::NoFocus) continue;
    if (previous) setTabOrder(previous, widget);
    previous = widget;
  }
  setTabOrder(previous, scroll_);
}

// Qt's event handlers cannot raise: a command's failure is shown to the user instead; a
// cancelled command says nothing.
void ReportPreview::Run(void (ReportPreview::*command)()) {
  if (run_) return;
  try {
    (this->*command)();
  } catch (const EAbort&) {
  } catch (const Exception& error) {
    ReportFailure(error);
  }
}

void ReportPreview::ShowPage(int index) {
  while (index >= renderer_->PagesLaidOut() && renderer_->LayOutNextPage()) {
  }
  page_ = std::clamp(index, 0, renderer_->PagesLaidOut() - 1);
  view_->update();
  UpdateControls();
}

void ReportPreview::Last() {
  LayOutRest();
  ShowPage(renderer_->PagesLaidOut() - 1);
}

void ReportPreview::SetZoomPercent(int percent) {
  zoom_ = std::clamp(percent, 10, 400);
  view_->Resize();
  UpdateControls();
}

void ReportPreview::ZoomIn() {
  for (int percent : kZoomSteps)
    if (percent > zoom_) return SetZoomPercent(percent);
}

void ReportPreview::ZoomOut() {
  for (auto step = std::rbegin(kZoomSteps); step != std::rend(kZoomSteps); ++step)
    if (*step < zoom_) return SetZoomPercent(*step);
}

void ReportPreview::LayOutMore() {
  QElapsedTimer slice;
  slice.start();
  try {
    while (slice.elapsed() < kLayoutSliceMs && renderer_->LayOutNextPage()) {
    }
  } catch (const Exception& error) {
    layoutTimer_->stop();
    layoutProgress_.reset();
    return ReportFailure(error);
  }
  if (layoutProgress_) layoutProgress_->Reached(renderer_->RowsLaidOut());
  if (renderer_->Complete()) {
    layoutTimer_->stop();
    layoutProgress_.reset();
    view_->update();  // the footer now knows the number of pages
  }
  UpdateControls();
}

// The pages not laid out yet, a page at a time, the window answering in between.
void ReportPreview::LayOutRest() {
  if (renderer_->Complete()) return;
  {
    OutputRun run(this, document_->RowCount(), "rows laid out");
    while (renderer_->LayOutNextPage()) run.Step(renderer_->RowsLaidOut());
  }
  layoutProgress_.reset();
  view_->update();
  UpdateControls();
}

void ReportPreview::UpdateControls() {
  const String pages = renderer_->Complete() ? IntToStr(renderer_->PagesLaidOut())
                                             : IntToStr(renderer_->PagesLaidOut()) + "+";
  pageLabel_->setText(Q(Format("Page %d of %s", {page_ + 1, pages})));
  zoomBox_->setCurrentIndex(zoomBox_->findData(zoom_));
}

void ReportPreview::ShowStatus(const String& text) {
  status_->setText(Q(text));
  status_->setVisible(!text.empty());
}

// Closing while a command runs stops it first; the window closes when it has stopped.
void ReportPreview::closeEvent(QCloseEvent* event) {
  if (!run_) return QWidget::closeEvent(event);
  run_->Cancel(true);
  event->ignore();
}

void ReportPreview::SaveAsPdf() {
  TSaveDialog dialog(nullptr);
  dialog.SetTitle("Save as PDF");
  dialog.SetFilter("PDF files (*.pdf)|*.pdf");
  dialog.SetDefaultExt("pdf");
  dialog.SetFileName(document_->Definition().Name + ".pdf");
  dialog.SetOptions({ofOverwritePrompt});
  if (!dialog.Execute()) return;
  LayOutRest();
  OutputRun run(this, renderer_->PagesLaidOut(), "pages saved");
  BackgroundPdf saving(*renderer_, dialog.FileName());
  run.Await(saving);
}

void ReportPreview::Print() {
  LayOutRest();
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  QPrintDialog dialog(&printer, this);
  dialog.setMinMax(1, renderer_->PagesLaidOut());
  if (dialog.exec() != QDialog::Accepted) return;
  const bool range = printer.printRange() == QPrinter::PageRange;
  const int first = range ? printer.fromPage() - 1 : 0;
  const int last = range ? printer.toPage() - 1 : renderer_->PagesLaidOut() - 1;
  OutputRun run(this, last - first + 1, "pages printed");
  PrintPages(*renderer_, printer, first, last, [&run](int done, int) { run.Step(done); });
}

void ReportPreview::ReportFailure(const Exception& error) {
  ShowMessageBox("MessageBox", error.Message(), "Error", mtError, {mrOk});
}

}  // namespace vt
