// Fetching and writing for the ADO datasets. A SELECT is first tried with the rowid added in
// front; when that prepares and every column comes from one table, the set is writable and
// its bookmarks are rowids. Column types come from the declared types, mapped in one place.
#include "db/ADODB.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "db/DataSource.h"
#include "db/LocaleOrder.h"
#include "db/PartedRead.h"
#include "db/SqlText.h"
#include "db/SqliteStatement.h"
#include "db/StaleRow.h"
#include "db/WalkOrder.h"

namespace {

// A computed column (no declared type) is typed by the first value it holds; a text, or no
// value at all, makes it a text column.
TFieldType FieldTypeOfValue(vt::CellType cellType, int& size) {
  size = 0;
  if (cellType == vt::CellType::Integer) return ftInteger;
  if (cellType == vt::CellType::Float) return ftFloat;
  size = 255;
  return ftWideString;
}

// The statement's words upper-cased, everything else (literals too) blanks, with a blank on
// either end: " SELECT   FROM ATTENDEES ".
String WordsOf(const String& sql) {
  String masked = UpperCase(sql);
  bool inLiteral = false;
  for (char& c : masked) {
    if (c == '\'') inLiteral = !inLiteral;
    else if (inLiteral || !std::isalnum(static_cast<unsigned char>(c))) c = ' ';
  }
  return " " + masked + " ";
}

// The SELECT with "rowid AS vt_rowid" put first, its ORDER BY column numbers still naming the
// columns they named, or "" when the statement cannot carry it (not a plain SELECT, or one
// whose rows are not table rows: DISTINCT, GROUP BY, UNION).
String WithRowid(const String& sql) {
  const String masked = WordsOf(sql);
  size_t start = masked.find_first_not_of(' ');
  if (masked.compare(start, 7, "SELECT ") != 0) return "";
  for (const char* word : {" DISTINCT ", " GROUP ", " UNION ", " INTERSECT ", " EXCEPT "})
    if (masked.find(word) != String::npos) return "";
  size_t select = sql.find_first_not_of(" \t\r\n");
  return vt::WithColumnNumbersShifted(sql.substr(0, select + 6) + " rowid AS vt_rowid," + sql.substr(select + 6), 1);
}

void BindCell(vt::SqliteStatement& statement, int index, const vt::RowSet& rows, const vt::Cell& cell) {
  switch (cell.type) {
    case vt::CellType::Null: return statement.BindNull(index);
    case vt::CellType::Integer: return statement.BindInteger(index, cell.integer);
    case vt::CellType::Float: return statement.BindFloat(index, cell.real);
    case vt::CellType::Text: {
      std::string_view text = rows.Text(cell);
      return statement.BindText(index, text.data(), text.size());
    }
  }
}

// Reads the column through its value: one call into the statement per column instead of
// three. The value is used at once, on the thread that steps the statement, before the next step.
// The cell is a null one of rows.
// A text of a UTF-8 file is taken as its bytes stand (the blob form): reading it as a text makes
// SQLite copy it to end it with a NUL first.
void StoreColumn(sqlite3_stmt* statement, int index, vt::RowSet& rows, vt::Cell& cell, bool utf8) {
  sqlite3_value* value = sqlite3_column_value(statement, index);
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      return vt::RowSet::SetInteger(cell, sqlite3_value_int64(value));
    case SQLITE_FLOAT:
      return vt::RowSet::SetFloat(cell, sqlite3_value_double(value));
    case SQLITE_NULL:
      return;
    default: {
      const char* text = reinterpret_cast<const char*>(utf8 ? sqlite3_value_blob(value) : sqlite3_value_text(value));
      return rows.SetText(cell, {text, size_t(sqlite3_value_bytes(value))});
    }
  }
}

// The columns from first on of the statement's current row into the cells of row.
void StoreRow(sqlite3_stmt* statement, int first, int count, vt::RowSet& rows, vt::Cell* row, bool utf8) {
  for (int column = 0; column < count; ++column) StoreColumn(statement, column + first, rows, row[column], utf8);
}

bool SameValues(const std::vector<Variant>& a, const std::vector<Variant>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].VarType() != b[i].VarType() || a[i] != b[i]) return false;
  return true;
}

std::atomic<std::int64_t> fetchCount{0};

constexpr size_t kRowsBetweenProgress = 4096;

}  // namespace

std::int64_t vt::DataSetFetchCount() { return fetchCount; }

// ---- TCustomADODataSet ----

TCustomADODataSet::TCustomADODataSet(TComponent* AOwner) : TDataSet(AOwner) {}

TCustomADODataSet::~TCustomADODataSet() {
  Close();
  SetConnection(nullptr);
}

void TCustomADODataSet::SetConnection(TADOConnection* value) {
  if (value == connection_) return;
  Close();
  DropSnapshot();
  if (connection_) connection_->Detach(this);
  connection_ = value;
  if (connection_) connection_->Attach(this);
}

sqlite3* TCustomADODataSet::Database() const {
  if (!connection_) DatabaseError("Missing Connection or ConnectionString");
  return connection_->Handle();
}

