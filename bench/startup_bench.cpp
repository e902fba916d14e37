// Start-up on two generated camps, the usual one and one of about 85 MB holding ten years of
// sessions: from the entry's start-up sequence (splash, database, the 19 datasets, editors,
// housekeeping passes) to the main window shown, activated and idle, against a plain program
// reading and holding the same 19 datasets' rows with plain SQLite; prints the ratios and the
// goals. Each camp has been opened and closed by the program before, as on every ordinary day of
// a camp office. Measured by CPU time (or instructions), the median of nine runs taking turns with
// the plain program's, so that a busy machine does not move the goals.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>

#include "app/SQLData.h"
#include "app/Startup.h"
#include "app/forms/Main.h"
#include "camp_generator.h"
#include "ratio_reporter.h"
#include "db/PartedRead.h"
#include "db/SqlText.h"
#include "rtl/DateTime.h"
#include "rtl/FileNames.h"
#include "rtl/StringList.h"
#include "ui/testing/UiTesting.h"

namespace {

// A camp in a folder of its own, beside the program path Vantrel and its Vantrel.ini.
struct Camp {
  const char* name;
  vt::CampSize size;
  std::string folder;
  std::string Path() const { return folder + "Vantrel.mdb"; }
};

Camp camps[] = {
    {"the generated camp", {}, ""},
    {"the 85 MB camp of ten years", {58000, 5000, 520, 300000, 750000}, ""},
};

// The SQL each start-up dataset runs: a query's lines, a table's rows in index order, a detail
// table's rows for its master's first row.
std::vector<std::string> StartupSql() {
  TSQLDataModule module(nullptr);
  TDataSet* const startup[] = {
      module.tZipCodes, module.qCoSYS, module.tShirtSizes, module.tPositions, module.tDefaultLeagues,
      module.tSessionTypes, module.qAttendees, module.qChaperones, module.qSessions, module.tLeagues,
      module.tAttendeeTrx, module.tChaperoneTrx, module.qAttendeesOnSpot, module.qAttendeeSession,
      module.qChaperoneSession, module.tChaperoneSessions, module.tPayChaperones, module.tRooms,
      module.tTeams};
  std::vector<std::string> sql;
  for (TDataSet* dataSet : startup) {
    if (auto* query = dynamic_cast<TADOQuery*>(dataSet)) {
      String text;
      for (int i = 0; i < query->SQL()->Count(); ++i) text += query->SQL()->Strings(i) + " ";
      sql.push_back(vt::RewriteJetDialect(text));
      continue;
    }
    auto* table = static_cast<TADOTable*>(dataSet);
    String text = "SELECT * FROM " + table->TableName();
    if (table->MasterSource()) {
      auto* master = static_cast<TADOQuery*>(table->MasterSource()->DataSet());
      String masterSql;
      for (int i = 0; i < master->SQL()->Count(); ++i) masterSql += master->SQL()->Strings(i) + " ";
      text += " WHERE " + table->MasterFields() + " = (SELECT " + table->MasterFields() + " FROM (" +
              vt::RewriteJetDialect(masterSql) + ") LIMIT 1)";
    }
    if (!table->IndexFieldNames().empty()) text += " ORDER BY " + table->IndexFieldNames();
    sql.push_back(text);
  }
  return sql;
}

// A start-up statement and the parts the program reads it in: as many as its rows are worth.
// Its rows are counted once, before the runs, so the plain program does no counting of its own.
struct PlainRead {
  std::string sql;
  size_t rows = 0;
  int parts = 1;
};

// Opened for writing, as the plain program's reads are: a connection that cannot write leaves the
// log files beside the file when it closes, and the program would then check the file whole.
std::vector<PlainRead> PlainReads(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::vector<PlainRead> reads;
  for (const std::string& text : StartupSql()) {
    PlainRead read{text};
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, ("SELECT count(*) FROM (" + text + ")").c_str(), -1, &count, nullptr);
    if (sqlite3_step(count) == SQLITE_ROW) read.rows = size_t(sqlite3_column_int64(count, 0));
    sqlite3_finalize(count);
    read.parts = vt::PartsWorthReading(read.rows);
    reads.push_back(read);
  }
  sqlite3_close(db);
  return reads;
}

