// Reports on the generated camp of 20,000 attendees: the complete attendee list and the Accounts
// Receivable report, each from the request to its preview's first page and rendered whole into a
// PDF file, against plain SQLite reading the report's rows and a bare Qt PDF writer drawing the
// same cells; and the longest stretch the window goes without processing events while the
// Accounts Receivable and Attendee Details previews open and lay out their pages and while each
// is saved as PDF, in the window thread's own time, which other load on the machine leaves alone.
// Each is the median of three runs; the ratios compare CPU time. Prints the figures and the goals.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QTimer>

#include "camp_generator.h"
#include "ratio_reporter.h"
#include "reports/BandRenderer.h"
#include "reports/ReportHost.h"
#include "reports/ReportPreview.h"
#include "ui/dialogs/DialogResponder.h"
#include "ui/testing/UiTesting.h"

namespace {

std::string campPath;
std::string pdfPath;

// The report's record source as the camp database defines it, sorted as the report prints it.
std::string ReportSql(const char* report) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(campPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT RecordSource, OrderBy FROM ReportDefinitions WHERE ReportName = ?", -1, &statement,
                     nullptr);
  sqlite3_bind_text(statement, 1, report, -1, SQLITE_STATIC);
  std::string sql;
  if (sqlite3_step(statement) == SQLITE_ROW)
    sql = "SELECT * FROM (" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) +
          ") ORDER BY " + reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return sql;
}

// Every row of the statement, each column as the text SQLite gives it.
template <typename Row>
void ReadRows(const std::string& sql, Row&& row) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(campPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

void PlainRead(benchmark::State& state, const char* report) {
  const std::string sql = ReportSql(report);
  for (auto _ : state) {
    size_t sum = 0;
    ReadRows(sql, [&](sqlite3_stmt* row) {
      for (int i = 0; i < sqlite3_column_count(row); ++i) sum += size_t(sqlite3_column_bytes(row, i));
    });
    benchmark::DoNotOptimize(sum);
  }
}

// From the request to the preview window painted with its first page.
void PreviewFirstPage(benchmark::State& state, const char* report) {
  for (auto _ : state) {
    vt::ReportPreview* preview = vt::PreviewReport(campPath, report, "");
    benchmark::DoNotOptimize(preview->grab());
    state.PauseTiming();
    vt::CloseReportPreviews();
    state.ResumeTiming();
  }
}

void WholePdf(benchmark::State& state, const char* report) {
  for (auto _ : state) vt::SaveReportAsPdf(campPath, report, "", pdfPath);
}

// The receivable report's six cells a row, as SQLite gives them, drawn by a bare Qt PDF writer in
// the report's font and columns, 52 rows a page.
void BM_BareQtPdfOfReceivable(benchmark::State& state) {
  const std::string sql = ReportSql("ARReport");
  const double lefts[] = {38, 155, 250, 332, 414, 496};
  for (auto _ : state) {
    QPdfWriter writer(QString::fromStdString(pdfPath));
    writer.setResolution(600);
    QPainter painter(&writer);
    painter.scale(600 / 72.0, 600 / 72.0);
    QFont font("DejaVu Sans");
    font.setPixelSize(9);
    painter.setFont(font);
    int line = 0;
    ReadRows(sql, [&](sqlite3_stmt* row) {
      if (line == 52) {
        writer.newPage();
        line = 0;
      }
      const double y = 100 + 13 * line++;
      for (int cell = 0; cell < 6; ++cell)
        painter.drawText(QPointF(lefts[cell], y),
                         QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, cell + 2))));
    });
  }
}

BENCHMARK_CAPTURE(PlainRead, Attendees, "Attendees")->Apply(vt::Steadily);
BENCHMARK_CAPTURE(PreviewFirstPage, Attendees, "Attendees")->Apply(vt::Steadily);
BENCHMARK_CAPTURE(WholePdf, Attendees, "Attendees")->Apply(vt::Steadily);
BENCHMARK_CAPTURE(PlainRead, Receivable, "ARReport")->Apply(vt::Steadily);
BENCHMARK_CAPTURE(PreviewFirstPage, Receivable, "ARReport")->Apply(vt::Steadily);
BENCHMARK_CAPTURE(WholePdf, Receivable, "ARReport")->Apply(vt::Steadily);
BENCHMARK(BM_BareQtPdfOfReceivable)->Apply(vt::Steadily);

// The time the window's thread has spent on its own work or blocked (on a lock a worker holds, a
// file), leaving out only the time it waited for a processor while other programs had them all,
// so that a busy machine leaves the figure alone: its wall time less its wait in the scheduler's
// run queue, which is its CPU clock plus every wait the user would see as a freeze. Where the
// kernel does not tell that wait, the wall time.
class ThreadBusyClock {
public:
  ThreadBusyClock() : schedstat_(open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) { wall_.start(); }
  ~ThreadBusyClock() {
    if (schedstat_ >= 0) close(schedstat_);
  }
  ThreadBusyClock(const ThreadBusyClock&) = delete;
  ThreadBusyClock& operator=(const ThreadBusyClock&) = delete;