void TCustomADODataSet::InternalOpen(std::vector<ColumnInfo>& columns) {
  Database();  // opens the connection
  connection_->NoteUse(this);
  std::optional<vt::DatabaseVersion> version = connection_->Version();
  // Rows read in their columns' case-free order (an index's, mostly) are put in the locale's
  // order here, which costs far less than SQLite sorting whole rows by the locale's collation.
  const String select = SelectText();
  const std::vector<vt::OrderTerm> localeTerms = connection_->OrderTermsToSortInLocale(select);
  FetchOrigin origin{localeTerms.empty() ? connection_->InLocaleOrder(select) : select, SelectParameters(), version};
  if (MayReuseSnapshot(origin)) return TakeSnapshot(columns);
  if (MergeSnapshot(origin, columns, localeTerms.empty())) {
    SortInLocaleOrder(localeTerms, columns);
    fetched_ = std::move(origin);
    return;
  }
  DropSnapshot();
  bool reusable = Fetch(origin, columns, !localeTerms.empty());
  if (!SortInLocaleOrder(localeTerms, columns)) {
    origin.sql = connection_->InLocaleOrder(select);
    reusable = Fetch(origin, columns, false);
  }
  if (reusable) fetched_ = std::move(origin);
}

// False, with the rows as they are, when a term names no column of the rows or more than one.
bool TCustomADODataSet::SortInLocaleOrder(const std::vector<vt::OrderTerm>& terms,
                                          const std::vector<ColumnInfo>& columns) {
  std::vector<vt::SortColumn> sort;
  for (const vt::OrderTerm& term : terms) {
    const auto named = [&](const ColumnInfo& column) { return SameText(column.name, term.column); };
    const auto found = std::find_if(columns.begin(), columns.end(), named);
    if (found == columns.end() || std::find_if(found + 1, columns.end(), named) != columns.end()) return false;
    sort.push_back({int(found - columns.begin()), term.descending});
  }
  if (!sort.empty()) vt::SortInLocaleOrder(Rows(), sort);
  return true;
}

// A snapshot of one table's rows after changes this connection logged: the statement runs
// again for the keys alone, in the order its rows come in; a row nobody changed is taken from
// the snapshot, every other one is read by its key. Its columns are all the table's, so the
// unchanged rows hold what a fetch would read. False when that cannot be done: the statement,
// its parameters or the row shape differ, a column is typed by its first value (which may now be
// another), some change is not known, or the keys would not come in the statement's own order.
bool TCustomADODataSet::MergeSnapshot(const FetchOrigin& wanted, std::vector<ColumnInfo>& columns,
                                      bool inPlanOrder) {
  std::vector<const vt::RowChange*> changes;
  if (!fetched_ || snapshotColumns_.empty() || table_.empty() || typedByValue_ || !wanted.version ||
      !fetched_->version || fetched_->sql != wanted.sql || !SameValues(fetched_->parameters, wanted.parameters) ||
      snapshot_.ColumnCount() != int(snapshotColumns_.size()) + CalcFieldCount() ||
      !connection_->RowChangesBetween(*fetched_->version, *wanted.version, changes))
    return false;
  const String keyedSql = KeyedSql(wanted.sql);
  const String keysSql = "SELECT vt_rowid FROM (" + keyedSql + ")";
  if (!KeysComeInOrder(keyedSql, keysSql)) return false;
  ++fetchCount;
  std::unordered_set<std::int64_t> changed;
  for (const vt::RowChange* change : changes)
    if (SameText(change->table, table_)) changed.insert(change->rowid);
  if (inPlanOrder && MergeInWalkOrder(keyedSql, wanted.parameters, changed)) {
    TakeSnapshot(columns);
    return true;
  }
  std::vector<std::int64_t> keys;
  {
    vt::StatementUse statement = connection_->Reuse(keysSql);
    vt::BindParameters(*statement, wanted.parameters);
    while (statement->Step()) keys.push_back(sqlite3_column_int64(statement->Handle(), 0));
  }
  vt::RowSet rows;
  rows.Reset(snapshot_.ColumnCount());
  nextSnapshotSlot_ = 0;
  for (std::int64_t key : keys) {
    if (int slot = UnchangedSlot(key, changed); slot >= 0) {
      rows.CopyRow(rows.AddSlot(key), snapshot_, slot);
      continue;
    }
    if (!ReadResultRow(keyedSql, wanted.parameters, key, rows)) return false;
  }
  std::swap(Rows(), rows);
  columns = std::move(snapshotColumns_);
  snapshotColumns_.clear();
  snapshot_ = vt::RowSet();
  return true;
}

// The statement's row with this key into a new slot of rows; false when it has none.
bool TCustomADODataSet::ReadResultRow(const String& keyedSql, const std::vector<Variant>& parameters,
                                      std::int64_t key, vt::RowSet& rows) {
  vt::StatementUse statement = connection_->Reuse("SELECT * FROM (" + keyedSql + ") WHERE vt_rowid = ?");
  vt::BindParameters(*statement, parameters);
  statement->BindInteger(int(parameters.size()) + 1, key);
  if (!statement->Step()) return false;
  StoreRow(statement->Handle(), 1, int(snapshotColumns_.size()), rows, rows.MutableRow(rows.AddSlot(key)),
           connection_->TextIsUtf8());
  return true;
}