// A list as a plain program holds it: each row's values in turn, the texts' bytes in one buffer.
struct PlainList {
  struct Value {
    int type = SQLITE_NULL;
    std::uint32_t length = 0;  // of a text
    union {
      std::int64_t integer = 0;
      double real;
      std::size_t offset;  // of a text in texts
    };
  };
  std::vector<Value> values;
  std::string texts;
};

// Every row of the statement into list, room made for the rows expected; false when it does
// not prepare.
bool ReadRows(sqlite3* db, const std::string& text, size_t rows, PlainList& list) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, text.c_str(), -1, &statement, nullptr) != SQLITE_OK) return false;
  const int count = sqlite3_column_count(statement);
  list.values.reserve(rows * size_t(count));
  while (sqlite3_step(statement) == SQLITE_ROW)
    for (int i = 0; i < count; ++i) {
      sqlite3_value* value = sqlite3_column_value(statement, i);
      PlainList::Value& kept = list.values.emplace_back();
      kept.type = sqlite3_value_type(value);
      if (kept.type == SQLITE_INTEGER) {
        kept.integer = sqlite3_value_int64(value);
      } else if (kept.type == SQLITE_FLOAT) {
        kept.real = sqlite3_value_double(value);
      } else if (kept.type != SQLITE_NULL) {
        kept.length = std::uint32_t(sqlite3_value_bytes(value));
        kept.offset = list.texts.size();
        list.texts.append(static_cast<const char*>(sqlite3_value_blob(value)), kept.length);
      }
    }
  sqlite3_finalize(statement);
  return true;
}

// A part's first row.
size_t PartStart(const PlainRead& read, int part) { return read.rows * size_t(part) / size_t(read.parts); }

// A part's share of the statement's rows, in the statement's own order.
std::string PartOf(const PlainRead& read, int part) {
  if (read.parts == 1) return read.sql;
  return "SELECT * FROM (" + read.sql + ") LIMIT " + std::to_string(PartStart(read, part + 1) - PartStart(read, part)) +
         " OFFSET " + std::to_string(PartStart(read, part));
}

// Each part into a list of its own: the first on the main connection, each other one at once on
// a thread with a read-only connection of its own, as the program reads a long list; false when
// a part does not prepare.
bool ReadInParts(sqlite3* db, const std::string& path, const PlainRead& read, std::vector<PlainList>& lists) {
  std::vector<PlainList> parts(size_t(read.parts));
  std::vector<char> prepared(size_t(read.parts), 0);
  const auto readPart = [&](sqlite3* connection, int part) {
    prepared[size_t(part)] = ReadRows(connection, PartOf(read, part), PartStart(read, part + 1) - PartStart(read, part),
                                      parts[size_t(part)]);
  };
  std::vector<std::thread> threads;
  for (int part = 1; part < read.parts; ++part)
    threads.emplace_back([&, part] {
      sqlite3* own = nullptr;
      sqlite3_open_v2(path.c_str(), &own, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
      readPart(own, part);
      sqlite3_close(own);
    });
  readPart(db, 0);
  for (std::thread& thread : threads) thread.join();
  std::move(parts.begin(), parts.end(), std::back_inserter(lists));
  return std::all_of(prepared.begin(), prepared.end(), [](char ok) { return ok != 0; });
}

// The lists of every statement, read and held with plain SQLite. Reading a long list in parts on
// parallel threads, as the program does, costs more CPU time than one thread reading it (the more
// so on a busy machine), so the plain program reads it in the same parts on as many connections.
std::vector<PlainList> ReadPlainly(benchmark::State& state, const std::string& path, const std::vector<PlainRead>& reads) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::vector<PlainList> lists;
  for (const PlainRead& read : reads)
    if (!ReadInParts(db, path, read, lists)) {
      state.SkipWithError(("A plain read does not prepare: " + read.sql).c_str());
      break;
    }
  sqlite3_close(db);
  return lists;
}

