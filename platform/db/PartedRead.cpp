// Reading rows in parts on threads; see PartedRead.h.
#include "db/PartedRead.h"

#include <sched.h>

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace vt {

namespace {

constexpr std::size_t kRowsPerPart = 4096;
constexpr int kMostParts = 4;

// The connection never writes, and only its own thread uses it: SQLite's lock per call is not
// needed.
bool ReadOnReader(const String& path, int part, const std::function<bool(int, sqlite3*)>& read) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK;
  try {
    ok = ok && read(part, db);
  } catch (...) {
    ok = false;  // the caller reads the rows again the ordinary way, where the fault is reported
  }
  sqlite3_close(db);
  return ok;
}

// The processors this program may run on, which may be fewer than the machine has.
int UsableProcessors() {
  cpu_set_t usable;
  if (sched_getaffinity(0, sizeof usable, &usable) == 0) return std::max(1, CPU_COUNT(&usable));
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

int PartsWorthReading(std::size_t rows) {
  const int processors = UsableProcessors();
  return int(std::clamp<std::size_t>(rows / kRowsPerPart, 1, std::size_t(std::min(kMostParts, processors))));
}

bool ReadInParts(const String& path, int parts, const std::function<bool()>& readHere,
                 const std::function<bool(int, sqlite3*)>& readThere) {
  std::vector<char> read(std::size_t(std::max(parts, 1)), 0);
  std::vector<std::thread> threads;
  bool started = true;
  try {
    for (int part = 1; part < parts; ++part)
      threads.emplace_back([&, part] { read[std::size_t(part)] = ReadOnReader(path, part, readThere); });
  } catch (const std::system_error&) {
    started = false;  // no thread to be had: the caller reads the rows the ordinary way
  }
  std::exception_ptr failure;
  try {
    read[0] = started && readHere();
  } catch (...) {
    failure = std::current_exception();
  }
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
  return std::all_of(read.begin(), read.end(), [](char partRead) { return partRead != 0; });
}

}  // namespace vt