// Rows handed out in the plan's walk order (see WalkOrder.h) are merged by the changed rows
// alone: the snapshot loses the changed ones, and each still in the statement's rows is read
// by its key and put in its place in that order. False, with the snapshot as it was, when the
// order is not known or a value compared is a text.
bool TCustomADODataSet::MergeInWalkOrder(const String& keyedSql, const std::vector<Variant>& parameters,
                                         const std::unordered_set<std::int64_t>& changed) {
  const std::optional<std::vector<vt::WalkColumn>>& order = WalkOrderOf(keyedSql);
  if (!order) return false;
  vt::RowSet fresh;
  fresh.Reset(snapshot_.ColumnCount());
  std::vector<int> gone;
  for (std::int64_t key : changed) {
    ReadResultRow(keyedSql, parameters, key, fresh);
    if (const int slot = snapshot_.SlotOf(key); slot >= 0) gone.push_back(slot);
  }
  // A snapshot slot s stands as s, a fresh slot f as -1 - f.
  bool comparable = true;
  const auto before = [&](int a, int b) {
    const auto row = [&](int at) { return at >= 0 ? std::pair(&snapshot_, at) : std::pair(&fresh, -1 - at); };
    const auto [rowsA, slotA] = row(a);
    const auto [rowsB, slotB] = row(b);
    const std::optional<bool> comes = vt::ComesBefore(*rowsA, slotA, *rowsB, slotB, *order);
    comparable = comparable && comes.has_value();
    return comes.value_or(false);
  };
  const auto insertInOrder = [&](std::vector<int>& rows, int at) {
    rows.insert(std::lower_bound(rows.begin(), rows.end(), at, before), at);
  };
  std::vector<int> added;
  for (int slot = 0; slot < fresh.SlotCount(); ++slot) insertInOrder(added, -1 - slot);
  // Mostly the rows written are new ones that go after all the others: they are added in place.
  const int count = snapshot_.SlotCount();
  const bool atEnd = gone.empty() && (count == 0 || added.empty() || before(count - 1, added.front()));
  std::vector<int> merged;
  if (atEnd) {
    merged = added;
  } else {
    std::sort(gone.begin(), gone.end());
    for (int slot = 0; slot < count; ++slot)
      if (!std::binary_search(gone.begin(), gone.end(), slot)) merged.push_back(slot);
    for (int at : added) insertInOrder(merged, at);
  }
  if (!comparable) return false;
  for (int& at : merged) {
    if (at >= 0) continue;
    const int slot = snapshot_.AddSlot(fresh.Key(-1 - at));
    snapshot_.CopyRow(slot, fresh, -1 - at);
    at = slot;
  }
  if (!atEnd) snapshot_.Reorder(merged);
  return true;
}

// Asked once per statement, with the rows' columns known.
const std::optional<std::vector<vt::WalkColumn>>& TCustomADODataSet::WalkOrderOf(const String& keyedSql) {
  if (walkOrderSql_ != keyedSql) {
    walkOrder_.reset();
    try {
      // A descending ORDER BY may walk backward; a LIMIT drops rows a merge would keep.
      const String words = WordsOf(keyedSql);
      if (words.find(" DESC ") == String::npos && words.find(" LIMIT ") == String::npos)
        walkOrder_ = vt::WalkOrderOfPlan(Database(), QueryPlan(keyedSql), tableColumns_);
    } catch (const EDatabaseError&) {
    }
    walkOrderSql_ = keyedSql;
  }
  return walkOrder_;
}

// The snapshot's slot of a row nobody changed, or -1. The keys mostly come in the snapshot's
// order, so the search goes on from the slot found last, past the changed rows; a key out of
// that order is looked up in the whole snapshot.
int TCustomADODataSet::UnchangedSlot(std::int64_t key, const std::unordered_set<std::int64_t>& changed) {
  if (changed.count(key)) return -1;
  const int count = snapshot_.SlotCount();
  while (nextSnapshotSlot_ < count && changed.count(snapshot_.Key(nextSnapshotSlot_))) ++nextSnapshotSlot_;
  if (nextSnapshotSlot_ < count && snapshot_.Key(nextSnapshotSlot_) == key) return nextSnapshotSlot_++;
  for (int slot = 0; slot < count; ++slot)
    if (snapshot_.Key(slot) == key) {
      nextSnapshotSlot_ = slot + 1;
      return slot;
    }
  return -1;
}

// The keys-only statement may go another way through the table (an index holds every rowid);
// its rows come in the same order only when both plans walk the same index or table the same
// way. Asked once per statement.
bool TCustomADODataSet::KeysComeInOrder(const String& keyedSql, const String& keysSql) {
  if (keysInOrderSql_ == keyedSql) return true;
  const auto plan = [this](const String& sql) { return StringReplace(QueryPlan(sql), "COVERING INDEX", "INDEX", {}); };
  try {
    if (plan(keyedSql) != plan(keysSql)) return false;
  } catch (const EDatabaseError&) {
    return false;
  }
  keysInOrderSql_ = keyedSql;
  return true;
}

// The steps of the statement's plan, a line each.
String TCustomADODataSet::QueryPlan(const String& sql) {
  String steps;
  vt::StatementUse statement = connection_->Reuse("EXPLAIN QUERY PLAN " + sql);
  while (statement->Step()) {
    const char* detail = reinterpret_cast<const char*>(sqlite3_column_text(statement->Handle(), 3));
    steps += String(detail ? detail : "") + "\n";
  }
  return steps;
}