  qint64 Nanoseconds() const { return wall_.nsecsElapsed() - RunQueueWait(); }

private:
  // The second of the thread's scheduler figures: nanoseconds runnable but not running.
  qint64 RunQueueWait() const {
    char text[96] = {};
    if (schedstat_ < 0 || pread(schedstat_, text, sizeof text - 1, 0) <= 0) return 0;
    long long running = 0, waiting = 0;
    return std::sscanf(text, "%lld %lld", &running, &waiting) == 2 ? waiting : 0;
  }

  int schedstat_;
  QElapsedTimer wall_;
};

// The longest time the window's thread was busy between two turns of the event loop while work
// runs inside it.
class StretchProbe {
public:
  StretchProbe() {
    QObject::connect(&tick_, &QTimer::timeout, [this] { Turn(); });
    tick_.start(0);
    last_ = clock_.Nanoseconds();
  }
  double LongestMs() const { return longest_ / 1e6; }
  void Turn() {
    const qint64 now = clock_.Nanoseconds();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }

private:
  QTimer tick_;
  ThreadBusyClock clock_;
  qint64 last_ = 0, longest_ = 0;
};

// Runs the request as a click would, inside the event loop, and the loop until done says so.
template <typename Done>
double LongestStretchMs(const std::function<void()>& request, Done&& done) {
  StretchProbe probe;
  QTimer::singleShot(0, request);
  QElapsedTimer limit;
  limit.start();
  do QCoreApplication::processEvents(QEventLoop::AllEvents);
  while (!done() && limit.elapsed() < 600000);
  probe.Turn();
  return probe.LongestMs();
}

void PrintStretches(const char* report) {
  vt::ReportPreview* preview = nullptr;
  const double opening = LongestStretchMs([&] { preview = vt::PreviewReport(campPath, report, ""); },
                                          [&] { return preview && preview->Renderer().Complete(); });
  vt::DialogResponder responder;
  responder.AnswerFile(pdfPath);
  bool saved = false;
  const double saving = LongestStretchMs([&] {
    preview->SaveAsPdf();
    saved = true;
  }, [&] { return saved; });
  vt::CloseReportPreviews();
  std::printf("Longest stretch without processing events, %s preview = %.0f ms (goal: under 100 ms)\n", report,
              opening);
  std::printf("Longest stretch without processing events, %s Save as PDF = %.0f ms (goal: under 100 ms)\n", report,
              saving);
}

void PrintRatio(const char* name, double cpuTime, double baseline, const char* baselineName, double goal) {
  std::printf("%s = %.3f s CPU; %.2f x %s (goal: at most %.2f)\n", name, cpuTime / 1000, cpuTime / baseline,
              baselineName, goal);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  vt::EnsureTestApplication();
  campPath = vt::GenerateTemporaryCamp();
  pdfPath = campPath + ".pdf";
  benchmark::Initialize(&argc, argv);
  vt::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto time = [&](const char* name) { return reporter.times[name]; };
  const double plain = time("PlainRead/Attendees"), first = time("PreviewFirstPage/Attendees");
  const double whole = time("WholePdf/Attendees");
  if (plain > 0 && first > 0 && whole > 0) {
    std::printf("PreviewFirstPage/Attendees = %.3f s (goal: under 1 s); %.1f x PlainRead/Attendees\n", first / 1000,
                first / plain);
    std::printf("WholePdf/Attendees = %.2f s (goal: under 10 s); %.1f x PlainRead/Attendees\n", whole / 1000,
                whole / plain);
  }
  // The ratios compare the work done, in CPU time, so that other load leaves them alone.
  auto work = [&](const char* name) { return reporter.Of(name).cpuTime; };
  const double arPlain = work("PlainRead/Receivable"), arFirst = work("PreviewFirstPage/Receivable");
  const double arWhole = work("WholePdf/Receivable"), bare = work("BM_BareQtPdfOfReceivable");
  if (arPlain > 0 && arFirst > 0) PrintRatio("PreviewFirstPage/Receivable", arFirst, arPlain, "PlainRead/Receivable", 1.5);
  if (arWhole > 0 && bare > 0) PrintRatio("WholePdf/Receivable", arWhole, bare, "BM_BareQtPdfOfReceivable", 1.5);
  PrintStretches("ARReport");
  PrintStretches("AttendeesInfo");
  benchmark::Shutdown();
  std::remove(pdfPath.c_str());
  std::remove(campPath.c_str());
  return 0;
}