void BM_PlainSqlite(benchmark::State& state) {
  const std::string path = camps[state.range(0)].Path();
  const std::vector<PlainRead> reads = PlainReads(path);
  vt::InstructionCounter instructions;
  for (auto _ : state) {
    std::vector<PlainList> lists;
    instructions.Count([&] { lists = ReadPlainly(state, path, reads); });
    // Held until the program would end, as the start-up's lists are.
    state.PauseTiming();
    lists.clear();
    state.ResumeTiming();
  }
  instructions.Report(state);
}

// The program on the camp's folder, then what Run does before it waits: the main window is
// shown, activated and left idle.
void StartUp() {
  StartVantrel();
  MainForm->Show();
  vt::ProcessEventsUntilIdle();
}

void EndProgram() {
  Application->DestroyComponents();
  MainForm = nullptr;
  SQLDataModule = nullptr;
}

void BM_StartUp(benchmark::State& state) {
  vt::SetProgramPathForTests(camps[state.range(0)].folder + "Vantrel");
  vt::InstructionCounter instructions;
  for (auto _ : state) {
    instructions.Count(StartUp);
    state.PauseTiming();
    EndProgram();
    state.ResumeTiming();
  }
  instructions.Report(state);
}

// On each camp, nine runs taking turns with the plain program's.
void SteadilyInTurns(benchmark::internal::Benchmark* run) { vt::SteadilyInTurns(run->Arg(0)->Arg(1)); }

BENCHMARK(BM_PlainSqlite)->Apply(SteadilyInTurns);
BENCHMARK(BM_StartUp)->Apply(SteadilyInTurns);

// A camp with a company record whose age limit nobody has reached, and a clock before every
// session's end: each start-up walks both passes without changing the camp. The program has
// started on it and closed it once: its log mode, its money and its clean close are as every
// later start finds them.
void PrepareCamp(Camp& camp) {
  char pattern[] = "/tmp/vt-startup-XXXXXX";
  camp.folder = std::string(mkdtemp(pattern)) + "/";
  vt::GenerateCamp(camp.Path(), camp.size);
  sqlite3* db = nullptr;
  sqlite3_open_v2(camp.Path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "INSERT INTO CoSys (CompanyName, AgeToRemoveAttendees) VALUES ('Bench Camps', 99)",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  vt::SetProgramPathForTests(camp.folder + "Vantrel");
  StartUp();
  EndProgram();
}

void RemoveCamp(const Camp& camp) {
  for (const char* file : {"Vantrel.mdb", "Vantrel.ini"}) std::remove((camp.folder + file).c_str());
  rmdir(camp.folder.c_str());
}

void PrintGoals(const vt::RatioReporter& reporter) {
  for (int i = 0; i < 2; ++i) {
    const std::string startUp = "BM_StartUp/" + std::to_string(i), plain = "BM_PlainSqlite/" + std::to_string(i);
    std::printf("%s:\n", camps[i].name);
    vt::PrintMilliseconds(startUp + " CPU time", reporter.Of(startUp).cpuTime, 1000);
    vt::PrintRatio(startUp + " / " + plain, reporter.WorkRatio(startUp, plain), 1.5);
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  vt::EnsureTestApplication();
  vt::SetClockForTests(44990);
  for (Camp& camp : camps) PrepareCamp(camp);

  vt::InitializeInTurns(argc, argv);
  vt::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintGoals(reporter);
  benchmark::Shutdown();
  for (const Camp& camp : camps) RemoveCamp(camp);
  return 0;
}