// The one rule for reuse: the same statement and parameters on the same connection, the same
// row shape (calculated fields included), and a database that cannot have changed since.
bool TCustomADODataSet::MayReuseSnapshot(const FetchOrigin& wanted) const {
  return fetched_ && !snapshotColumns_.empty() && wanted.version && fetched_->version == wanted.version &&
         fetched_->sql == wanted.sql && SameValues(fetched_->parameters, wanted.parameters) &&
         snapshot_.ColumnCount() == int(snapshotColumns_.size()) + CalcFieldCount();
}

// Calculated fields are recomputed as after a fresh fetch: the dataset calculates each row
// anew when it is first read after the open.
void TCustomADODataSet::TakeSnapshot(std::vector<ColumnInfo>& columns) {
  std::swap(Rows(), snapshot_);
  columns = std::move(snapshotColumns_);
  snapshotColumns_.clear();
  snapshot_ = vt::RowSet();
}

// The one place a snapshot is kept: the rows of a complete fetch of a static or keyset set.
void TCustomADODataSet::InternalClose() {
  if (!fetched_ || (cursorType_ != ctStatic && cursorType_ != ctKeyset)) {
    fetched_.reset();
    return;
  }
  std::swap(Rows(), snapshot_);
  snapshotColumns_ = Columns();
}

void TCustomADODataSet::DropSnapshot() {
  fetched_.reset();
  unkeyedSql_.clear();
  keysInOrderSql_.clear();
  walkOrderSql_.clear();
  walkOrder_.reset();
  snapshot_ = vt::RowSet();  // frees the rows and all the room kept for them
  snapshotColumns_.clear();
}

void TCustomADODataSet::Reread() {
  DropSnapshot();
  if (State() == dsEdit && !table_.empty() && ReadStoredRow(Buffer().Key(0), 1)) return TakeEditOrigin();
  if (State() != dsBrowse) return;
  TBookmark current = GetBookmark();
  Refetch();
  if (!current.empty() && BookmarkValid(current)) GotoBookmark(current);
}

bool TCustomADODataSet::Fetch(const FetchOrigin& origin, std::vector<ColumnInfo>& columns, bool mayScan) {
  ++fetchCount;
  bool keyed = false;
  vt::StatementUse statement = PrepareSelect(origin.sql, keyed);
  if (statement->Empty() || sqlite3_column_count(statement->Handle()) == 0)
    DatabaseError("CommandText does not return a result set");
  vt::BindParameters(*statement, origin.parameters);
  int first = keyed ? 1 : 0;
  table_.clear();
  DescribeColumns(*statement, first, columns);
  if (!keyed) table_.clear();
  if (!keyed || !mayScan || !FetchByScan(origin, sqlite3_column_count(statement->Handle()) - 1))
    FetchRows(*statement, first, keyed);
  TypeComputedColumns(columns);
  return !statement->CallsFunctions();
}

namespace {

using KeySlots = std::vector<std::pair<std::int64_t, int>>;  // a slot of rows for each key, by key

// The scan's rows into the slots of keys next to end, each into its own key's slot, their texts
// into texts; the scan stops at end, and more says whether it has rows left. False when a row
// comes with another key.
bool StoreScannedRows(vt::SqliteStatement& scan, bool& more, const KeySlots& slots, size_t next, size_t end,
                      int count, vt::RowSet& rows, vt::RowSet& texts, bool utf8) {
  for (; more && next < end; more = scan.Step(), ++next) {
    if (slots[next].first != sqlite3_column_int64(scan.Handle(), 0)) return false;
    StoreRow(scan.Handle(), 1, count, texts, rows.MutableRow(slots[next].second), utf8);
  }
  return next == end;
}

// The scan's rows with keys from :vt_first to :vt_last, in key order.
String RangeOfScan(const String& scanSql) {
  return "SELECT * FROM (" + scanSql + ") WHERE vt_rowid BETWEEN :vt_first AND :vt_last ORDER BY vt_rowid";
}

}  // namespace

// An ORDER BY that SQLite meets by walking an index costs a seek into the table for each row.
// When the statement without it reads the whole table, the rows are read that way, in key
// order, each into its slot in the order of the keys the index gives. Both reads see the same
// rows: the scan, begun first, holds the read transaction while the keys are read. A long scan
// is read in parts at once, the later parts by key range on connections of their own; their
// rows are this connection's when no other connection committed meanwhile, which the version
// tells. False, with the rows to be read again, when the plans are others or the reads do not
// agree.
bool TCustomADODataSet::FetchByScan(const FetchOrigin& origin, int count) {
  const String keyedSql = KeyedSql(origin.sql);
  const String scanSql = vt::WithoutOrderBy(keyedSql);
  const String keysSql = "SELECT vt_rowid FROM (" + keyedSql + ")";
  if (!ScanBeatsIndexWalk(keyedSql, scanSql) || !KeysComeInOrder(keyedSql, keysSql)) return false;
  int parts = 1;
  {
    vt::StatementUse scan = connection_->Reuse(scanSql);
    if (scan->CallsFunctions()) return false;
    vt::BindParameters(*scan, origin.parameters);
    bool more = scan->Step();
    vt::RowSet& rows = Rows();
    rows.Reset(count + CalcFieldCount());
    KeySlots slots;
    {
      vt::StatementUse keys = connection_->Reuse(keysSql);
      vt::BindParameters(*keys, origin.parameters);
      while (keys->Step()) {
        const std::int64_t key = sqlite3_column_int64(keys->Handle(), 0);
        slots.emplace_back(key, rows.AddSlot(key));
      }
    }
    std::sort(slots.begin(), slots.end());
    const String rangeSql = RangeOfScan(scanSql);
    parts = PartsToScanIn(origin, rangeSql, scan->Handle(), slots.size());
    const auto partStart = [&](int part) { return slots.size() * size_t(part) / size_t(parts); };
    const bool utf8 = connection_->TextIsUtf8();
    std::vector<vt::RowSet> texts(static_cast<size_t>(parts));
    // The parts go at about one pace: while this thread reads its part, the others have read
    // about as many rows each.
    const auto readHere = [&] {
      const size_t end = partStart(1);
      for (size_t next = 0; next < end;) {
        const size_t stop = std::min(end, next + kRowsBetweenProgress);
        if (!StoreScannedRows(*scan, more, slots, next, stop, count, rows, rows, utf8)) return false;
        next = stop;
        FetchProgress(std::min(slots.size(), next * size_t(parts)), slots.size());
      }
      return parts > 1 || !more;
    };
    const auto readThere = [&](int part, sqlite3* db) {
      vt::SqliteStatement range(db, rangeSql);
      vt::BindParameters(range, origin.parameters);
      const size_t first = partStart(part), end = partStart(part + 1);
      range.BindInteger(sqlite3_bind_parameter_index(range.Handle(), ":vt_first"), slots[first].first);
      range.BindInteger(sqlite3_bind_parameter_index(range.Handle(), ":vt_last"), slots[end - 1].first);
      bool rowsLeft = range.Step();
      return StoreScannedRows(range, rowsLeft, slots, first, end, count, rows, texts[size_t(part)], utf8) &&
             !rowsLeft;
    };
    bool read = false;
    try {
      read = vt::ReadInParts(sqlite3_db_filename(Database(), "main"), parts, readHere, readThere);
    } catch (...) {
      rows.Reset(count + CalcFieldCount());  // no cell is left pointing into the parts' texts
      throw;
    }
    for (vt::RowSet& partTexts : texts) rows.TakeTexts(partTexts);  // read in full or not
    if (!read) return false;
  }
  return parts == 1 || connection_->Version() == origin.version;
}

// How many parts the scan is read in: one unless it is long, and the connection has no
// transaction of its own and no other statement running (others then see what it sees), its
// version is known, its file is on disk, and a range of keys is searched, not scanned.
int TCustomADODataSet::PartsToScanIn(const FetchOrigin& origin, const String& rangeSql, sqlite3_stmt* scan,
                                     size_t rows) {
  const int parts = vt::PartsWorthReading(rows);
  sqlite3* db = Database();
  const char* file = sqlite3_db_filename(db, "main");
  if (parts == 1 || !origin.version || !sqlite3_get_autocommit(db) || !file || !*file) return 1;
  for (sqlite3_stmt* other = sqlite3_next_stmt(db, nullptr); other; other = sqlite3_next_stmt(db, other))
    if (other != scan && sqlite3_stmt_busy(other)) return 1;
  try {
    const String plan = QueryPlan(rangeSql);
    return plan.rfind("SEARCH ", 0) == 0 && plan.find('\n') + 1 == plan.size() ? parts : 1;
  } catch (const EDatabaseError&) {
    return 1;
  }
}

// The statement without its ORDER BY scans the one table whole, and with it walks an index of
// that table (not one holding every column read).
bool TCustomADODataSet::ScanBeatsIndexWalk(const String& keyedSql, const String& scanSql) {
  try {
    const String scan = QueryPlan(scanSql);
    const String walk = QueryPlan(keyedSql);
    const auto oneStep = [](const String& plan) { return plan.find('\n') + 1 == plan.size(); };
    return oneStep(scan) && oneStep(walk) && scan.rfind("SCAN ", 0) == 0 &&
           walk.rfind(scan.substr(0, scan.size() - 1) + " USING INDEX ", 0) == 0;
  } catch (const EDatabaseError&) {
    return false;
  }
}

String TCustomADODataSet::KeyedSql(const String& sql) { return connection_->keyedTexts_.Get(sql, WithRowid); }

String TCustomADODataSet::InSqliteDialect(const String& sql) const {
  return connection_ ? connection_->dialectTexts_.Get(sql, vt::RewriteJetDialect) : vt::RewriteJetDialect(sql);
}

// Probes for a single-table SELECT first: a failure to prepare the rowid form only means the
// rows are not one table's (a join, a view); the statement itself is prepared next. Both stay
// prepared on the connection for the next open, and a text whose probe failed is not probed
// again.
vt::StatementUse TCustomADODataSet::PrepareSelect(const String& sql, bool& keyed) {
  Database();  // opens the connection
  const String keyedSql = sql == unkeyedSql_ ? String() : KeyedSql(sql);
  if (!keyedSql.empty()) {
    try {
      keyed = true;
      return connection_->Reuse(keyedSql);
    } catch (const EDatabaseError&) {
      unkeyedSql_ = sql;
    }
  }
  keyed = false;
  return connection_->Reuse(sql);
}

// A computed column without a declared type takes the type of its first non-null value.
void TCustomADODataSet::TypeComputedColumns(std::vector<ColumnInfo>& columns) {
  typedByValue_ = false;
  for (size_t column = 0; column < columns.size(); ++column) {
    if (columns[column].type != ftUnknown) continue;
    typedByValue_ = true;
    vt::CellType firstType = vt::CellType::Null;
    for (int slot = 0; slot < Rows().SlotCount() && firstType == vt::CellType::Null; ++slot)
      firstType = Rows().At(slot, int(column)).type;
    columns[column].type = FieldTypeOfValue(firstType, columns[column].size);
  }
}

namespace {

// A table's column reached through a join in parentheses bears the name SQLite gave it inside
// that join, "BalanceOwed:1" when both joined tables have a BalanceOwed; it is the column's own
// name, as for any other column selected by table and name.
String ResultColumnName(const String& name, const char* origin) {
  const size_t colon = name.rfind(':');
  if (!origin || colon == String::npos || colon + 1 == name.size() || name.compare(0, colon, origin) != 0)
    return name;
  for (size_t i = colon + 1; i < name.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return name;
  return origin;
}

// The result columns from the declared types and the tables' metadata.
std::shared_ptr<const vt::ResultShape> ShapeOf(vt::SqliteStatement& statement, int first) {
  sqlite3_stmt* handle = statement.Handle();
  auto shape = std::make_shared<vt::ResultShape>();
  sqlite3* db = sqlite3_db_handle(handle);
  int count = sqlite3_column_count(handle);
  bool oneTable = true;
  for (int i = first; i < count; ++i) {
    TDataSet::ColumnInfo column;
    const char* table = sqlite3_column_table_name(handle, i);
    const char* origin = sqlite3_column_origin_name(handle, i);
    column.name = ResultColumnName(sqlite3_column_name(handle, i), origin);
    const char* declared = sqlite3_column_decltype(handle, i);
    int autoIncrement = 0;
    if (table && origin) {
      const char *type, *collation;
      int notNull, primaryKey;
      sqlite3_table_column_metadata(db, sqlite3_column_database_name(handle, i), table, origin, &type,
                                    &collation, &notNull, &primaryKey, &autoIncrement);
      if (shape->table.empty()) shape->table = table;
      oneTable = oneTable && SameText(shape->table, table);
      shape->tableColumns.push_back(origin);
    } else {
      oneTable = false;
      shape->tableColumns.push_back("");
      column.readOnly = true;
    }
    if (declared) column.type = vt::FieldTypeOfDeclaration(declared, autoIncrement != 0, column.size);
    if (column.type == ftAutoInc) column.readOnly = true;
    shape->columns.push_back(column);
  }
  if (!oneTable) shape->table.clear();
  return shape;
}

}  // namespace

// Names and types of the result columns; table_ is left naming the one table they all come
// from, or empty when they come from several or some are computed.
void TCustomADODataSet::DescribeColumns(vt::SqliteStatement& statement, int first,
                                        std::vector<ColumnInfo>& columns) {
  // Described once per statement text on the connection, which drops what it knows when the
  // schema changes.
  const std::shared_ptr<const vt::ResultShape> shape = connection_->shapes_.Get(
      sqlite3_sql(statement.Handle()), [&](const String&) { return ShapeOf(statement, first); });
  columns.insert(columns.end(), shape->columns.begin(), shape->columns.end());
  table_ = shape->table;
  tableColumns_ = shape->tableColumns;
  storedRowSql_.clear();
}

void TCustomADODataSet::FetchRows(vt::SqliteStatement& statement, int first, bool keyed) {
  sqlite3_stmt* handle = statement.Handle();
  int count = sqlite3_column_count(handle) - first;
  vt::RowSet& rows = Rows();
  rows.Reset(count + CalcFieldCount());
  std::int64_t ordinal = 0;
  const bool utf8 = connection_->TextIsUtf8();
  while (statement.Step()) {
    const int slot = rows.AddSlot(keyed ? sqlite3_column_int64(handle, 0) : ++ordinal);
    StoreRow(handle, first, count, rows, rows.MutableRow(slot), utf8);
    if ((slot + 1) % kRowsBetweenProgress == 0) FetchProgress(size_t(slot) + 1, 0);
  }
}

void TCustomADODataSet::FetchProgress(size_t progress, size_t maxProgress) {
  if (OnFetchProgress) OnFetchProgress(this, int(progress), int(maxProgress));
}

std::int64_t TCustomADODataSet::InternalPost(bool inserting, const std::vector<bool>& changed) {
  if (table_.empty()) DatabaseError("Cannot modify a read-only dataset");
  vt::RowSet& buffer = Buffer();
  std::vector<int> written;
  for (int column = 0; column < int(tableColumns_.size()); ++column)
    if (changed[column] && !Columns()[column].readOnly) written.push_back(column);
  sqlite3* db = Database();
  connection_->NoteUse(this);
  std::int64_t key = buffer.Key(0);
  if (inserting || !written.empty()) {
    String sql;
    if (inserting && written.empty()) {
      sql = "INSERT INTO " + vt::SqlQuoteIdentifier(table_) + " DEFAULT VALUES";
    } else if (inserting) {
      String names, marks;
      for (int column : written) {
        names += (names.empty() ? "" : ", ") + vt::SqlQuoteIdentifier(tableColumns_[column]);
        marks += marks.empty() ? "?" : ", ?";
      }
      sql = "INSERT INTO " + vt::SqlQuoteIdentifier(table_) + " (" + names + ") VALUES (" + marks + ")";
    } else {
      // Another copy of the program may have changed the row since it was read: it is updated
      // only where every column written still holds, exactly, what was read.
      String assignments, unchanged;
      for (int column : written) {
        const String name = vt::SqlQuoteIdentifier(tableColumns_[column]);
        assignments += (assignments.empty() ? "" : ", ") + name + " = ?";
        unchanged += " AND " + name + " IS ? COLLATE BINARY";
      }
      sql = "UPDATE " + vt::SqlQuoteIdentifier(table_) + " SET " + assignments + " WHERE rowid = ?" + unchanged;
    }
    vt::StatementUse statement = connection_->Reuse(sql);
    int index = 1;
    for (int column : written) BindCell(*statement, index++, buffer, buffer.At(0, column));
    if (!inserting) {
      statement->BindInteger(index++, key);
      for (int column : written) BindCell(*statement, index++, buffer, buffer.At(1, column));
    }
    statement->Step();
    if (inserting) key = sqlite3_last_insert_rowid(db);
    else if (sqlite3_changes(db) == 0) RefuseStaleUpdate(key);
  }
  if (!ReadStoredRow(key, 0)) {
    if (!inserting) RefuseStaleUpdate(key);  // a post that wrote nothing finds it deleted only here
    DatabaseError("Row cannot be located for updating");
  }
  return key;
}

void TCustomADODataSet::RefuseStaleUpdate(std::int64_t key) {
  vt::StatementUse statement = connection_->Reuse("SELECT 1 FROM " + vt::SqlQuoteIdentifier(table_) + " WHERE rowid = ?");
  statement->BindInteger(1, key);
  if (!statement->Step())
    throw EStaleRowError("The record was deleted by another user after it was read, so your changes were not saved.");
  throw EStaleRowError(
      "The record was changed by another user after it was read, so your changes were not saved. "
      "Reload the record (Refresh Data) to see what is stored, then make your changes again.");
}

// Puts the row as the database now holds it (AutoNumber, defaults) into a slot of the edit
// buffer; false when there is no such row.
bool TCustomADODataSet::ReadStoredRow(std::int64_t key, int slot) {
  if (storedRowSql_.empty()) {
    String names;
    for (const String& column : tableColumns_) names += (names.empty() ? "" : ", ") + vt::SqlQuoteIdentifier(column);
    storedRowSql_ = "SELECT " + names + " FROM " + vt::SqlQuoteIdentifier(table_) + " WHERE rowid = ?";
  }
  Database();  // opens the connection
  vt::StatementUse statement = connection_->Reuse(storedRowSql_);
  statement->BindInteger(1, key);
  if (!statement->Step()) return false;
  vt::RowSet& buffer = Buffer();
  buffer.SetKey(slot, key);
  for (int column = 0; column < int(tableColumns_.size()); ++column) {
    buffer.SetNull(slot, column);
    StoreColumn(statement->Handle(), column, buffer, buffer.MutableRow(slot)[column], connection_->TextIsUtf8());
  }
  return true;
}

void TCustomADODataSet::InternalDelete(std::int64_t key) {
  if (table_.empty()) DatabaseError("Cannot modify a read-only dataset");
  Database();  // opens the connection
  vt::StatementUse statement = connection_->Reuse("DELETE FROM " + vt::SqlQuoteIdentifier(table_) + " WHERE rowid = ?");
  statement->BindInteger(1, key);
  connection_->NoteUse(this);
  statement->Step();
}

// ---- TADOQuery ----

TADOQuery::TADOQuery(TComponent* AOwner) : TCustomADODataSet(AOwner), sql_(new TStringList()) {
  sql_->OnChange = [this](TObject*) {
    Close();
    selectText_.reset();
  };
}

TADOQuery::~TADOQuery() {
  Close();
  sql_->OnChange = nullptr;
  delete sql_;
}

// A text set again as it was keeps the snapshot of its last fetch: reopened with nothing
// changed in the database, the query takes it again.
String TADOQuery::SelectText() const {
  if (!selectText_) selectText_ = InSqliteDialect(sql_->Text());
  return *selectText_;
}

int TADOQuery::ExecSQL() {
  if (!Connection()) DatabaseError("Missing Connection or ConnectionString");
  rowsAffected_ = Connection()->Execute(sql_->Text());
  return rowsAffected_;
}

// ---- TADOTable ----

// Hears the master's data source: any scroll, change or reopen there may move the key.
class TADOTable::MasterLink : public TDataLink {
 public:
  explicit MasterLink(TADOTable* table) : table_(table) {}

 protected:
  void ActiveChanged() override { table_->MasterChanged(); }
  void DataSetChanged() override { table_->MasterChanged(); }
  void DataSetScrolled(int) override { table_->MasterChanged(); }
  void RecordChanged(TField*) override { table_->MasterChanged(); }

 private:
  TADOTable* table_;
};

TADOTable::TADOTable(TComponent* AOwner) : TCustomADODataSet(AOwner), masterLink_(new MasterLink(this)) {}

TADOTable::~TADOTable() {
  Close();
  delete masterLink_;
}

void TADOTable::SetTableName(const String& value) {
  if (value == tableName_) return;
  Close();
  DropSnapshot();
  tableName_ = value;
}

void TADOTable::SetIndexFieldNames(const String& value) {
  if (value == indexFieldNames_) return;
  indexFieldNames_ = value;
  DropSnapshot();
  if (Active()) Refetch();
}

TDataSource* TADOTable::MasterSource() const { return masterLink_->DataSource(); }

void TADOTable::SetMasterSource(TDataSource* value) {
  if (value && value->DataSet() == this) DatabaseError("Circular datalinks are not allowed");
  DropSnapshot();
  masterLink_->SetDataSource(value);
}

void TADOTable::SetMasterFields(const String& value) {
  if (value == masterFields_) return;
  masterFields_ = value;
  DropSnapshot();
  if (Active()) Refetch();
}

namespace {
bool HasMaster(TDataSource* source, const String& masterFields) {
  return source && !masterFields.empty();
}

// Whether a unique index of the table begins with the lead columns and goes on with others (a
// session's leagues, unique by session and name): walking it orders the rows the lead columns
// leave level by those others. The schema stays as it is while the program runs, so each
// answer is kept.
bool UniqueKeyGoesOn(sqlite3* db, const String& table, const std::vector<String>& lead) {
  static std::mutex guard;
  static std::map<std::pair<sqlite3*, String>, bool> answers;
  String key = table;
  for (const String& name : lead) key += ";" + LowerCase(name);
  const std::lock_guard<std::mutex> lock(guard);
  if (const auto known = answers.find({db, key}); known != answers.end()) return known->second;
  bool goesOn = false;
  vt::SqliteStatement indexes(db, "SELECT name FROM pragma_index_list(" + vt::SqlQuote(table) + ") WHERE \"unique\"");
  while (!goesOn && indexes.Step()) {
    const String index = reinterpret_cast<const char*>(sqlite3_column_text(indexes.Handle(), 0));
    vt::SqliteStatement columns(db, "SELECT name FROM pragma_index_info(" + vt::SqlQuote(index) + ") ORDER BY seqno");
    size_t matched = 0, count = 0;
    for (; columns.Step(); ++count) {
      const unsigned char* name = sqlite3_column_text(columns.Handle(), 0);
      if (count == matched && matched < lead.size() && name && SameText(reinterpret_cast<const char*>(name), lead[matched]))
        ++matched;
    }
    goesOn = matched == lead.size() && count > matched;
  }
  answers[{db, key}] = goesOn;
  return goesOn;
}
}  // namespace

// The detail's link fields: the first index fields, or the master's names without an index.
std::vector<String> TADOTable::DetailFieldNames() const {
  std::vector<String> master = vt::SplitFieldNames(masterFields_);
  std::vector<String> index = vt::SplitFieldNames(indexFieldNames_);
  if (index.size() < master.size()) return master;
  index.resize(master.size());
  return index;
}


String TADOTable::SelectText() const {
  if (tableName_.empty()) DatabaseError("No table name specified");
  String sql = "SELECT * FROM " + vt::SqlQuoteIdentifier(tableName_);
  if (HasMaster(MasterSource(), masterFields_)) {
    String where;
    for (const String& name : DetailFieldNames())
      where += (where.empty() ? " WHERE " : " AND ") + vt::SqlQuoteIdentifier(name) + " = ?";
    sql += where;
  }
  String order;
  for (const String& name : vt::SplitFieldNames(indexFieldNames_))
    order += (order.empty() ? " ORDER BY " : ", ") + vt::SqlQuoteIdentifier(name);
  // Rows that the index fields leave level keep the order they were added in, also where SQLite
  // would find them through a unique key that goes on with other columns.
  if (const std::vector<String> lead = LeadFieldNames(); !lead.empty() && UniqueKeyGoesOn(Database(), tableName_, lead))
    order += (order.empty() ? " ORDER BY " : ", ") + String("rowid");
  return sql + order;
}

// The fields SQLite finds the rows by: the index fields, or the master's link fields.
std::vector<String> TADOTable::LeadFieldNames() const {
  std::vector<String> index = vt::SplitFieldNames(indexFieldNames_);
  if (!index.empty()) return index;
  return HasMaster(MasterSource(), masterFields_) ? DetailFieldNames() : std::vector<String>();
}

// Null keys (master closed, empty or inserting) match no detail row.
std::vector<Variant> TADOTable::CurrentMasterValues() const {
  std::vector<Variant> values;
  TDataSet* master = MasterSource() ? MasterSource()->DataSet() : nullptr;
  for (const String& name : vt::SplitFieldNames(masterFields_)) {
    bool readable = master && master->Active() && !master->IsEmpty();
    values.push_back(readable ? master->FieldByName(name)->Value() : Variant::Null());
  }
  return values;
}

std::vector<Variant> TADOTable::SelectParameters() {
  if (!HasMaster(MasterSource(), masterFields_)) return {};
  fetchedMasterValues_ = CurrentMasterValues();
  return fetchedMasterValues_;
}

void TADOTable::MasterChanged() {
  if (!Active() || !HasMaster(MasterSource(), masterFields_)) return;
  if (!SameValues(CurrentMasterValues(), fetchedMasterValues_)) Refetch();
}

void TADOTable::InitNewRecord() {
  if (!HasMaster(MasterSource(), masterFields_)) return;
  std::vector<String> names = DetailFieldNames();
  std::vector<Variant> values = CurrentMasterValues();
  for (size_t i = 0; i < names.size(); ++i)
    if (TField* field = FindField(names[i]); field && !values[i].IsNull()) field->SetValue(values[i]);
}
